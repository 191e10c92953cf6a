/*
 * Builds an Ogg film in memory: a generated picture pattern encoded as Theora and, if asked for, a
 * sine tone encoded as Vorbis. writeOgv drives the two tracks; each wraps one encoder and one Ogg
 * stream, feeds its packets into the stream and hands back finished pages as copies stamped with a
 * time. The order of calls is fixed: headers, then the header pages still queued, then the data,
 * since leftover header packets would otherwise share pages with data. The times finally decide
 * how the data pages interleave. restampPages stands apart and works on the bytes of a finished
 * file.
 */
#include "OgvWriter.h"

#include <algorithm>
#include <cmath>

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include "TestPattern.h"

namespace mkogv {
namespace {

// The serial in each page tells a reader which track it belongs to, so the two must differ.
constexpr int kVideoSerial = 0x4d4f5631;
constexpr int kSoundSerial = 0x4d4f5632;
constexpr double kPi = 3.14159265358979323846;

// A finished page with its own copy of the bytes; time, in seconds, only serves to order the pages
// of the two tracks.
struct Page {
    std::vector<std::uint8_t> bytes;
    double time;
};

// libogg's page points into the stream's own buffers, which later calls on the stream reuse, so
// header and body are copied at once.
Page copyPage(const ogg_page& page, double time)
{
    Page copy{{}, time};
    copy.bytes.assign(page.header, page.header + page.header_len);
    copy.bytes.insert(copy.bytes.end(), page.body, page.body + page.body_len);
    return copy;
}

void append(std::vector<std::uint8_t>& out, const Page& page)
{
    out.insert(out.end(), page.bytes.begin(), page.bytes.end());
}

// Data pages end after this much time at most, so that the two tracks
// interleave closely enough for a player that reads ahead only a little.
constexpr double kPageSeconds = 0.1;

// Full pages of `stream`, or everything left with `flush`; a page's time is
// its granule's, or the previous page's when no packet ends on it.
template <class TimeOf>
void takePages(ogg_stream_state& stream, bool flush, std::vector<Page>& pages, TimeOf timeOf)
{
    ogg_page page;
    // Without flush, libogg gives out a page only when enough data has gathered; the remaining
    // packets stay in the stream for a later call.
    while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) > 0) {
        const ogg_int64_t granule = ogg_page_granulepos(&page);
        const double time = granule >= 0 ? timeOf(granule) : (pages.empty() ? 0.0 : pages.back().time);
        pages.push_back(copyPage(page, time));
    }
}

// Everything left of `stream`, as header pages (time 0).
void takeHeaderPages(ogg_stream_state& stream, std::vector<Page>& pages)
{
    takePages(stream, true, pages, [](ogg_int64_t) { return 0.0; });
}

// Y'CbCr 4:2:0 planes of one frame of the pattern, BT.601 video range.
class FrameBuffer {
public:
    // The frame size has to be even both ways for the quarter-size chroma planes to fit;
    // TheoraTrack passes multiples of 16. cb_ and cr_ take their size from luma_, so luma_ must
    // stay declared before them.
    FrameBuffer(int frameWidth, int frameHeight)
        : luma_(static_cast<std::size_t>(frameWidth) * frameHeight),
          cb_(luma_.size() / 4),
          cr_(luma_.size() / 4),
          frameWidth_(frameWidth),
          frameHeight_(frameHeight)
    {
    }

