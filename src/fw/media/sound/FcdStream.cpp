/*
 * Opens an .fcd sound and hands out its frames while vorbisfile pulls the bytes through static
 * callbacks. open has to succeed before seek or read is used, since it sets up file_, channels_
 * and total_. Two positions run side by side: offset_ is a byte position in the Ogg data, moved by
 * the callbacks, and frame_ is the next sample frame, moved by seek and read. Failures outside the
 * callbacks leave their reason in error_ through fail.
 */
#include "fw/media/sound/FcdStream.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace tvn::sound {
namespace {

// The largest Ogg page: its header, 255 lacing values and 255 segments of 255
// bytes. A tail this long holds the whole final page of any stream.
constexpr std::int64_t kMaxPageBytes = 27 + 255 + 255 * 255;
// Frames asked of the decoder per call.
constexpr int kDecodeChunk = 4096;

} // namespace

FcdStream::FcdStream(std::shared_ptr<ISoundResourceProvider> provider, SoundResourceId id)
    : provider_(std::move(provider)), id_(std::move(id))
{
}

FcdStream::~FcdStream()
{
    if (opened_) {
        ov_clear(&file_);
    }
}

bool FcdStream::fail(const char* reason)
{
    error_ = reason;
    return false;
}

// Repeats short reads until count bytes have arrived, without touching offset_. The narrowing
// casts hold because open limits the file size first and the callers ask for at most one header or
// one tail.
bool FcdStream::readFully(std::int64_t offset, void* buffer, std::int64_t count)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (count > 0) {
        const auto want = std::int32_t(count);
        const std::int32_t got = provider_->readData(id_, std::int32_t(offset), out, want);
        // Zero bytes is a failure too, or the loop would never end on a file shorter than its
        // stated size.
        if (got <= 0 || got > want) {
            return false;
        }
        out += got;
        offset += got;
        count -= got;
    }
    return true;
}

bool FcdStream::open()
{
    const std::int32_t size = provider_->getSize(id_);
    if (size < 0) {
        return fail("cannot be read");
    }
    if (size > kFcdMaxSize) {
        return fail("file larger than the sound size limit");
    }
    std::uint8_t head[kFcdHeaderSize];
    // A shorter file is read as far as it goes, so that parseFcdHeader names the fault.
    const std::int64_t headBytes = std::min<std::int64_t>(size, kFcdHeaderSize);
    if (!readFully(0, head, headBytes)) {
        return fail("cannot be read");
    }
    if (const char* reason = parseFcdHeader({head, std::size_t(headBytes)}, header_)) {
        return fail(reason);
    }
    size_ = size - std::int64_t(kFcdHeaderSize);
    if (size_ == 0 || !endsOnFinalPage()) {
        return fail("Ogg stream cut short");
    }
    // There is no close callback, as the stream holds nothing to close beyond its shared provider.
    const ov_callbacks callbacks{readCallback, seekCallback, nullptr, tellCallback};
    if (ov_open_callbacks(this, &file_, nullptr, 0, callbacks) != 0) {
        return fail("not an Ogg Vorbis stream");
    }
    // Set before the remaining checks: from here on file_ holds decoder state that the destructor
    // must clear, even when open goes on to fail.
    opened_ = true;
    if (ov_streams(&file_) != 1) {
        return fail("more than one Ogg Vorbis stream");
    }
    const vorbis_info* info = ov_info(&file_, -1);
    if (info == nullptr || info->channels < 1 || info->channels > kFcdMaxChannels) {
        return fail("neither mono nor stereo");
    }
    if (info->rate < kFcdMinRate || info->rate > kFcdMaxRate) {
        return fail("sample rate out of range");
    }
    channels_ = info->channels;
    rate_ = int(info->rate);
    total_ = ov_pcm_total(&file_, -1);
    if (total_ < 0) {
        return fail("length unknown");
    }
    // Needs total_, which loopEnd() returns when the header's loop end is 0. With 1000 frames and
    // an end of 0, a start of 999 passes and a start of 1000 is refused.
    if (header_.loops() && !(loopStart() < loopEnd() && loopEnd() <= total_)) {
        return fail("loop points outside the sound");
    }
    return true;
}

// A stream whose last whole page does not end the file, or is not marked as
// the stream's end, was cut short (or has bytes appended).
bool FcdStream::endsOnFinalPage()
{
    // For 100000 bytes of Ogg data the tail is the last 65307, starting at byte 34693 of the
    // stream.
    const std::int64_t length = std::min(size_, kMaxPageBytes);
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* tail = ogg_sync_buffer(&sync, long(length));
    bool whole = tail != nullptr && readFully(std::int64_t(kFcdHeaderSize) + size_ - length, tail, length);
    if (whole) {
        ogg_sync_wrote(&sync, long(length));
        std::int64_t at = 0;
        std::int64_t lastEnd = -1;
        bool lastIsFinal = false;
        ogg_page page;
        // pageseek returns a page's size, a negative count of bytes skipped, or 0 when no further
        // whole page is there. Skipping is normal at first, since the tail usually starts inside a
        // page; at counts both, so it stays the position in the tail.
        for (long step; (step = ogg_sync_pageseek(&sync, &page)) != 0;) {
            if (step < 0) {
                at -= step;
                continue;
            }
            at += step;
            lastEnd = at;
            lastIsFinal = ogg_page_eos(&page) != 0;
        }
        // A cut last page is never returned, and appended bytes that form no page move only at, so
        // in both cases lastEnd stays short of length.
        whole = lastEnd == length && lastIsFinal;
    }
    // Also frees tail, which belongs to sync, so it has to run on the failure path as well.
    ogg_sync_clear(&sync);
    return whole;
}

