#pragma once
// One open movie: its decode thread, its sound output, its texture and its
// playback clock. The clock runs while playing, waiting for a picture that
// is decoded late rather than skipping it; each update shows the newest
// picture whose time has come.
#include <cstdint>
#include <memory>

#include "dravel/fw/media/Movie.h"
#include "fw/media/movie/MovieAudio.h"
#include "fw/media/movie/MovieDecoder.h"
#include "fw/media/movie/MovieStream.h"
#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"

namespace tvn::movie {

class MoviePlayer final : public Movie {
public:
    // `audio` is null for a silent movie.
    MoviePlayer(std::unique_ptr<MovieStream> stream, std::unique_ptr<MovieAudio> audio);
    // Main thread, GL context current: the texture goes with the movie.
    ~MoviePlayer() override;

    bool ready() const override { return static_cast<bool>(texture_); }
    std::uint32_t textureName() const override { return texture_ ? texture_->getName() : 0; }
    void setListener(IMovieClipListener* listener) override { listener_ = listener; }
    float pictureLeft() const override { return 0.0f; }
    float pictureTop() const override { return static_cast<float>(textureHeight()); }
    float pictureRight() const override { return static_cast<float>(textureWidth()); }
    float pictureBottom() const override { return 0.0f; }
    int textureHeight() const override { return texture_ ? height_ : 0; }
    int textureWidth() const override { return texture_ ? width_ : 0; }
    void resume() override;
    void pause() override { playing_ = false; }
    void begin() override { decoder_->start(); }
    void setVolume(float volume) override { volume_ = volume; }
    bool isFinished() const override { return finished_; }
    float currentTime() const override { return static_cast<float>(clock_); }

    // Main thread, GL context current. `volumeScale` is the sound library's
    // movie volume.
    void update(float dt, float volumeScale);

private:
    void show(const MoviePicture& picture);

    const int width_;
    const int height_;
    // Declared before the decoder, so the thread stops before its queue's
    // reader goes.
    std::unique_ptr<MovieAudio> audio_;
    std::unique_ptr<MovieDecoder> decoder_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture_;
    IMovieClipListener* listener_ = nullptr;
    double clock_ = 0.0;
    float volume_ = 1.0f;
    bool playing_ = false;
    bool finished_ = false;
};

} // namespace tvn::movie
