/*
 * Translates story numbers into record slots by a table, a range check or a swap, and finds names
 * by scanning a configuration list afresh on each call.
 */
#include "game/app/gamedata/zym/ZymDataUtil.h"

#include <array>
#include <string>
#include <vector>

#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/util/DebugAssert.h"

namespace mirel::app::gamedata::zym::ZymDataUtil {
namespace {

// Indexed by companion number: 1 gives slot 7, 8 gives slot 9. Each slot appears once, so two
// companions cannot share an entry.
constexpr std::array<std::int32_t, kTalvekSlots> kTalvekSlotOfNumber = {0, 7, 1, 2, 3, 4, 5, 6, 9, 8};
constexpr std::int32_t kPatronSlots = 9;

// The comparison is exact and the first of equal names wins. The position is not limited to
// kMaskBits here.
std::int32_t findIn(const char* list, std::int32_t number, std::string_view name)
{
    const std::vector<std::string> names = krkrz::KAGConfig::getStringListAt(list, number);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

} // namespace

std::int32_t talvekSlot(std::int32_t number)
{
    if (number < 0 || number >= kTalvekSlots) {
        MIREL_ASSERT(false);
        return kNoTalvekSlot;
    }
    return kTalvekSlotOfNumber[static_cast<std::size_t>(number)];
}

std::int32_t patronSlot(std::int32_t number)
{
    if (number < 0 || number >= kPatronSlots) {
        MIREL_ASSERT(false);
        return kNoPatronSlot;
    }
    return number;
}

std::int32_t weaponSlot(std::int32_t number)
{
    switch (number) {
    case 3:
        return 4;
    case 4:
        return 3;
    default:
        // 16 stays 16, while 17 and -1 both give 17.
        return number >= 0 && number < kNoWeaponSlot ? number : kNoWeaponSlot;
    }
}

std::int32_t findTalvekSkill(std::int32_t number, std::string_view name)
{
    return findIn("talvek_skill", number, name);
}

std::int32_t findTalvekSpecial(std::int32_t number, std::string_view name)
{
    return findIn("talvek_specials", number, name);
}

} // namespace mirel::app::gamedata::zym::ZymDataUtil
