#pragma once
// The petal effect's image chips: the sprite strip, its frame count and a
// second number the effect does not read. The game's static tables show the
// same table under their own name.
#include <array>
#include <cstdint>

namespace mirel::app::krkrz {

struct KagPetalChip {
    const char* image;
    std::int32_t frames;
    std::int32_t unused;
};
inline constexpr std::int32_t kPetalChipCount = 5;
inline constexpr std::array<KagPetalChip, kPetalChipCount> kPetalChips = {{
    {"chip_桜小", 3, 120},
    {"chip_桜大a", 5, 120},
    {"chip_桜大b", 5, 120},
    {"chip_桜大c", 5, 120},
    {"chip_桜大d", 5, 120},
}};

} // namespace mirel::app::krkrz
