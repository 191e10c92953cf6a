#pragma once
// An RGBA picture being painted from a description: 8 bits a channel, rows
// top to bottom, transparent black at the start.
#include <cstdint>
#include <vector>

namespace mkguiimages {

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

class Picture {
public:
    Picture(std::uint32_t width, std::uint32_t height);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }

    // Paints the part of the rectangle that lies inside the picture.
    void fillRect(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h, Colour colour);

private:
    std::uint32_t width_;
    std::uint32_t height_;
    std::vector<std::uint8_t> rgba_;
};

// The pad chip sheet's layout: 55 rectangles on a 704 x 616 sheet of eight
// 88-pixel columns.
struct ChipRect {
    std::uint32_t x, y, w, h;
};
inline constexpr std::uint32_t kPadChipCount = 55;
ChipRect padChipRect(std::uint32_t index);
// The colour chip `index` is painted in: red 8 + 4i, green 200 - 3i, blue
// 40 + 2i, opaque; every chip differs in each channel.
Colour padChipColour(std::uint32_t index);

} // namespace mkguiimages