std::int64_t FcdStream::loopStart() const
{
    return header_.loops() ? std::int64_t(header_.loopStart) : 0;
}

std::int64_t FcdStream::loopEnd() const
{
    return header_.loops() && header_.loopEnd != 0 ? std::int64_t(header_.loopEnd) : total_;
}

bool FcdStream::seek(std::int64_t frame)
{
    frame = std::clamp<std::int64_t>(frame, 0, total_);
    // The end itself is not sought in the decoder; the next read sees frame_ at its limit and
    // stops there or goes to the loop start.
    if (frame < total_ && ov_pcm_seek(&file_, frame) != 0) {
        return fail("cannot seek in the stream");
    }
    frame_ = frame;
    return true;
}

int FcdStream::read(float* out, int frames, bool loop)
{
    // An empty loop range would make the loop below seek forever without decoding, so it is played
    // as if not looping.
    loop = loop && loopStart() < loopEnd();
    int done = 0;
    while (done < frames) {
        // With a loop from 100 to 1000 and frame_ at 900, a request for 300 frames decodes 100,
        // seeks to 100, decodes 200 more and leaves frame_ at 300. Without looping, the sound runs
        // past the loop end to its last frame.
        const std::int64_t limit = loop ? loopEnd() : total_;
        if (frame_ >= limit) {
            if (!loop) {
                break;
            }
            if (ov_pcm_seek(&file_, loopStart()) != 0) {
                fail("cannot seek to the loop start");
                return -1;
            }
            frame_ = loopStart();
            continue;
        }
        // Stopping at the limit keeps one call from decoding across the loop end. The decoder may
        // still give fewer frames than asked, and the outer loop then asks again.
        const int want = int(std::min<std::int64_t>({frames - done, limit - frame_, kDecodeChunk}));
        float** pcm = nullptr;
        int link = 0;
        const long got = ov_read_float(&file_, &pcm, want, &link);
        if (got < 0) {
            fail("damaged Ogg Vorbis data");
            return -1;
        }
        if (got == 0) {
            // The pages promised more frames than they hold.
            fail("stream shorter than its length");
            return -1;
        }
        const float* left = pcm[0];
        const float* right = pcm[channels_ > 1 ? 1 : 0];
        float* to = out + std::size_t(done) * 2;
        for (long i = 0; i < got; ++i) {
            to[2 * i] = left[i];
            to[2 * i + 1] = right[i];
        }
        frame_ += got;
        done += int(got);
    }
    return done;
}

std::size_t FcdStream::readCallback(void* buffer, std::size_t size, std::size_t count, void* source)
{
    auto& stream = *static_cast<FcdStream*>(source);
    const std::int64_t remaining = stream.size_ - stream.offset_;
    if (size == 0 || count == 0 || remaining <= 0) {
        return 0;
    }
    // Comparing by division avoids overflow in size * count. A request for 8192 single bytes with
    // 3000 left becomes 3000.
    const std::int64_t bytes = count > std::size_t(remaining) / size ? remaining : std::int64_t(size * count);
    // vorbisfile's positions leave out the .fcd header, so its byte 0 is byte 16 of the file.
    const std::int32_t got = stream.provider_->readData(
        stream.id_, std::int32_t(std::int64_t(kFcdHeaderSize) + stream.offset_), buffer, std::int32_t(bytes));
    if (got < 0 || got > bytes) {
        // vorbisfile tells an error from the end by errno.
        errno = EIO;
        return 0;
    }
    stream.offset_ += got;
    return std::size_t(got) / size;
}

int FcdStream::seekCallback(void* source, ogg_int64_t offset, int whence)
{
    auto& stream = *static_cast<FcdStream*>(source);
    std::int64_t base = 0;
    switch (whence) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = stream.offset_;
        break;
    case SEEK_END:
        base = stream.size_;
        break;
    default:
        return -1;
    }
    // Both ends are tested before adding, so base + offset cannot overflow. From SEEK_END in 1000
    // bytes, -1000 lands on 0 and -1001 is refused; landing exactly on the end is allowed.
    if (offset < -base || offset > stream.size_ - base) {
        return -1;
    }
    stream.offset_ = base + offset;
    return 0;
}

long FcdStream::tellCallback(void* source)
{
    return long(static_cast<FcdStream*>(source)->offset_);
}

} // namespace tvn::sound
