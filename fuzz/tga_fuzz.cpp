// The TGA decoder on arbitrary bytes: it must reject or decode, never read
// outside the input.
#include <cstddef>
#include <cstdint>

#include "orlet/OlTga.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto image = orlet::dw::OlTga::decode(data, size);
    if (image && image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4) {
        __builtin_trap();
    }
    return 0;
}
