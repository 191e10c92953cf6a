/*
 * Turns the attribute text of character tags into a tint colour, a full set of transition
 * attributes and a list of picture names. For a colour, the text is first read as a hexadecimal or
 * decimal number, and the format and play mode then decide whether its red and blue bytes change
 * places. The functions share no state and leave the caller's attributes untouched.
 */
#include "game/app/krkrz/tags/KAGCharaTagRules.h"

#include "game/app/krkrz/base/KAGSplitString.h"

namespace mirel::app::krkrz {
namespace {

// Unsigned arithmetic wraps, which is what keeping the low 32 bits means.
std::uint32_t readColourDecimal(std::string_view text)
{
    std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string_view::npos) return 0;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    std::uint32_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10u + static_cast<std::uint32_t>(text[at] - '0');
    }
    // Negation wraps as well: "-1" gives 0xFFFFFFFF.
    return negative ? 0u - value : value;
}

std::uint32_t swapColourRedBlue(std::uint32_t colour)
{
    // The mask keeps the top and second-lowest bytes in place: 0x80FF8040 becomes 0x804080FF.
    return (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16) | ((colour >> 16) & 0xFFu);
}

} // namespace

std::uint32_t readColourValue(std::string_view text)
{
    if (text.starts_with("0x")) {
        std::size_t digits = 0;
        return readLeadingHex(text.substr(2), digits);
    }
    return readColourDecimal(text);
}

std::optional<std::uint32_t> readCharaColour(const KAGAttributeMap& attributes, bool playMode)
{
    const char* color = findAttribute(attributes, "color");
    if (color == nullptr) return std::nullopt;
    const std::uint32_t value = readColourValue(color);
    const char* format = findAttribute(attributes, "colorfmt");
    const std::string_view order = format != nullptr ? format : "";
    // Tested before playMode, so an explicit "abgr" is never swapped, even in the story play
    // modes.
    if (order == "abgr") return value;
    if (order == "argb" || playMode) return swapColourRedBlue(value);
    return value;
}

KAGAttributeMap withTransitionDefaults(const KAGAttributeMap& attributes)
{
    KAGAttributeMap transition = attributes;
    for (const auto& [key, value] :
         {std::pair{"method", "crossfade"}, std::pair{"time", "300"}, std::pair{"vague", "128"}}) {
        // Only missing keys are filled: a tag with just "time" "500" keeps it and gains "method"
        // and "vague".
        if (findAttribute(transition, key) == nullptr) {
            transition.insert_or_assign(key, value);
        }
    }
    return transition;
}

std::vector<std::string> splitStorageList(std::string_view storage)
{
    return splitString(storage, ',', false);
}

} // namespace mirel::app::krkrz
