// The stage tags' shared rules (decimals, flips, the picture colour
// condition) and the small tags: "layopt", "initabsolute", "wait" and
// "undefined", run as the timeline runs them, through a schedule.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <utility>

#include "CapturingSink.h"
#include "../KagStageSnapshot.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/compile/KAGTagRegistry.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dravel::test::stagetags {
namespace {

using kag::KagStageSnapshot;
using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::KagExecContext;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::KagStepRecord;
using mirel::app::krkrz::ScenarioData;
using mirel::app::krkrz::SubSchedule;
namespace Kag = mirel::app::krkrz::Kag;

// Page numbers for `stage_.add`. One layer name can exist on both pages, as "2" does in the layopt
// test.
constexpr std::int32_t kFore = 0;
constexpr std::int32_t kBack = 1;

// A span whose duration is given, as the track builder would have worked
// it out.
class TimedSpan : public mirel::app::krkrz::ScenarioSpan {
public:
    TimedSpan(std::shared_ptr<ScenarioData> command, std::int64_t duration)
        : ScenarioSpan(24, std::move(command), 0), duration_(duration)
    {
    }
    std::int64_t duration() const override { return duration_; }

private:
    std::int64_t duration_;
};

// One command in a span of its own lasting `duration`, run through a
// schedule as the timeline runs it: skipping, or entered by a jump
// `entered` ms into the span.
class TagRun {
public:
    // The initialisers rely on the declaration order of the members: the command is made first,
    // the span gets its own shared reference to it, and the schedule then takes a bare pointer to
    // the finished span.
    TagRun(const char* name, KAGAttributeMap attributes, bool skipping = false, std::int64_t entered = 0,
           std::int64_t duration = 0)
        : command_(std::make_shared<ScenarioData>(name, std::move(attributes))),
          span_(std::make_unique<TimedSpan>(command_, duration)),
          schedule_(span_.get(), skipping, entered)
    {
    }

    // Each call gets a fresh step record while the schedule is kept, so calls with rising
    // `elapsed` act as successive frames of one command. A result of 0 is read as still running
    // and 1 as finished.
    std::int32_t call(KagScenario& scenario, std::int32_t elapsed)
    {
        KagStepRecord step;
        bool running = false;
        return schedule_.exec(&step, scenario, nullptr, elapsed, 16, running);
    }

    const SubSchedule& schedule() const { return schedule_; }

private:
    // Keep this order. Members are destroyed from bottom to top, so the schedule never outlives
    // the span it points to.
    std::shared_ptr<ScenarioData> command_;
    std::unique_ptr<TimedSpan> span_;
    SubSchedule schedule_;
};

class StageTags : public ::testing::Test {
protected:
    // These values belong to the Kag module and not to the fixture, so a value left by one test
    // would reach the next. A leftover skip request, for example, would end a later wait in its
    // first call.
    void TearDown() override
    {
        Kag::setSkipRequest(0);
        Kag::setAutoWaitTime(400);
        Kag::setNow(0);
    }

