/*
 * Runs a movie's stream on a thread of its own and passes the results to the main thread through a
 * picture queue and a sound queue that share one mutex. The loop in run() waits for room, then
 * lets the stream take one step with this object as its sink, so onPicture and onSound fill the
 * queues from the decode thread. takePicture and takeSound empty them and signal room_, which
 * wakes a waiting loop.
 */
#include "fw/media/movie/MovieDecoder.h"

#include <algorithm>
#include <utility>

#include "dravel/fw/platform/ThreadName.h"

namespace tvn::movie {

MovieDecoder::MovieDecoder(std::unique_ptr<MovieStream> stream, int soundChannels, long soundRate)
    : stream_(std::move(stream)),
      soundChannels_(static_cast<std::size_t>(std::max(soundChannels, 0))),
      maxSoundSamples_(soundChannels_ * static_cast<std::size_t>(std::max(soundRate, 1L)) * kMaxSoundSeconds)
{
}

MovieDecoder::~MovieDecoder()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // stop_ was set under the mutex, so a loop between testing its condition and going to sleep
    // cannot miss this wake-up.
    room_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void MovieDecoder::start()
{
    if (!thread_.joinable()) {
        thread_ = std::thread(&MovieDecoder::run, this);
    }
}

bool MovieDecoder::hasRoom() const
{
    // Tested before a step, so the queue can pass the limit by one picture: at 1920x1080 a picture
    // is 8,294,400 bytes, eight stay below 64 MiB, and a ninth is still decoded.
    const bool pictureRoom = pictures_.size() < kMinPictures || pictureBytes_ < kMaxPictureBytes;
    return pictureRoom && (soundChannels_ == 0 || sound_.size() < maxSoundSamples_);
}

void MovieDecoder::run()
{
    dravel::fw::platform::setThreadName("dravel.movie");
    for (;;) {
        {
            // Not timed: the main thread wakes it when it takes something,
            // and the destructor when it stops it; a paused movie idles here.
            std::unique_lock lock(mutex_);
            room_.wait(lock, [this] { return stop_ || hasRoom(); });
            if (stop_) {
                break;
            }
        }
        // The lock must be released here, because the sink methods called from step() lock the
        // same mutex.
        if (stream_->step(*this) != MovieStream::Step::Produced) {
            break;
        }
    }
    const double end = stream_->endTime();
    const std::lock_guard lock(mutex_);
    // Set together with ended_ under one lock, so whoever sees ended() true also gets the final
    // time.
    endTime_ = end;
    ended_ = true;
}

void MovieDecoder::onPicture(MoviePicture&& picture)
{
    const std::lock_guard lock(mutex_);
    pictureBytes_ += picture.rgba.size();
    pictures_.push_back(std::move(picture));
}

void MovieDecoder::onSound(const std::vector<std::int16_t>& samples)
{
    if (soundChannels_ == 0) {
        return;
    }
    const std::lock_guard lock(mutex_);
    sound_.insert(sound_.end(), samples.begin(), samples.end());
}

bool MovieDecoder::nextPictureTime(double& time) const
{
    const std::lock_guard lock(mutex_);
    if (pictures_.empty()) {
        return false;
    }
    time = pictures_.front().time;
    return true;
}

MoviePicture MovieDecoder::takePicture()
{
    MoviePicture picture;
    {
        const std::lock_guard lock(mutex_);
        picture = std::move(pictures_.front());
        pictures_.pop_front();
        pictureBytes_ -= picture.rgba.size();
    }
    room_.notify_one();
    return picture;
}

std::size_t MovieDecoder::takeSound(std::vector<std::int16_t>& samples, std::size_t maxFrames)
{
    std::size_t frames = 0;
    {
        const std::lock_guard lock(mutex_);
        if (soundChannels_ != 0) {
            // Counts whole frames only: 1001 queued stereo samples give at most 500 frames, and
            // the odd sample stays queued.
            frames = std::min(maxFrames, sound_.size() / soundChannels_);
        }
        const auto end = sound_.begin() + static_cast<std::ptrdiff_t>(frames * soundChannels_);
        samples.assign(sound_.begin(), end);
        sound_.erase(sound_.begin(), end);
    }
    if (frames > 0) {
        room_.notify_one();
    }
    return frames;
}

bool MovieDecoder::ended() const
{
    const std::lock_guard lock(mutex_);
    return ended_;
}

double MovieDecoder::endTime() const
{
    const std::lock_guard lock(mutex_);
    return endTime_;
}

} // namespace tvn::movie
