/*
 * Checks how a storage name such as "i_bg-(night)" yields a key, how that key and the name's first
 * letter select a colour record from one of two tables, and when getLayerRecord hands the record
 * out. apply has to run before getLayerRecord, because it sets record_, a pointer into the tables
 * of the same state. Most tests use the fixture's own state, filled from a JSON file. The matrix,
 * level, sync flag and play mode are process-wide, as is the runtime manager's state, so they
 * outlast a test unless they are put back.
 */
#include "game/app/krkrz/stage/KAGColorCondition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "CapturingSink.h"
#include "Fixtures.h"
#include "../KagResourceFolder.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"

namespace dravel::test::kagcolor {
namespace {

namespace KAGColorCondition = mirel::app::krkrz::KAGColorCondition;
namespace Kag = mirel::app::krkrz::Kag;
using mirel::app::krkrz::ColorConditionRecord;
using mirel::app::krkrz::ColorConditionState;
using mirel::app::krkrz::KAGLayerStateBuilder;
using mirel::app::krkrz::KAGService;
using mirel::app::krkrz::KAGStateManager;

constexpr KAGColorCondition::ColorMatrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The three weights add up to 1. The tests only compare this matrix as a whole and need it to
// differ from the identity.
constexpr KAGColorCondition::ColorMatrix kGrey = {0.3f, 0.3f, 0.3f, 0, 0.6f, 0.6f, 0.6f, 0,
                                                  0.1f, 0.1f, 0.1f, 0, 0,    0,    0,    1};

// Extras default to zeros, so a record read from a short array compares equal without naming them.
ColorConditionRecord makeRecord(std::array<float, 3> tone, std::array<std::int32_t, 3> tint, std::int32_t amount,
                                bool flag, std::array<std::int32_t, 4> extra = {})
{
    return ColorConditionRecord{tone, tint, amount, flag, extra};
}

// Captured lines equal to `line`, the sink's line feed left aside.
int countLines(const CapturingSink& sink, std::string_view line)
{
    // The captured texts are kept in a local because the lambda only looks at them through string
    // views.
    const auto texts = sink.texts();
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](std::string_view text) {
        // For a text of line feeds alone find_last_not_of gives npos, and adding 1 wraps to 0, so
        // the text counts as empty.
        return text.substr(0, text.find_last_not_of('\n') + 1) == line;
    }));
}

// The preset that both tables hold under "sepia", whatever the file says.
const ColorConditionRecord kSepia = makeRecord({0.941f, 0.784f, 0.569f}, {0, 0, 0}, 0, true);

// A state with the fixture's tables; the play mode, the process-wide colour
// state and the runtime manager's state are put back after each case.
class ColorCondition : public ::testing::Test {
protected:
    ColorCondition()
    {
        KAGColorCondition::loadConfigText(state_, readFixture("kag/KAGColorConfig.json"), "KAGColorConfig.json");
    }
    ~ColorCondition() override
    {
        Kag::setPlayMode(0);
        KAGColorCondition::resetAll();
        // Brings the level to 0, as startUp does. Resetting the current matrix alone leaves it at
        // 1.
        KAGColorCondition::setColorMatrix(kIdentity, 0, false);
        KAGColorCondition::shutDown();
        // shutDown empties the runtime tables, and this clears the keys and the tag that a test
        // may have set there.
        KAGService::instance().stateManager()->colorCondition().reset();
    }

    // Separate from the runtime manager's state, and loaded anew for each test.
    ColorConditionState state_;
};

