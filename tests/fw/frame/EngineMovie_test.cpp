// The engine-side movie: path prefixing and the per-frame movie loop over a
// scripted media manager.
#include <gtest/gtest.h>

#include "fw/frame/EngineMovie.h"

namespace dravel::fw::frame {
namespace {

// A media manager whose movie opens, runs for `runFrames` busy frames once
// started, and then finishes.
class ScriptedMediaManager : public media::MediaManager {
public:
    ScriptedMediaManager() : MediaManager("/game/data") {}

    bool playMovie(const std::string& path, const media::MovieOptions&, media::IMovieListener*) override
    {
        playedPath = path;
        hasMovie_ = opens;
        return opens;
    }
    bool hasMovie() const override { return hasMovie_; }
    bool isBusy() const override { return opening || (starts > 0 && runFrames > 0); }
    bool startMovie() override
    {
        ++starts;
        return hasMovie_;
    }
    void stopMovie() override
    {
        ++stops;
        hasMovie_ = false;
    }
    // One frame of the movie library.
    void tick()
    {
        if (starts > 0 && runFrames > 0) --runFrames;
    }

    bool opens = true;
    bool opening = false;
    int runFrames = 2;
    int starts = 0;
    int stops = 0;
    std::string playedPath;

private:
    bool hasMovie_ = false;
};

TEST(EngineMovie, PathPrefixedOnlyOutsideDataFolder)
{
    EngineMovie movie("/game/data");
    EXPECT_EQ(movie.moviePath("root/data/opv/op.mp4"), "/game/data/root/data/opv/op.mp4");
    EXPECT_EQ(movie.moviePath("/game/data/root/op.mp4"), "/game/data/root/op.mp4");

    ScriptedMediaManager manager;
    movie.playMovie(&manager, "/game/data/op.mp4", {}, nullptr);
    EXPECT_EQ(manager.playedPath, "/game/data/op.mp4");
    EXPECT_TRUE(movie.isMoviePlaying());
}

TEST(EngineMovie, NothingWithoutMediaManager)
{
    EngineMovie movie("/game/data");
    movie.playMovie(nullptr, "op.mp4", {}, nullptr);
    EXPECT_FALSE(movie.isMoviePlaying());
}

TEST(EngineMovie, LoopStartsWaitsAndStops)
{
    EngineMovie movie("/game/data");
    ScriptedMediaManager manager;
    manager.opening = true;
    movie.playMovie(&manager, "op.mp4", {}, nullptr);

    movie.update(&manager, false);
    EXPECT_EQ(manager.starts, 0) << "a movie still opening is not started";
    EXPECT_TRUE(movie.isMoviePlaying());

    manager.opening = false;
    movie.update(&manager, false);
    EXPECT_EQ(manager.starts, 1);

    manager.tick();
    movie.update(&manager, false);
    EXPECT_EQ(manager.stops, 0) << "stopped before the movie finished";
    manager.tick();
    movie.update(&manager, false);
    EXPECT_EQ(manager.stops, 1);
    EXPECT_FALSE(movie.isMoviePlaying());
    EXPECT_EQ(manager.starts, 1);
}

TEST(EngineMovie, FailedOpenEndsPlaying)
{
    EngineMovie movie("/game/data");
    ScriptedMediaManager manager;
    manager.opens = false;
    movie.playMovie(&manager, "missing.mp4", {}, nullptr);
    movie.update(&manager, false);
    EXPECT_FALSE(movie.isMoviePlaying());
    EXPECT_EQ(manager.starts, 0);

    // The process-wide stand-in has no decoder and says so the same way.
    media::MediaManager& standIn = media::MediaManager::create("/game/data");
    movie.playMovie(&standIn, "op.mp4", {}, nullptr);
    movie.update(&standIn, false);
    EXPECT_FALSE(movie.isMoviePlaying());
    media::MediaManager::release();
}

TEST(EngineMovie, VolumeAppliedOnlyWhenNotPaused)
{
    EngineMovie movie("/game/data");
    ScriptedMediaManager manager;
    movie.playMovie(&manager, "op.mp4", {}, nullptr);
    movie.setMovieVolume(0.25f);
    movie.update(&manager, true);
    EXPECT_FLOAT_EQ(manager.movieVolume(), 1.0f);
    movie.update(&manager, false);
    EXPECT_FLOAT_EQ(manager.movieVolume(), 0.25f);
}

} // namespace
} // namespace dravel::fw::frame
