#pragma once
// Shared body of the GUI's image entry points in the image harnesses: decodes
// arbitrary bytes through GuiImageUtil and, when that works, flips and
// re-encodes small pictures; PNG bytes also go through the GUI's PngDecoder
// and every operation it offers. Under the sanitizers a read outside the
// input, a write past a block or a leak after a refused file shows up.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "orlet/OlMemory.h"
#include "tvn/gui/GuiImageCodec.h"
#include "../tvngui/src/image/PngDecoder.h"

namespace fuzz {

using GuiDecodeFunction = std::uint8_t* (*)(std::uint8_t*, std::int32_t, std::int32_t&, std::int32_t&);

// Large pictures would make each input slow; small ones show the faults.
constexpr std::int64_t kMaxWorkedPixels = 4096;

inline void decodeWithGui(const uint8_t* data, size_t size, GuiDecodeFunction decode)
{
    if (size == 0 || size > static_cast<size_t>(std::numeric_limits<std::int32_t>::max())) {
        return;
    }
    auto* file = static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(size, 0));
    if (file == nullptr) {
        return;
    }
    std::memcpy(file, data, size);
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t* pixels = decode(file, static_cast<std::int32_t>(size), width, height);
    if (pixels == nullptr) {
        // A refused input stays the caller's, unchanged.
        if (std::memcmp(file, data, size) != 0) {
            std::abort();
        }
        orlet::OlMemoryProvider::deallocate(file);
        return;
    }
    if (width <= 0 || height <= 0) {
        std::abort();
    }
    if (static_cast<std::int64_t>(width) * height <= kMaxWorkedPixels) {
        if (std::uint8_t* flipped = tvn::gui::GuiImageUtil::flipVertical(pixels, width, height)) {
            pixels = flipped;
        }
        std::int32_t encodedSize = 0;
        if (std::uint8_t* png = tvn::gui::GuiImageUtil::encodePngToMemory(pixels, width, height, encodedSize)) {
            pixels = png;
        }
    }
    orlet::OlMemoryProvider::deallocate(pixels);
}

inline void workPngDecoder(const uint8_t* data, size_t size)
{
    tvn::gui::PngDecoder decoder(data, size);
    const std::int64_t pixels = static_cast<std::int64_t>(decoder.getWidth()) * decoder.getHeight();
    if (decoder.getPixels() == nullptr || pixels > kMaxWorkedPixels) {
        return;
    }
    decoder.setTransparentColor(0x123456);
    decoder.filterA();
    decoder.filterB();
    decoder.resize(decoder.getWidth() / 2 + 1, decoder.getHeight() + 1);
    if (decoder.fitsIn4Bits()) {
        decoder.convert();
    }
    decoder.toRgba4444();
    decoder.resize(3, 2);
}

} // namespace fuzz
