// Companion, patron and weapon numbers to slots, and the skill and special
// positions from the KAG configuration's lists.
#include "game/app/gamedata/zym/ZymDataUtil.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "CompanionTestSupport.h"
#include "game/app/krkrz/base/KAGConfig.h"

namespace zym_data_util_test {

using dravel::test::CapturingSink;
using dravel::test::companion::countAssertions;
using dravel::test::companion::LoadedSkillLists;
namespace ZymDataUtil = mirel::app::gamedata::zym::ZymDataUtil;

TEST(CompanionSlots, NumbersToSlots)
{
    // The three functions share a signature, so one table of pointers covers them. Talvek number 1
    // goes to slot 7 and later numbers close the gap, 2 to 1 and 7 to 6, while 8 and 9 trade
    // places; weapons 3 and 4 trade places too. Out of range, talvek gives 10 and patron 9,
    // whichever side the number falls on.
    const struct {
        std::int32_t (*slotOf)(std::int32_t);
        const char* what;
        std::int32_t number;
        std::int32_t slot;
        // Talvek and patron numbers out of range assert as well as returning the end slot. Weapons
        // do not: -1 and 100 quietly give 17, the same slot as number 17.
        bool asserts;
    } cases[] = {
        {ZymDataUtil::talvekSlot, "talvek", 0, 0, false},   {ZymDataUtil::talvekSlot, "talvek", 1, 7, false},
        {ZymDataUtil::talvekSlot, "talvek", 2, 1, false},   {ZymDataUtil::talvekSlot, "talvek", 7, 6, false},
        {ZymDataUtil::talvekSlot, "talvek", 8, 9, false},   {ZymDataUtil::talvekSlot, "talvek", 9, 8, false},
        {ZymDataUtil::talvekSlot, "talvek", 10, 10, true},  {ZymDataUtil::talvekSlot, "talvek", -1, 10, true},
        {ZymDataUtil::patronSlot, "patron", 0, 0, false},   {ZymDataUtil::patronSlot, "patron", 8, 8, false},
        {ZymDataUtil::patronSlot, "patron", 9, 9, true},    {ZymDataUtil::patronSlot, "patron", -1, 9, true},
        {ZymDataUtil::patronSlot, "patron", 12, 9, true},   {ZymDataUtil::weaponSlot, "weapon", 2, 2, false},
        {ZymDataUtil::weaponSlot, "weapon", 3, 4, false},   {ZymDataUtil::weaponSlot, "weapon", 4, 3, false},
        {ZymDataUtil::weaponSlot, "weapon", 16, 16, false}, {ZymDataUtil::weaponSlot, "weapon", 17, 17, false},
        {ZymDataUtil::weaponSlot, "weapon", -1, 17, false}, {ZymDataUtil::weaponSlot, "weapon", 100, 17, false},
    };
    for (const auto& c : cases) {
        // A new sink per case, made before the call, limits the count to that one lookup. The
        // count must match exactly, so a second assertion would fail as well.
        CapturingSink sink;
        EXPECT_EQ(c.slotOf(c.number), c.slot) << c.what << " " << c.number;
        EXPECT_EQ(countAssertions(sink, "false"), c.asserts ? 1 : 0) << c.what << " " << c.number;
    }
}

TEST(CompanionSlots, SkillAndSpecialPositions)
{
    // Has to come before the first lookup, since the positions below are those in the lists it
    // loads.
    LoadedSkillLists lists;
    // Names match whole and by case: Guard is at 0, but Guar, Guards and guard give -1. The number
    // picks the list, so Mend is at 0 for number 1 and absent for 0.
    const struct {
        std::int32_t (*find)(std::int32_t, std::string_view);
        const char* what;
        std::int32_t number;
        const char* name;
        std::int32_t position;
    } cases[] = {
        {ZymDataUtil::findTalvekSkill, "skill", 0, "Strike", 1},
        {ZymDataUtil::findTalvekSkill, "skill", 0, "Guard", 0},
        {ZymDataUtil::findTalvekSkill, "skill", 0, "Guar", -1},
        {ZymDataUtil::findTalvekSkill, "skill", 0, "Guards", -1},
        {ZymDataUtil::findTalvekSkill, "skill", 0, "guard", -1},
        {ZymDataUtil::findTalvekSkill, "skill", 0, "Mend", -1},
        {ZymDataUtil::findTalvekSkill, "skill", 1, "Mend", 0},
        {ZymDataUtil::findTalvekSkill, "skill", 2, "", -1},
        {ZymDataUtil::findTalvekSkill, "skill", 3, "s33", 33},
        {ZymDataUtil::findTalvekSkill, "skill", 4, "Mend", -1},
        {ZymDataUtil::findTalvekSkill, "skill", -1, "Guard", -1},
        {ZymDataUtil::findTalvekSpecial, "special", 1, "Frost", 1},
        {ZymDataUtil::findTalvekSpecial, "special", 0, "Frost", -1},
        {ZymDataUtil::findTalvekSpecial, "special", 2, "Blaze", -1},
        {ZymDataUtil::findTalvekSpecial, "special", 3, "s32", 32},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.find(c.number, c.name), c.position) << c.what << " " << c.number << " " << c.name;
    }

    // Comes last because it replaces the configuration the table relied on. Guard was at 0 before,
    // so -1 now shows that no earlier list is kept.
    mirel::app::krkrz::KAGConfig::loadText("{}", "KAGConfig.json");
    EXPECT_EQ(ZymDataUtil::findTalvekSkill(0, "Guard"), -1) << "a configuration without the lists";
    EXPECT_EQ(ZymDataUtil::findTalvekSpecial(0, "Tempest"), -1);
}

} // namespace zym_data_util_test
