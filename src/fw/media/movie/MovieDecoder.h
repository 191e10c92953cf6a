#pragma once
// A movie's decode thread. It reads and decodes ahead of the playback clock
// into two bounded queues (pictures, sound) that the main thread empties;
// while either is full it idles until the main thread takes something.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "fw/media/movie/MovieStream.h"

namespace tvn::movie {

class MovieDecoder final : private MovieStreamSink {
public:
    // Pictures decoded ahead of the clock: up to this many bytes of them,
    // but always two, so that a small movie reads far ahead and a large one
    // stays within memory.
    static constexpr std::size_t kMaxPictureBytes = 64u << 20;
    static constexpr std::size_t kMinPictures = 2;
    // Sound decoded ahead of the output, in seconds.
    static constexpr long kMaxSoundSeconds = 2;

    // `soundChannels` is 0 when the stream's sound is not decoded.
    MovieDecoder(std::unique_ptr<MovieStream> stream, int soundChannels, long soundRate);
    // Stops the thread; it ends within one packet.
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Starts the thread; later calls do nothing.
    void start();

    // Main thread. The time of the oldest picture not yet taken; false
    // when none is waiting.
    bool nextPictureTime(double& time) const;
    // The oldest picture; only after nextPictureTime gave true.
    MoviePicture takePicture();
    // Replaces `samples` with up to `maxFrames` frames; returns the count.
    std::size_t takeSound(std::vector<std::int16_t>& samples, std::size_t maxFrames);
    // No more pictures or sound will come: the data ended, proved damaged,
    // or the thread was stopped.
    bool ended() const;
    // Once ended: the end of everything decoded, in seconds.
    double endTime() const;

private:
    void run();
    bool hasRoom() const;
    void onPicture(MoviePicture&& picture) override;
    void onSound(const std::vector<std::int16_t>& samples) override;

    std::unique_ptr<MovieStream> stream_;
    const std::size_t soundChannels_;
    const std::size_t maxSoundSamples_;
    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::deque<MoviePicture> pictures_;
    std::size_t pictureBytes_ = 0;
    std::deque<std::int16_t> sound_;
    double endTime_ = 0.0;
    bool stop_ = false;
    bool ended_ = false;
    std::thread thread_;
};

} // namespace tvn::movie
