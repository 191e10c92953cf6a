#pragma once
// Reading the attributes of stage tags that address a layer: its position
// word, its name and its storage.
#include <cstdint>
#include <string>
#include <string_view>

#include "dravel/fw/timeline/TlKeyValueStore.h"

namespace mirel::app::krkrz {

// A compiled command's attributes live in its track's arena.
using KAGAttributeMap = dravel::fw::timeline::ReadonlyKeyValueStore;

// "c"/"center" 'c', "r"/"right" 'r', "rc"/"rightcenter" 'R', "l"/"left" 'l',
// "lc"/"leftcenter" 'L', "a"/"all" 'a'; 0 for any other word. Exact and
// case-sensitive.
std::uint16_t positionCodeOfWord(const std::string& word);

// The value of `key`, pointing into the map; null when absent.
const char* findAttribute(const KAGAttributeMap& attributes, const char* key);

// The position code of "pos"; 0 when absent.
std::uint16_t getPosAttribute(const KAGAttributeMap& attributes);

// What a load tag names: "layer" and "storage" point into the map (null when
// absent) and stay valid while the map is unchanged.
struct KAGLayerAttributes {
    const char* layer = nullptr;
    std::uint16_t code = 0;
    const char* storage = nullptr;
};
KAGLayerAttributes getLayerAttributes(const KAGAttributeMap& attributes);

// Whether a tag asks for a transition: "trans" present and not "false", a
// non-empty "rule" or "method", any "time", or a "vague" that reads as a
// non-zero number.
bool hasTransitionAttributes(const KAGAttributeMap& attributes);

// Bit 0 from "fliplr", bit 1 from "flipud": each set when its value is
// exactly "true" or starts with a digit and reads as a non-zero number.
std::int32_t getFlipAttributes(const KAGAttributeMap& attributes);

// A value beginning with 't' is true, with 'f' false, any other is its
// decimal number tested against 0; `fallback` when the key is absent.
// `found` (may be null) tells whether it was present.
bool getBoolAttribute(const KAGAttributeMap& attributes, const char* key, bool* found, bool fallback);

// The value of `key` with `found` 1, or `fallback` with `found` 0 (`found`
// may be null).
const char* getStringAttribute(const KAGAttributeMap& attributes, const char* key, std::int32_t* found,
                               const char* fallback);

// "both": 1 for "true", the value of a number that starts with a digit
// (saturated), 0 for anything else or absence.
std::int32_t getBothAttribute(const KAGAttributeMap& attributes);

// The hexadecimal digits at the start of `text` as a number; past eight
// digits the leading ones drop out, as colours hold 32 bits. `digits` gets
// how many were read (0: the text does not start with one).
std::uint32_t readLeadingHex(std::string_view text, std::size_t& digits);

// Leading blanks, an optional sign, then the digits up to the first other
// byte; 0 without digits; saturated to the int range, since scripts may
// carry digit runs of any length. Null reads 0.
std::int32_t readDecimal(const char* text);
// The decimal value of `key`, or `fallback` when it is absent.
std::int32_t decimalAttribute(const KAGAttributeMap& attributes, const char* key, std::int32_t fallback);
// "backlaymode" as a decimal number, its low byte; 0 when absent.
std::uint8_t backlayModeAttribute(const KAGAttributeMap& attributes);
// Whether `key` is present with exactly "true" (case-sensitive).
bool isTrueAttribute(const KAGAttributeMap& attributes, const char* key);

} // namespace mirel::app::krkrz
