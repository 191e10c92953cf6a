// The colour tags: the matrices each one sets (fixed, darkened, contrast and
// the free matrix read from "color"), the active condition name and the
// override switch, the calls after the first doing nothing, and the
// [redraw] they insert behind themselves.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../KagStageSnapshot.h"
#include "../KagTagRun.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"

namespace dravel::test::colourtags {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
namespace Colour = mirel::app::krkrz::KAGColorCondition;
using kag::KagStageSnapshot;
using kag::KagTagRun;
using krkrz::KAGAttributeMap;
using krkrz::KagScenario;
using Matrix = Colour::ColorMatrix;

// Sixteen floats in four groups of four. Each of the first three groups holds what one input
// colour adds to each output, and the last group holds constant offsets.
constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// 19/256. With green at 183/256 and blue at 54/256 the three weights add up to exactly 1, so white
// stays white in mode 0.
constexpr float kGreyR0 = 0.07421875f;
// 54/256, used for red in mode 1. The weights then add up to 291/256, so mode 1 comes out brighter
// than mode 0.
constexpr float kGreyR1 = 0.2109375f;
constexpr float kGreyG = 0.71484375f;
constexpr float kGreyB = 0.2109375f;
// Within a group the three colour outputs share one weight, which is what makes the result grey.
constexpr Matrix kMonochrome0{kGreyR0, kGreyR0, kGreyR0, 0, kGreyG, kGreyG, kGreyG, 0,
                              kGreyB,  kGreyB,  kGreyB,  0, 0,      0,      0,      1};
constexpr Matrix kMonochrome1{kGreyR1, kGreyR1, kGreyR1, 0, kGreyG, kGreyG, kGreyG, 0,
                              kGreyB,  kGreyB,  kGreyB,  0, 0,      0,      0,      1};

class ColourTags : public ::testing::Test {
protected:
    // The colour condition outlives a single test, so each one starts from a full reset.
    void SetUp() override { Colour::resetAll(); }

    void TearDown() override
    {
        // The noise layers' grey is process-wide: what a monocro tag set
        // goes back to the start-up grey.
        krkrz::setStageMonochromeMatrix(kMonochrome0);
        Colour::resetAll();
        // The override switch is cleared by hand next to the reset, since the tags under test turn
        // it on and off.
        state().tagactive_ = false;
        // The darken test changes the play mode, which is shared as well; 0 is put back for
        // whatever runs next.
        Kag::setPlayMode(0);
    }

    // Returns a reference to the shared state, so a test sees what a tag has just written and can
    // also set fields before a run.
    static krkrz::ColorConditionState& state()
    {
        return krkrz::KAGService::instance().stateManager()->colorCondition();
    }

    // Takes a command owned by the test, so that its schedule and inserted commands can be looked
    // at afterwards.
    std::int32_t run(KagTagRun& command, std::int32_t elapsed = 0) { return command.call(scenario_, elapsed); }

    // For tests that need only the effect on the shared state: the command is gone when this
    // returns.
    std::int32_t run(const char* tag, KAGAttributeMap attributes)
    {
        KagTagRun command(tag, std::move(attributes));
        return run(command);
    }

    KagStageSnapshot stage_;
    KagScenario scenario_{"colour.ks", KagScenario::kNoStartLine, {}};
};

void expectMatrix(const Matrix& actual, const Matrix& expected, const std::string& label)
{
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The tolerance absorbs rounding in computed factors such as 64/255. The label counts
        // floats from 1, so "float 5" is index 4.
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << label << " float " << i + 1;
    }
}

