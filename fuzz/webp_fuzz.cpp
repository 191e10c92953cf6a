// Decodes arbitrary bytes as a WebP, then scales and blurs what decoded.
#include "ImageDecodeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::decodeScaleAndBlur(data, size, &mirel::app::loader::Decoder::decodeWebp);
}
