// Decodes arbitrary bytes as a PNG, then scales and blurs what decoded; then
// the same bytes through the GUI's PNG entry points.
#include "GuiImageFuzz.h"
#include "ImageDecodeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::decodeScaleAndBlur(data, size, &mirel::app::loader::Decoder::decodePng);
    fuzz::decodeWithGui(data, size, &tvn::gui::GuiImageUtil::decodePngFromMemory);
    fuzz::workPngDecoder(data, size);
    return 0;
}
