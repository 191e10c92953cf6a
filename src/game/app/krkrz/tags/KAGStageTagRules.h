#pragma once
// What every stage tag shares in reading its attributes: decimal numbers,
// the exact yes word, and the colour condition a picture tag applies.
#include <cstdint>

#include "game/app/krkrz/compile/KAGAttributes.h"

namespace mirel::app::krkrz {

class KAGService;

// Leading blanks, an optional sign, then the digits up to the first other
// byte; 0 without digits; saturated to the int range, since scripts may
// carry digit runs of any length. Null reads 0.
std::int32_t readDecimal(const char* text);
// The decimal value of `key`, or `fallback` when it is absent.
std::int32_t decimalAttribute(const KAGAttributeMap& attributes, const char* key, std::int32_t fallback);
// Whether `key` is present with exactly "true" (case-sensitive).
bool isTrueAttribute(const KAGAttributeMap& attributes, const char* key);

// Applies the colour condition of the picture unless "nobgcond" is true, or
// "isbg" is false and the condition name ("imcond", else `storage`) begins
// with neither 'i' nor 'o'. Whether it was applied.
bool applyImageCondition(KAGService& service, const KAGAttributeMap& attributes, const char* storage);

} // namespace mirel::app::krkrz
