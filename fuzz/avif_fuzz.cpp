// Decodes arbitrary bytes as an AVIF through the GUI's entry point, then
// flips and re-encodes what decoded.
#include "GuiImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::decodeWithGui(data, size, &tvn::gui::GuiImageUtil::decodeAvifFromMemory);
    return 0;
}
