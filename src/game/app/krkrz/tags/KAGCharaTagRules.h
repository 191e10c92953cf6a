#pragma once
// How the character tags read their attributes: the tint colour of
// "color" and "colorfmt", the transition a composite tag asks for, and the
// picture names of "chgfg".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/krkrz/base/KAGAttributes.h"

namespace mirel::app::krkrz {

// The 32-bit value of a "color" text: the hexadecimal digits after a
// leading "0x" (lower-case x), else a decimal number (leading blanks, an
// optional sign, digits). Only the low 32 bits are kept, so a digit run of
// any length is safe; no digits read 0.
std::uint32_t readColourValue(std::string_view text);

// "color" as a layer keeps it, 0xAABBGGRR: "colorfmt" "abgr" takes the
// value as written, "argb" exchanges its lowest and third bytes, any other
// or no "colorfmt" exchanges them only in the story play modes
// (`playMode`). Empty without "color". The top byte is the opacity, the low
// 24 bits the silhouette colour.
std::optional<std::uint32_t> readCharaColour(const KAGAttributeMap& attributes, bool playMode);

// The tag's attributes with the transition defaults added where absent:
// "method" "crossfade", "time" "300", "vague" "128".
KAGAttributeMap withTransitionDefaults(const KAGAttributeMap& attributes);

// The picture names of a "chgfg" "storage" list: split at ',' with the
// empty fields dropped.
std::vector<std::string> splitStorageList(std::string_view storage);

} // namespace mirel::app::krkrz
