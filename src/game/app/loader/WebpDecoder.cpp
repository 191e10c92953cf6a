// WebP decoding through libwebp, from memory into RGBA.
#include <webp/decode.h>
#include <webp/demux.h>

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

} // namespace

OlBytes Decoder::decodeWebp(OlBytes file, std::int32_t& size, std::int32_t& width, std::int32_t& height)
{
    if (!file || size <= 0) {
        return {};
    }
    const auto length = static_cast<std::size_t>(size);
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(file.get(), length, &config.input) != VP8_STATUS_OK) {
        return {};
    }
    const WebPData data{file.get(), length};
    const DemuxHandle demux(WebPDemux(&data));
    if (demux && (WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & kFragmentsFlag) != 0) {
        return {};
    }

    // Refused from the header, before anything is allocated for the picture.
    // libwebp decodes no animation and refuses a picture whose size differs
    // from the header's, so the header's size is the decoded one.
    const int headerWidth = config.input.width;
    const int headerHeight = config.input.height;
    const auto byteSize = detail::decodedByteSize(headerWidth, headerHeight);
    if (!byteSize || config.input.has_animation) {
        return {};
    }
    OlBytes pixels = detail::allocateWithRecovery(*byteSize, "<Decoder::decodeWebp>",
                                                  "<Decoder::decodeWebp>デコードバッファの確保に失敗");
    if (!pixels) {
        return {};
    }
    // libwebp writes the rows straight into the final buffer.
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.get();
    config.output.u.RGBA.stride = headerWidth * 4;
    config.output.u.RGBA.size = static_cast<std::size_t>(*byteSize);
    if (WebPDecode(file.get(), length, &config) != VP8_STATUS_OK) {
        return {};
    }
    width = headerWidth;
    height = headerHeight;
    size = *byteSize;
    return pixels;
}

} // namespace mirel::app::loader
