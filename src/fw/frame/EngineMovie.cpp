#include "fw/frame/EngineMovie.h"

#include <utility>

#include "dravel/fw/media/SoundManager.h"

namespace dravel::fw::frame {

EngineMovie::EngineMovie(std::string workDir) : workDir_(std::move(workDir)) {}

std::string EngineMovie::moviePath(std::string_view path) const
{
    if (path.starts_with(workDir_)) return std::string(path);
    std::string full = workDir_;
    full += '/';
    full += path;
    return full;
}

void EngineMovie::playMovie(media::MediaManager* manager, std::string_view path, const media::MovieOptions& options,
                            media::IMovieListener* listener)
{
    if (manager == nullptr) return;
    manager->playMovie(moviePath(path), options, listener);
    // Set even when the open failed: the update sees that no movie exists
    // and clears it in the next frame.
    moviePlaying_ = true;
}

void EngineMovie::update(media::MediaManager* manager, bool paused)
{
    if (!moviePlaying_ || manager == nullptr) return;
    if (!paused) {
        tvn::sound::SoundManager::getInstance().setInternalMovieVolume(movieVolume_);
        manager->setMovieVolume(movieVolume_);
    }

    if (!movieStarted_) {
        if (manager->hasMovie() && !manager->isBusy() && manager->startMovie()) {
            movieStarted_ = true;
        }
        if (!movieStarted_ && !manager->hasMovie()) moviePlaying_ = false;
        return;
    }
    if (!manager->isBusy()) {
        manager->stopMovie();
        movieStarted_ = false;
        if (!manager->hasMovie()) moviePlaying_ = false;
    }
}

} // namespace dravel::fw::frame
