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

} // namespace mirel::app::loader::test
