#pragma once
// Bakes a colour condition into RGBA8 pixels: optional greyscale, then a
// gamma table per colour channel; alpha stays.
#include <cstdint>
#include <vector>

#include "game/app/krkrz/stage/KAGColorCondition.h"

namespace mirel::app::krkrz {

// `tone` holds the gammas of red, green and blue; `flag` asks for grey
// (54 R + 183 G + 19 B) / 256 first. A new buffer of width x height x 4 bytes.
std::vector<std::uint8_t> bakeConditionIntoPixels(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                                                  const ColorConditionRecord& record);

} // namespace mirel::app::krkrz
