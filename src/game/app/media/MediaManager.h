#pragma once
// The game's front to movies and sound volumes. The game frame makes one at
// start-up with the game's loader, which becomes a source of sound data for
// the media library, and finalises it at shutdown.
//
// A movie plays engine-side (the root frame plays a file of the data folder
// through the engine's media bridge) or game-side (a clip of the media
// library reads it through the loader's movie face); either way the picture
// is letterboxed into the game's screen area and `level`, the game frame's
// fade, is its alpha and its volume. Main thread.
//
// Sources: MediaManager.cpp life cycle, volumes and fade;
// MediaManager_movies.cpp the movies; MediaManager_draw.cpp the picture.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "tvn/gui/Matrix4.h"

namespace orlet::dw {
class OlTexture;
}

namespace tvn::movie {
class IMovieClipListener;
class Movie;
} // namespace tvn::movie

namespace mirel::app::loader {
class Loader;
}

namespace mirel::app::media {

struct MovieOpenOptions {
    // Played by the root frame from the data folder rather than by a clip.
    bool engineSide = false;
    // Handed to a game-side clip after opening (the movie gallery's
    // thumbnail target); such a clip is not drawn here.
    tvn::movie::IMovieClipListener* target = nullptr;
};

// A rectangle of a texture or of the screen: (x0, y0) and (x1, y1) corners.
struct QuadRect {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

// The part of the still picture to show, in texels.
struct StillRect {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Where a movie picture lands in the game's screen area: full width, its
// height kept in proportion, centred vertically.
// The picture's rectangle in the clip's texture, in texels, as the clip
// reports it: y0 is the edge of the picture's bottom row, y1 of its top row.
struct PictureRect {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

struct Letterbox {
    int height = 0; // trunc(picture height ÷ picture width × area width)
    int top = 0;    // (area height − height) ÷ 2, integer halving
};

// Empty when the picture has no height or no width (nothing is drawn), or
// its proportion cannot be shown in an int.
std::optional<Letterbox> letterbox(const PictureRect& picture, int areaWidth, int areaHeight);

class MediaManager : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    using FadeEnd = std::function<void(float level)>;

    // Registers the loader with the sound manager when one exists.
    explicit MediaManager(std::shared_ptr<loader::Loader> loader);
    ~MediaManager();

    // Once, before deletion: the loader stops being a sound source and is
    // dropped, with the fade callable and the textures.
    void finalize();

    // Picks the file for `name` (MovieFileName.h, by the machine's memory)
    // and prepares it engine-side or game-side. A game-side open while a
    // clip exists keeps that clip.
    void openMovie(const std::string& name, const MovieOpenOptions& options);
    void playMovie();
    void stopMovie();
    // Stops and releases the movie; game-side, the file table goes back to
    // the engine file API.
    void closeMovie();
    // True while a movie (or the still picture) occupies the screen.
    bool isMoviePlaying() const;
    // Draws the current picture: the movie letterboxed, then the still
    // picture over the whole area. Each frame while a movie is shown.
    void drawMovie();
    // One textured quad: `destination` through `matrix`, corners rounded to
    // whole pixels, on a viewport × viewport screen, y down; the draw
    // environment's colour with `alpha`.
    void drawMovieQuad(orlet::dw::OlTexture* texture, const QuadRect& source, const QuadRect& destination,
                       const tvn::gui::Matrix4& matrix, float alpha, int viewportWidth, int viewportHeight);
    // The game settings' volumes onto the sound categories; only the master
    // volume is clamped.
    void applyVolumes();

    // The game frame keeps the screen area up to date (640 × 480 at first).
    void setAreaSize(int width, int height);
    // A picture shown instead of the movie; null removes it.
    void setStillPicture(orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture, const StillRect& rect);
    void setStillRect(const StillRect& rect);

    // The fade the game frame drives: `level` falls from 1 to 0 over
    // `seconds`, then `onFadeEnd` is called with it.
    void startFade(float seconds, FadeEnd onFadeEnd);
    // The game frame's per-frame step.
    void updateFade(float dt);
    bool isFading() const { return fading_; }
    float level() const { return level_; }

private:
    void resetFade();

    std::shared_ptr<loader::Loader> loader_;
    tvn::movie::Movie* clip_ = nullptr;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> movieTexture_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> stillTexture_;
    StillRect stillRect_;
    int areaWidth_ = 640;
    int areaHeight_ = 480;
    std::string movieName_;
    // Seconds of the fade clock; double, so a long session keeps frame steps.
    double fadeStart_ = 0.0;
    double fadeEnd_ = 0.0;
    float level_ = 1.0f;
    FadeEnd onFadeEnd_;
    bool fading_ = false;
    double fadeClock_ = 0.0;
    bool started_ = false;
    bool clipHasTarget_ = false;
    bool engineSide_ = false;
};

} // namespace mirel::app::media
