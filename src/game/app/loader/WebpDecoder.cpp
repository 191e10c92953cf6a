// WebP decoding through libwebp, from memory into RGBA.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>

#include "game/app/loader/ImageDecoder.h"
#include "game/app/loader/ImageDecoderMemory.h"

namespace mirel::app::loader {
namespace {

// Bit 0 of the container's format flags marked fragmented (tiled) images in
// earlier revisions of the format; such files are not decoded.
constexpr std::uint32_t kFragmentsFlag = 0x01;

struct DemuxDeleter {
    void operator()(WebPDemuxer* demux) const noexcept { WebPDemuxDelete(demux); }
};
using DemuxHandle = std::unique_ptr<WebPDemuxer, DemuxDeleter>;

// Releases the library-owned output buffer of a decode, whatever its outcome.
class DecodedOutput {
public:
    explicit DecodedOutput(WebPDecBuffer& buffer) : buffer_(buffer) {}
    DecodedOutput(const DecodedOutput&) = delete;
    DecodedOutput& operator=(const DecodedOutput&) = delete;
    ~DecodedOutput() { WebPFreeDecBuffer(&buffer_); }

private:
    WebPDecBuffer& buffer_;
};

} // namespace

OlBytes Decoder::decodeWebp(OlBytes file, std::int32_t& size, std::int32_t& width,
                            std::int32_t& height) {
    if (!file || size <= 0) {
        return {};
    }
    const auto length = static_cast<std::size_t>(size);
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) ||
        WebPGetFeatures(file.get(), length, &config.input) != VP8_STATUS_OK) {
        return {};
    }
    const WebPData data{file.get(), length};
    const DemuxHandle demux(WebPDemux(&data));
    if (demux && (WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & kFragmentsFlag) != 0) {
        return {};
    }

    config.output.colorspace = MODE_RGBA;
    const DecodedOutput output(config.output);
    if (WebPDecode(file.get(), length, &config) != VP8_STATUS_OK) {
        return {};
    }
    // The decoded picture's own size is what the buffer holds; the canvas
    // size of the container may differ.
    const int decodedWidth = config.output.width;
    const int decodedHeight = config.output.height;
    const auto byteSize = detail::rgbaByteSize(decodedWidth, decodedHeight);
    if (!byteSize) {
        return {};
    }
    OlBytes pixels = detail::allocateWithRecovery(
        *byteSize, "<Decoder::decodeWebp>", "<Decoder::decodeWebp>デコードバッファの確保に失敗");
    if (!pixels) {
        return {};
    }
    const WebPRGBABuffer& rgba = config.output.u.RGBA;
    const auto rowBytes = static_cast<std::size_t>(decodedWidth) * 4;
    for (int y = 0; y < decodedHeight; ++y) {
        std::memcpy(pixels.get() + rowBytes * static_cast<std::size_t>(y),
                    rgba.rgba + static_cast<std::size_t>(rgba.stride) * static_cast<std::size_t>(y),
                    rowBytes);
    }
    width = decodedWidth;
    height = decodedHeight;
    size = *byteSize;
    return pixels;
}

} // namespace mirel::app::loader
