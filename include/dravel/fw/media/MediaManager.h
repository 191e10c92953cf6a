#pragma once
// The engine's media manager: plays movies from the data folder for the root
// frame and the game's engine-side movies.
// Stand-in: the media module work (movie decoding into a GL texture, sound
// channels, subtitles) plugs in here. No movie decoder exists yet, so
// playMovie reports failure, no movie ever exists, the manager is never busy
// and no movie plays on a sound channel. The methods are virtual so the real
// manager can replace these bodies (install).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace dravel::fw::media {

// Options handed through to the movie library with a movie.
struct MovieOptions {
    std::uint32_t flags = 0;
};

// Told about the movie's progress by the movie library; its calls come with
// the media module, until then it is only handed through.
class IMovieListener {
public:
    virtual ~IMovieListener() = default;
};

class MediaManager {
public:
    explicit MediaManager(std::string workDir);
    virtual ~MediaManager() = default;
    MediaManager(const MediaManager&) = delete;
    MediaManager& operator=(const MediaManager&) = delete;

    // Makes the process-wide instance for `workDir` when there is none.
    static MediaManager& create(std::string_view workDir);
    // The instance, or null before create / after release.
    static MediaManager* instance();
    static void release();
    // Makes `manager` the instance, replacing any other (the real media
    // module, tests).
    static void install(std::unique_ptr<MediaManager> manager);

    // Opens the movie at `path`; false when it cannot be opened.
    virtual bool playMovie(const std::string& path, const MovieOptions& options, IMovieListener* listener);
    // True while a movie is open (started or waiting to start).
    virtual bool hasMovie() const;
    // True while a movie is opening, or started and not at its end.
    virtual bool isBusy() const;
    // Starts the open movie; false when there is none.
    virtual bool startMovie();
    // Closes the open movie; nothing when none is open.
    virtual void stopMovie();
    virtual void setMovieVolume(float volume);
    float movieVolume() const { return movieVolume_; }
    // Draws the open movie's picture; nothing without one.
    virtual void drawMovie() {}
    // Pause and resume the open movie (the window was minimised and
    // restored); nothing without one.
    virtual void pauseMovie() {}
    virtual void resumeMovie() {}
    // The sound channel that plays the open movie's sound; -1 for none.
    virtual int movieSoundChannel() const { return -1; }

    // The framebuffer size the movie picture is fitted to.
    void setScreenSize(int width, int height)
    {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    const std::string& workDir() const { return workDir_; }
    // The media quality mode the root frame derives from the memory level or
    // the sub-frames' media limit (0 best).
    void setQualityMode(int mode) { qualityMode_ = mode; }
    int qualityMode() const { return qualityMode_; }

private:
    std::string workDir_;
    float movieVolume_ = 1.0f;
    int qualityMode_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

} // namespace dravel::fw::media
