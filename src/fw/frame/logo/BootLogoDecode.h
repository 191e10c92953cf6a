#pragma once
// One boot-logo picture read from the data directory and decoded to RGBA by
// the format its name gives; off the main thread (the loader thread, the
// command-line tool).
#include <cstdint>
#include <memory>
#include <string_view>

#include "fw/frame/logo/BootLogoConfig.h"

namespace dravel::fw::frame::logo {

// Decoded pixels (R, G, B, A rows top to bottom), given back to the counting
// allocator with the object.
class BootLogoPixels {
public:
    BootLogoPixels(std::uint8_t* data, std::int32_t width, std::int32_t height)
        : data_(data), width_(width), height_(height)
    {
    }
    BootLogoPixels(const BootLogoPixels&) = delete;
    BootLogoPixels& operator=(const BootLogoPixels&) = delete;
    ~BootLogoPixels();

    const std::uint8_t* data() const { return data_; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

private:
    std::uint8_t* data_;
    std::int32_t width_;
    std::int32_t height_;
};

// Null when the name's format is none of the three, the file cannot be read
// or it does not decode.
std::shared_ptr<BootLogoPixels> decodeBootLogoPicture(std::string_view dataDirectory, const BootLogoPicture& picture);

} // namespace dravel::fw::frame::logo
