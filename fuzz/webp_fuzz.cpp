// Decodes arbitrary bytes as a WebP, then scales and blurs what decoded; then
// the same bytes through the GUI's WebP entry point.
#include <cstdint>

#include "GuiImageFuzz.h"
#include "ImageDecodeFuzz.h"
#include "tvn/gui/WebpReader.h"

namespace {

// The GUI's entry point has no pixel budget of its own (its files are the
// game's): a few bytes of lossless data can declare a picture of a gigabyte,
// whose decoding would only time the filling of the buffer.
constexpr std::int64_t kMaxGuiPixels = 16 * 1024 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::decodeScaleAndBlur(data, size, &mirel::app::loader::Decoder::decodeWebp);
    const auto picture = tvn::gui::probeWebp(data, size);
    if (!picture || std::int64_t{picture->width} * picture->height <= kMaxGuiPixels) {
        fuzz::decodeWithGui(data, size, &tvn::gui::GuiImageUtil::decodeWebpFromMemory);
    }
    return 0;
}
