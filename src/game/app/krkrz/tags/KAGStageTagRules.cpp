#include "game/app/krkrz/tags/KAGStageTagRules.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <string_view>

#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/module/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"

namespace mirel::app::krkrz {

std::int32_t readDecimal(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    const char* at = text;
    while (*at == ' ' || (*at >= '\t' && *at <= '\r')) {
        ++at;
    }
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+') {
        ++at;
    }
    // Accumulated as a magnitude one past INT_MAX so that INT_MIN fits.
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(INT32_MAX) + 1;
    std::int64_t magnitude = 0;
    for (; std::isdigit(static_cast<unsigned char>(*at)) != 0; ++at) {
        if (magnitude < kLimit) {
            magnitude = magnitude * 10 + (*at - '0');
        }
    }
    if (negative) {
        return magnitude >= kLimit ? INT32_MIN : static_cast<std::int32_t>(-magnitude);
    }
    return magnitude > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(magnitude);
}

std::int32_t decimalAttribute(const KAGAttributeMap& attributes, const char* key, std::int32_t fallback)
{
    const char* value = findAttribute(attributes, key);
    return value != nullptr ? readDecimal(value) : fallback;
}

bool isTrueAttribute(const KAGAttributeMap& attributes, const char* key)
{
    const char* value = findAttribute(attributes, key);
    return value != nullptr && std::string_view(value) == "true";
}

bool applyImageCondition(KAGService& service, const KAGAttributeMap& attributes, const char* storage)
{
    const bool nobgcond = getBoolAttribute(attributes, "nobgcond", nullptr, false);
    const bool isbg = getBoolAttribute(attributes, "isbg", nullptr, false);
    const char* name = getStringAttribute(attributes, "imcond", nullptr, storage);
    const bool conditionName = name != nullptr && (*name == 'i' || *name == 'o');
    if (nobgcond || (!isbg && !conditionName)) {
        return false;
    }
    KAGColorCondition::apply(service.stateManager()->colorCondition(), name);
    return true;
}

} // namespace mirel::app::krkrz
