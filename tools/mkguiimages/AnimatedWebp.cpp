/*
 * Builds WebP containers byte by byte or through libwebpmux, always handing back the whole file in
 * memory. Painted frames go through the animation encoder one after the other at running
 * timestamps. The variant without frames bypasses the library and lays down the chunks itself, and
 * the canvas rewrite patches bytes of a finished file in place. Failures surface as WriteError.
 */
#include "AnimatedWebp.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cstring>
#include <memory>

namespace mkguiimages {
namespace {

struct AnimEncoderDeleter {
    void operator()(WebPAnimEncoder* encoder) const noexcept { WebPAnimEncoderDelete(encoder); }
};

// Lowest byte first, so 10 in 4 bytes becomes 0A 00 00 00. Bits above the requested bytes are
// dropped, and `bytes` must not exceed 4 because the shift has to stay below 32.
void putLittleEndian(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// "RIFF", the size of what follows, "WEBP".
constexpr std::size_t kWebpRiffHeader = 12;
// The canvas fields of a "VP8X" chunk: after its 8-byte chunk header, the
// flags and 3 reserved bytes.
constexpr std::size_t kCanvasFieldsAt = kWebpRiffHeader + 8 + 4;

} // namespace

Bytes encodeAnimatedWebp(const std::vector<AnimationFrame>& frames, int loopCount, const EncodeSettings& settings)
{
    if (frames.empty()) {
        throw WriteError("an animation needs a frame");
    }
    // The first frame's size also gives the stride with which each later frame's pixels are read,
    // so all frames must share it.
    const auto width = static_cast<int>(frames.front().picture.width());
    const auto height = static_cast<int>(frames.front().picture.height());
    WebPAnimEncoderOptions options;
    WebPConfig config;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) {
        throw WriteError("libwebpmux could not start");
    }
    options.anim_params.loop_count = loopCount;
    // Every frame is kept whole, so a reader sees the same picture the
    // description painted.
    options.allow_mixed = 0;
    // A kmax of 1 makes libwebpmux treat each frame as a key frame, which does not build on the
    // one before it.
    options.kmin = 0;
    options.kmax = 1;
    config.lossless = settings.quality == 0 ? 1 : 0;
    // In lossless mode libwebp reads quality as compression effort, so the 75 costs no picture
    // detail.
    config.quality = settings.quality == 0 ? 75.0f : static_cast<float>(settings.quality);
    const std::unique_ptr<WebPAnimEncoder, AnimEncoderDeleter> encoder(WebPAnimEncoderNew(width, height, &options));
    if (!encoder) {
        throw WriteError("libwebpmux could not start");
    }
    // A timestamp is the moment a frame starts. Durations of 100 and 50 add frames at 0 and 100,
    // and the closing call at 150 gives the last one its length.
    int timestamp = 0;
    for (const AnimationFrame& frame : frames) {
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) {
            throw WriteError("libwebp could not start");
        }
        picture.use_argb = 1;
        picture.width = width;
        picture.height = height;
        const bool added = WebPPictureImportRGBA(&picture, frame.picture.rgba().data(), width * 4) &&
                           WebPAnimEncoderAdd(encoder.get(), &picture, timestamp, &config);
        // WebPPicture has no destructor, so it is freed before the result is checked and the throw
        // below leaks nothing.
        WebPPictureFree(&picture);
        if (!added) {
            throw WriteError("libwebpmux could not add a frame");
        }
        timestamp += frame.duration;
    }
    WebPData assembled;
    WebPDataInit(&assembled);
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, timestamp, nullptr) ||
        !WebPAnimEncoderAssemble(encoder.get(), &assembled)) {
        throw WriteError("libwebpmux could not write the animation");
    }
    Bytes out(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    return out;
}

Bytes frameLessAnimatedWebp(std::uint32_t canvasWidth, std::uint32_t canvasHeight, int loopCount)
{
    constexpr std::uint8_t kAnimationFlag = 0x02;
    Bytes chunks = {'V', 'P', '8', 'X'};
    // The sizes count payload only: 10 is 1 flag byte, 3 reserved and two 3-byte sides, and the 6
    // of ANIM is a 4-byte colour and a 2-byte loop count.
    putLittleEndian(chunks, 10, 4);
    chunks.push_back(kAnimationFlag);
    putLittleEndian(chunks, 0, 3);
    putLittleEndian(chunks, canvasWidth - 1, 3);
    putLittleEndian(chunks, canvasHeight - 1, 3);
    // Background colour, then the loop count.
    chunks.insert(chunks.end(), {'A', 'N', 'I', 'M'});
    putLittleEndian(chunks, 6, 4);
    putLittleEndian(chunks, 0, 4);
    putLittleEndian(chunks, static_cast<std::uint32_t>(loopCount), 2);
    Bytes out = {'R', 'I', 'F', 'F'};
    // The RIFF size includes the 4 bytes of "WEBP" but not its own 8-byte header: 32 bytes of
    // chunks give 36 in a 44-byte file.
    putLittleEndian(out, static_cast<std::uint32_t>(chunks.size() + 4), 4);
    out.insert(out.end(), {'W', 'E', 'B', 'P'});
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

void claimWebpCanvas(Bytes& webp, std::uint32_t canvasWidth, std::uint32_t canvasHeight)
{
    // The canvas fields are bytes 24 to 29, so 30 bytes must exist. The length test comes first to
    // keep the comparison inside the buffer.
    if (webp.size() < kCanvasFieldsAt + 6 || std::memcmp(webp.data() + kWebpRiffHeader, "VP8X", 4) != 0) {
        throw WriteError("no extended header to claim a canvas in");
    }
    // The format stores each side minus 1, so 704 becomes 703, written as BF 02 00.
    const std::uint32_t values[] = {canvasWidth - 1, canvasHeight - 1};
    for (int v = 0; v < 2; ++v) {
        for (int b = 0; b < 3; ++b) {
            webp[kCanvasFieldsAt + 3 * v + b] = static_cast<std::uint8_t>(values[v] >> (8 * b));
        }
    }
}

} // namespace mkguiimages