TEST_F(ColorCondition, SepiaSwapRestoresKeys)
{
    // In play mode 1 a level of 2 withholds the record from kind 0 but not from kind 1, which is
    // the kind asked for below.
    Kag::setPlayMode(1);
    KAGColorCondition::setColorMatrix(kGrey, 2, false);
    KAGColorCondition::apply(state_, "i_bg01-(night)");
    KAGColorCondition::applySecond(state_, "o_x-(dusk)");
    KAGColorCondition::apply(state_, "i_bg02-(dusk)");
    // Kept so that the pointer can be compared after the call. Handing out the preset must not
    // leave record_ pointing at it.
    const ColorConditionRecord* dusk = state_.record_;
    ASSERT_NE(dusk, nullptr);
    state_.tagactive_ = true;
    state_.tagname_ = "sepia";

    ColorConditionRecord record;
    EXPECT_TRUE(KAGColorCondition::getLayerRecord(state_, &record, 1)) << "level 2 leaves kind 1 its record";
    // The selected record is "dusk", so the preset can only come from the tag name. The text, both
    // keys and the pointer must then read as they did before the call.
    EXPECT_EQ(record, kSepia) << "under the sepia tag the preset is given";
    EXPECT_EQ(state_.text_, "i_bg02-(dusk)");
    EXPECT_EQ(state_.keys_[0], "dusk");
    EXPECT_EQ(state_.keys_[1], "dusk") << "slot 1 is never touched";
    EXPECT_EQ(state_.record_, dusk);

    // Without a sepia tag the selected record itself is given.
    state_.tagname_ = "free";
    EXPECT_TRUE(KAGColorCondition::getLayerRecord(state_, &record, 1));
    EXPECT_EQ(record, *dusk);
}

TEST_F(ColorCondition, ParseConditionKey)
{
    // The name must begin with a small "i" or "o" and contain "-(", or the key is "none". The key
    // runs from the first "-(" to the last ")", so "ix-(a)-(b)" gives "a)-(b". Without a closing
    // parenthesis it runs to the end, and "-()" gives an empty key, which is not the same as
    // "none".
    const std::pair<const char*, const char*> cases[] = {
        {"i_x-(night)", "night"}, {"i_x-()", ""},      {"e_x-(a)", "none"},     {"o_y-(a)b)", "a)b"},
        {"o_y-(open", "open"},    {"i_plain", "none"}, {"ix-(a)-(b)", "a)-(b"}, {"", "none"},
        {"I_x-(a)", "none"},      {"o-(", ""},
    };
    for (const auto& [text, key] : cases) {
        EXPECT_EQ(KAGColorCondition::parseConditionKey(text), key) << text;
    }
    EXPECT_EQ(KAGColorCondition::parseConditionKey(nullptr), "none");
}

TEST_F(ColorCondition, RecordsReadByPosition)
{
    // The order is three tone values, three tint values, the amount, then the flag.
    EXPECT_EQ(state_.imap_.at("night"), makeRecord({0.25f, 0.5f, 0.75f}, {10, 20, 30}, 128, true));
    EXPECT_EQ(state_.imap_.at("dusk"), makeRecord({1, 2, 3}, {255, -7, 2147483647}, 64, false, {11, 12, 13, 14}))
        << "numbers truncated (held to the int32 range); 0.5 is no flag; extras from 14 elements on";
    // Elements that the array lacks stay zero: only the first tint value is there.
    EXPECT_EQ(state_.imap_.at("short"), makeRecord({0.5f, 0.5f, 0.5f}, {40, 0, 0}, 0, false));
    EXPECT_EQ(state_.imap_.at("thirteen"), makeRecord({0, 0, 0}, {1, 2, 3}, 4, true)) << "13 elements: no extras";
    EXPECT_EQ(state_.imap_.at("oddtypes"), makeRecord({0, 0, 0}, {5, 0, 0}, 7, false)) << "only numbers count";
    // An entry that is not an array still gets its key, with a record of defaults.
    EXPECT_EQ(state_.imap_.at("notarray"), ColorConditionRecord{});

    EXPECT_EQ(state_.imap_.at("sepia"), kSepia);
    EXPECT_EQ(state_.omap_.at("sepia"), kSepia) << "the file's \"sepia\" never replaces the preset";
    // The same key has its own record in each table: the amount is 200 here and 128 in the i
    // table.
    EXPECT_EQ(state_.omap_.at("night").tintamount, 200);
    // The entries are "night", "a)b" and the preset.
    EXPECT_EQ(state_.omap_.size(), 3u);
}

