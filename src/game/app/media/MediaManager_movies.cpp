// The game media manager's movies: opened engine-side (the root frame plays
// a file of the data folder) or game-side (a clip reading through the
// loader's movie face), played, stopped and released.
#include <optional>

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/media/Movie.h"
#include "dravel/fw/media/MovieManager.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "game/app/media/MediaManager.h"
#include "game/app/media/MovieFileName.h"
#include "game/app/media/MovieStreams.h"
#include "orlet/OlTexture.h"

namespace mirel::app::media {
namespace {

// The media library's clip values for the game's movies: its mode word and
// frame rate; the game's movies carry no subtitles.
constexpr int kClipFlags = 1025;
constexpr int kClipFramesPerSecond = 30;
constexpr int kNoSubtitle = 0;
constexpr const char* kMovieFolder = "/root/data/opv/";

void installStreams(const tvn::movie::MovieFileCallbacks& streams)
{
    if (tvn::movie::MovieManager* movies = tvn::movie::MovieManager::getInstance()) {
        movies->setFileCallbacks(streams);
    }
}

} // namespace

void MediaManager::openMovie(const std::string& name, const MovieOpenOptions& options)
{
    clipHasTarget_ = false;
    engineSide_ = options.engineSide;
    const std::string file = movieFileName(name, memoryMegabytes(loader::environment::physicalMemoryText()));
    if (engineSide_) {
        installStreams(fileMovieStreams);
        movieName_ = file;
        return;
    }
    installStreams(loaderMovieStreams);
    tvn::movie::MovieManager* movies = tvn::movie::MovieManager::getInstance();
    if (clip_ != nullptr || movies == nullptr) {
        return;
    }
    clip_ = movies->open(file, kClipFlags, kClipFramesPerSecond, kNoSubtitle);
    if (clip_ == nullptr) {
        return;
    }
    clip_->begin();
    resetFade();
    if (options.target != nullptr) {
        clip_->setListener(options.target);
        clipHasTarget_ = true;
    }
}

void MediaManager::playMovie()
{
    if (engineSide_) {
        const std::optional<std::string> dataPath = dravel::fw::util::EnginePaths::dataPath();
        if (dravel::fw::frame::MainFrame* root = dravel::fw::frame::mainFrameInstance(); root && dataPath) {
            root->playMovie(*dataPath + kMovieFolder + movieName_, dravel::fw::media::MovieOptions{}, nullptr);
        }
        resetFade();
    } else if (clip_ != nullptr) {
        clip_->resume();
        started_ = true;
    }
}

void MediaManager::stopMovie()
{
    if (engineSide_) {
        if (dravel::fw::media::MediaManager* engine = dravel::fw::media::MediaManager::instance()) {
            engine->stopMovie();
        }
    } else if (clip_ != nullptr) {
        started_ = false;
        clip_->pause();
    }
}

void MediaManager::closeMovie()
{
    if (engineSide_) {
        if (dravel::fw::media::MediaManager* engine = dravel::fw::media::MediaManager::instance()) {
            engine->stopMovie();
        }
        return;
    }
    if (clip_ == nullptr) {
        return;
    }
    started_ = false;
    if (tvn::movie::MovieManager* movies = tvn::movie::MovieManager::getInstance()) {
        movies->release(clip_);
    }
    installStreams(fileMovieStreams);
    clip_ = nullptr;
    movieTexture_.release();
}

bool MediaManager::isMoviePlaying() const
{
    if (engineSide_) {
        // The root frame opens the movie at once and releases it in the
        // update after its end, so an open movie is one waiting to start or
        // playing.
        const dravel::fw::media::MediaManager* engine = dravel::fw::media::MediaManager::instance();
        return engine != nullptr && engine->hasMovie();
    }
    return stillTexture_ || (started_ && clip_ != nullptr && !clip_->isFinished());
}

} // namespace mirel::app::media