    KagStageSnapshot stage_;
    KagScenario scenario_{"stage.ks", KagScenario::kNoStartLine, {}};
};

TEST_F(StageTags, FlipAttributesTable)
{
    // The result is a bit set: 1 for "fliplr", 2 for "flipud", 3 for both. A value counts when it
    // is exactly "true" or begins with a digit and reads as a non-zero number, so "007x" counts,
    // while "000", "True", " 1" and "+1" do not. Very long numbers must still count as non-zero.
    const std::pair<KAGAttributeMap, std::int32_t> cases[] = {
        {{}, 0},
        {{{"fliplr", "true"}}, 1},
        {{{"fliplr", "true"}, {"flipud", "0"}}, 1},
        {{{"fliplr", "1"}, {"flipud", "1"}}, 3},
        {{{"flipud", "2"}}, 2},
        {{{"fliplr", "0"}}, 0},
        {{{"fliplr", "yes"}}, 0},
        {{{"fliplr", "True"}}, 0},
        {{{"fliplr", ""}, {"flipud", ""}}, 0},
        {{{"fliplr", " 1"}, {"flipud", "+1"}}, 0},
        {{{"fliplr", "-1"}}, 0},
        {{{"fliplr", "007x"}}, 1},
        {{{"fliplr", "000"}}, 0},
        {{{"flipud", "99999999999999999999999"}}, 2},
        {{{"flipud", "1e999"}}, 2},
    };
    int row = 0;
    for (const auto& [attributes, expected] : cases) {
        EXPECT_EQ(mirel::app::krkrz::getFlipAttributes(attributes), expected) << "row " << row;
        ++row;
    }
}

TEST_F(StageTags, DecimalReadingSaturates)
{
    // Blanks at the front and one sign are accepted, then digits are read up to the first other
    // character: "  -7x" gives -7, "1e999" gives 1, and "+-3" gives 0 because the second sign
    // stands where a digit is needed. Values outside the 32-bit range stop at its ends, and null
    // reads as 0.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"12", 12},
        {"  -7x", -7},
        {"+5", 5},
        {"x5", 0},
        {"", 0},
        {"-", 0},
        {"+-3", 0},
        {"1e999", 1},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999999", INT32_MIN},
        {nullptr, 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(mirel::app::krkrz::readDecimal(text), expected) << (text ? text : "null");
    }
}

TEST_F(StageTags, ImageConditionRule)
{
    KagStageSnapshot stage;
    // With no attributes the storage name decides: the rows with "o_" and "i_" apply, "bg_street"
    // does not. "isbg" lets it through, but "nobgcond" wins over "isbg". "imcond" is tested in
    // place of the storage name, so "o_dusk" admits "bg_street" and "bg" refuses "o_street".
    const struct {
        KAGAttributeMap attributes;
        const char* storage;
        bool applied;
    } cases[] = {
        {{}, "o_street", true},
        {{}, "i_room", true},
        {{}, "bg_street", false},
        {{{"isbg", "true"}}, "bg_street", true},
        {{{"isbg", "1"}}, "bg_street", true},
        {{{"nobgcond", "true"}}, "o_street", false},
        {{{"nobgcond", "true"}, {"isbg", "true"}}, "bg_street", false},
        {{{"imcond", "o_dusk"}}, "bg_street", true},
        {{{"imcond", "bg"}}, "o_street", false},
        {{}, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            mirel::app::krkrz::applyImageCondition(mirel::app::krkrz::KAGService::instance(), c.attributes, c.storage),
            c.applied)
            << c.storage;
    }
}

TEST_F(StageTags, RegisteredHandlers)
{
    KagScenario scenario("registry.ks", KagScenario::kNoStartLine, {});
    // Two names may share a handler, as "wait" and "waitT" do, but the "4demo" ending promises
    // nothing: "image4demo" uses the handler of "image", while "fadein4demo" has its own.
    const std::pair<const char*, mirel::app::krkrz::KagTagHandler> cases[] = {
        {"wait", &KagScenario::tag_wait},
        {"waitT", &KagScenario::tag_wait},
        {"layopt", &KagScenario::tag_layopt},
        {"initabsolute", &KagScenario::tag_initabsolute},
        {"image", &KagScenario::tag_image},
        {"image4demo", &KagScenario::tag_image},
        {"imageex", &KagScenario::tag_imageex},
        {"fadein", &KagScenario::tag_fadein},
        {"fadein4demo", &KagScenario::tag_fadein4demo},
    };
    for (const auto& [name, handler] : cases) {
        EXPECT_EQ(mirel::app::krkrz::findTagHandler(mirel::app::krkrz::kagTagMap(), name), handler) << name;
    }
}

TEST_F(StageTags, LayoptOpacityOrderAndRemoval)
{
    const auto two = stage_.add("2", kFore);
    // Opacity is held to 0..255, so 300 becomes 255. Without "index" the order comes from the
    // layer name times 1000, here 2 * 1000 = 2000.
    EXPECT_EQ(TagRun("layopt", {{"layer", "2"}, {"opacity", "300"}}).call(scenario_, 0), 1);
    EXPECT_EQ(two->opacity(), 255);
    EXPECT_FLOAT_EQ(two->z(), 2000.0f);
    // An explicit "index" is taken as the z value itself, 7 and not 7000, and replaces the order
    // from the name.
    TagRun("layopt", {{"layer", "2"}, {"opacity", "-4"}, {"index", "7"}}).call(scenario_, 0);
    EXPECT_EQ(two->opacity(), 0);
    EXPECT_FLOAT_EQ(two->z(), 7.0f);
    // A name starting with a digit orders by it; others keep their order.
    const auto named = stage_.add("3x", kFore);
    const auto word = stage_.add("sky", kFore);
    word->setZ(12.0f);
    TagRun("layopt", {{"layer", "3x"}}).call(scenario_, 0);
    TagRun("layopt", {{"layer", "sky"}}).call(scenario_, 0);
    EXPECT_FLOAT_EQ(named->z(), 3000.0f);
    EXPECT_FLOAT_EQ(word->z(), 12.0f);

    // Page "back" only by the exact word; the fore layer is not touched.
    const auto back = stage_.add("2", kBack);
    TagRun("layopt", {{"layer", "2"}, {"page", "back"}, {"opacity", "10"}}).call(scenario_, 0);
    EXPECT_EQ(back->opacity(), 10);
    EXPECT_EQ(two->opacity(), 0);

    // Visibility is seen as membership in the layer set, compared by pointer. The test's own `two`
    // keeps the layer alive after its removal.
    const auto inSet = [this](const std::shared_ptr<mirel::app::krkrz::KAGLayer>& layer) {
        const auto& layers = stage_.manager().layerSet()->layers();
        return std::find(layers.begin(), layers.end(), layer) != layers.end();
    };
    TagRun("layopt", {{"layer", "2"}, {"visible", "true"}}).call(scenario_, 0);
    EXPECT_TRUE(inSet(two));
    TagRun("layopt", {{"layer", "2"}, {"visible", "false"}}).call(scenario_, 0);
    EXPECT_FALSE(inSet(two));
    // A layer that is not there: nothing happens, the tag finishes.
    EXPECT_EQ(TagRun("layopt", {{"layer", "9"}, {"visible", "false"}}).call(scenario_, 0), 1);
    EXPECT_EQ(TagRun("layopt", {{"opacity", "0"}}).call(scenario_, 0), 1);
}

TEST_F(StageTags, InitAbsoluteOrdersForeNumberedLayers)
{
    const auto zero = stage_.add("0", kFore);
    const auto three = stage_.add("3", kFore);
    const auto backOne = stage_.add("1", kBack);
    zero->setZ(5.0f);
    three->setZ(5.0f);
    backOne->setZ(5.0f);
    EXPECT_EQ(TagRun("initabsolute", {}).call(scenario_, 0), 1);
    // The factor is the layer number plus one: (0 + 1) * 1000 = 1000 and (3 + 1) * 1000 = 4000.
    // "layopt" has no such offset and would give layer 3 a z of 3000.
    EXPECT_FLOAT_EQ(zero->z(), 1000.0f);
    EXPECT_FLOAT_EQ(three->z(), 4000.0f);
    EXPECT_FLOAT_EQ(backOne->z(), 5.0f);
}

TEST_F(StageTags, WaitFinishesAtItsTimeUnlessSkipped)
{
    // The first call of the wait must put the delay back to 400, which would not show if it were
    // 400 already.
    Kag::setAutoWaitTime(900);
    TagRun wait("wait", {{"time", "500"}});
    EXPECT_EQ(wait.call(scenario_, 0), 0);
    EXPECT_EQ(Kag::autoWaitTime(), 400);
    EXPECT_EQ(wait.call(scenario_, 250), 0);
    // The limit is inclusive: 499 ms is still waiting, 500 ms is done.
    EXPECT_EQ(wait.call(scenario_, 499), 0);
    EXPECT_EQ(wait.call(scenario_, 500), 1);

    // A skip request shortens it, unless it may not be skipped.
    Kag::setSkipRequest(1);
    EXPECT_EQ(TagRun("wait", {{"time", "500"}}).call(scenario_, 0), 1);
    // Either spelling keeps the wait at its full 500 ms although the skip request is still set.
    for (const char* noSkip : {"false", "0"}) {
        TagRun fixed("wait", {{"time", "500"}, {"canskip", noSkip}});
        EXPECT_EQ(fixed.call(scenario_, 0), 0) << noSkip;
        EXPECT_EQ(fixed.call(scenario_, 500), 1) << noSkip;
    }
    // Cleared so that the last check passes because of its unreadable time, not because of a skip.
    Kag::setSkipRequest(0);

    // Without a number the wait is over at once.
    EXPECT_EQ(TagRun("wait", {{"time", "soon"}}).call(scenario_, 0), 1);
}

TEST_F(StageTags, SkippedWaitChargesItsSpan)
{
    Kag::setAutoWaitTime(900);
    // The command is skipped with 1000 ms to get through and a span of 300 ms, so 1000 - 300 = 700
    // ms are left over.
    TagRun skipped("waitT", {{"time", "300"}}, true, 1000, 300);
    EXPECT_EQ(skipped.call(scenario_, 0), 1);
    EXPECT_EQ(skipped.schedule().remaining(), 700);
    // Skipped before the auto-play delay is touched.
    EXPECT_EQ(Kag::autoWaitTime(), 900);
}

TEST_F(StageTags, WaitEnteredByJumpAt300)
{
    // The jump lands 300 ms into the wait, and that time counts as already waited: 300 + 199 = 499
    // is too short, 300 + 200 = 500 ends it.
    TagRun wait("wait", {{"time", "500"}}, false, 300);
    EXPECT_EQ(wait.call(scenario_, 0), 0);
    EXPECT_EQ(wait.call(scenario_, 199), 0);
    EXPECT_EQ(wait.call(scenario_, 200), 1);
}

TEST_F(StageTags, WaitElapresetRestartsTheElapsedOrigin)
{
    Kag::setNow(604801234);
    TagRun("wait", {{"time", "50"}, {"elapreset", "true"}}).call(scenario_, 0);
    EXPECT_EQ(scenario_.spanTime(), 604801234);
    Kag::setNow(604809999);
    // Here "1" is not taken for "true", unlike in "isbg" or "fliplr", so the origin keeps the
    // earlier time.
    TagRun("wait", {{"time", "50"}, {"elapreset", "1"}}).call(scenario_, 0);
    EXPECT_EQ(scenario_.spanTime(), 604801234);
}

TEST_F(StageTags, UndefinedLogsOnceAtErrorLevel)
{
    ScopedLogThreshold threshold(200);
    CapturingSink sink;
    ScenarioData command("undefined", {{"__undefined_tag__", "foo"}, {"a", "1"}});
    // The handler is called directly, with an elapsed time of 16 first: a later frame finishes the
    // tag but must not log. Only the call at 0 writes the message.
    EXPECT_EQ(scenario_.tag_undefined(nullptr, &command, 16), 1);
    EXPECT_TRUE(sink.texts().empty());
    EXPECT_EQ(scenario_.tag_undefined(nullptr, &command, 0), 1);
    const auto entries = sink.entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].level, orlet::OlLogLevel::Error);
    EXPECT_NE(entries[0].text.find("[error][KAGParserTag:"), std::string::npos) << entries[0].text;
    EXPECT_NE(entries[0].text.find("]未登録のタグ [foo] が呼び出されました。"), std::string::npos) << entries[0].text;
    EXPECT_TRUE(sink.contains("{a : 1},"));
}

} // namespace
} // namespace dravel::test::stagetags
