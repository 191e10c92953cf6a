// The movie gallery's stop: at once, or at the end of one fade of the game
// media manager that a second stop during it does not restart. A real
// one-second movie plays meanwhile, so the stop at the fade's end shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../../fw/media/MovieTestSupport.h"
#include "GlTestFixture.h"
#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "game/app/media/MediaManager.h"
#include "game/app/menu/MenuGalleryMovie.h"

namespace dravel::test::menus::moviestop {
namespace {

using mirel::app::media::MediaManager;
using mirel::app::menu::MenuGalleryMovie;

// An engine-side movie of one second from the data folder.
class GalleryMovieStop : public GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        const std::string home = dir_.file("home");
        std::filesystem::create_directories(home + "/data/root/data/opv");
        ASSERT_EQ(tvn::movie::test::runMkogv(home + "/data/root/data/opv/op02.ogv", {"--no-audio", "--seconds", "1"}),
                  0);
        fw::util::EnginePaths::setDataDirectory(home);
        mirel::app::loader::environment::setPhysicalMemoryText("1536MB");
        frame_ = makeRootFrame(dir_.file("exe"), home);
        fw::frame::setMainFrameInstance(frame_.get());
        fw::media::MediaManager::create(home + "/data");
    }
    void TearDown() override
    {
        fw::frame::setMainFrameInstance(nullptr);
        fw::media::MediaManager::release();
        frame_.reset();
        mirel::app::loader::environment::clearPhysicalMemoryText();
        fw::util::EnginePaths::clearDataDirectory();
        GlTestFixture::TearDown();
    }
    static void play(MediaManager& media)
    {
        media.openMovie("movie/op02", {.engineSide = true});
        media.playMovie();
    }

    TempDir dir_;
    RootFramePtr frame_;
};

TEST_F(GalleryMovieStop, OneFadeThenStopped)
{
    MediaManager media(nullptr);
    play(media);
    ASSERT_TRUE(media.isMoviePlaying());
    MenuGalleryMovie::stopMovie(media, 0.0f);
    EXPECT_FALSE(media.isFading()) << "no fade for a time of 0";
    EXPECT_FALSE(media.isMoviePlaying()) << "stopped at once";

    play(media);
    ASSERT_TRUE(media.isMoviePlaying());
    MenuGalleryMovie::stopMovie(media, 1.0f);
    ASSERT_TRUE(media.isFading());
    media.updateFade(0.5f);
    media.updateFade(0.25f);
    MenuGalleryMovie::stopMovie(media, 4.0f);
    media.updateFade(0.0f);
    EXPECT_FLOAT_EQ(media.level(), 0.25f) << "the running fade goes on; a new one would start at 1";
    EXPECT_TRUE(media.isMoviePlaying()) << "plays on through the fade";
    for (int frame = 0; frame < 8 && media.isFading(); ++frame) {
        media.updateFade(0.25f);
    }
    EXPECT_FALSE(media.isFading()) << "ended on the first fade's time";
    EXPECT_FALSE(media.isMoviePlaying());
}

} // namespace
} // namespace dravel::test::menus::moviestop
