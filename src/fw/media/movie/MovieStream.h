#pragma once
// An Ogg movie read through the host's file table. Opening reads the
// headers of its Theora track and of a Vorbis track beside it; afterwards
// each step hands out one picture or one run of sound. Other tracks are
// skipped. Damaged data ends the movie early with one log line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <ogg/ogg.h>

#include "fw/media/movie/MovieFile.h"
#include "fw/media/movie/TheoraPictures.h"
#include "fw/media/movie/VorbisSound.h"

namespace tvn::movie {

class MovieStreamSink {
public:
    virtual void onPicture(MoviePicture&& picture) = 0;
    // Interleaved 16-bit frames; valid only during the call.
    virtual void onSound(const std::vector<std::int16_t>& samples) = 0;

protected:
    ~MovieStreamSink() = default;
};

class MovieStream {
public:
    // Bytes asked of the file at a time.
    static constexpr std::size_t kReadChunk = 16384;
    // A movie whose headers are not complete within this many bytes is
    // refused rather than read to its end.
    static constexpr std::int64_t kMaxHeaderBytes = 4 << 20;
    // Largest packet a track may collect (a keyframe of the largest picture
    // fits many times over).
    static constexpr long kMaxPacketBytes = 32 << 20;

    enum class Step { Produced, End, Failed };

    struct Format {
        int width = 0;
        int height = 0;
        // 0 when the movie has no Vorbis track.
        int soundChannels = 0;
        long soundRate = 0;
    };

    // Null (one log line naming `name`) when the data is no Ogg movie with a
    // Theora track, or a track's headers are broken or cut short.
    static std::unique_ptr<MovieStream> open(std::unique_ptr<MovieFile> file, std::string name);
    ~MovieStream();
    MovieStream(const MovieStream&) = delete;
    MovieStream& operator=(const MovieStream&) = delete;

    const Format& format() const { return format_; }
    // Before the first step: decode the Vorbis track as well. False when
    // there is none or it cannot be played.
    bool enableSound();
    // Decodes until one picture or one run of sound went to `sink`, or the
    // data ended (End) or proved damaged (Failed, logged once).
    Step step(MovieStreamSink& sink);
    // The end of the last picture or sound decoded so far, in seconds.
    double endTime() const;

private:
    enum class PageRead { Page, End, Damaged, ReadError };

    // One logical stream of the file.
    class Track {
    public:
        explicit Track(int serial) { ogg_stream_init(&state_, serial); }
        ~Track() { ogg_stream_clear(&state_); }
        Track(const Track&) = delete;
        Track& operator=(const Track&) = delete;

        int serial() const { return static_cast<int>(state_.serialno); }
        // False when the page breaks the stream or its packet grows too large.
        bool pageIn(ogg_page& page);
        int packetOut(ogg_packet& packet) { return ogg_stream_packetout(&state_, &packet); }
        int packetPeek(ogg_packet& packet) { return ogg_stream_packetpeek(&state_, &packet); }

    private:
        ogg_stream_state state_;
    };

    MovieStream(std::unique_ptr<MovieFile> file, std::string name);

    // Null when the headers are complete, else the fault.
    const char* readHeaders();
    void identify(ogg_page& page);
    // False when the page breaks its track.
    bool route(ogg_page& page, bool takeSound);
    PageRead readPage(ogg_page& page);
    Step fail(const char* why);

    std::unique_ptr<MovieFile> file_;
    std::string name_;
    ogg_sync_state sync_;
    std::unique_ptr<Track> video_;
    std::unique_ptr<TheoraPictures> pictures_;
    std::unique_ptr<Track> sound_;
    std::unique_ptr<VorbisSound> vorbis_;
    Format format_;
    std::vector<std::int16_t> samples_;
    std::int64_t bytesRead_ = 0;
    bool soundOn_ = false;
    bool failed_ = false;
};

} // namespace tvn::movie
