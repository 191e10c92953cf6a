// The companion state of the current play: the setters with their change
// stamps and the encounter's list mark, the skill and special bits, the
// refusal of numbers and slots without an entry, and the JSON form.
#include "game/app/gamedata/zym/GameDataContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "CompanionTestSupport.h"
#include "game/app/gamedata/GameDataJson.h"

namespace zym_game_data_context_test {

using dravel::test::CapturingSink;
using dravel::test::companion::countAssertions;
using dravel::test::companion::kOldStamp;
using dravel::test::companion::LoadedSkillLists;
using dravel::test::companion::StampWindow;
using mirel::app::gamedata::zym::GameDataContext;
using mirel::app::gamedata::zym::TalvekContextEntry;

// Companion 1 lives in slot 7, companion 2 in slot 1.
constexpr std::int32_t kCompanion1Slot = 7;
constexpr std::int32_t kCompanion2Slot = 1;

// The text carries route, weaponlist and the ten members of each entry, stamps included, so
// comparing two texts shows a change in any of them.
std::string saved(const GameDataContext& context)
{
    std::string text;
    context.saveJson(text);
    return text;
}

// A context in its reset state, with the fixture's skill lists loaded.
struct FreshContext {
    // The body runs after both members are built, so the lists are already loaded when reset() and
    // the setters run.
    FreshContext() { context.reset(); }
    // Returns a reference into the live array: a test takes it once and reads the effect of later
    // setter calls through it. at() throws for a slot past the end.
    const TalvekContextEntry& entry(std::int32_t slot) const { return context.statusChara.at(slot); }

