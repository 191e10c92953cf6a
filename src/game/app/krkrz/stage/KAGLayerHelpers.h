#pragma once
// Small text and size helpers of the stage layers, and the position test
// that the track builder and the "ldall" and "rep" tags share.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/util/FileNames.h"

namespace mirel::app::krkrz {

class KAGLayer;

// The stage code names these file-name cuts without their folder.
using util::baseFileName;
using util::removeFileExtension;

// 2 for n below 3, else the smallest power of two not below n.
std::int32_t nextPowerOfTwo(std::int32_t n);

// Appends every non-empty run between characters of `separators`.
void splitByAnyOf(std::string_view text, std::string_view separators, std::vector<std::string>& out);

// Whether the layer stands where a picture of its width centred at the
// virtual x of the position word ("l" 200, "lc" 300, "c" 400, "rc" 500,
// "r" 600) would stand, within 2 screen pixels; false for any other word.
bool isLayerAtPosCode(std::string_view word, const KAGLayer& layer);

} // namespace mirel::app::krkrz
