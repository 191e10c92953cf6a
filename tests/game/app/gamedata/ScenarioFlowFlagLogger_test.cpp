// The reading history: switches that grow, cut or replay it, the flag
// changes kept per scenario, its JSON text and the file names it maps back to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "game/app/gamedata/ScenarioFlowFlagLogger.h"

namespace flow_log_test {

using mirel::app::gamedata::FlagChangeInfo;
using mirel::app::gamedata::ScenarioFlowFlagLogger;

// Route kestle, day 1, scenario `index`: key "0_1_<index>".
std::string day1(int index)
{
    return "ケストルルート一日目-0" + std::to_string(index) + ".ks";
}

std::vector<std::string> keys(const ScenarioFlowFlagLogger& log)
{
    std::vector<std::string> out;
    for (const auto& entry : log.readscenario) {
        out.push_back(entry.scenario);
    }
    return out;
}

FlagChangeInfo local(const std::string& name, std::int32_t value, bool created = false)
{
    return {"kagLocalFlag", created, name, value};
}

// A listener that keeps every call as "<tag>:" and the flag names with their
// values, in the order received.
struct Recorder {
    std::vector<std::string> calls;

    ScenarioFlowFlagLogger::Listener listener(const std::string& tag)
    {
        return [this, tag](ScenarioFlowFlagLogger::FlagChanges changes) {
            std::string call = tag + ":";
            for (const FlagChangeInfo& change : *changes) {
                call += " " + change.strvalue + "=" + std::to_string(change.intvalue);
            }
            calls.push_back(call);
        };
    }
};

// Four day-1 scenarios read in order; scenario i records a=i and b=10*i,
// and scenario 2 also one change of kind "other".
ScenarioFlowFlagLogger fourScenarios()
{
    ScenarioFlowFlagLogger log;
    log.addScenario("", day1(1), false);
    for (int i = 1; i <= 4; ++i) {
        if (i > 1) {
            log.addScenario(day1(i - 1), day1(i), false);
        }
        log.addFlagChange(day1(i), local("a", i));
        log.addFlagChange(day1(i), local("b", 10 * i));
    }
    log.addFlagChange(day1(2), {"other", false, "o", 7});
    return log;
}

TEST(FlowLog, SwitchesGrowAndCutTheHistory)
{
    const dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Warn);
    dravel::test::CapturingSink sink;
    using Keys = std::vector<std::string>;

    ScenarioFlowFlagLogger log;
    log.addScenario("", day1(1), false);
    EXPECT_EQ(keys(log), Keys{"0_1_1"});
    EXPECT_TRUE(
        sink.contains("[zym][warn][ScenarioFlowFlagLogger.cpp:67]cannot found prev() and next(0_1_1) scenario"));

    log.addScenario(day1(1), day1(2), false);
    log.addScenario(day1(2), day1(3), false);
    log.addScenario(day1(3), day1(4), false);
    EXPECT_EQ(keys(log), (Keys{"0_1_1", "0_1_2", "0_1_3", "0_1_4"}));

    // To the recorded successor: nothing changes.
    log.addScenario(day1(1), day1(2), false);
    // Back from the last without replay: nothing cut, the target appended.
    log.addScenario(day1(4), day1(2), false);
    EXPECT_EQ(keys(log), (Keys{"0_1_1", "0_1_2", "0_1_3", "0_1_4", "0_1_2"}));

    // On into a new scenario from the first 0_1_2: the rest is cut.
    log.addScenario(day1(2), day1(5), false);
    EXPECT_EQ(keys(log), (Keys{"0_1_1", "0_1_2", "0_1_5"}));

