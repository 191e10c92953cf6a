#pragma once
// Small readers shared by the track builder's layer-state units.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/compile/KAGTrackBuilder.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace mirel::app::krkrz::trackstates {

// The layer-context writers' page flags (the layer sets key pages the
// other way round: 0 fore, 1 back).
inline constexpr int kForeContextPage = 1;
inline constexpr int kBackContextPage = 0;

// Whether `key` is present with exactly `value`.
inline bool hasValue(const KAGAttributeMap& attributes, const char* key, const char* value)
{
    const char* found = findAttribute(attributes, key);
    return found != nullptr && std::strcmp(found, value) == 0;
}

// Whether a tag's "page" selects the back page: only exactly "back" does.
inline bool isBackPage(const KAGAttributeMap& attributes)
{
    return hasValue(attributes, "page", "back");
}

inline bool startsWithDigit(const char* text)
{
    return text != nullptr && std::isdigit(static_cast<unsigned char>(*text));
}

// The integer value of a tag's number: leading blanks and a sign allowed,
// reading stops at the first non-digit, no digits read as 0.
inline long long integerValue(const char* text)
{
    return text != nullptr ? std::strtoll(text, nullptr, 10) : 0;
}

// The text window (its context `textWindow`) goes away unless "textoff" is
// a number reading 0.
inline void applyTextWindowRule(TrackBuilder::SpanBuilder& span, const KAGAttributeMap& attributes,
                                const dravel::fw::timeline::TlContext* textWindow)
{
    const char* textoff = findAttribute(attributes, "textoff");
    if (startsWithDigit(textoff) && integerValue(textoff) == 0) return;
    clearState(span, textWindow);
}

// "hidefg": true when absent or empty, false for exactly "false", a number
// tested against 0, any other word true.
inline bool hideForeground(const KAGAttributeMap& attributes)
{
    const char* hidefg = findAttribute(attributes, "hidefg");
    if (!hidefg) return true;
    if (std::string_view(hidefg) == "false") return false;
    if (startsWithDigit(hidefg)) return integerValue(hidefg) != 0;
    return true;
}

inline void copyIfPresent(const KAGAttributeMap& source, KAGAttributeMap& target, const char* key)
{
    if (const char* value = findAttribute(source, key)) target.insert_or_assign(key, value);
}

} // namespace mirel::app::krkrz::trackstates
