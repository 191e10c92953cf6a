// WebP reading through libwebp and its container demuxer.
#include "tvn/gui/WebpReader.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>

#include "tvn/gui/ImageLimits.h"

namespace tvn::gui {
namespace {

// The library interface levels the reader is written against.
constexpr int kDecoderAbiVersion = 0x209;
constexpr int kDemuxAbiVersion = 0x107;
// Bit 0 of the container's format flags marked fragmented (tiled) images in
// earlier revisions of the format; such files are not decoded.
constexpr std::uint32_t kFragmentsFlag = 0x01;

struct DemuxDeleter {
    void operator()(WebPDemuxer* demux) const noexcept { WebPDemuxDelete(demux); }
};
using DemuxHandle = std::unique_ptr<WebPDemuxer, DemuxDeleter>;

// Runs libwebp's own header checks (lossy: the frame header and the
// partitions' sizes against the data; lossless: the transforms and the
// entropy codes) without any room for pixels. A decoder that got past them
// goes on to the output block and refuses the empty one; any other outcome
// means the data cannot make the picture, so nothing is allocated for it.
bool bitstreamHeadersDecode(const std::uint8_t* data, std::size_t size)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfigInternal(&config, kDecoderAbiVersion)) {
        return false;
    }
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    return WebPDecode(data, size, &config) == VP8_STATUS_INVALID_PARAM;
}

} // namespace

std::optional<WebpPicture> probeWebp(const std::uint8_t* data, std::size_t size)
{
    WebPDecoderConfig config;
    if (data == nullptr || !WebPInitDecoderConfigInternal(&config, kDecoderAbiVersion) ||
        WebPGetFeatures(data, size, &config.input) != VP8_STATUS_OK) {
        return std::nullopt;
    }
    const WebPData container{data, size};
    const DemuxHandle demux(WebPDemuxInternal(&container, 0, nullptr, kDemuxAbiVersion));
    if (!demux || (WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & kFragmentsFlag) != 0) {
        return std::nullopt;
    }
    // The canvas gives the size; the decoder writes the bitstream's picture,
    // so the two must agree or the block would not fit what is written.
    const WebpPicture picture{static_cast<std::int32_t>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH)),
                              static_cast<std::int32_t>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT))};
    if (config.input.has_animation || picture.width != config.input.width || picture.height != config.input.height ||
        !withinImageLimits(picture.width, picture.height) || !bitstreamHeadersDecode(data, size)) {
        return std::nullopt;
    }
    return picture;
}

bool decodeWebpInto(const std::uint8_t* data, std::size_t size, WebpPicture picture, std::uint8_t* rgba)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfigInternal(&config, kDecoderAbiVersion)) {
        return false;
    }
    // libwebp writes the rows straight into the caller's block and refuses a
    // picture that does not fit it.
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = rgba;
    config.output.u.RGBA.stride = picture.width * 4;
    config.output.u.RGBA.size = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    const bool decoded = WebPDecode(data, size, &config) == VP8_STATUS_OK && config.output.width == picture.width &&
                         config.output.height == picture.height;
    WebPFreeDecBuffer(&config.output);
    return decoded;
}

} // namespace tvn::gui
