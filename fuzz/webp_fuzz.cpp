// Decodes arbitrary bytes as a WebP, then scales and blurs what decoded; then
// the same bytes through the GUI's WebP entry point.
#include <cstdint>

#include "GuiImageFuzz.h"
#include "ImageDecodeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::decodeScaleAndBlur(data, size, &mirel::app::loader::Decoder::decodeWebp);
    fuzz::decodeWithGui(data, size, &tvn::gui::GuiImageUtil::decodeWebpFromMemory);
    return 0;
}
