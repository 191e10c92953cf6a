/*
 * Looks up the attributes of a parsed tag by key and turns the "pos" word into a one-character
 * position code, so that a layer's name, position and storage are fetched in one call.
 */
#include "game/app/krkrz/KAGAttributes.h"

#include <array>
#include <string_view>

namespace mirel::app::krkrz {
namespace {

struct PositionWord {
    std::string_view word;
    std::uint16_t code;
};

// Matching is exact: "rc" gives 'R', while "RC" is not found and gives 0, the same as no "pos" at
// all.
constexpr std::array<PositionWord, 12> kPositionWords{{
    {"c", 'c'},
    {"center", 'c'},
    {"r", 'r'},
    {"right", 'r'},
    {"rc", 'R'},
    {"rightcenter", 'R'},
    {"l", 'l'},
    {"left", 'l'},
    {"lc", 'L'},
    {"leftcenter", 'L'},
    {"a", 'a'},
    {"all", 'a'},
}};

} // namespace

const char* findAttribute(const KAGAttributeMap& attributes, const char* key)
{
    const auto found = attributes.find(key);
    // The pointer is borrowed from the map's own string and lasts no longer than that entry.
    return found != attributes.end() ? found->second.c_str() : nullptr;
}

std::uint16_t positionCodeOfWord(const std::string& word)
{
    for (const PositionWord& entry : kPositionWords) {
        if (entry.word == word) {
            return entry.code;
        }
    }
    return 0;
}

std::uint16_t getPosAttribute(const KAGAttributeMap& attributes)
{
    const auto pos = attributes.find("pos");
    return pos != attributes.end() ? positionCodeOfWord(pos->second) : 0;
}

KAGLayerAttributes getLayerAttributes(const KAGAttributeMap& attributes)
{
    return {findAttribute(attributes, "layer"), getPosAttribute(attributes), findAttribute(attributes, "storage")};
}

} // namespace mirel::app::krkrz