TEST_F(ColorCondition, BadFilesLeaveTablesEmptyOrPresetsOnly)
{
    struct Case {
        const char* text;
        std::size_t entries; // in each table
    };
    // Text that is not valid JSON leaves even the preset out, hence 0 entries. Valid JSON of the
    // wrong shape is ignored without a parse message, and each table then holds just "sepia".
    const Case cases[] = {
        {"{\"conditions\": {\"i\": ", 0}, {"\xff\xfe{}", 0},
        {"[{\"conditions\": {}}]", 1},    {"\"conditions\"", 1},
        {"{\"conditions\": [1, 2]}", 1},  {"{\"conditions\": {\"i\": [\"x\"], \"o\": 5}}", 1},
    };
    for (const Case& c : cases) {
        // Uses an empty state, since state_ already holds the fixture's tables.
        ColorConditionState state;
        CapturingSink sink;
        KAGColorCondition::loadConfigText(state, c.text, "KAGColorConfig.json");
        EXPECT_EQ(state.imap_.size(), c.entries) << c.text;
        EXPECT_EQ(state.omap_.size(), c.entries) << c.text;
        EXPECT_EQ(sink.contains("failed to parse KAGColorConfig.json (line 1, column "), c.entries == 0) << c.text;
    }
}

TEST_F(ColorCondition, ApplySelectsByFirstLetterAndLogs)
{
    // The counted lines are written at debug level, so the threshold has to be lowered before the
    // first apply.
    ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    CapturingSink sink;
    // The result tells whether the key in slot 0 changed, not whether the record did. Moving from
    // the i table to the o table under the same key returns false, though record_ now points
    // elsewhere.
    EXPECT_TRUE(KAGColorCondition::apply(state_, "i_a-(night)"));
    EXPECT_EQ(state_.record_, &state_.imap_.at("night"));
    EXPECT_FALSE(KAGColorCondition::apply(state_, "i_a-(night)")) << "same key again";
    EXPECT_FALSE(KAGColorCondition::apply(state_, "o_b-(night)")) << "the key decides, not the table";
    EXPECT_EQ(state_.record_, &state_.omap_.at("night"));
    EXPECT_TRUE(KAGColorCondition::apply(state_, "i_a-(dusk)"));
    EXPECT_TRUE(KAGColorCondition::apply(state_, "o_b-(night)"));
    EXPECT_TRUE(KAGColorCondition::apply(state_, "o_c-(a)b)"));
    EXPECT_EQ(state_.record_, &state_.omap_.at("a)b"));

    // A key that is in neither table clears the pointer instead of keeping the previous record.
    KAGColorCondition::apply(state_, "i_a-(missing)");
    EXPECT_EQ(state_.record_, nullptr);
    KAGColorCondition::apply(state_, "sepia_scene");
    EXPECT_EQ(state_.record_, &state_.omap_.at("sepia")) << "the preset of the o table";
    EXPECT_EQ(state_.keys_[0], "none");

    // A change in slot 1 is reported as 2, not 1, and the same key again gives 0.
    EXPECT_EQ(KAGColorCondition::applySecond(state_, "i_a-(dusk)"), 2);
    EXPECT_EQ(KAGColorCondition::applySecond(state_, "o_z-(dusk)"), 0);
    EXPECT_EQ(state_.record_, &state_.omap_.at("sepia")) << "slot 1 selects nothing";
    EXPECT_EQ(state_.text_, "o_z-(dusk)");

    // "night" was applied four times above, twice with an i name and twice with an o name, and
    // only two of those changed the key.
    EXPECT_EQ(countLines(sink, "[zym][debug][KAGColorCondition:575][cond] (0): @ | cond[0]=night"), 4)
        << "written on every apply, changed or not";
    EXPECT_EQ(countLines(sink, "[zym][debug][KAGColorCondition:611][cond] (0): @ | cond[1]=dusk"), 2);

    state_.tagactive_ = true;
    state_.tagname_ = "nega";
    state_.reset();
    EXPECT_EQ(state_.record_, nullptr);
    EXPECT_FALSE(state_.tagactive_);
    EXPECT_EQ(state_.tagname_, "");
    EXPECT_EQ(state_.keys_[0], "");
    EXPECT_EQ(state_.keys_[1], "");
    EXPECT_EQ(state_.text_, "o_z-(dusk)") << "the text and the tables stay";
    // The six entries of the file besides "sepia", plus the preset.
    EXPECT_EQ(state_.imap_.size(), 7u);
}

