// The game media manager without drawing: the letterbox of a movie picture,
// the fade the game frame drives, the volumes pushed to the sound
// categories, the loader as a sound source, and an engine-side movie played
// through the root frame from the data folder.
#include "game/app/media/MediaManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "../../../fw/media/MovieTestSupport.h"
#include "../../../fw/media/SoundTestSupport.h"
#include "../loader/LoaderTestData.h"
#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/fw/media/MediaManager.h"
#include "game/app/loader/Loader.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "game/app/media/VolumeSettings.h"

namespace mirel::app::media {
namespace {

TEST(MediaManager, Letterbox)
{
    struct Case {
        PictureRect picture;
        int areaWidth;
        int areaHeight;
        int height;
        int top;
    };
    // The clip reports its bottom row's edge first: y0 − y1 is the height.
    const Case cases[] = {
        {{0.0f, 720.0f, 1280.0f, 0.0f}, 1280, 960, 720, 120},
        {{0.0f, 720.0f, 1280.0f, 0.0f}, 1920, 1080, 1080, 0},
        // Trunc of 480 ÷ 640 × 1000 = 750; odd room halves downwards.
        {{0.0f, 480.0f, 640.0f, 0.0f}, 1000, 751, 750, 0},
        // Only the picture inside the texture counts.
        {{16.0f, 300.0f, 336.0f, 60.0f}, 640, 720, 480, 120},
        // Taller than the area: the offset turns negative.
        {{0.0f, 480.0f, 640.0f, 0.0f}, 1280, 720, 960, -120},
    };
    for (const Case& c : cases) {
        const std::optional<Letterbox> box = letterbox(c.picture, c.areaWidth, c.areaHeight);
        ASSERT_TRUE(box.has_value()) << c.height;
        EXPECT_EQ(box->height, c.height);
        EXPECT_EQ(box->top, c.top);
    }
    // No height, no width or a proportion no int holds: nothing is drawn.
    EXPECT_FALSE(letterbox({0.0f, 0.0f, 1280.0f, 0.0f}, 1280, 960));
    EXPECT_FALSE(letterbox({0.0f, 0.0f, 1280.0f, 720.0f}, 1280, 960));
    EXPECT_FALSE(letterbox({0.0f, 0.0f, 0.0f, 0.0f}, 1280, 960));
    EXPECT_FALSE(letterbox({100.0f, 720.0f, 100.0f, 0.0f}, 1280, 960));
    EXPECT_FALSE(letterbox({0.0f, 720.0f, 1e-6f, 0.0f}, 1280, 960));
}

TEST(MediaManager, FadeFallsToZeroThenCallsBack)
{
    MediaManager media(nullptr);
    EXPECT_EQ(media.level(), 1.0f);
    std::vector<float> ends;
    media.startFade(1.0f, [&](float level) { ends.push_back(level); });
    std::vector<float> levels;
    for (int frame = 0; frame < 6 && media.isFading(); ++frame) {
        media.updateFade(0.25f);
        levels.push_back(media.level());
    }
    EXPECT_EQ(levels, (std::vector<float>{1.0f, 0.75f, 0.5f, 0.25f, 0.0f}));
    EXPECT_EQ(ends, std::vector<float>{0.0f});
    EXPECT_FALSE(media.isFading());
    media.updateFade(0.25f);
    EXPECT_EQ(ends.size(), 1u) << "called once";

    // A fade of no length ends at its first step, and a callable may start
    // the next fade.
    media.startFade(0.0f, [&](float) { media.startFade(0.5f, [&](float level) { ends.push_back(level); }); });
    media.updateFade(0.1f);
    EXPECT_TRUE(media.isFading());
    EXPECT_EQ(media.level(), 0.0f);
    for (int frame = 0; frame < 10 && media.isFading(); ++frame) {
        media.updateFade(0.1f);
    }
    EXPECT_EQ(ends.size(), 2u);
}

class MediaManagerSound : public tvn::sound::test::LoopbackTest {
protected:
    void TearDown() override
    {
        volumes::reset();
        LoopbackTest::TearDown();
    }

