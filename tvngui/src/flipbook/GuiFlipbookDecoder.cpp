/*
 * Turns the bytes of an animated WebP into full-canvas RGBA frames handed to a sink, and fills
 * loop values from a small XML file. Decoding has two stages: the demuxer reads the headers and
 * the limits are applied, then the animation decoder is made and must report the same canvas and
 * frame count. The headers are returned only after the last frame was accepted, so on a late
 * failure the sink has already received frames that its owner must drop. The loop file is read
 * separately and overwrites just the values it names.
 */
#include "GuiFlipbookDecoder.h"

#include <webp/demux.h>

#include <charconv>
#include <cstring>
#include <memory>

#include "../file/GuiXmlFile.h"

namespace tvn::gui {
namespace {

struct FlipbookDemuxDeleter {
    void operator()(WebPDemuxer* demux) const noexcept { WebPDemuxDelete(demux); }
};
struct FlipbookDecoderDeleter {
    void operator()(WebPAnimDecoder* decoder) const noexcept { WebPAnimDecoderDelete(decoder); }
};

// The canvas and frame count from the container's headers alone: the
// animation decoder allocates its canvases as soon as it is made, so the
// limits are checked before it exists.
std::optional<GuiFlipbookAnimation> readFlipbookHeaders(const WebPData& bytes)
{
    // WebPDemux, unlike its partial variant, gives null for a file that is cut off, so truncated
    // data ends here.
    const std::unique_ptr<WebPDemuxer, FlipbookDemuxDeleter> demux(WebPDemux(&bytes));
    if (!demux) {
        return std::nullopt;
    }
    GuiFlipbookAnimation animation;
    const std::uint32_t width = WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH);
    const std::uint32_t height = WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT);
    animation.frameCount = WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT);
    animation.loopCount = static_cast<std::int32_t>(WebPDemuxGetI(demux.get(), WEBP_FF_LOOP_COUNT));
    const auto maxSide = static_cast<std::uint32_t>(kMaxFlipbookSide);
    // The byte sum runs in 64 bits because 32 would wrap: 16384 x 16384 x 4 x 4 frames is 2^32,
    // which would read as 0 and pass. A 512 x 512 canvas takes 1 MiB per frame, so 256 frames just
    // reach the byte limit and 257 exceed it.
    if (width == 0 || height == 0 || width > maxSide || height > maxSide || animation.frameCount == 0 ||
        animation.frameCount > kMaxFlipbookFrames ||
        std::uint64_t{width} * height * 4 * animation.frameCount > kMaxFlipbookTextureBytes) {
        return std::nullopt;
    }
    animation.canvasWidth = static_cast<std::int32_t>(width);
    animation.canvasHeight = static_cast<std::int32_t>(height);
    return animation;
}

// A decimal integer and nothing else; tinyxml2's own reading would also take
// a number with trailing text or in hexadecimal.
std::optional<std::int32_t> decimalAttribute(const tinyxml2::XMLElement& element, const char* name)
{
    const char* text = element.Attribute(name);
    if (text == nullptr) {
        return std::nullopt;
    }
    const char* end = text + std::strlen(text);
    std::int32_t value = 0;
    // from_chars skips no blanks and takes no plus sign: "-5" is read, while "+5", " 5" and
    // "3000000000" end in an error and "5ms" stops before the end.
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end || stop == text) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<GuiFlipbookAnimation> decodeFlipbookFrames(const std::uint8_t* data, std::size_t size,
                                                         const GuiFlipbookFrameSink& sink)
{
    if (data == nullptr || size == 0) {
        return std::nullopt;
    }
    const WebPData bytes{data, size};
    const std::optional<GuiFlipbookAnimation> animation = readFlipbookHeaders(bytes);
    if (!animation) {
        return std::nullopt;
    }
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) {
        return std::nullopt;
    }
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    const std::unique_ptr<WebPAnimDecoder, FlipbookDecoderDeleter> decoder(WebPAnimDecoderNew(&bytes, &options));
    WebPAnimInfo info;
    // The sink works out the size of the pixel buffer from the header values, so a decoder that
    // reports another canvas must not get as far as handing over a frame.
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info) ||
        info.canvas_width != static_cast<std::uint32_t>(animation->canvasWidth) ||
        info.canvas_height != static_cast<std::uint32_t>(animation->canvasHeight) ||
        info.frame_count != animation->frameCount) {
        return std::nullopt;
    }
    std::uint32_t frames = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        std::uint8_t* rgba = nullptr;
        int endTime = 0;
        // The pixels belong to the decoder and are overwritten by the next call. The time is the
        // running end of the frame, not its length: frames of 100 and 50 ms arrive with 100 and
        // 150.
        if (!WebPAnimDecoderGetNext(decoder.get(), &rgba, &endTime) || !sink(*animation, rgba, endTime)) {
            return std::nullopt;
        }
        ++frames;
    }
    if (frames == 0) {
        return std::nullopt;
    }
    return animation;
}

bool readFlipbookLoopFile(const char* path, GuiFlipbookLoop& loop)
{
    tinyxml2::XMLDocument document;
    if (loadGuiXml(document, path) != tinyxml2::XML_SUCCESS) {
        return false;
    }
    const tinyxml2::XMLElement* first = document.FirstChildElement();
    // A document without an element still counts as loaded and leaves the loop as the caller set
    // it.
    if (first == nullptr) {
        return true;
    }
    // Each attribute is applied by itself and the three are not compared: a file with only
    // loop_count="0" keeps the caller's range and makes it endless.
    if (const auto begin = decimalAttribute(*first, "loop_begin_time")) {
        loop.loopBeginTime = *begin;
    }
    if (const auto end = decimalAttribute(*first, "loop_end_time")) {
        loop.loopEndTime = *end;
    }
    if (const auto count = decimalAttribute(*first, "loop_count")) {
        loop.loopCount = *count;
    }
    return true;
}

} // namespace tvn::gui