    void draw(int width, int height, int frame, bool still)
    {
        for (int y = 0; y < frameHeight_; ++y) {
            for (int x = 0; x < frameWidth_; ++x) {
                // Beyond the picture the last column and row are repeated, so the padding adds no
                // hard edge to encode: with width 100 in a frame of 112, columns 100 to 111 repeat
                // column 99.
                const Rgb c =
                    patternColour(std::min(x, width - 1), std::min(y, height - 1), width, height, frame, still);
                // Fixed-point weights in 256ths, with 128 added for rounding. White (255, 255,
                // 255) gives 56228 >> 8 = 219, plus 16 is 235; black gives 16.
                luma_[static_cast<std::size_t>(y) * frameWidth_ + x] =
                    static_cast<std::uint8_t>(((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16);
                // Each 2x2 block takes its chroma from its top left pixel, without averaging. The
                // weights of each line add up to 0, so greys come out as 128.
                if ((x & 1) == 0 && (y & 1) == 0) {
                    const std::size_t at = static_cast<std::size_t>(y / 2) * (frameWidth_ / 2) + x / 2;
                    cb_[at] = static_cast<std::uint8_t>(((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8) + 128);
                    cr_[at] = static_cast<std::uint8_t>(((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8) + 128);
                }
            }
        }
    }

    // Hands out pointers into this buffer, not copies, so it has to outlive their use. Each entry
    // is width, height, bytes per row and data.
    void fill(th_ycbcr_buffer planes)
    {
        planes[0] = {frameWidth_, frameHeight_, frameWidth_, luma_.data()};
        planes[1] = {frameWidth_ / 2, frameHeight_ / 2, frameWidth_ / 2, cb_.data()};
        planes[2] = {frameWidth_ / 2, frameHeight_ / 2, frameWidth_ / 2, cr_.data()};
    }

private:
    std::vector<unsigned char> luma_;
    std::vector<unsigned char> cb_;
    std::vector<unsigned char> cr_;
    int frameWidth_;
    int frameHeight_;
};

// The picture track: one Theora encoder and the Ogg stream its packets go into. Nothing but valid
// may be called on the encoder when th_encode_alloc has returned null.
class TheoraTrack {
public:
    explicit TheoraTrack(const OgvSettings& settings)
    {
        th_info info;
        th_info_init(&info);
        // Theora codes frames in whole 16x16 blocks, so the frame is rounded up (100 becomes 112,
        // 112 stays) while pic_width and pic_height keep the size to be shown.
        info.frame_width = static_cast<ogg_uint32_t>((settings.width + 15) & ~15);
        info.frame_height = static_cast<ogg_uint32_t>((settings.height + 15) & ~15);
        info.pic_width = static_cast<ogg_uint32_t>(settings.width);
        info.pic_height = static_cast<ogg_uint32_t>(settings.height);
        info.fps_numerator = kFramesPerSecond;
        info.fps_denominator = 1;
        info.aspect_numerator = 1;
        info.aspect_denominator = 1;
        info.colorspace = TH_CS_UNSPECIFIED;
        info.pixel_fmt = TH_PF_420;
        // Theora's quality scale runs from 0 to 63. It applies because the target bitrate stays at
        // the zero that th_info_init sets.
        info.quality = 48;
        encoder_ = th_encode_alloc(&info);
        // Read before th_info_clear, which wipes the structure.
        frameWidth_ = static_cast<int>(info.frame_width);
        frameHeight_ = static_cast<int>(info.frame_height);
        th_info_clear(&info);
        // Set up even when the encoder was refused, so the destructor can clear the stream in
        // either case.
        ogg_stream_init(&stream_, kVideoSerial);
    }
    ~TheoraTrack()
    {
        if (encoder_ != nullptr) {
            th_encode_free(encoder_);
        }
        ogg_stream_clear(&stream_);
    }

    bool valid() const { return encoder_ != nullptr; }
    ogg_stream_state& stream() { return stream_; }
    double timeOf(ogg_int64_t granule) { return th_granule_time(encoder_, granule); }
    void takeDataPages(bool flush, std::vector<Page>& pages)
    {
        takePages(stream_, flush, pages, [this](ogg_int64_t granule) { return timeOf(granule); });
    }

    // Queues the header packets; true when the first stands alone on the
    // stream's first page, as Ogg wants of every track.
    bool headers(std::vector<Page>& firstPage)
    {
        th_comment comment;
        th_comment_init(&comment);
        ogg_packet packet;
        bool first = true;
        while (th_encode_flushheader(encoder_, &comment, &packet) > 0) {
            ogg_stream_packetin(&stream_, &packet);
            // Flushing right after the first packet gives it a page of its own. The later header
            // packets stay queued until writeOgv collects them with takeHeaderPages.
            if (first) {
                takeHeaderPages(stream_, firstPage);
                first = false;
            }
        }
        th_comment_clear(&comment);
        return !first;
    }

    bool frames(const OgvSettings& settings, std::vector<Page>& pages)
    {
        // At least one frame is written, even for a length of 0 seconds.
        const int count = std::max(1, static_cast<int>(std::lround(settings.seconds * kFramesPerSecond)));
        FrameBuffer buffer(frameWidth_, frameHeight_);
        th_ycbcr_buffer planes;
        for (int frame = 0; frame < count; ++frame) {
            buffer.draw(settings.width, settings.height, frame, settings.still);
            buffer.fill(planes);
            if (th_encode_ycbcr_in(encoder_, planes) != 0) {
                return false;
            }
            ogg_packet packet;
            // The flag is set on the last frame, so that its packet is marked as the end of the
            // stream. ogg_stream_packetin copies the packet, which is valid only until the next
            // call to the encoder.
            while (th_encode_packetout(encoder_, frame + 1 == count, &packet) > 0) {
                ogg_stream_packetin(&stream_, &packet);
                // The frames per page are rounded down: 25 frames per second would give 2.5, so a
                // page every 2 frames or 0.08 seconds. A rate below 10 would make the divisor 0.
                const bool pageFull = (frame + 1) % static_cast<int>(kPageSeconds * kFramesPerSecond) == 0;
                takeDataPages(pageFull, pages);
            }
        }
        takeDataPages(true, pages);
        return true;
    }

private:
    th_enc_ctx* encoder_ = nullptr;
    ogg_stream_state stream_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
};

// The sound track: a mono Vorbis encoder and its Ogg stream. dsp_ keeps a pointer to info_ and
// block_ one to dsp_, so an object has to stay where it was built.
class VorbisTrack {
public:
    VorbisTrack()
    {
        vorbis_info_init(&info_);
        // The analysis state is built from the info, so it is set up only if the encoder accepted
        // the settings, and the block only after both. The destructor goes the opposite way.
        valid_ = vorbis_encode_init_vbr(&info_, 1, kSampleRate, 0.2f) == 0 && vorbis_analysis_init(&dsp_, &info_) == 0;
        if (valid_) {
            vorbis_block_init(&dsp_, &block_);
        }
        ogg_stream_init(&stream_, kSoundSerial);
    }
    ~VorbisTrack()
    {
        if (valid_) {
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        vorbis_info_clear(&info_);
        ogg_stream_clear(&stream_);
    }

    bool valid() const { return valid_; }
    ogg_stream_state& stream() { return stream_; }
    double timeOf(ogg_int64_t granule) { return vorbis_granule_time(&dsp_, granule); }
    void takeDataPages(bool flush, std::vector<Page>& pages)
    {
        takePages(stream_, flush, pages, [this](ogg_int64_t granule) { return timeOf(granule); });
    }

    void headers(std::vector<Page>& firstPage)
    {
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        ogg_packet id;
        ogg_packet commentPacket;
        ogg_packet setup;
        vorbis_analysis_headerout(&dsp_, &comment, &id, &commentPacket, &setup);
        ogg_stream_packetin(&stream_, &id);
        // The identification packet gets the first page to itself. The comment and setup packets
        // stay queued and must be flushed before tone, as Vorbis wants audio to begin on a fresh
        // page.
        takeHeaderPages(stream_, firstPage);
        ogg_stream_packetin(&stream_, &commentPacket);
        ogg_stream_packetin(&stream_, &setup);
        vorbis_comment_clear(&comment);
    }

    void tone(double seconds, std::vector<Page>& pages)
    {
        const long total = std::lround(seconds * kSampleRate);
        constexpr int kChunk = 1024;
        // Goes in chunks of at most 1024 samples: 2500 samples are sent as 1024, 1024 and 452.
        for (long done = 0; done < total;) {
            const int count = static_cast<int>(std::min<long>(kChunk, total - done));
            float** buffer = vorbis_analysis_buffer(&dsp_, count);
            for (int i = 0; i < count; ++i) {
                // The phase comes from the sample's position in the whole tone, so the wave runs
                // on without a jump between chunks. The peak is half of full scale.
                buffer[0][i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * kToneHertz * (done + i) / kSampleRate));
            }
            vorbis_analysis_wrote(&dsp_, count);
            done += count;
            drain(pages);
        }
        // Zero samples tell the encoder that the sound has ended; it then gives out the blocks it
        // held back and marks the last packet.
        vorbis_analysis_wrote(&dsp_, 0);
        drain(pages);
        takeDataPages(true, pages);
    }

private:
    void drain(std::vector<Page>& pages)
    {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            // No packet is taken here, hence the null: the block goes through the bitrate manager,
            // which hands out the packets below.
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) > 0) {
                ogg_stream_packetin(&stream_, &packet);
                const double lastPage = pages.empty() ? 0.0 : pages.back().time;
                // Closes the page with the first packet that ends 0.1 seconds or more after the
                // previous page: after a page at 1.02, a packet ending at 1.10 waits and one
                // ending at 1.13 closes it.
                const bool pageFull = packet.granulepos >= 0 && timeOf(packet.granulepos) >= lastPage + kPageSeconds;
                takeDataPages(pageFull, pages);
            }
        }
    }

    vorbis_info info_;
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_;
    bool valid_ = false;
};

} // namespace

