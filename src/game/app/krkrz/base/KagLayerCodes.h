#pragma once
// The fixed layer names of the stage: the number names of the free layers
// and the storage that is never reused.
#include <array>
#include <cstddef>
#include <string>

namespace mirel::app::krkrz {

inline constexpr std::size_t kFreeLayerCodeCount = 40;

// Layers showing this storage are never reused by storage or character.
inline constexpr const char* kBlackStorage = "black";

// The number names "0" to "39" that name the free layers, in increasing
// order, then the empty string, which ends the list.
inline const std::array<std::string, kFreeLayerCodeCount + 1>& freeLayerCodes()
{
    static const std::array<std::string, kFreeLayerCodeCount + 1> codes = [] {
        std::array<std::string, kFreeLayerCodeCount + 1> names;
        for (std::size_t index = 0; index < kFreeLayerCodeCount; ++index) {
            names[index] = std::to_string(index);
        }
        return names;
    }();
    return codes;
}

} // namespace mirel::app::krkrz