    sink.clear();
    log.addScenario(day1(2), day1(2), true);
    EXPECT_TRUE(sink.contains("[zym][warn][ScenarioFlowFlagLogger.cpp:111]same name prev and next(0_1_2)"));
    log.addScenario("x.ks", day1(1), false);
    EXPECT_TRUE(sink.contains("[zym][warn][ScenarioFlowFlagLogger.cpp:84]cannot found prev() scenario"));
    // Names without a key are never added.
    log.addScenario("prologue-00.ks", "x.ks", false);
    EXPECT_TRUE(sink.contains("[zym][warn][ScenarioFlowFlagLogger.cpp:67]cannot found prev() and next() scenario"));
    log.addScenario(day1(5), "x.ks", false);
    EXPECT_EQ(keys(log), (Keys{"0_1_1", "0_1_2", "0_1_5"}));
}

TEST(FlowLog, BackFromFourthToSecondRevertsOldestFirst)
{
    ScenarioFlowFlagLogger log = fourScenarios();
    Recorder revert;
    Recorder apply;
    log.revertListeners["kagLocalFlag"] = revert.listener("local");
    log.revertListeners["other"] = revert.listener("other");
    log.revertListeners["none"] = nullptr;
    log.applyListeners["kagLocalFlag"] = apply.listener("local");

    log.addScenario(day1(4), day1(2), true);
    // One call per kind, kinds in ascending order; the fourth entry's changes
    // are not passed, and nothing is added or removed.
    EXPECT_EQ(revert.calls, (std::vector<std::string>{"local: a=2 b=20 a=3 b=30", "other: o=7"}));
    EXPECT_TRUE(apply.calls.empty());
    EXPECT_EQ(log.readscenario.size(), 4u);

    revert.calls.clear();
    log.addScenario(day1(2), day1(4), true);
    EXPECT_EQ(apply.calls, (std::vector<std::string>{"local: a=2 b=20 a=3 b=30"}));
    EXPECT_TRUE(revert.calls.empty());

    // From a scenario the history lacks: replay from the last entry.
    apply.calls.clear();
    log.addScenario("x.ks", day1(3), true);
    EXPECT_EQ(revert.calls, (std::vector<std::string>{"local: a=3 b=30"}));
    EXPECT_TRUE(apply.calls.empty());
}

TEST(FlowLog, FlagChangeFindsExactKey)
{
    // A history cut by a load: 0_2_10 is logged before 0_2_1.
    ScenarioFlowFlagLogger log;
    log.addScenario("", "ケストルルート二日目-10.ks", false);
    log.addScenario("ケストルルート二日目-10.ks", "ケストルルート二日目-01.ks", false);

    log.addFlagChange("ケストルルート二日目-01.ks", local("f", 1));
    EXPECT_TRUE(log.readscenario[0].flaglist.empty());
    EXPECT_EQ(log.readscenario[1].flaglist, std::vector<FlagChangeInfo>{local("f", 1)});

    // Changes outside every logged scenario are dropped: no key, or not logged.
    log.addFlagChange("", local("g", 1));
    log.addFlagChange("debug", local("g", 1));
    log.addFlagChange("ケストルルート二日目-02.ks", local("g", 1));
    EXPECT_TRUE(log.readscenario[0].flaglist.empty());
    EXPECT_EQ(log.readscenario[1].flaglist.size(), 1u);

    // An exact repeat is kept once; any member that differs makes a new one.
    log.addFlagChange("ケストルルート二日目-01.ks", local("f", 1));
    log.addFlagChange("ケストルルート二日目-01.ks", local("f", 2));
    log.addFlagChange("ケストルルート二日目-01.ks", local("f", 1, true));
    EXPECT_EQ(log.readscenario[1].flaglist,
              (std::vector<FlagChangeInfo>{local("f", 1), local("f", 2), local("f", 1, true)}));
}

std::string saved(const ScenarioFlowFlagLogger& log)
{
    std::string text = "stale";
    log.saveJson(text);
    return text;
}

