#pragma once
// Decoder of uncompressed true-colour TGA images (24 or 32 bits), apart from
// any GL so it can be checked and fuzzed on its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orlet::dw {

struct OlTgaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // top row first, rows without gaps
};

class OlTga {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr std::size_t kHeaderSize = 18;

    // The image, or nothing when the data is not a complete uncompressed
    // true-colour TGA of 24 or 32 bits with sides 1..kMaxSide. The origin bits
    // of the descriptor are honoured.
    static std::optional<OlTgaImage> decode(const std::uint8_t* data, std::size_t size);
};

} // namespace orlet::dw