TEST_F(ColorCondition, EvaluateForTagPrefersFile)
{
    KAGColorCondition::evaluateForTag(state_, {{"file", "i_a-(night)"}, {"storage", "o_a-(a)b)"}});
    EXPECT_EQ(state_.keys_[0], "night");
    // The presence of "file" decides, not its content: the empty name gives "none" and "storage"
    // is not looked at.
    KAGColorCondition::evaluateForTag(state_, {{"file", ""}, {"storage", "o_a-(a)b)"}});
    EXPECT_EQ(state_.keys_[0], "none") << "an empty file still wins";
    EXPECT_EQ(state_.text_, "");
    KAGColorCondition::evaluateForTag(state_, {{"storage", "o_a-(a)b)"}});
    EXPECT_EQ(state_.keys_[0], "a)b");
    // With neither attribute the text is empty and the key goes from "a)b" to "none", which counts
    // as a change.
    EXPECT_TRUE(KAGColorCondition::evaluateForTag(state_, {}));
    EXPECT_EQ(state_.text_, "");
    EXPECT_TRUE(KAGColorCondition::evaluateForStorage(state_, "i_q-(dusk)"));
    EXPECT_EQ(state_.record_, &state_.imap_.at("dusk"));
}

TEST_F(ColorCondition, ActiveTagWithholdsRecordsByLevelAndKind)
{
    KAGColorCondition::apply(state_, "i_a-(night)");
    const ColorConditionRecord& night = state_.imap_.at("night");
    struct Case {
        int playMode;
        const char* tagname;
        std::int32_t level;
        std::int32_t kind;
        bool given;
    };
    // Level 0 withholds nothing. At level 2 the play mode matters: mode 1 still gives kind 1 its
    // record, while mode 0 withholds it from both kinds. At level 3 kind 1 gets nothing and kind 0
    // does. The last row has an active tag with an empty name.
    const Case cases[] = {
        {1, "monocro", 2, 0, false}, {1, "monocro", 2, 1, true}, {0, "monocro", 2, 1, false},
        {0, "monocro", 2, 0, false}, {2, "nega", 1, 1, false},   {5, "nega", 3, 1, false},
        {5, "nega", 3, 0, true},     {1, "nega", 0, 0, true},    {0, "", 1, 0, true},
    };
    for (const Case& c : cases) {
        Kag::setPlayMode(c.playMode);
        KAGColorCondition::setColorMatrix(kGrey, c.level, false);
        state_.tagactive_ = true;
        state_.tagname_ = c.tagname;
        // Filled with nines, so a call that returns true without writing the record fails the
        // comparison below.
        ColorConditionRecord record = makeRecord({9, 9, 9}, {9, 9, 9}, 9, true);
        EXPECT_EQ(KAGColorCondition::getLayerRecord(state_, &record, c.kind), c.given)
            << c.tagname << " mode " << c.playMode << " level " << c.level << " kind " << c.kind;
        if (c.given) {
            EXPECT_EQ(record, night);
        }
    }
    state_.tagactive_ = false;
    // Without an active tag the record would be given, so the null target alone makes this call
    // return false.
    EXPECT_FALSE(KAGColorCondition::getLayerRecord(state_, nullptr, 1));

    KAGColorCondition::apply(state_, "i_a-(missing)");
    // Starts from a filled record to show that a failed call overwrites it with zeros.
    ColorConditionRecord record = night;
    EXPECT_FALSE(KAGColorCondition::getLayerRecord(state_, &record, 1));
    EXPECT_EQ(record, ColorConditionRecord{}) << "no record: zeros";
}

