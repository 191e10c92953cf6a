// Decodes arbitrary bytes with the GUI texture loader's WebP decoder (input
// starting with "R", as RIFF files do) or its AVIF decoder (any other), then
// applies the loader's treatments to what decoded: halving, clearing the
// colour under transparent pixels and packing to 16 bits. Under the
// sanitizers a read outside the input, a write past the pixels or a leak
// after a refused file shows up.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "orlet/OlLogger.h"
#include "../tvngui/src/texture/AvifImageDecoder.h"
#include "tvn/gui/ImageLimits.h"
#include "../tvngui/src/texture/WebpImageDecoder.h"

namespace {

// Large pictures would make each input slow; small ones show the faults.
constexpr std::int64_t kMaxTreatedPixels = 4096;

std::unique_ptr<tvn::gui::ImageDecoderBase> decodeByFirstByte(const uint8_t* data, size_t size)
{
    if (size > 0 && data[0] == 'R') {
        return std::make_unique<tvn::gui::WebpImageDecoder>(data, size);
    }
    return std::make_unique<tvn::gui::AvifImageDecoder>(data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orlet::OlLogger::setThreshold(static_cast<std::int32_t>(orlet::OlLogLevel::Critical) + 1);
    const auto decoder = decodeByFirstByte(data, size);
    const std::int32_t width = decoder->getWidth();
    const std::int32_t height = decoder->getHeight();
    if (decoder->getPixels() == nullptr) {
        // A refusal leaves neither pixels nor a size.
        if (width != 0 || height != 0) {
            std::abort();
        }
        return 0;
    }
    if (width <= 0 || height <= 0 || width > tvn::gui::kMaxImageSide || height > tvn::gui::kMaxImageSide) {
        std::abort();
    }
    if (static_cast<std::int64_t>(width) * height <= kMaxTreatedPixels) {
        decoder->resize(width / 2 > 0 ? width / 2 : 1, height / 2 > 0 ? height / 2 : 1);
        decoder->setTransparentColor(0);
        decoder->convert();
    }
    return 0;
}
