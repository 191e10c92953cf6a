// Playing mkogv's movie on the shared X display: pictures reach the texture
// and the listener once each, in order, at their times; the picture
// rectangle; the clock before resume and under pause; the end; a still
// movie's pictures all alike.
#include <gtest/gtest.h>

#include <string>

#include "MovieTestSupport.h"
#include "TempDir.h"

namespace {

using namespace tvn::movie::test;

constexpr int kMovieWidth = 320;
constexpr int kMovieHeight = 240;
constexpr double kFrameSeconds = 1.0 / 30.0;

class MoviePlayback : public MovieFixture {
protected:
    void SetUp() override
    {
        MovieFixture::SetUp();
        ASSERT_EQ(runMkogv(dir_.file("movie.ogv")), 0);
        movies_->setFileCallbacks(diskTable());
        movie_ = movies_->open(dir_.file("movie.ogv"), 1025, 30, 0);
        ASSERT_NE(movie_, nullptr);
        movie_->setListener(&listener_);
        movie_->begin();
    }

    dravel::test::TempDir dir_;
    RecordingListener listener_{movie_};
};

TEST_F(MoviePlayback, ShowsEachPictureOnceAtItsTimeUntilTheEnd)
{
    movie_->resume();
    ASSERT_TRUE(updateUntil([&] { return movie_->ready(); }));
    EXPECT_EQ(movie_->textureWidth(), kMovieWidth);
    EXPECT_EQ(movie_->textureHeight(), kMovieHeight);
    const float left = movie_->pictureLeft();
    const float right = movie_->pictureRight();
    const float top = movie_->pictureTop();
    const float bottom = movie_->pictureBottom();
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(bottom, 0.0f);
    EXPECT_GT(top, bottom);
    EXPECT_FLOAT_EQ((right - left) / (top - bottom), 4.0f / 3.0f);

    // The row at pictureBottom is the picture's top row: a quad whose upper
    // edge samples v = bottom / textureHeight shows the picture upright.
    const std::vector<std::uint8_t> texels = readTexture();
    const int topRow = static_cast<int>(bottom);
    EXPECT_TRUE(near(pixelAt(texels.data(), kMovieWidth, kMovieWidth / 4, topRow + kMovieHeight / 4), kTopLeft));
    EXPECT_TRUE(near(pixelAt(texels.data(), kMovieWidth, kMovieWidth * 3 / 4, topRow + kMovieHeight / 4), kTopRight));
    EXPECT_TRUE(near(pixelAt(texels.data(), kMovieWidth, kMovieWidth / 4, topRow + kMovieHeight * 3 / 4), kBottomLeft));
    EXPECT_TRUE(
        near(pixelAt(texels.data(), kMovieWidth, kMovieWidth * 3 / 4, topRow + kMovieHeight * 3 / 4), kBottomRight));

    ASSERT_TRUE(updateUntil([&] { return movie_->isFinished(); }));
    // Finished once the clock passed the 2 s end, not before.
    EXPECT_GE(movie_->currentTime(), 2.0f - 1e-4f);
    EXPECT_LT(movie_->currentTime(), 2.0f + 1.0f / 60.0f + 1e-4f);

    ASSERT_EQ(listener_.calls.size(), 60u);
    for (std::size_t i = 0; i < listener_.calls.size(); ++i) {
        SCOPED_TRACE(i);
        const RecordingListener::Call& call = listener_.calls[i];
        EXPECT_EQ(call.pixelType, tvn::movie::IMovieClipListener::kPixelRgba8);
        EXPECT_EQ(call.width, kMovieWidth);
        EXPECT_EQ(call.height, kMovieHeight);
        EXPECT_TRUE(near(call.topLeft, kTopLeft));
        // The bar's place names the frame: every frame once, in order, while
        // the clock is within its time.
        EXPECT_NEAR(call.barColumn, static_cast<int>(i) * kBarStep % kMovieWidth, 2);
        EXPECT_GE(call.time, i * kFrameSeconds - 1e-4);
        EXPECT_LT(call.time, (i + 1) * kFrameSeconds);
    }
}

TEST_F(MoviePlayback, TheClockStandsBeforeResumeAndWhilePaused)
{
    for (int i = 0; i < 30; ++i) {
        movies_->update(1.0f / 60.0f);
    }
    EXPECT_EQ(movie_->currentTime(), 0.0f);

    movie_->resume();
    ASSERT_TRUE(updateUntil([&] { return movie_->currentTime() >= 0.5f; }));
    movie_->pause();
    const float pausedAt = movie_->currentTime();
    const std::size_t shown = listener_.calls.size();
    for (int i = 0; i < 60; ++i) {
        movies_->update(1.0f / 60.0f);
    }
    EXPECT_EQ(movie_->currentTime(), pausedAt);
    EXPECT_EQ(listener_.calls.size(), shown);
    EXPECT_FALSE(movie_->isFinished());

    movie_->resume();
    ASSERT_TRUE(updateUntil([&] { return listener_.calls.size() > shown; }));
    EXPECT_GT(movie_->currentTime(), pausedAt);
    // Playback goes on with the next picture; none was lost to the pause.
    EXPECT_NEAR(listener_.calls[shown].barColumn, static_cast<int>(shown) * kBarStep % kMovieWidth, 2);
}

// The sample's opening movie is written still, so that a shot during it does
// not depend on the frame it falls on.
class StillMoviePlayback : public MovieFixture {
protected:
    dravel::test::TempDir dir_;
};

TEST_F(StillMoviePlayback, EveryPictureShowsTheQuadrantsWithoutTheBar)
{
    ASSERT_EQ(runMkogv(dir_.file("still.ogv"), {"--still", "--seconds", "0.5", "--no-audio"}), 0);
    movies_->setFileCallbacks(diskTable());
    movie_ = movies_->open(dir_.file("still.ogv"), 1025, 30, 0);
    ASSERT_NE(movie_, nullptr);
    RecordingListener listener{movie_};
    movie_->setListener(&listener);
    movie_->begin();
    movie_->resume();
    ASSERT_TRUE(updateUntil([&] { return movie_->isFinished(); }));

    // Its repeated frames carry no picture of their own, yet it lasts its
    // length.
    EXPECT_GE(movie_->currentTime(), 0.5f - 1e-4f);
    ASSERT_FALSE(listener.calls.empty());
    for (std::size_t i = 0; i < listener.calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(listener.calls[i].barColumn, -1);
        EXPECT_TRUE(near(listener.calls[i].topLeft, kTopLeft));
    }
}

} // namespace