// Returns the whole file, or an empty vector with the reason in error; error is left alone on
// success.
std::vector<std::uint8_t> writeOgv(const OgvSettings& settings, std::string& error)
{
    TheoraTrack video(settings);
    VorbisTrack sound;
    // The sound encoder is always set up, but its failure counts only when sound is wanted.
    if (!video.valid() || (settings.audio && !sound.valid())) {
        error = "the encoder refused the settings";
        return {};
    }
    // Every track's first page comes first, then the remaining headers, then
    // the data pages of both tracks in time order.
    std::vector<Page> firstPages;
    if (!video.headers(firstPages)) {
        error = "the Theora encoder wrote no headers";
        return {};
    }
    if (settings.audio) {
        sound.headers(firstPages);
    }
    std::vector<Page> headerPages;
    takeHeaderPages(video.stream(), headerPages);
    if (settings.audio) {
        takeHeaderPages(sound.stream(), headerPages);
    }
    std::vector<Page> videoPages;
    if (!video.frames(settings, videoPages)) {
        error = "the Theora encoder refused a frame";
        return {};
    }
    std::vector<Page> soundPages;
    if (settings.audio) {
        sound.tone(settings.seconds, soundPages);
    }

    std::vector<std::uint8_t> out;
    for (const Page& page : firstPages) {
        append(out, page);
    }
    for (const Page& page : headerPages) {
        append(out, page);
    }
    std::size_t v = 0;
    std::size_t s = 0;
    while (v < videoPages.size() || s < soundPages.size()) {
        // Merges two lists that are each in order already; equal times go to the video. The size
        // checks come first so that neither index is read past its end. Pages of one track must
        // keep their order, since they carry sequence numbers.
        const bool takeVideo =
            s == soundPages.size() || (v < videoPages.size() && videoPages[v].time <= soundPages[s].time);
        append(out, takeVideo ? videoPages[v++] : soundPages[s++]);
    }
    return out;
}

