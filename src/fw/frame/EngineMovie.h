#pragma once
// The root frame's engine-side movie: starts a movie from the data folder
// through the media manager and follows it in the per-frame update until it
// has finished. Main thread only.
#include <string>
#include <string_view>

#include "dravel/fw/media/MediaManager.h"

namespace dravel::fw::frame {

class EngineMovie {
public:
    // `workDir` is the root frame's data folder; relative movie paths are
    // taken below it.
    explicit EngineMovie(std::string workDir);

    // Nothing without a media manager. A path already inside the data folder
    // is used as it is; an unsafe path opens nothing.
    void playMovie(media::MediaManager* manager, std::string_view path, const media::MovieOptions& options,
                   tvn::movie::IMovieClipListener* listener);
    // The per-frame movie step while a movie is playing.
    void update(media::MediaManager* manager, bool paused);

    // The path playMovie hands to the media manager: relative paths below the
    // data folder. Empty when the path may not be opened (a NUL, a ".."
    // piece, or an absolute path outside the data folder).
    std::string moviePath(std::string_view path) const;

    bool isMoviePlaying() const { return moviePlaying_; }
    float movieVolume() const { return movieVolume_; }
    // The game's fade level drives the engine movie's volume.
    void setMovieVolume(float volume) { movieVolume_ = volume; }

private:
    std::string workDir_;
    bool moviePlaying_ = false;
    bool movieStarted_ = false;
    float movieVolume_ = 1.0f;
};

} // namespace dravel::fw::frame