    // The loudness of a tone played alone in `category`.
    double loudness(tvn::sound::SoundCategory category)
    {
        auto sound = play(3.0, category, 0x02);
        render(0.1);
        const double level = tvn::sound::test::rms(render(0.2));
        manager_->reset();
        render(0.1);
        return level;
    }
};

TEST_F(MediaManagerSound, VolumesReachTheirCategories)
{
    loader::test::GameData data;
    auto loader = std::make_shared<loader::Loader>();
    MediaManager media(loader);
    EXPECT_EQ(loader.use_count(), 3) << "held by the media manager and the sound manager";

    ASSERT_TRUE(volumes::set("mastervolume", 1.5f));
    ASSERT_TRUE(volumes::set("bgmvolume", 0.5f));
    ASSERT_TRUE(volumes::set("voicevolume", 0.25f));
    ASSERT_TRUE(volumes::set("sevolume", 0.75f));
    EXPECT_FALSE(volumes::set("moviesvolume", 0.0f));
    media.applyVolumes();
    // The master volume counts as 1.0: the system sounds stay at full.
    const double full = loudness(1);
    ASSERT_GT(full, 0.1);
    struct Case {
        tvn::sound::SoundCategory category;
        double volume;
    };
    for (const Case c : {Case{3, 0.5}, Case{4, 0.5}, Case{5, 0.25}, Case{6, 0.75}}) {
        EXPECT_NEAR(loudness(c.category) / full, c.volume, 0.03) << "category " << c.category;
    }

    media.finalize();
    EXPECT_EQ(loader.use_count(), 1) << "no longer a sound source";
}

class MediaManagerEngineSide : public dravel::test::GlTestFixture {
protected:
    void TearDown() override
    {
        dravel::fw::frame::setMainFrameInstance(nullptr);
        dravel::fw::media::MediaManager::release();
        frame_.reset();
        loader::environment::clearPhysicalMemoryText();
        dravel::fw::util::EnginePaths::clearDataDirectory();
        GlTestFixture::TearDown();
    }

    dravel::test::TempDir dir_;
    dravel::test::RootFramePtr frame_;
};

TEST_F(MediaManagerEngineSide, PlaysTheSizeVariantFromTheDataFolder)
{
    const std::string home = dir_.file("home");
    std::filesystem::create_directories(home + "/data/root/data/opv");
    // Only the middle-sized variant exists, so a movie plays only when the
    // memory text picked it.
    ASSERT_EQ(tvn::movie::test::runMkogv(home + "/data/root/data/opv/op02.ogv", {"--no-audio", "--seconds", "1"}), 0);
    dravel::fw::util::EnginePaths::setDataDirectory(home);
    loader::environment::setPhysicalMemoryText("1536MB");
    frame_ = dravel::test::makeRootFrame(dir_.file("exe"), home);
    dravel::fw::frame::setMainFrameInstance(frame_.get());
    dravel::fw::media::MediaManager& engine = dravel::fw::media::MediaManager::create(home + "/data");

    MediaManager media(nullptr);
    media.openMovie("movie/op02", {.engineSide = true});
    EXPECT_FALSE(engine.hasMovie()) << "opening only chooses the file";
    media.playMovie();
    EXPECT_TRUE(engine.hasMovie());
    EXPECT_TRUE(media.isMoviePlaying());
    media.stopMovie();
    EXPECT_FALSE(engine.hasMovie());
    EXPECT_FALSE(media.isMoviePlaying());

    loader::environment::setPhysicalMemoryText("4096MB");
    media.openMovie("movie/op02", {.engineSide = true});
    media.playMovie();
    EXPECT_FALSE(media.isMoviePlaying()) << "op02h.ogv does not exist";
}

} // namespace
} // namespace mirel::app::media
