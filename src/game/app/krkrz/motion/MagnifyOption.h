#pragma once
// The magnification option of image and move tags: a factor and which of its
// attributes were given.
#include <cstdint>

#include "game/app/krkrz/base/KAGAttributes.h"

namespace mirel::app::krkrz {

struct MagnifyOption {
    static constexpr std::uint8_t kMagnifyGiven = 0x01;
    static constexpr std::uint8_t kSpreadGiven = 0x02;
    static constexpr std::uint8_t kSpreadZero = 0x04;
    // The path starts at its own first point, not at the layer's position.
    static constexpr std::uint8_t kNotContinuous = 0x08;

    float magnify = 1.0f;
    std::uint8_t flags = 0;

    // "magnify" as a real number (1.0 when absent), "spread" with its zero
    // bit, and "continuous" given as false (a value starting with 'f', or
    // one not starting with 't' whose integer value is 0).
    static MagnifyOption parse(const KAGAttributeMap& attributes);
};

} // namespace mirel::app::krkrz