    // Declared before the context because members are destroyed in reverse order: the
    // configuration is released after the context is gone.
    LoadedSkillLists lists;
    GameDataContext context;
};

// listbyst records that the encounter itself turned listopen on. Withdrawing the encounter takes
// listopen away when that mark is set, so a list entry opened by other means survives.
TEST(CompanionState, EncounterThenWithdrawClearsListByStatus)
{
    FreshContext fresh;
    GameDataContext& context = fresh.context;
    // Must be built before the setter runs, since the second of its construction is the lower
    // bound for the stamp.
    StampWindow window;
    context.setTalvekEncountered(1, true);
    const TalvekContextEntry& e = fresh.entry(kCompanion1Slot);
    EXPECT_TRUE(e.statusopen && e.listopen && e.listbyst);
    EXPECT_TRUE(window.contains(e.lastDbUpdateTime)) << e.lastDbUpdateTime;

    context.statusChara[kCompanion1Slot].lastDbUpdateTime = kOldStamp;
    context.setTalvekEncountered(1, true);
    EXPECT_EQ(e.lastDbUpdateTime, kOldStamp) << "meeting again changes nothing";

    // This companion's list mark came from the encounter above, so all three flags fall, and the
    // changed status stamps the entry again.
    context.setTalvekEncountered(1, false);
    EXPECT_FALSE(e.statusopen || e.listopen || e.listbyst);
    EXPECT_TRUE(window.contains(e.lastDbUpdateTime));

    // A list mark the status menu set is not the encounter's to withdraw.
    context.setStatusVisible(2, true);
    // listopen is already on, so the encounter sets statusopen but leaves listbyst false; the
    // withdrawal below then has no list mark of its own to clear.
    context.setTalvekEncountered(2, true);
    EXPECT_FALSE(fresh.entry(kCompanion2Slot).listbyst);
    context.setTalvekEncountered(2, false);
    EXPECT_TRUE(fresh.entry(kCompanion2Slot).listopen);
    EXPECT_FALSE(fresh.entry(kCompanion2Slot).statusopen);

    // The stamp follows the status mark only: meeting again after the list
    // mark was taken away sets it back, unstamped.
    context.setTalvekEncountered(1, true);
    // Closes the list entry while the companion stays encountered, so the next call finds the
    // status mark set and has just the list marks to restore.
    context.setStatusVisible(1, false);
    context.statusChara[kCompanion1Slot].lastDbUpdateTime = kOldStamp;
    context.setTalvekEncountered(1, true);
    EXPECT_TRUE(e.listopen && e.listbyst);
    EXPECT_EQ(e.lastDbUpdateTime, kOldStamp);
}

// Each setter runs twice on companion 1. The first call must change the entry in slot 7 and stamp
// it; the second repeats the value and must leave the planted stamp alone.
TEST(CompanionState, ContextSettersStampOnlyAChange)
{
    FreshContext fresh;
    GameDataContext& context = fresh.context;
    const struct {
        const char* what;
        std::function<void(GameDataContext&)> set;
        // Judges the entry after one call. For the masks, "Mend" is at position 0 of its list,
        // giving 1u << 0 = 1, and "Frost" is at position 1, giving 1u << 1 = 2.
        std::function<bool(const TalvekContextEntry&)> done;
    } cases[] = {
        {"status visible", [](GameDataContext& c) { c.setStatusVisible(1, true); },
         [](const TalvekContextEntry& e) { return e.listopen && !e.listbyst; }},
        {"know patron", [](GameDataContext& c) { c.setKnowPatron(1, true); },
         [](const TalvekContextEntry& e) { return e.knowpatron; }},
        {"know hidden name", [](GameDataContext& c) { c.setKnowHiddenName(1, true); },
         [](const TalvekContextEntry& e) { return e.knowhiddenname; }},
        {"current patron", [](GameDataContext& c) { c.setCurrentPatron(1, 4); },
         [](const TalvekContextEntry& e) { return e.currentpatron == 4; }},
        {"skill", [](GameDataContext& c) { c.setSkillUsed(1, true, "Mend"); },
         [](const TalvekContextEntry& e) { return e.useskillmask == 1u; }},
        {"special", [](GameDataContext& c) { c.setSpecialUsed(1, true, "Frost"); },
         [](const TalvekContextEntry& e) { return e.usespecialmask == 2u; }},
    };
    for (const auto& c : cases) {
        // Puts every flag back to false, the masks to 0 and the patron to 9, so the first call of
        // each case is a real change.
        context.reset();
        StampWindow window;
        c.set(context);
        const TalvekContextEntry& e = fresh.entry(kCompanion1Slot);
        EXPECT_TRUE(c.done(e)) << c.what;
        EXPECT_TRUE(window.contains(e.lastDbUpdateTime)) << c.what;
        context.statusChara[kCompanion1Slot].lastDbUpdateTime = kOldStamp;
        c.set(context);
        EXPECT_EQ(e.lastDbUpdateTime, kOldStamp) << c.what << ": the same value again";
    }
}

// The setters take a companion number and a name, whose position in that companion's list picks
// the mask bit. The queries take a slot and a bit, so companion 3 is read back through slot 2.
TEST(CompanionState, SkillAndSpecialBits)
{
    FreshContext fresh;
    GameDataContext& context = fresh.context;
    CapturingSink sink;
    context.setSkillUsed(0, true, "Strike");
    // The list is longer than the mask is wide. The assertion is logged, yet the bit is still
    // written, at 33 - 32 = 1; the special below lands at 32 - 32 = 0.
    context.setSkillUsed(3, true, "s33");
    context.setSpecialUsed(3, true, "s32");
    EXPECT_EQ(countAssertions(sink, "skillnum < 32"), 1);
    EXPECT_EQ(countAssertions(sink, "spnum < 32"), 1);
    EXPECT_TRUE(context.isSkillUsed(0, 1));
    EXPECT_TRUE(context.isSkillUsed(2, 1)) << "position 33 wraps onto bit 1 of companion 3 (slot 2)";
    EXPECT_TRUE(context.isSpecialUsed(2, 0)) << "position 32 onto bit 0";

    // Taken after the three valid calls, so the comparison also shows that their bits survive.
    // "Tempest" is a special of companion 0, not of companion 1, and companion 2 has no list of
    // specials to search.
    const std::string before = saved(context);
    context.setSkillUsed(0, true, "Missing");
    context.setSpecialUsed(1, false, "Tempest");
    context.setSpecialUsed(2, true, "Blaze");
    EXPECT_EQ(saved(context), before) << "names that are not in the companion's list change nothing";

    context.setSkillUsed(0, false, "Strike");
    EXPECT_FALSE(context.isSkillUsed(0, 1));
    // "Strike" was the one skill set for companion 0, so clearing its bit empties the mask.
    EXPECT_EQ(fresh.entry(0).useskillmask, 0u);
}

TEST(CompanionState, ContextRefusesNumbersAndSlotsWithoutAnEntry)
{
    FreshContext fresh;
    GameDataContext& context = fresh.context;
    CapturingSink sink;
    const std::string before = saved(context);
    // The ten entries make 10 the first number past the end. "Guard" and "Tempest" are real names
    // for companion 0, so the refusals below come from the number and not from the name.
    for (const std::int32_t number : {10, -1, std::numeric_limits<std::int32_t>::max()}) {
        context.setTalvekEncountered(number, true);
        context.setStatusVisible(number, true);
        context.setKnowPatron(number, true);
        context.setKnowHiddenName(number, true);
        context.setCurrentPatron(number, 1);
        context.setSkillUsed(number, true, "Guard");
        context.setSpecialUsed(number, true, "Tempest");
    }
    EXPECT_EQ(saved(context), before);
    EXPECT_EQ(countAssertions(sink, "false"), 3 * 7) << "one per call, from the slot look-up";

    sink.clear();
    // A refused look-up answers 9, the same value a reset entry holds, so a caller can't tell the
    // two apart from the result.
    EXPECT_EQ(context.getCurrentPatron(10), 9);
    EXPECT_EQ(context.getCurrentPatron(-1), 9);
    EXPECT_FALSE(context.isSkillUsed(10, 0));
    EXPECT_FALSE(context.isSpecialUsed(-1, 0));
    // With all 32 bits set, a false answer can't come from an empty mask; it shows that bits 32
    // and -1 are refused before the mask is tested. Bit 31 is the last one accepted.
    context.statusChara[0].useskillmask = ~0u;
    EXPECT_FALSE(context.isSkillUsed(0, 32));
    EXPECT_FALSE(context.isSkillUsed(0, -1));
    EXPECT_TRUE(context.isSkillUsed(0, 31));
    EXPECT_EQ(countAssertions(sink, "false"), 6);

    // A patron without a slot is stored as no patron, after the assertion.
    sink.clear();
    // Companion 0 has a slot, so the single assertion comes from the patron argument.
    context.setCurrentPatron(0, 9);
    EXPECT_EQ(context.getCurrentPatron(0), 9);
    EXPECT_EQ(countAssertions(sink, "false"), 1);
}

TEST(CompanionState, ContextSavedForm)
{
    FreshContext fresh;
    GameDataContext& context = fresh.context;
    const auto root = mirel::app::gamedata::parseJsonObject(saved(context));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(json_object_size(root.get()), 3u);
    EXPECT_EQ(json_integer_value(json_object_get(root.get(), "route")), 0);
    // json_integer_value() also gives 0 for a missing or non-integer member, so the type is
    // checked separately from the value.
    EXPECT_TRUE(json_is_integer(json_object_get(root.get(), "weaponlist")));
    EXPECT_EQ(json_integer_value(json_object_get(root.get(), "weaponlist")), 0);
    const json_t* entries = json_object_get(root.get(), "statusChara");
    ASSERT_EQ(json_array_size(entries), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        const json_t* e = json_array_get(entries, i);
        // Five flags, the patron and four numbers make ten; with each name checked below, the size
        // rules out an extra member.
        EXPECT_EQ(json_object_size(e), 10u);
        for (const char* flag : {"listopen", "statusopen", "listbyst", "knowpatron", "knowhiddenname"}) {
            EXPECT_TRUE(json_is_false(json_object_get(e, flag))) << flag;
        }
        EXPECT_EQ(json_integer_value(json_object_get(e, "currentpatron")), 9);
        for (const char* number : {"useskillmask", "usespecialmask", "lastDbUpdateTime", "lastSeeMenuTime"}) {
            EXPECT_TRUE(json_is_integer(json_object_get(e, number))) << number;
            EXPECT_EQ(json_integer_value(json_object_get(e, number)), 0) << number;
        }
    }
}

TEST(CompanionState, ContextSavedTextLoadsBack)
{
    FreshContext fresh;
    GameDataContext& context = fresh.context;
    context.route = -3;
    // The shift binds tighter than the or, giving 0x8000000000000005. It is saved as a signed
    // number: -2^63 + 5 = -9223372036854775803.
    context.weaponlist = 1ull << 63 | 5;
    TalvekContextEntry& e = context.statusChara[4];
    // Values at the edges of their types: both masks have bit 31 set, and 1LL << 40 would be lost
    // if a stamp were narrowed to 32 bits. The alternating flags expose two neighbours swapped on
    // loading.
    e = {true, false, true, false, true, 2, 1u << 31, 0x80000001u, std::numeric_limits<std::int64_t>::min(), 1LL << 40};
    const std::string text = saved(context);
    EXPECT_NE(text.find("\"useskillmask\": -2147483648"), std::string::npos) << text;
    EXPECT_NE(text.find("\"weaponlist\": -9223372036854775803"), std::string::npos) << text;

    GameDataContext loaded;
    // Loading keeps top-level members that the text lacks, so the target needs known values first.
    loaded.reset();
    loaded.loadJson(text);
    EXPECT_EQ(saved(loaded), text);
    EXPECT_EQ(loaded.statusChara[4].usespecialmask, 0x80000001u);
    EXPECT_TRUE(loaded.isSkillUsed(4, 31));
}

TEST(CompanionState, ContextLoadRules)
{
    FreshContext fresh;
    GameDataContext& context = fresh.context;
    // Three elements: the rest are cleared, with patron slot 0.
    context.statusChara.fill({true, true, true, true, true, 3, 7, 7, 7, 7});
    // Element 0 is a proper object, element 1 holds members of the wrong types, and element 2 is
    // not an object at all.
    context.loadJson(R"({"statusChara": [{"listopen": true, "currentpatron": 5, "useskillmask": -1},
        {"listopen": 1, "statusopen": "true", "currentpatron": 2.0, "lastDbUpdateTime": "9"}, 7]})");
    EXPECT_TRUE(fresh.entry(0).listopen);
    // The fill above had set this flag. Inside an element a missing member is cleared, unlike a
    // missing top-level member, which keeps its value.
    EXPECT_FALSE(fresh.entry(0).statusopen) << "a missing member gives false";
    EXPECT_EQ(fresh.entry(0).currentpatron, 5);
    EXPECT_EQ(fresh.entry(0).useskillmask, ~0u);
    EXPECT_FALSE(fresh.entry(1).listopen || fresh.entry(1).statusopen) << "only true sets a flag";
    // 2.0 is a JSON real, not an integer, so it is read as 0.
    EXPECT_EQ(fresh.entry(1).currentpatron, 0);
    EXPECT_EQ(fresh.entry(1).lastDbUpdateTime, 0);
    for (std::int32_t slot = 2; slot < 10; ++slot) {
        const TalvekContextEntry& e = fresh.entry(slot);
        EXPECT_FALSE(e.listopen || e.statusopen || e.listbyst || e.knowpatron || e.knowhiddenname) << slot;
        // An entry cleared by loading differs from a reset one: its patron is 0, where reset()
        // gives 9.
        EXPECT_EQ(e.currentpatron, 0) << slot;
        EXPECT_EQ(e.useskillmask | e.usespecialmask, 0u) << slot;
        EXPECT_EQ(e.lastDbUpdateTime | e.lastSeeMenuTime, 0) << slot;
    }

    // Members of other types read as 0; absent ones stay.
    context.route = 4;
    context.weaponlist = 6;
    context.loadJson(R"({"route": "4", "statusChara": {"0": {}}})");
    EXPECT_EQ(context.route, 0);
    EXPECT_EQ(context.weaponlist, 6u);
    // The entry held patron 5 from the load above, so 0 shows that it was cleared.
    EXPECT_EQ(fresh.entry(0).currentpatron, 0) << "a statusChara that is not an array clears every entry";

    // Text that is not a JSON object changes nothing.
    context.route = 4;
    const std::string before = saved(context);
    // With route at 4, the third text would show up as route 1 if members were taken before the
    // whole text had parsed.
    for (const char* text : {"not json", R"(["route", 1])", R"({"route": 1)", ""}) {
        context.loadJson(text);
        EXPECT_EQ(saved(context), before) << text;
    }
}

} // namespace zym_game_data_context_test
