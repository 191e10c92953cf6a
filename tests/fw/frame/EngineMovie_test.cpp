// The engine-side movie: its paths, and the per-frame movie cycle over the
// real media bridge with a short movie written by mkogv.
#include <gtest/gtest.h>

#include <string>

#include "../media/MovieTestSupport.h"
#include "TempDir.h"
#include "dravel/fw/media/MediaManager.h"
#include "fw/frame/EngineMovie.h"

namespace dravel::fw::frame {
namespace {

// Checks how a movie name becomes a path under the data folder, and how a movie opened through the
// media manager is then driven frame by frame. Opening does not start playback: later update calls
// start it, pass on the volume and notice its end or absence. The cycle tests share a fixture that
// writes a short clip into a temporary folder and creates the media manager there.
TEST(EngineMovie, PathsStayInsideTheDataFolder)
{
    EngineMovie movie("/game/data");
    struct Case {
        const char* path;
        const char* full;
    };
    // Relative names are joined to the root, while absolute ones already below it stay as they
    // are. A bare prefix comparison would let /game/data2 through, and root/../../op.ogv starts
    // inside the root but climbs one level above it.
    const Case cases[] = {
        {"root/data/opv/op.ogv", "/game/data/root/data/opv/op.ogv"},
        {"/game/data/root/op.ogv", "/game/data/root/op.ogv"},
        // Names from scripts and game data never leave the data folder.
        {"/etc/op.ogv", ""},
        {"/game/data2/op.ogv", ""},
        {"../op.ogv", ""},
        {"root/../../op.ogv", ""},
        {"/game/data/../op.ogv", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(movie.moviePath(c.path), c.full) << c.path;
    }
    // The explicit length 7 keeps the zero byte in the view; from the pointer alone it would end
    // after "op" and test an ordinary name.
    EXPECT_EQ(movie.moviePath(std::string_view("op\0.ogv", 7)), "");
}

TEST(EngineMovie, NothingWithoutMediaManager)
{
    EngineMovie movie("/game/data");
    movie.playMovie(nullptr, "op.ogv", {}, nullptr);
    EXPECT_FALSE(movie.isMoviePlaying());
}

class EngineMovieCycle : public test::GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked before going on here.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(tvn::movie::test::runMkogv(dir_.file("op.ogv"), {"--seconds", "0.5", "--no-audio"}), 0);
        media_ = &media::MediaManager::create(dir_.file(""));
        media_->configureMovies();
    }
    void TearDown() override
    {
        media::MediaManager::release();
        GlTestFixture::TearDown();
    }

    // One frame: the movie library, then the frame's movie step.
    void frame(EngineMovie& movie, bool paused = false)
    {
        tvn::movie::MovieManager::getInstance()->update(0.1f);
        movie.update(media_, paused);
    }

    test::TempDir dir_;
    media::MediaManager* media_ = nullptr;
};

TEST_F(EngineMovieCycle, StartsPlaysToTheEndAndStops)
{
    EngineMovie movie(dir_.file(""));
    movie.playMovie(media_, "op.ogv", {}, nullptr);
    ASSERT_TRUE(media_->hasMovie());
    EXPECT_FALSE(media_->isMovieActive()) << "opened, not started";

    frame(movie);
    EXPECT_TRUE(media_->isMovieActive()) << "the first frame starts it";
    int frames = 1;
    // The condition itself steps the movie, so polling it is what plays the clip.
    EXPECT_TRUE(tvn::movie::test::waitUntil([&] {
        frame(movie);
        ++frames;
        return !movie.isMoviePlaying();
    }));
    EXPECT_FALSE(media_->hasMovie()) << "stopped once it finished";
    EXPECT_GE(frames, 5) << "half a second at 0.1 s a frame";
}

TEST_F(EngineMovieCycle, FailedOpenEndsPlaying)
{
    EngineMovie movie(dir_.file(""));
    movie.playMovie(media_, "missing.ogv", {}, nullptr);
    EXPECT_TRUE(movie.isMoviePlaying()) << "until the next frame sees no movie";
    frame(movie);
    EXPECT_FALSE(movie.isMoviePlaying());
    movie.playMovie(media_, "../outside.ogv", {}, nullptr);
    frame(movie);
    EXPECT_FALSE(movie.isMoviePlaying());
}

TEST_F(EngineMovieCycle, VolumeAppliedOnlyWhenNotPaused)
{
    EngineMovie movie(dir_.file(""));
    tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance();
    ASSERT_NE(sound, nullptr);
    // Starting from a value other than 0.25 shows that the paused frame leaves the volume alone
    // and the next unpaused one still applies the request.
    sound->setInternalMovieVolume(1.0f);
    movie.playMovie(media_, "op.ogv", {}, nullptr);
    movie.setMovieVolume(0.25f);
    frame(movie, true);
    EXPECT_FLOAT_EQ(sound->internalMovieVolume(), 1.0f);
    frame(movie, false);
    EXPECT_FLOAT_EQ(sound->internalMovieVolume(), 0.25f);
}

} // namespace
} // namespace dravel::fw::frame
