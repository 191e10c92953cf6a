#pragma once
// The bytes of test images in blocks as the loader's decoders take them.
#include <cstdint>
#include <cstring>

#include "TestImageFiles.h"
#include "game/app/loader/ImageDecoder.h"

namespace mirel::app::loader::test {

using namespace dravel::test;

// The bytes in a block of the counting allocator, as the decoders take them.
inline OlBytes toOlBytes(const Bytes& bytes)
{
    OlBytes block = allocateBytes(bytes.size());
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

inline Bytes pixelBytes(const OlBytes& pixels, std::int32_t size)
{
    return Bytes(pixels.get(), pixels.get() + size);
}

using DecodeFunction = OlBytes (*)(OlBytes, std::int32_t&, std::int32_t&, std::int32_t&);

// What a decoder hands back: the pixel block and the size and sides it set.
struct Decoded {
    OlBytes pixels;
    std::int32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    Bytes bytes() const { return pixelBytes(pixels, size); }
};

inline Decoded decode(DecodeFunction function, const Bytes& file)
{
    Decoded out;
    out.size = static_cast<std::int32_t>(file.size());
    out.pixels = function(toOlBytes(file), out.size, out.width, out.height);
    return out;
}

} // namespace mirel::app::loader::test
