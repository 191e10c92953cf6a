#pragma once
// Shared body of the image decoder harnesses: decodes arbitrary bytes and,
// when that works, scales and blurs the pixels. Under the sanitizers any read
// outside the input, a write past the pixel buffer or a leak after a refused
// file shows up.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "game/app/loader/ImageDecoder.h"
#include "orlet/OlLogger.h"

namespace fuzz {

using DecodeFunction = mirel::app::loader::OlBytes (*)(mirel::app::loader::OlBytes, std::int32_t&, std::int32_t&,
                                                       std::int32_t&);

inline int decodeScaleAndBlur(const uint8_t* data, size_t size, DecodeFunction decode)
{
    using namespace mirel::app::loader;
    // Every refused input logs an assertion line; keep the run quiet.
    orlet::OlLogger::setThreshold(static_cast<std::int32_t>(orlet::OlLogLevel::Critical) + 1);
    if (size > static_cast<size_t>(std::numeric_limits<std::int32_t>::max())) {
        return 0;
    }
    OlBytes file = allocateBytes(size);
    if (!file) {
        return 0;
    }
    std::memcpy(file.get(), data, size);
    std::int32_t byteSize = static_cast<std::int32_t>(size);
    std::int32_t width = 0;
    std::int32_t height = 0;
    OlBytes pixels = decode(std::move(file), byteSize, width, height);
    if (!pixels) {
        return 0;
    }
    if (static_cast<std::int64_t>(width) * height * 4 != byteSize) {
        std::abort();
    }
    // Large images would make each input slow; small ones show the faults.
    if (static_cast<std::int64_t>(width) * height <= 4096) {
        pixels = Decoder::resizeImage(std::move(pixels), width, height, 0.5f);
        if (pixels) {
            pixels = Decoder::blurImage(std::move(pixels), width, height);
        }
    }
    return 0;
}

} // namespace fuzz
