#pragma once
// The movie's Theora track: its three header packets, then one RGBA
// picture per data packet, timed by the packet's place in the stream.
#include <cstdint>
#include <vector>

#include <theora/theoradec.h>

namespace tvn::movie {

struct MoviePicture {
    // Seconds from the start of the movie at which it is shown.
    double time = 0.0;
    // width × height pixels, 4 bytes each, top row first.
    std::vector<std::uint8_t> rgba;
};

class TheoraPictures {
public:
    // The decoder's buffers follow the coded frame, so the frame is checked
    // against these before anything is allocated; the picture lies inside it.
    static constexpr std::uint32_t kMaxSide = 16384;
    static constexpr std::uint64_t kMaxPixels = 4096ull * 2304ull;
    // Rates outside this range are damaged headers, not movies.
    static constexpr double kMinFramesPerSecond = 1.0;
    static constexpr double kMaxFramesPerSecond = 240.0;

    enum class Result { Picture, NoPicture, Failed };

    TheoraPictures();
    ~TheoraPictures();
    TheoraPictures(const TheoraPictures&) = delete;
    TheoraPictures& operator=(const TheoraPictures&) = delete;

    // One header packet: positive when taken; 0 when the headers are complete
    // and `packet` is the first picture's (not taken); negative when it is
    // not a Theora header or is broken.
    int headerIn(const ogg_packet& packet);
    // After headerIn gave 0: checks the sizes and the rate and makes the
    // decoder; on failure `why` names the fault.
    bool start(const char*& why);

    // One data packet. An empty packet repeats the previous picture and so
    // gives none, but still takes its place in time.
    Result decode(const ogg_packet& packet, MoviePicture& picture);

    int width() const { return static_cast<int>(info_.pic_width); }
    int height() const { return static_cast<int>(info_.pic_height); }
    // The end of the last packet decoded so far.
    double endTime() const { return static_cast<double>(frames_) / framesPerSecond_; }

private:
    th_info info_;
    th_comment comment_;
    th_setup_info* setup_ = nullptr;
    th_dec_ctx* decoder_ = nullptr;
    double framesPerSecond_ = 1.0;
    std::int64_t frames_ = 0;
};

} // namespace tvn::movie
