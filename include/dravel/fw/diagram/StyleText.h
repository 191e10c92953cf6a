#pragma once
// Reading keys from a draw.io style text: entries separated by ";", each
// counted only when it splits at "=" into exactly two parts; the first entry
// with a key wins. Keys are compared exactly ("exitX " is not "exitX").
#include <string>
#include <string_view>
#include <vector>

namespace dravel::fw::diagram {

class StyleText {
public:
    // True and `out` set when the key is found; `out` untouched otherwise.
    static bool getValue(std::string_view style, std::string_view key, std::string& out);
    // `outValues` gets one value per key (empty when not found); true only
    // when every key was found.
    static bool getValues(std::string_view style, const std::vector<std::string_view>& keys,
                          std::vector<std::string>& outValues);
};

} // namespace dravel::fw::diagram
