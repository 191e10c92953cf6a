/*
 * Opens one movie at initialisation, then steps through play, wait and stop, one state per update
 * at most, before termination closes it. The media manager is looked up afresh in each call and
 * may be null, in which case the states still advance and the scene ends on its fourth update. The
 * download permission taken at the start must be matched by the one given back at the end.
 */
#include "game/app/frame/movietest/SubFrameMovieTest.h"

#include "game/app/frame/MainFrame.h"
#include "game/app/frame/TestInput.h"
#include "game/app/loader/Loader.h"
#include "game/app/media/MediaManager.h"

namespace mirel::app::frame::movietest {
namespace {

media::MediaManager* gameMedia()
{
    return MainFrame::instance != nullptr ? MainFrame::instance->mediaManager() : nullptr;
}

} // namespace

std::int32_t SubFrameMovieTest::onInitialize()
{
    // Downloads are enabled before the movie is opened.
    if (const auto loader = loader::Loader::getInstance()) {
        loader->enableDownloads();
    }
    if (media::MediaManager* media = gameMedia()) {
        media->openMovie(kMovieName, media::MovieOpenOptions{});
    }
    return 1;
}

std::int32_t SubFrameMovieTest::onUpdate(float dt)
{
    elapsed_ += dt;
    media::MediaManager* media = gameMedia();
    switch (updateState_) {
    case 0:
        // State 0 uses up one update, so playing starts on the second.
        updateState_ = 3;
        return 0;
    case 3:
        if (media != nullptr) {
            media->playMovie();
        }
        updateState_ = 4;
        return 0;
    case 4:
        // A movie that failed to open or play reports nothing playing, so
        // the wait ends at once.
        if (media != nullptr && media->isMoviePlaying()) {
            return 0;
        }
        if (media != nullptr) {
            media->stopMovie();
        }
        updateState_ = 5;
        return 0;
    case 5:
        return 1;
    default:
        return 0;
    }
}

std::int32_t SubFrameMovieTest::onTerminate()
{
    if (media::MediaManager* media = gameMedia()) {
        media->closeMovie();
    }
    if (const auto loader = loader::Loader::getInstance()) {
        loader->disableDownloads();
    }
    return 1;
}

// A release is only noted and does not cut the movie short.
bool SubFrameMovieTest::onTouchEnd(const std::int32_t*, const std::int32_t*, std::int32_t count, std::int32_t)
{
    return testInputSeen(count, inputSeen_);
}

} // namespace mirel::app::frame::movietest