TEST(FlowLog, JsonRoundTripAndLongKeys)
{
    EXPECT_EQ(saved(ScenarioFlowFlagLogger{}), R"({"readscenario": []})");

    ScenarioFlowFlagLogger log;
    log.readscenario = {{"0_1_1", {local("a", -3, true)}}, {"0_1_2", {}}};
    const std::string text = saved(log);
    EXPECT_EQ(text, R"({"readscenario": [{"sce": "0_1_1", "fl": [{"key": "kagLocalFlag", "boolv": true, )"
                    R"("strv": "a", "intv": -3}]}, {"sce": "0_1_2"}]})");

    ScenarioFlowFlagLogger shortKeys;
    shortKeys.loadJson(text);
    EXPECT_EQ(saved(shortKeys), text);
    ScenarioFlowFlagLogger longKeys;
    longKeys.loadJson(R"({"readscenario": [{"scenario": "0_1_1", "flaglist": [{"key": "kagLocalFlag", )"
                      R"("newvalue": true, "strvalue": "a", "intvalue": -3}]}, {"scenario": "0_1_2"}]})");
    EXPECT_EQ(saved(longKeys), text);

    // Loading appends.
    longKeys.loadJson(text);
    EXPECT_EQ(longKeys.readscenario.size(), 4u);

    // A text member that is not UTF-8 is left out; the rest is written.
    ScenarioFlowFlagLogger bad;
    bad.readscenario = {{"0_1_1", {{"kagLocalFlag", false, "\xff", 1}}}};
    EXPECT_EQ(saved(bad), R"({"readscenario": [{"sce": "0_1_1", "fl": [{"key": "kagLocalFlag", "boolv": false, )"
                          R"("intv": 1}]}]})");
}

TEST(FlowLog, LoadTakesWhatItCanAndOnlyAppends)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"not json", R"({"readscenario": []})"},
        {"[1]", R"({"readscenario": []})"},
        {R"({"readscenario": {"sce": "0_1_1"}})", R"({"readscenario": []})"},
        // Elements that are not objects or lack a scenario are skipped.
        {R"({"readscenario": [1, {"fl": []}, {"sce": "0_1_1"}]})", R"({"readscenario": [{"sce": "0_1_1"}]})"},
        // The short key wins even when it holds no array.
        {R"({"readscenario": [{"sce": "0_1_1", "scenario": "x", "fl": 3, "flaglist": [{}]}]})",
         R"({"readscenario": [{"sce": "0_1_1"}]})"},
        // Wrong types read as empty, false and 0; intv is cut to 32 bits.
        {R"({"readscenario": [{"sce": 5, "fl": [7, {"key": 1, "boolv": 1, "strv": 2, "intv": "3"},)"
         R"( {"intv": 4294967301}]}]})",
         R"({"readscenario": [{"sce": "", "fl": [{"key": "", "boolv": false, "strv": "", "intv": 0}, )"
         R"({"key": "", "boolv": false, "strv": "", "intv": 0}, )"
         R"({"key": "", "boolv": false, "strv": "", "intv": 5}]}]})"},
    };
    for (const auto& c : cases) {
        ScenarioFlowFlagLogger log;
        log.loadJson(c.text);
        EXPECT_EQ(saved(log), c.expected) << c.text;
    }
}

TEST(FlowLog, CollectsFileNamesThatMapBack)
{
    ScenarioFlowFlagLogger log;
    log.loadJson(R"({"readscenario": [{"sce": "0_1_2"}, {"sce": "bogus"}, {"sce": "2_17_2"}, {"sce": "1_15_1"},)"
                 R"( {"sce": "3_1_2"}, {"sce": "5_1_4"}, {"sce": "0__1_3"}]})");
    EXPECT_EQ(log.collectSpecialScenarioNames(),
              (std::vector<std::string>{"ケストルルート一日目-02.ks", "ユンエピローグ2.ks", "プロローグ2日目.ks",
                                        "フェニックヒントコーナーすぺしゃる.ks", "ケストルルート一日目-03.ks"}));
}

} // namespace flow_log_test
