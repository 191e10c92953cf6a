/*
 * Plays a movie from the main thread. Each update() moves the clock, takes the pictures that are
 * due from the decoder, shows the newest, feeds the sound output and then decides whether the
 * movie has finished.
 */
#include "fw/media/movie/MoviePlayer.h"

#include <utility>

namespace tvn::movie {

MoviePlayer::MoviePlayer(std::unique_ptr<MovieStream> stream, std::unique_ptr<MovieAudio> audio)
    : width_(stream->format().width), height_(stream->format().height), audio_(std::move(audio))
{
    const MovieStream::Format format = stream->format();
    // Without a sound output the channel count is 0; otherwise a sound queue that nobody empties
    // would fill up and stop the decode thread.
    decoder_ = std::make_unique<MovieDecoder>(std::move(stream), audio_ ? format.soundChannels : 0, format.soundRate);
}

MoviePlayer::~MoviePlayer() = default;

void MoviePlayer::resume()
{
    begin();
    playing_ = true;
}

void MoviePlayer::update(float dt, float volumeScale)
{
    double next = 0.0;
    // Once decoding has ended the clock runs on with an empty queue, or it could not reach the end
    // time.
    if (playing_ && !finished_ && dt > 0.0f && (decoder_->ended() || decoder_->nextPictureTime(next))) {
        clock_ += dt;
    }
    // Pictures whose time has passed unseen are dropped; only the newest is
    // uploaded and delivered.
    MoviePicture due;
    bool hasDue = false;
    while (decoder_->nextPictureTime(next) && next <= clock_) {
        // With the clock at 0.10 and pictures at 0.00, 0.04, 0.08 and 0.12, three are taken and
        // the one at 0.08 is shown.
        due = decoder_->takePicture();
        hasDue = true;
    }
    if (hasDue) {
        show(due);
    }
    if (audio_) {
        audio_->update(*decoder_, playing_ && !finished_, volume_ * volumeScale);
    }
    // ended() first: once it holds, every picture is in the queue.
    if (!finished_ && decoder_->ended() && !decoder_->nextPictureTime(next) && clock_ >= decoder_->endTime()) {
        finished_ = true;
    }
}

void MoviePlayer::show(const MoviePicture& picture)
{
    if (texture_) {
        texture_->updatePixels(picture.rgba.data());
    } else {
        orlet::dw::OlTexture::create(texture_, orlet::dw::kTextureRgba8888, width_, height_, picture.rgba.data(),
                                     orlet::dw::kFilterLinear, orlet::dw::kWrapClamp);
    }
    if (listener_ != nullptr) {
        listener_->onMoviePicture(IMovieClipListener::kPixelRgba8, picture.rgba.data(), width_, height_);
    }
}

} // namespace tvn::movie
