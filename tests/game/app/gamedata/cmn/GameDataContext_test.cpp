// The play context: local flags and the changes they record, the listeners
// that undo and redo them along the history, and the JSON section with its
// long keys and type rules.
#include <gtest/gtest.h>

#include <jansson.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/cmn/GameDataContext.h"

namespace game_data_context_test {

using mirel::app::gamedata::FlagChangeInfo;
using mirel::app::gamedata::JsonValue;
using mirel::app::gamedata::cmn::GameDataContext;
using Flags = std::map<std::string, std::int32_t>;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Route 0, day 1, scenario `index`: key 0_1_<index>.
std::string day1(int index)
{
    // The literal 0 in front of the number makes this fit for single digits only: index 2 gives a
    // name ending in -02.ks and the key 0_1_2.
    return "ケストルルート一日目-0" + std::to_string(index) + ".ks";
}

// Builds an expected change record. With created set, the value is the flag's first value;
// otherwise it is the difference from the value before.
FlagChangeInfo local(const char* name, std::int32_t value, bool created)
{
    return {GameDataContext::kLocalFlagKind, created, name, value};
}

std::string dump(const JsonValue& root)
{
    return mirel::app::gamedata::dumpJson(root.get());
}

// The context as JSON text, which also serves to compare two contexts in everything that they
// write.
std::string saved(const GameDataContext& context)
{
    std::string text;
    context.saveJson(text);
    return text;
}

// The first set of a flag is recorded as a creation, even with value 0, and later ones as
// differences. For b, 3 is the creation, 5 gives +2, and setting 5 again gives 0. The third 5
// would add an identical record and is dropped.
TEST(PlayContext, SetLocalFlagRecordsEveryChange)
{
    GameDataContext context;
    context.reset();
    // Opens the history entry for this scenario. Changes are recorded in the entry of the scenario
    // they name, so without this call the list checked below would not exist.
    context.recordScenarioFlow("", day1(1), false);
    context.setLocalFlag(day1(1), "a", 0);
    context.setLocalFlag(day1(1), "b", 3);
    context.setLocalFlag(day1(1), "b", 5);
    context.setLocalFlag(day1(1), "b", 5);
    context.setLocalFlag(day1(1), "b", 5); // the same change again: kept once
    context.setLocalFlag(day1(1), "w", kMax);
    // The lowest value minus the highest is -(2^32 - 1), which is +1 in 32-bit arithmetic.
    context.setLocalFlag(day1(1), "w", kMin); // the difference wraps to +1
    context.setLocalFlag("outside.ks", "c", 4);

    EXPECT_EQ(context.kaglocalflags, (Flags{{"a", 0}, {"b", 5}, {"c", 4}, {"w", kMin}}))
        << "a scenario without an entry still sets its flag";
    ASSERT_EQ(context.flowlogger.readscenario.size(), 1u);
    EXPECT_EQ(context.flowlogger.readscenario[0].flaglist,
              (std::vector<FlagChangeInfo>{local("a", 0, true), local("b", 3, true), local("b", 2, false),
                                           local("b", 0, false), local("w", kMax, true), local("w", 1, false)}));

    // An absent flag reads as 0, so the count below is needed to tell it from one that was stored
    // with 0.
    EXPECT_EQ(context.getLocalFlag("absent"), 0);
    EXPECT_EQ(context.kaglocalflags.count("absent"), 0u) << "reading never creates a flag";
}

TEST(PlayContext, ListenersUndoAndRedoAlongTheHistory)
{
    GameDataContext context;
    context.reset();
    // The listeners take the change list through a shared pointer, so this wraps a literal list
    // into one.
    const auto changes = [](std::vector<FlagChangeInfo> list) {
        return std::make_shared<std::vector<FlagChangeInfo>>(std::move(list));
    };
    // A created and then raised: reverting removes it and skips the
    // difference; applying sets it and then adds.
    context.kaglocalflags = {{"A", 3}, {"B", 10}};
    // The list is processed from front to back. B goes from 10 to 10 - 4 = 6, while A's difference
    // finds no flag left to work on.
    context.revertLocalFlags(changes({local("A", 1, true), local("A", 2, false), local("B", 4, false)}));
    EXPECT_EQ(context.kaglocalflags, (Flags{{"B", 6}}));
    context.applyLocalFlags(changes({local("A", 1, true), local("A", 2, false), local("C", 7, false)}));
    EXPECT_EQ(context.kaglocalflags, (Flags{{"A", 3}, {"B", 6}})) << "a difference needs an existing flag";

    // Through the history: three scenarios read on, each changing flags.
    context.reset();
    context.recordScenarioFlow("", day1(1), false);
    context.setLocalFlag(day1(1), "x", 1);
    context.recordScenarioFlow(day1(1), day1(2), false);
    context.setLocalFlag(day1(2), "x", 5);
    context.setLocalFlag(day1(2), "y", 2);
    context.recordScenarioFlow(day1(2), day1(3), false);
    context.setLocalFlag(day1(3), "z", 9);
    ASSERT_EQ(context.flowlogger.readscenario.size(), 3u);

    // Going back undoes the changes of the scenario being entered, so that it can be played again.
    // The second one raised x by 4 and created y: x returns from 5 to 1, and y is removed. The
    // flag z belongs to the third scenario and is left alone.
    context.recordScenarioFlow(day1(3), day1(2), true);
    EXPECT_EQ(context.kaglocalflags, (Flags{{"x", 1}, {"z", 9}})) << "back to the start of the second scenario";
    // Moving forward applies the second scenario's changes again: x is 1 + 4 = 5, and y is created
    // with 2. With the last argument true both moves stay inside the existing history, so its
    // length remains three.
    context.recordScenarioFlow(day1(2), day1(3), true);
    EXPECT_EQ(context.kaglocalflags, (Flags{{"x", 5}, {"y", 2}, {"z", 9}})) << "forward again";
    EXPECT_EQ(context.flowlogger.readscenario.size(), 3u);
}

TEST(PlayContext, BootScenarioNeverEntersTheHistory)
{
    // A name that would give a key of its own, were it not the boot scenario.
    const std::string boot = day1(1) + "#prologue-00.ks";
    // Makes sure the name would yield a key. With an empty key the history could stay empty for
    // that reason alone, and the test would prove nothing.
    ASSERT_FALSE(mirel::app::gamedata::ScenarioFlowFlagLogger::makeKey(boot).empty());
    GameDataContext context;
    context.reset();
    context.recordScenarioFlow("", boot, false);
    EXPECT_TRUE(context.flowlogger.readscenario.empty());
    // The boot scenario is not recorded as the one being left either, so the history starts with
    // the second scenario.
    context.recordScenarioFlow(boot, day1(2), false);
    ASSERT_EQ(context.flowlogger.readscenario.size(), 1u);
    EXPECT_EQ(context.flowlogger.readscenario[0].scenario, "0_1_2");
}

// The listeners are registered by reset and not by the constructor, so a context needs a reset
// before moves along its history can undo or redo flags. Members are filled beforehand to show
// that they are really cleared.
TEST(PlayContext, ResetClearsAndRegistersTheListeners)
{
    GameDataContext context;
    EXPECT_TRUE(context.flowlogger.revertListeners.empty()) << "constructed without listeners";
    context.kagsavedata = "pos";
    context.kaglocalflags["f"] = 1;
    context.ls_k = "x.ks";
    context.ls_l = 4;
    context.flowlogger.readscenario.push_back({"0_1_1", {}});
    // A foreign listener must disappear as well: reset replaces the whole set instead of adding to
    // it.
    context.flowlogger.revertListeners["other"] = [](auto) {};
    context.reset();
    EXPECT_TRUE(context.kagsavedata.empty() && context.kaglocalflags.empty() && context.ls_k.empty());
    EXPECT_EQ(context.ls_l, 0);
    EXPECT_TRUE(context.flowlogger.readscenario.empty());
    ASSERT_EQ(context.flowlogger.revertListeners.size(), 1u);
    EXPECT_EQ(context.flowlogger.revertListeners.begin()->first, "kagLocalFlag");
    ASSERT_EQ(context.flowlogger.applyListeners.size(), 1u);
    EXPECT_EQ(context.flowlogger.applyListeners.begin()->first, "kagLocalFlag");
}

TEST(PlayContext, SaveJsonForms)
{
    GameDataContext context;
    context.reset();
    const JsonValue root = mirel::app::gamedata::parseJsonObject(saved(context));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(json_object_size(root.get()), 5u);
    std::string history;
    context.flowlogger.saveJson(history);
    // The history is stored as JSON text inside a string, so a reader has to parse it a second
    // time.
    EXPECT_STREQ(json_string_value(json_object_get(root.get(), "fg")), history.c_str()) << "the log's text as a string";
    EXPECT_STREQ(json_string_value(json_object_get(root.get(), "ks")), "");
    EXPECT_EQ(json_object_size(json_object_get(root.get(), "kf")), 0u);
    EXPECT_TRUE(json_is_object(json_object_get(root.get(), "kf")));
    EXPECT_STREQ(json_string_value(json_object_get(root.get(), "ls_k")), "");
    EXPECT_TRUE(json_is_integer(json_object_get(root.get(), "ls_l")));

    // Texts that are not UTF-8 are left out; the rest is written.
    context.kagsavedata = "\xff";
    // The byte 0xFE cannot occur in UTF-8. Only the flag with that name is dropped, and the other
    // one is still written.
    context.kaglocalflags = {{"ok", -3}, {"\xfe", 2}};
    // 0xC3 opens a two-byte sequence that never ends here. The whole text is left out, not just
    // its broken last byte.
    context.ls_k = "a\xc3";
    context.ls_l = -9;
    const JsonValue bad = mirel::app::gamedata::parseJsonObject(saved(context));
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(json_object_get(bad.get(), "ks"), nullptr);
    EXPECT_EQ(json_object_get(bad.get(), "ls_k"), nullptr);
    const json_t* flags = json_object_get(bad.get(), "kf");
    EXPECT_EQ(json_object_size(flags), 1u);
    EXPECT_EQ(json_integer_value(json_object_get(flags, "ok")), -3);
    EXPECT_EQ(json_integer_value(json_object_get(bad.get(), "ls_l")), -9);
}

TEST(PlayContext, LongKeysLoadLikeShort)
{
    // A log with one entry and one change, as the context writes it.
    GameDataContext source;
    source.reset();
    source.recordScenarioFlow("", day1(2), false);
    source.setLocalFlag(day1(2), "a", 1);
    std::string flow;
    source.flowlogger.saveJson(flow);

    // json_pack takes its arguments in the order of the format, and the inner braces consume the
    // two flags after kf. It returns null on failure, which is why both results are asserted
    // before use.
    const JsonValue shortKeys(json_pack("{s:s, s:s, s:{s:i, s:i}, s:s, s:i}", "fg", flow.c_str(), "ks", "pos", "kf",
                                        "a", 1, "b", -2, "ls_k", "hint.ks", "ls_l", 12));
    const JsonValue longKeys(json_pack("{s:s, s:s, s:{s:i, s:i}, s:s, s:i}", "flowlogger", flow.c_str(), "kagsavedata",
                                       "pos", "kaglocalflags", "a", 1, "b", -2, "ls_k", "hint.ks", "ls_l", 12));
    ASSERT_NE(shortKeys, nullptr);
    ASSERT_NE(longKeys, nullptr);
    GameDataContext fromShort;
    fromShort.reset();
    fromShort.loadJson(dump(shortKeys));
    GameDataContext fromLong;
    fromLong.reset();
    fromLong.loadJson(dump(longKeys));

    EXPECT_EQ(fromShort.kaglocalflags, (Flags{{"a", 1}, {"b", -2}}));
    EXPECT_EQ(fromShort.kagsavedata, "pos");
    EXPECT_EQ(fromShort.ls_k, "hint.ks");
    EXPECT_EQ(fromShort.ls_l, 12);
    ASSERT_EQ(fromShort.flowlogger.readscenario.size(), 1u);
    EXPECT_EQ(fromShort.flowlogger.readscenario[0].flaglist, source.flowlogger.readscenario[0].flaglist);
    // Comparing the saved texts covers all five members at once, including the history.
    EXPECT_EQ(saved(fromLong), saved(fromShort));

    // With both forms present only the short key is read, even when its
    // value is of no use.
    const JsonValue both(json_pack("{s:s, s:s, s:i, s:{s:i}, s:s, s:s}", "fg", R"({"readscenario": []})", "flowlogger",
                                   flow.c_str(), "kf", 5, "kaglocalflags", "a", 1, "ks", "short", "kagsavedata",
                                   "long"));
    ASSERT_NE(both, nullptr);
    GameDataContext fromBoth;
    fromBoth.reset();
    fromBoth.loadJson(dump(both));
    // The short fg holds an empty history and the short kf is a number, yet the filled long forms
    // are not used in their place.
    EXPECT_TRUE(fromBoth.flowlogger.readscenario.empty());
    EXPECT_TRUE(fromBoth.kaglocalflags.empty());
    EXPECT_EQ(fromBoth.kagsavedata, "short");
}

// Loading merges instead of replacing. A flag that already exists keeps its value, and history
// entries are added behind those present, so callers that want a clean state must call reset
// first.
TEST(PlayContext, LoadMergesAndReadsTypesStrictly)
{
    GameDataContext source;
    source.reset();
    source.recordScenarioFlow("", day1(1), false);
    source.setLocalFlag(day1(1), "a", 1);
    source.ls_k = "hint.ks";
    const std::string text = saved(source);

    // Loading twice without a reset: existing flags keep their values and
    // the history is appended to.
    GameDataContext context;
    context.reset();
    context.loadJson(text);
    // Changed between the loads: the text still says 1, so a 7 afterwards shows that the existing
    // flag won.
    context.kaglocalflags["a"] = 7;
    context.loadJson(text);
    EXPECT_EQ(context.getLocalFlag("a"), 7);
    EXPECT_EQ(context.flowlogger.readscenario.size(), 2u);

    struct Case {
        const char* json;
        bool (*holds)(const GameDataContext&);
    };
    // Flag values follow the strict rule: the string and the real 2.0 become 0, and 4294967301,
    // which is 2^32 + 5, becomes 5. A flag with an empty name is skipped. An unreadable history
    // text does not stop the keys after it from loading.
    const Case cases[] = {
        {R"({"kf": {"n": "7", "": 4, "big": 4294967301, "r": 2.0}})",
         [](const GameDataContext& c) {
             return c.kaglocalflags == Flags{{"big", 5}, {"n", 0}, {"r", 0}};
         }},
        {R"({"ls_l": "3"})", [](const GameDataContext& c) { return c.ls_l == 0; }},
        {R"({"ls_l": 4294967303})", [](const GameDataContext& c) { return c.ls_l == 7; }},
        // Strings of another type change nothing.
        {R"({"ks": 5, "ls_k": null, "fg": {"readscenario": []}})",
         [](const GameDataContext& c) {
             return c.kagsavedata == "kept" && c.ls_k == "kept.ks" && c.flowlogger.readscenario.size() == 1;
         }},
        {R"({"fg": "not json", "ls_l": 2})",
         [](const GameDataContext& c) { return c.flowlogger.readscenario.size() == 1 && c.ls_l == 2; }},
        {R"([{"ls_l": 2}])", [](const GameDataContext& c) { return c.ls_l == 1; }},
        {R"({"ls_l": 2)", [](const GameDataContext& c) { return c.ls_l == 1; }},
    };
    for (const Case& entry : cases) {
        // Each target is filled with values other than the defaults, so that a kept member differs
        // from one that was read as 0 or emptied.
        GameDataContext target;
        target.reset();
        target.kagsavedata = "kept";
        target.ls_k = "kept.ks";
        target.ls_l = 1;
        target.flowlogger.readscenario.push_back({"0_1_1", {}});
        target.loadJson(entry.json);
        EXPECT_TRUE(entry.holds(target)) << entry.json;
    }
}

} // namespace game_data_context_test
