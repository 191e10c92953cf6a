#pragma once
// One movie of the media library. It is decoded on a thread of its own; its
// pictures reach a GL texture, and its listener, on the main thread during
// MovieManager::update.
#include <cstdint>

namespace tvn::movie {

// Receives every picture a movie delivers.
class IMovieClipListener {
public:
    // The one pixel type delivered: 4 bytes a pixel, R G B A (alpha 255).
    static constexpr int kPixelRgba8 = 0;

    // `pixels` holds width × height pixels, top row first, and is valid only
    // during the call. Main thread, from MovieManager::update.
    virtual void onMoviePicture(int pixelType, const std::uint8_t* pixels, int width, int height) = 0;
    virtual ~IMovieClipListener();
};

// Operations in the order of the library's interface. Made by
// MovieManager::open, freed by MovieManager::release.
class Movie {
public:
    // True once a picture is in the texture.
    virtual bool ready() const = 0;
    // The GL texture holding the current picture; 0 before the first one.
    virtual std::uint32_t textureName() const = 0;
    // Null stops the calls. The listener must outlive its registration.
    virtual void setListener(IMovieClipListener* listener) = 0;

    // The picture's rectangle inside the texture, in texels. Texture rows
    // hold the picture top row first, so the picture's top edge is at
    // pictureBottom and its bottom edge at pictureTop: a quad whose upper
    // screen edge samples v = pictureBottom / textureHeight shows it upright.
    virtual float pictureLeft() const = 0;
    virtual float pictureTop() const = 0;
    virtual float pictureRight() const = 0;
    virtual float pictureBottom() const = 0;
    // The texture's size in texels; 0 before the first picture.
    virtual int textureHeight() const = 0;
    virtual int textureWidth() const = 0;

    // Starts or continues playback; the clock stands still until then.
    virtual void resume() = 0;
    virtual void pause() = 0;
    // Starts decoding ahead of playback; called once right after opening
    // (resume does it when it was not called).
    virtual void begin() = 0;
    // 0..1, scaled by the sound library's movie volume.
    virtual void setVolume(float volume) = 0;
    // True once the clock has passed the last picture and sound, or the
    // data ended early.
    virtual bool isFinished() const = 0;
    // The playback clock in seconds.
    virtual float currentTime() const = 0;

protected:
    virtual ~Movie() = default;
};

} // namespace tvn::movie
