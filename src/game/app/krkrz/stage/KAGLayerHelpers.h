#pragma once
// Small text and size helpers of the stage layers, and the position test
// that the track builder and the "ldall" and "rep" tags share.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::app::krkrz {

class KAGLayer;

// 2 for n below 3, else the smallest power of two not below n.
std::int32_t nextPowerOfTwo(std::int32_t n);

// Appends every non-empty run between characters of `separators`.
void splitByAnyOf(std::string_view text, std::string_view separators, std::vector<std::string>& out);

// Everything before the last '.'; the whole name when it has none.
std::string removeFileExtension(std::string_view name);

// The part after the last '/' or '\'; the whole path when it has neither.
std::string_view baseFileName(std::string_view path);

// Whether the layer stands where a picture of its width centred at the
// virtual x of the position word ("l" 200, "lc" 300, "c" 400, "rc" 500,
// "r" 600) would stand, within 2 screen pixels; false for any other word.
bool isLayerAtPosCode(std::string_view word, const KAGLayer& layer);

} // namespace mirel::app::krkrz