// Recomputes the checksum of each page in place, so that bytes changed inside a page still match
// it. Stops at the first spot that is not a complete page and leaves the rest as it is.
void restampPages(std::vector<std::uint8_t>& file)
{
    constexpr std::size_t kHeaderBytes = 27;
    std::size_t at = 0;
    while (at + kHeaderBytes <= file.size() && std::equal(file.begin() + at, file.begin() + at + 4, "OggS")) {
        // Byte 26 holds the number of segments, and one length byte for each follows the fixed
        // header. Lengths of 255, 255 and 10 give a header of 30 and a body of 520, so the next
        // page starts 550 bytes on.
        const std::size_t segments = file[at + 26];
        const std::size_t headerLength = kHeaderBytes + segments;
        if (at + headerLength > file.size()) {
            return;
        }
        std::size_t bodyLength = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            bodyLength += file[at + kHeaderBytes + i];
        }
        if (at + headerLength + bodyLength > file.size()) {
            return;
        }
        ogg_page page;
        // The page points straight into file, so the new checksum lands there without copying
        // back.
        page.header = file.data() + at;
        page.header_len = static_cast<long>(headerLength);
        page.body = file.data() + at + headerLength;
        page.body_len = static_cast<long>(bodyLength);
        ogg_page_checksum_set(&page);
        at += headerLength + bodyLength;
    }
}

} // namespace mkogv