TEST_F(ColourTags, FixedMatricesNamesTargetsAndOverride)
{
    struct Case {
        const char* tag;
        KAGAttributeMap attributes;
        Matrix matrix;
        const char* name;
        std::int32_t target;
    };
    // "nega" multiplies by -1 and adds 1, so an input of 0.25 gives 0.75. An absent "mode" means
    // mode 0 for "monocro" but not for "red", where it gives the 0.2, 0.4, 0.4 mix. Target "bg" is
    // 2 and "fg" is 3, while "both" or no target is 1.
    const Case cases[] = {
        {"nega", {}, {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 1, 1, 1, 1}, "nega", 1},
        {"negaT", {{"target", "bg"}}, {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 1, 1, 1, 1}, "nega", 2},
        {"monocro",
         {{"target", "fg"}},
         {kGreyR0, kGreyR0, kGreyR0, 0, kGreyG, kGreyG, kGreyG, 0, kGreyB, kGreyB, kGreyB, 0, 0, 0, 0, 1},
         "monocro",
         3},
        {"monocro",
         {{"mode", "1"}, {"target", "both"}},
         {kGreyR1, kGreyR1, kGreyR1, 0, kGreyG, kGreyG, kGreyG, 0, kGreyB, kGreyB, kGreyB, 0, 0, 0, 0, 1},
         "monocro",
         1},
        {"red", {{"mode", "0"}}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "red", 1},
        {"red", {{"mode", "1"}}, {1, 0, 0, 0, 0.3f, 0, 0, 0, 0.2f, 0, 0, 0, 0, 0, 0, 1}, "red", 1},
        {"redT", {}, {0.2f, 0, 0, 0, 0.4f, 0, 0, 0, 0.4f, 0, 0, 0, 0, 0, 0, 1}, "red", 1},
        {"greenT", {}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "green", 1},
        {"blue", {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "blue", 1},
        // The script's own word is replaced by the tag's.
        {"blueT", {{"condition", "nega"}}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "blue", 1},
    };
    for (const Case& c : cases) {
        // Cleared for each row. Otherwise "negaT" would pass on the matrix and the switch left
        // behind by "nega".
        Colour::resetCurrent();
        state().tagactive_ = false;
        ASSERT_EQ(run(c.tag, c.attributes), 1) << c.tag;
        expectMatrix(Colour::colorMatrix(), c.matrix, c.tag);
        // The condition name has no trailing T: "negaT" and "nega" both write "nega".
        EXPECT_EQ(state().tagname_, c.name) << c.tag;
        EXPECT_EQ(Colour::colorLevel(), c.target) << c.tag;
        EXPECT_FALSE(Colour::colorSync()) << c.tag;
        EXPECT_TRUE(state().tagactive_) << c.tag << " turns the override on";
    }
}

// The steps form a chain: each check depends on the grey that the step before it left, so they
// cannot be reordered freely.
TEST_F(ColourTags, MonocroSetsTheNoiseGrey)
{
    // At start-up the noise is the grey of monochrome mode 0: each output
    // channel weighs red, green and blue 19, 183 and 54 of 256.
    expectMatrix(krkrz::stageMonochromeMatrix(), kMonochrome0, "start-up");
    ASSERT_EQ(run("monocroT", {{"mode", "1"}}), 1);
    expectMatrix(krkrz::stageMonochromeMatrix(), kMonochrome1, "mode 1");
    ASSERT_EQ(run("monocro", {{"mode", "2"}}), 1);
    expectMatrix(krkrz::stageMonochromeMatrix(), kMonochrome1, "a mode without a matrix leaves it");
    ASSERT_EQ(run("nega", {}), 1);
    expectMatrix(krkrz::stageMonochromeMatrix(), kMonochrome1, "other colour tags leave it");
    // No mode means mode 0 here, which replaces the mode 1 grey that the two calls before left
    // alone.
    ASSERT_EQ(run("monocro", {}), 1);
    expectMatrix(krkrz::stageMonochromeMatrix(), kMonochrome0, "mode 0");
}

TEST_F(ColourTags, RedModeThreeKeepsMatrix)
{
    // Starts from the negative matrix, so that "kept" can be told apart from "reset to identity".
    ASSERT_EQ(run("nega", {}), 1);
    const Matrix negative = Colour::colorMatrix();
    ASSERT_EQ(run("red", {{"mode", "3"}}), 1);
    EXPECT_EQ(Colour::colorMatrix(), negative) << "no red variant 3: the previous matrix stays";
    // The name changes even though the matrix does not, so the two can disagree after an unknown
    // mode.
    EXPECT_EQ(state().tagname_, "red");
    ASSERT_EQ(run("monocro", {{"mode", "2"}}), 1);
    EXPECT_EQ(Colour::colorMatrix(), negative);
    EXPECT_EQ(state().tagname_, "monocro");
}

TEST_F(ColourTags, OnlyTheFirstCallActs)
{
    // An elapsed time of 16 stands for a call after the first. The tag must still return 1, while
    // matrix and name stay as SetUp left them.
    KagTagRun later("nega", {});
    EXPECT_EQ(run(later, 16), 1);
    EXPECT_EQ(Colour::colorMatrix(), kIdentity);
    EXPECT_TRUE(state().tagname_.empty());
}

TEST_F(ColourTags, ShownLayersTakeTheNewMatrix)
{
    const auto& stage = KagStageSnapshot::manager();
    const std::shared_ptr<krkrz::KAGLayer> base = stage.foreBase();
    ASSERT_NE(base, nullptr);
    // Fixes the starting point; if the layer were already tinted, the check after "nega" would
    // prove nothing.
    ASSERT_EQ(layerLocal(*base).colormatrices_[0], kIdentity);
    ASSERT_EQ(run("nega", {}), 1);
    // Exact equality is right here, since the layer should hold a copy of the current matrix and
    // not a recomputed one.
    EXPECT_EQ(layerLocal(*base).colormatrices_[0], Colour::colorMatrix()) << "no picture load needed to show the tint";
    ASSERT_EQ(run("condoff", {}), 1);
    EXPECT_EQ(layerLocal(*base).colormatrices_[0], kIdentity);
}

TEST_F(ColourTags, SepiaRedrawRule)
{
    struct Case {
        const char* tag;
        KAGAttributeMap attributes;
        bool redraw;
    };
    // The rows show two rules. "sepia" goes by its mode: with none or 0 it redraws, and with 1 it
    // does not, even when a time is given. "nega" and "darkenT" redraw when a time is given.
    const Case cases[] = {
        {"sepia", {}, true},
        {"sepiaT", {{"mode", "1"}, {"time", "500"}}, false},
        {"sepia", {{"mode", "0"}, {"time", "500"}}, true},
        {"nega", {{"time", "500"}}, true},
        {"nega", {}, false},
        {"darkenT", {{"time", "300"}}, true},
        {"contrastoff", {}, false},
    };
    for (const Case& c : cases) {
        KagTagRun command(c.tag, c.attributes);
        command.only(c.tag);
        ASSERT_EQ(run(command), 1) << c.tag;
        const std::vector<std::string> expected =
            c.redraw ? std::vector<std::string>{c.tag, "redraw"} : std::vector<std::string>{c.tag};
        EXPECT_EQ(command.commandNames(), expected) << c.tag;
        // The std::string wrappers matter: comparing two const char pointers would compare
        // addresses and not the words.
        EXPECT_EQ(state().tagactive_,
                  c.tag != std::string("sepia") && c.tag != std::string("sepiaT") && c.tag != std::string("darkenT"))
            << c.tag << ": sepia and darken turn the override off";
    }
}

TEST_F(ColourTags, RedrawCarriesTheTagsAttributes)
{
    KagTagRun command("negaT", {{"time", "500"}, {"method", "crossfade"}});
    command.only("negaT");
    ASSERT_EQ(run(command), 1);
    const auto& commands = command.schedule().commands();
    // Must hold before back() can be taken for the inserted "redraw"; with a single command it
    // would be the tag itself.
    ASSERT_EQ(commands.size(), 2u);
    const KAGAttributeMap& redraw = commands.back()->attributes();
    EXPECT_STREQ(krkrz::findAttribute(redraw, "time"), "500");
    EXPECT_STREQ(krkrz::findAttribute(redraw, "method"), "crossfade");
    // The script gave no "condition". The tag adds its own name without the T, and the redraw
    // receives it.
    EXPECT_STREQ(krkrz::findAttribute(redraw, "condition"), "nega");
}

TEST_F(ColourTags, DarkenFactorByPlayMode)
{
    struct Case {
        std::int32_t playMode;
        KAGAttributeMap attributes;
        float s;
        bool monochrome;
        bool sync;
    };
    // The level as a share of 255, about 0.251, which is the factor outside play mode.
    const float level64 = 64.0f / 255.0f;
    // What play mode makes of the same level: (255 - 64) / 255, about 0.749. A higher level
    // darkens there, while outside play mode it brightens.
    const float inverse64 = 191.0f / 255.0f;
    // In play mode the level is first held to 0..255, so 300 counts as 255 and gives 0, and the
    // lowest 32-bit number counts as 0 and gives 1. Outside it, 510 / 255 gives 2. "monocro" has
    // an effect only in play mode, where it also turns the sync flag off.
    const Case cases[] = {
        {1, {{"level", "64"}}, inverse64, false, true},
        {0, {{"level", "64"}}, level64, false, true},
        {0, {}, 0.5f, false, true},
        // Clamped only in play mode; outside it the level goes unclamped.
        {1, {{"level", "300"}}, 0.0f, false, true},
        {1, {{"level", "-2147483648"}}, 1.0f, false, true},
        {0, {{"level", "510"}}, 2.0f, false, true},
        {1, {{"level", "64"}, {"monocro", "1"}}, inverse64, true, false},
        {0, {{"level", "64"}, {"monocro", "1"}}, level64, false, true},
    };
    for (const Case& c : cases) {
        Kag::setPlayMode(c.playMode);
        Colour::resetCurrent();
        ASSERT_EQ(run("darken", c.attributes), 1);
        Matrix expected{c.s, 0, 0, 0, 0, c.s, 0, 0, 0, 0, c.s, 0, 0, 0, 0, 1};
        if (c.monochrome) {
            // The darkened grey is built on the mode 0 weights. With level 64, each output takes
            // 0.749 * 0.0742, about 0.056, of the red input.
            const float grey[3] = {kGreyR0, kGreyG, kGreyB};
            for (int input = 0; input < 3; ++input) {
                for (int output = 0; output < 3; ++output) {
                    expected[input * 4 + output] = c.s * grey[input];
                }
            }
        }
        const std::string label = "play mode " + std::to_string(c.playMode) + " s " + std::to_string(c.s);
        expectMatrix(Colour::colorMatrix(), expected, label);
        EXPECT_EQ(Colour::colorSync(), c.sync) << label << ": the darken tag's use_bg_cond";
        EXPECT_EQ(state().tagname_, "darken");
        EXPECT_FALSE(state().tagactive_);
    }
}

TEST_F(ColourTags, ContrastSetsBaseMatrixAndOffRestoresIt)
{
    // Gives the state a name and turns the switch on, so the loop can show that contrast keeps the
    // first and clears the second.
    ASSERT_EQ(run("red", {}), 1);
    struct Case {
        KAGAttributeMap attributes;
        float a;
        float b;
    };
    const float s51 = 51.0f / 255.0f;
    // With s = level / 255, a is 1 / (1 - 2s) and b is s / (2s - 1). Level 51 gives s = 0.2, a =
    // 1.667 and b = -0.333, so an input of 0.2 maps to 0 and 0.8 to 1. No level gives the same
    // matrix as s = 1, which is the negative.
    const Case cases[] = {
        {{}, -1.0f, 1.0f},
        {{{"level", "0"}}, 1.0f, 0.0f},
        {{{"level", "51"}}, 1.0f / (1.0f - 2 * s51), s51 / (2 * s51 - 1)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run("contrastT", c.attributes), 1);
        // Contrast lives in the base matrix, separate from the colour matrix that "red" has set.
        expectMatrix(Colour::baseColorMatrix(), {c.a, 0, 0, 0, 0, c.a, 0, 0, 0, 0, c.a, 0, c.b, c.b, c.b, 1},
                     "contrast a " + std::to_string(c.a));
        EXPECT_EQ(state().tagname_, "red") << "the active name stays";
        EXPECT_FALSE(state().tagactive_);
    }
    ASSERT_EQ(run("contrastoff", {}), 1);
    EXPECT_EQ(Colour::baseColorMatrix(), kIdentity);
    EXPECT_TRUE(state().tagactive_);

    // "contrastoff" restored only the base matrix. The red matrix and its name last until
    // "condoffT" clears them.
    ASSERT_EQ(run("condoffT", {}), 1);
    EXPECT_EQ(Colour::colorMatrix(), kIdentity);
    EXPECT_TRUE(state().tagname_.empty());
}

TEST_F(ColourTags, FreeMatrixFromColour)
{
    struct Case {
        std::string colour;
        Matrix matrix;
    };
    // One character more than a group may hold: the last row of the table shows that 1023 are
    // still read.
    const std::string longGroup = "(" + std::string(1024, '1') + ")";
    // Groups fill the red, green, blue and offset rows in that order. In the fourth row
    // "(,2,,3,4,5)" becomes 2, 3, 4, and "(7,8,9)" becomes the offsets. In the next, "(2,2" sets
    // two floats of the blue row and its third stays 1.
    const Case cases[] = {
        {"(0.5,0.5,0.5)(0.5,0.5,0.5)(0.5,0.5,0.5)", {.5f, .5f, .5f, 0, .5f, .5f, .5f, 0, .5f, .5f, .5f, 0, 0, 0, 0, 1}},
        {"(1,0,0)(0,0.5,0)(0,0,0.5)", {1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1}},
        // One group stands for all three colour inputs.
        {"(0.3,0.6,0.1)", {.3f, .6f, .1f, 0, .3f, .6f, .1f, 0, .3f, .6f, .1f, 0, 0, 0, 0, 1}},
        // Empty parts are passed over, text outside groups is ignored, a
        // fourth value and groups past the fourth are left out.
        {"x(,2,,3,4,5)y(0,0,0)(0,0,0)(7,8,9)(6,6,6)", {2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9, 1}},
        // An unclosed group runs to the end of the text; a short group
        // keeps the identity's remaining float.
        {"(0,0,0)(0,0,0)(2,2", {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 1, 0, 0, 0, 0, 1}},
        {"", kIdentity},
        // An over-long group is skipped: the next group takes its place.
        {longGroup + "(0,0,0)(0,0,0)(0,0,0)", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"(" + std::string(1023, '0') + ")(0,1,0)(0,0,1)", {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // The label is cut to 40 characters, so a failure does not print the rows of over a
        // thousand.
        expectMatrix(krkrz::parseFreeColorMatrix(c.colour), c.matrix, c.colour.substr(0, 40));
    }

    // The loop called the parser alone; this goes through the tag, to show that the parsed matrix,
    // the target and the name reach the shared state.
    ASSERT_EQ(run("setcondition", {{"color", "(1,0,0)(0,0.5,0)(0,0,0.5)"}, {"target", "bg"}}), 1);
    expectMatrix(Colour::colorMatrix(), {1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1}, "setcondition");
    EXPECT_EQ(Colour::colorLevel(), 2);
    // The name written is "free" and not the tag's own word.
    EXPECT_EQ(state().tagname_, "free");
}

} // namespace
} // namespace dravel::test::colourtags