TEST_F(ColorCondition, ProcessWideMatricesAndResets)
{
    ColorConditionState& runtime = KAGService::instance().stateManager()->colorCondition();
    // Set on the runtime manager's state to show that resetCurrent reaches beyond the matrix and
    // clears the tag name too.
    runtime.tagname_ = "monocro";
    KAGColorCondition::setColorMatrix(kGrey, 3, true);
    KAGColorCondition::setBaseColorMatrix(kGrey);
    EXPECT_EQ(KAGColorCondition::colorMatrix(), kGrey);
    EXPECT_EQ(KAGColorCondition::colorLevel(), 3);
    EXPECT_TRUE(KAGColorCondition::colorSync());

    KAGColorCondition::resetCurrent();
    EXPECT_EQ(KAGColorCondition::colorMatrix(), kIdentity);
    // A reset gives level 1, whereas startUp gives 0.
    EXPECT_EQ(KAGColorCondition::colorLevel(), 1);
    EXPECT_FALSE(KAGColorCondition::colorSync());
    EXPECT_EQ(runtime.tagname_, "");
    EXPECT_EQ(KAGColorCondition::baseColorMatrix(), kGrey) << "the base matrix stays";
    KAGColorCondition::resetAll();
    EXPECT_EQ(KAGColorCondition::baseColorMatrix(), kIdentity);
}

TEST_F(ColorCondition, StartUpFillsOnlyTheRuntimeTables)
{
    kag::KagResourceFolder folder;
    // The file must be in place before startUp, which fills the runtime tables from it.
    folder.write("KAGColorConfig.json", readFixture("kag/KAGColorConfig.json"));
    // Values other than the defaults, so the checks below prove that startUp sets them itself.
    KAGColorCondition::setColorMatrix(kGrey, 2, true);
    KAGColorCondition::startUp();
    EXPECT_EQ(KAGColorCondition::colorLevel(), 0);
    EXPECT_FALSE(KAGColorCondition::colorSync());
    EXPECT_EQ(KAGColorCondition::colorMatrix(), kIdentity);

    ColorConditionState& runtime = KAGService::instance().stateManager()->colorCondition();
    EXPECT_EQ(runtime.imap_.size(), 7u);
    EXPECT_EQ(runtime.omap_.size(), 3u);
    KAGStateManager<KAGLayerStateBuilder> compileTime;
    EXPECT_TRUE(compileTime.colorCondition().imap_.empty()) << "the compile-time twin only tracks keys";

    // Makes record_ point into a table. shutDown must then clear the pointer too, since emptying
    // the table destroys the record it refers to.
    KAGColorCondition::apply(runtime, "i_a-(night)");
    KAGColorCondition::shutDown();
    EXPECT_TRUE(runtime.imap_.empty());
    EXPECT_TRUE(runtime.omap_.empty());
    EXPECT_EQ(runtime.record_, nullptr);
}

TEST_F(ColorCondition, ConditionTargets)
{
    // The start of the name decides: a digit, or a small a, b, c, i or o, is enough by itself, as
    // "c" shows. An "f" counts only when "d" follows. Capitals, an underscore and an empty name
    // are refused.
    const std::pair<const char*, bool> cases[] = {
        {"0bg", true},  {"9", true},     {"a_bg", true}, {"bg", true},   {"c", true}, {"i_x", true},  {"o_x", true},
        {"fd_x", true}, {"fa_x", false}, {"f", false},   {"d_x", false}, {"", false}, {"A_x", false}, {"_i", false},
    };
    for (const auto& [storage, target] : cases) {
        EXPECT_EQ(KAGColorCondition::isColorConditionTarget(storage), target) << storage;
    }
    EXPECT_FALSE(KAGColorCondition::isColorConditionTarget(nullptr));
}

} // namespace
} // namespace dravel::test::kagcolor
