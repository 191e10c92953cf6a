/*
 * Plays movies from the data folder through the media manager. playMovie() resolves the path and
 * marks a movie as playing; update() then has to run each frame to set the volume, start the
 * movie, stop it at its end and clear the mark.
 */
#include "fw/frame/EngineMovie.h"

#include <utility>

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::frame {

EngineMovie::EngineMovie(std::string workDir) : workDir_(std::move(workDir)) {}

std::string EngineMovie::moviePath(std::string_view path) const
{
    // Movie names come from scripts and game data.
    if (path.find('\0') != std::string_view::npos || StringUtil::hasParentPiece(path)) {
        return {};
    }
    // The prefix must end at a slash or at the end of the path: with "/data/app" as the folder,
    // "/data/app2/a" does not count as inside.
    const bool insideDataFolder =
        path.starts_with(workDir_) && (path.size() == workDir_.size() || path[workDir_.size()] == '/');
    if (insideDataFolder) {
        return std::string(path);
    }
    if (path.starts_with('/')) {
        return {};
    }
    std::string full = workDir_;
    full += '/';
    full += path;
    return full;
}

void EngineMovie::playMovie(media::MediaManager* manager, std::string_view path, const media::MovieOptions& options,
                            tvn::movie::IMovieClipListener* listener)
{
    if (manager == nullptr) {
        return;
    }
    const std::string full = moviePath(path);
    if (!full.empty()) {
        manager->playMovie(full, options, listener);
    }
    // Set even when the open failed: the update sees that no movie exists
    // and clears it in the next frame.
    moviePlaying_ = true;
}

void EngineMovie::update(media::MediaManager* manager, bool paused)
{
    if (!moviePlaying_ || manager == nullptr) {
        return;
    }
    // A pause only holds back the volume; starting and finishing still go on below.
    if (!paused) {
        if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance()) {
            sound->setInternalMovieVolume(movieVolume_);
        }
        manager->setMovieVolume(movieVolume_);
    }
    // A movie that has not started and one that has ended are both inactive; movieStarted_ tells
    // them apart.
    if (!movieStarted_) {
        if (manager->hasMovie() && !manager->isMovieActive()) {
            manager->startMovie();
            movieStarted_ = true;
        }
    } else if (!manager->isMovieActive()) {
        manager->stopMovie();
        movieStarted_ = false;
    }
    // Checked after the stop, so a movie that the stop removed is cleared in the same frame.
    if (!manager->hasMovie()) {
        moviePlaying_ = false;
    }
}

} // namespace dravel::fw::frame
