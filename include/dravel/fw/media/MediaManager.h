#pragma once
// The engine's bridge to the media library: it creates and releases the sound
// and movie managers, gives the sound library the provider that turns sound
// names into files under the data folder (hashed tree, plain path, error
// sound), hands the movie library the file API as its only way to read, and
// owns the one engine-side movie, drawn fitted into the screen.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dravel/fw/media/MovieManager.h"
#include "dravel/fw/media/SoundManager.h"
#include "orlet/OlDwResource.h"

namespace orlet::dw {
class OlTexture;
}

namespace dravel::fw::media {

// Options of one engine movie, as the engine dialogs pass them.
struct MovieOptions {
    std::int32_t first = 0;
    // 0 fit width, 1 cover (also any unknown value), 2 contain, 3 stretch.
    std::int32_t fitMode = 0;
    std::uint8_t third = 0;
    std::uint8_t nativeSize = 0;
    std::uint8_t flipVertical = 0;
    std::uint8_t withSubtitles = 0;
};

// Where a movie's subtitles show: the engine's system menus, which sit above
// the media layer, so the root frame hands their two calls over.
struct SubtitleDisplay {
    // The subtitle menu's id for the movie at a path, 0 without cues.
    std::int32_t (*open)(std::string_view moviePath) = nullptr;
    void (*clear)(std::int32_t id) = nullptr;
};

// A rectangle in screen pixels, origin top-left, y downwards.
struct MovieRect {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

// Where a movie picture of the given size lands on a W × H screen.
MovieRect movieDestination(float pictureWidth, float pictureHeight, int screenWidth, int screenHeight, bool nativeSize,
                           int fitMode);

class MediaManager {
public:
    // Serves sound data by name from the data folder; called by the sound
    // library on its own threads (only immutable strings and the file API).
    class SoundProvider : public tvn::sound::ISoundResourceProvider {
    public:
        explicit SoundProvider(std::string root);
        std::int32_t getSize(const tvn::sound::SoundResourceId& id) override;
        std::int32_t readData(const tvn::sound::SoundResourceId& id, std::int32_t offset, void* buffer,
                              std::int32_t size) override;

    private:
        template <class Operation>
        std::int32_t lookUp(const std::string& name, Operation operation) const;

        const std::string root_;
        const std::string fallbackPath_;
    };

    static constexpr int kSampleRate = 48000;
    static constexpr int kMovieConfiguration = 1025;

    // The process-wide instance for `root` (the root frame's data folder).
    static MediaManager& create(std::string_view root);
    // Null before create and after release.
    static MediaManager* instance();
    static void release();

    explicit MediaManager(std::string root);
    ~MediaManager();
    MediaManager(const MediaManager&) = delete;
    MediaManager& operator=(const MediaManager&) = delete;

    // The file a sound name stands for: root/name (hashed false), or the
    // hashed tree root/sound/tr/ggg/ggg/ggg/ggg/base.fcd of the lower-cased
    // base name. Empty when the name may not become a path (absolute, "..",
    // NUL).
    static std::string resolveSoundPath(std::string_view root, std::string_view name, bool hashed);
    // The movie library's file table over the engine file API.
    static const tvn::movie::MovieFileCallbacks& fileCallbacks();

    // After the sound library started: the movie library reads only through
    // the file table.
    void configureMovies();

    // Opens `path` when no movie is open; false when it cannot be opened.
    bool playMovie(const std::string& path, const MovieOptions& options, tvn::movie::IMovieClipListener* listener);
    bool hasMovie() const { return movie_ != nullptr; }
    // Started, and the movie has not finished.
    bool isMovieActive() const;
    // Starts (or continues) playback; the root frame's movie cycle.
    void startMovie();
    // Closes the movie and its subtitles; nothing without one.
    void stopMovie();
    void pauseMovie();
    void resumeMovie();
    void setMovieVolume(float volume);
    float movieCurrentTime() const;
    int subtitleMenuId() const { return static_cast<int>(subtitleMenuId_); }
    // Without a display a movie plays without subtitles.
    void setSubtitleDisplay(SubtitleDisplay display) { subtitleDisplay_ = display; }
    // Draws the movie's current picture fitted into the screen. GL thread.
    void draw();

    void setScreenSize(int width, int height)
    {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // The game's movie layer level, the alpha of the movie picture.
    void setOpacity(float opacity) { opacity_ = opacity; }
    // The media quality mode the root frame derives from the memory level or
    // the sub-frames' media limit (0 best).
    void setQualityMode(int mode) { qualityMode_ = mode; }
    int qualityMode() const { return qualityMode_; }
    const std::string& root() const { return root_; }

private:
    void drawMovieFrame(const MovieRect& destination);

    std::string root_;
    tvn::movie::Movie* movie_ = nullptr;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> movieTexture_;
    int screenWidth_ = 640;
    int screenHeight_ = 480;
    float opacity_ = 1.0f;
    bool nativeSize_ = false;
    bool started_ = false;
    int fitMode_ = 0;
    bool flipVertical_ = false;
    std::int64_t subtitleMenuId_ = 0;
    SubtitleDisplay subtitleDisplay_;
    std::shared_ptr<SoundProvider> soundProvider_;
    int qualityMode_ = 0;
};

} // namespace dravel::fw::media
