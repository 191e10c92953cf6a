// The smudge tags: the blurred range read from "target" over "range", the
// blur's values, the inserted waits, and the fade-out of "_smudgeoff".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../StoryEffectStage.h"
#include "game/app/krkrz/tags/KAGStoryEffectRules.h"

namespace dravel::test::storyeffects {
namespace {

// The blur values live in the module state, which all tests share. They are copied after the base
// class has set up and put back before it tears down, so no test sees another's blur.
class SmudgeTags : public StoryEffectStage {
protected:
    void SetUp() override
    {
        StoryEffectStage::SetUp();
        saved_ = Kag::moduleState().stage;
    }
    void TearDown() override
    {
        Kag::moduleState().stage = saved_;
        StoryEffectStage::TearDown();
    }

    // A reference, so each check reads what the last tag wrote.
    static krkrz::KagStageState& blur() { return Kag::moduleState().stage; }

    // Runs `tag` alone (what it inserts is not run) and answers the names of
    // the span's commands.
    std::vector<std::string> expand(const char* tag, KAGAttributeMap attributes)
    {
        KagTagRun command(tag, std::move(attributes));
        command.only(tag);
        EXPECT_EQ(command.call(scenario_, 0), 1);
        return command.commandNames();
    }

private:
    krkrz::KagStageState saved_;
};

// Back is 0, fore is 1 and any other word, or none, is 2; case counts, so "Back" is 2. A "target"
// wins by being present, even when unknown: "zzz" gives 2 although "range" alone would give 0.
TEST_F(SmudgeTags, TargetWinsOverRange)
{
    struct Case {
        KAGAttributeMap attributes;
        std::int32_t range;
    };
    const Case cases[] = {
        {{{"target", "fore"}, {"range", "back"}}, 1},
        {{{"target", "zzz"}, {"range", "back"}}, 2},
        {{{"range", "back"}}, 0},
        {{{"range", "fore"}}, 1},
        {{{"range", "all"}}, 2},
        {{{"range", "Back"}}, 2},
        {{}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(krkrz::smudgeRange(c.attributes), c.range);
        // The table row is const, so "mode" is added to a copy; the rule is checked without it
        // first.
        KAGAttributeMap attributes = c.attributes;
        attributes.insert_or_assign("mode", "1");
        expand("smudge", attributes);
        EXPECT_EQ(blur().blurPage, c.range) << "through the tag";
    }
}

TEST_F(SmudgeTags, BlurValuesAndWaits)
{
    EXPECT_EQ(expand("smudge2", {{"mode", "1"}, {"level", "3"}, {"clampofs", "4"}, {"colorblend", "1"}}),
              (std::vector<std::string>{"smudge2"}))
        << "no wait without time";
    EXPECT_EQ(blur().blurKind, 1);
    EXPECT_EQ(blur().blurLevel, 3);
    EXPECT_EQ(blur().blurExtra, 4);
    EXPECT_EQ(blur().blurColorBlend, 1);
    EXPECT_EQ(blur().blurDuration, 0);
    EXPECT_EQ(blur().blurFadingIn, 1);

    // The level falls back to 1 and does not keep the 3 set just before. A time also inserts the
    // wait "transex_w".
    EXPECT_EQ(expand("smudgeT", {{"mode", "1"}, {"time", "300"}}), (std::vector<std::string>{"smudgeT", "transex_w"}));
    EXPECT_EQ(blur().blurKind, 0);
    EXPECT_EQ(blur().blurLevel, 1) << "level 1 by default";
    EXPECT_EQ(blur().blurDuration, 300);

    // The fade-out is always inserted as a command of its own, the wait only when there is a time.
    EXPECT_EQ(expand("smudgeoff", {{"time", "500"}}),
              (std::vector<std::string>{"smudgeoff", "_smudgeoff", "transex_w"}));
    EXPECT_EQ(expand("smudgeoffT", {}), (std::vector<std::string>{"smudgeoffT", "_smudgeoff"}));
}

TEST_F(SmudgeTags, FadeOutStartsNow)
{
    // The smudge starts at another time than the fade-out, so a start left over from it could not
    // pass for the fade-out's own.
    Kag::setNow(kStart + 40);
    expand("smudge", {{"mode", "1"}, {"time", "100"}});
    Kag::setNow(kStart + 900);
    ASSERT_EQ(run("_smudgeoff", {{"time", "500"}}), 1);
    // The smudge named no range, which stands for 2; the fade-out sets the page to 1 itself.
    EXPECT_EQ(blur().blurPage, 1);
    EXPECT_EQ(blur().blurFadingIn, 0);
    EXPECT_EQ(blur().blurFadingOut, 1);
    EXPECT_EQ(blur().blurDuration, 500);
    EXPECT_EQ(blur().blurStart, kStart + 900);

    // Without a time the duration becomes 0 and does not stay at 500.
    ASSERT_EQ(run("_smudgeoff"), 1);
    EXPECT_EQ(blur().blurDuration, 0) << "ends on the next update";
}

} // namespace
} // namespace dravel::test::storyeffects
