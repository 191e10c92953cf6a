/*
 * Checks how a text configuration is built from JSON laid over built-in tables, and which record
 * is then picked from it. Most tests parse a short text and compare a whole record from select or
 * selectWindow with the expected one, so a member changed by accident shows up as well. Lengths in
 * a font block are design pixels, 1.5 to a layout unit, and a font record keeps its glyph sizes in
 * both forms. The last tests depend on the global window size and language, which their fixture
 * puts back.
 */
#include "game/app/krkrz/text/KAGTextConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "CapturingSink.h"
#include "Fixtures.h"
#include "../KagResourceFolder.h"
#include "dravel/fw/util/Language.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace dravel::test::kagtextconfig {
namespace {

using mirel::app::krkrz::KAGTextConfig;
using mirel::app::krkrz::KAGTextFontConfig;
using mirel::app::krkrz::KAGTextWindowConfig;
using mirel::app::krkrz::Renderer;

constexpr std::int32_t kJp = KAGTextConfig::kJapanese;
constexpr std::int32_t kUs = KAGTextConfig::kEnglish;
constexpr std::int32_t kCk = KAGTextConfig::kChinese;
constexpr std::int32_t kOther = KAGTextConfig::kOtherScreen;
constexpr std::int32_t kWide = KAGTextConfig::kWideScreen;
// These number the font styles for select. The window modes of selectWindow and applyForScreen
// count differently: there 1 is the interlude, 2 the bonus and 3 the shrine, so kBonus and
// kInterlude must not be passed as a mode.
constexpr std::int32_t kMain = 0;
constexpr std::int32_t kBonus = 1;
constexpr std::int32_t kInterlude = 2;

void expectFont(const KAGTextFontConfig& actual, const KAGTextFontConfig& expected, const std::string& label)
{
    // A failure is reported at the shared line below, so the label is what tells which call or
    // table row it came from.
    SCOPED_TRACE(label);
    EXPECT_EQ(actual.file, expected.file);
    // Layout sizes come out of a division by 1.5 and are compared with a float tolerance; the
    // pixel sizes are integers and must match exactly.
    EXPECT_FLOAT_EQ(actual.textSize, expected.textSize);
    EXPECT_FLOAT_EQ(actual.rubySize, expected.rubySize);
    EXPECT_EQ(actual.textSizePx, expected.textSizePx);
    EXPECT_EQ(actual.rubySizePx, expected.rubySizePx);
    EXPECT_FLOAT_EQ(actual.rubyOffset, expected.rubyOffset);
    EXPECT_FLOAT_EQ(actual.lineSpacing, expected.lineSpacing);
    EXPECT_FLOAT_EQ(actual.tracking, expected.tracking);
}

void expectWindow(const KAGTextWindowConfig& actual, const KAGTextWindowConfig& expected, const std::string& label)
{
    SCOPED_TRACE(label);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.topMargin, expected.topMargin);
    EXPECT_EQ(actual.leftMargin, expected.leftMargin);
    EXPECT_EQ(actual.lineWidthChars, expected.lineWidthChars);
    EXPECT_FLOAT_EQ(actual.lineWidthRatio, expected.lineWidthRatio);
}

// Callers pass a temporary configuration, which lives only to the end of the full expression. Use
// the returned reference inside that expression; kept in a local variable, it could outlive the
// record.
const KAGTextFontConfig& jpMainOf(const std::shared_ptr<const KAGTextConfig>& config)
{
    return config->select(kJp, kMain);
}

// A file holding `members` in the jp "main_font" block.
std::shared_ptr<const KAGTextConfig> withMainFont(const std::string& members)
{
    // The closing braces end the font block, the language block and the root object, so the
    // members must come without a trailing comma.
    return KAGTextConfig::parse(R"({"jp": {"main_font": {)" + members + "}}}");
}

// The values stand in the order file, text size, ruby size, both sizes in pixels, ruby offset,
// line spacing, tracking. The pixel sizes are 0 as long as no file has given a size.
const KAGTextFontConfig kJpMain{"mainfam_serif.otf", 30, 14, 0, 0, 1.13f, 0.5f, 0};

TEST(TextConfig, BuiltInTablesWithoutFile)
{
    // The folder has to exist before the load, which looks below the current resource root.
    // Nothing is written into it here, so the built-in tables show through.
    kag::KagResourceFolder folder;
    const auto config = KAGTextConfig::loadFromResourceRoot();
    expectFont(config->select(kJp, kMain), kJpMain, "jp main");
    expectFont(config->select(kCk, kBonus), {"", 30, 14, 0, 0, 1.13f, 0.5f, 0}, "ck bonus");
    expectFont(config->select(kUs, kBonus), {"", 26, 12, 0, 0, 1.13f, 0.5f, 0}, "us bonus");
    expectFont(config->select(kUs, kInterlude), {}, "us interlude");
    expectWindow(config->selectWindow(0, kUs, kWide), {0, 0, 100, 95, 500, 0.9f}, "16:9 us scenario");
    expectWindow(config->selectWindow(2, kCk, kOther), {350, 90, 140, 110, 25, 0}, "4:3 ck bonus");
    EXPECT_FLOAT_EQ(config->italicRate(), 0.4f);
    EXPECT_NEAR(config->italicSlope(), 0.14054, 1e-5) << "tan(0.4 x 20 degrees)";
}

TEST(TextConfig, FileBelowTheResourceRoot)
{
    kag::KagResourceFolder folder;
    // The file must be in place before loadFromResourceRoot is called in the next statement.
    folder.write(KAGTextConfig::kFileName, readFixture("kag/textconfig/size60.json"));
    expectFont(KAGTextConfig::loadFromResourceRoot()->select(kJp, kMain),
               {"mainfam_serif.otf", 40, 40, 60, 60, 1.13f, 0.5f, 0}, "lineHeight 90 over textSize 60");
}

// Each block is applied in the order file, text size, ruby size, ruby
// offset, line height, tracking, whatever the order of the file's text.
TEST(TextConfig, FontMembersInTheirOrder)
{
    struct Case {
        const char* members;
        KAGTextFontConfig expected;
    };
    // With 30 layout units of text, a line height of 90 gives 90 / 1.5 = 60 and a spacing of (60 -
    // 30) / 30 = 1; with textSize_px 60 it is (60 - 40) / 40 = 0.5, even when listed first. A text
    // size also sets the ruby size, which a ruby member then replaces: 21 / 1.5 = 14. The string
    // "90" reads as 0, hence (0 - 30) / 30 = -1. Tracking counts thousandths as an integer, so
    // 0.05 reads as 0, and 4294967346, which is 2^32 + 50, comes out as 50.
    const Case cases[] = {
        {R"("textSize_px": 60)", {"mainfam_serif.otf", 40, 40, 60, 60, 1.13f, 0.5f, 0}},
        {R"("rubySize_px": 21, "textSize_px": 60)", {"mainfam_serif.otf", 40, 14, 60, 21, 1.13f, 0.5f, 0}},
        {R"("lineHeight_px": 90, "textSize_px": 60)", {"mainfam_serif.otf", 40, 40, 60, 60, 1.13f, 0.5f, 0}},
        {R"("lineHeight_px": 90)", {"mainfam_serif.otf", 30, 14, 0, 0, 1.13f, 1.0f, 0}},
        {R"("lineHeight_px": "90")", {"mainfam_serif.otf", 30, 14, 0, 0, 1.13f, -1.0f, 0}},
        // Held to 16384 px, so that the layout's positions stay in range.
        {R"("lineHeight_px": 2147483647)", {"mainfam_serif.otf", 30, 14, 0, 0, 1.13f, (16384 / 1.5f - 30) / 30, 0}},
        {R"("rubyOffset_px": -2147483648)", {"mainfam_serif.otf", 30, 14, 0, 0, -16384 / 1.5f / 30, 0.5f, 0}},
        {R"("tracking_em": 50)", {"mainfam_serif.otf", 30, 14, 0, 0, 1.13f, 0.5f, 0.05f}},
        {R"("tracking_em": 0.05)", {"mainfam_serif.otf", 30, 14, 0, 0, 1.13f, 0.5f, 0}},
        {R"("tracking_em": 4294967346)", {"mainfam_serif.otf", 30, 14, 0, 0, 1.13f, 0.5f, 0.05f}},
        {R"("file": "other.ttf")", {"other.ttf", 30, 14, 0, 0, 1.13f, 0.5f, 0}},
        {R"("file": 7, "unknown": 1)", kJpMain},
    };
    for (const Case& c : cases) {
        expectFont(jpMainOf(withMainFont(c.members)), c.expected, c.members);
    }
}

TEST(TextConfig, RubyOffsetUsesDefaultSize)
{
    // 30 design px are 20 layout units, measured in the text size in effect.
    EXPECT_FLOAT_EQ(jpMainOf(withMainFont(R"("rubyOffset_px": 30)")).rubyOffset, 20.0f / 30.0f);
    // The text size is applied first although it is listed second: 20 units over 40 give 0.5, not
    // 20 / 30.
    EXPECT_FLOAT_EQ(jpMainOf(withMainFont(R"("rubyOffset_px": 30, "textSize_px": 60)")).rubyOffset, 0.5f);
}

// A glyph size outside 1..512 (a wrong type reads as 0) would divide by 0
// or make huge glyph pages: it is ignored and the size in effect stays.
TEST(TextConfig, SizesOutsideTheirRangeAreIgnored)
{
    // 4294967356 is 2^32 + 60, so cutting it to 32 bits before the range check would let it pass
    // as 60. The literal 60.0 is a real, not an integer, and is refused too.
    const char* ignored[] = {"0", "-5", "513", "4294967356", "60.0", "\"60\"", "null"};
    for (const char* value : ignored) {
        // A new sink for each value keeps a message logged for an earlier value from satisfying
        // the checks below.
        CapturingSink sink;
        const auto config = withMainFont(std::string(R"("textSize_px": )") + value + R"(, "rubySize_px": )" + value);
        expectFont(jpMainOf(config), kJpMain, value);
        EXPECT_TRUE(sink.contains("jp.main_font.textSize_px ")) << value;
        EXPECT_TRUE(sink.contains("jp.main_font.rubySize_px ")) << value;
        EXPECT_TRUE(sink.contains(" is outside 1..512; the size in effect stays")) << value;
    }
    // Both ends of the range are accepted. The lower one is tried on the text size, which the ruby
    // size follows, and the upper one on the ruby size alone.
    expectFont(jpMainOf(withMainFont(R"("textSize_px": 1)")),
               {"mainfam_serif.otf", 1 / 1.5f, 1 / 1.5f, 1, 1, 1.13f, 0.5f, 0}, "1");
    expectFont(jpMainOf(withMainFont(R"("textSize_px": 60, "rubySize_px": 512)")),
               {"mainfam_serif.otf", 40, 512 / 1.5f, 60, 512, 1.13f, 0.5f, 0}, "512");
}

// The interlude style has no text size of its own (0), so members measured
// in it would be inf or NaN.
TEST(TextConfig, InterludeNeedsATextSizeForRelativeMembers)
{
    // The sink must be there before parse runs, because the messages are logged during parsing.
    CapturingSink sink;
    const auto unsized = KAGTextConfig::parse(
        R"({"us": {"interlude_font": {"rubyOffset_px": 30, "lineHeight_px": 90, "tracking_em": 20}}})");
    // Tracking does not depend on the text size, so 20 thousandths still arrive as 0.02 while the
    // two relative members stay 0.
    expectFont(unsized->select(kUs, kInterlude), {"", 0, 0, 0, 0, 0, 0, 0.02f}, "no text size");
    EXPECT_TRUE(sink.contains("us.interlude_font.rubyOffset_px ignored: the block has no text size"));
    EXPECT_TRUE(sink.contains("us.interlude_font.lineHeight_px ignored"));

    // 45 px make 30 units, so the offset is 20 / 30 and the 60 px line, 40 units high, leaves a
    // spacing of 10 / 30.
    const auto sized = KAGTextConfig::parse(
        R"({"us": {"interlude_font": {"textSize_px": 45, "rubyOffset_px": 30, "lineHeight_px": 60}}})");
    expectFont(sized->select(kUs, kInterlude), {"", 30, 30, 45, 45, 20.0f / 30.0f, (40.0f - 30.0f) / 30.0f, 0},
               "textSize_px given");
}

TEST(TextConfig, ItalicRate)
{
    struct Case {
        const char* common;
        float rate;
        double slope;
    };
    // The slope is tan(rate x 20 degrees) with the rate held to 0..1, while italicRate returns the
    // rate without that clamp: 2.0 stays 2.0 but slopes like 1, and -1.0 slopes like 0. A member
    // of the wrong type sets the rate to 0, whereas a missing one leaves 0.4. 1e300 does not fit a
    // float and becomes the largest finite one.
    const Case cases[] = {
        {R"({})", 0.4f, 0.14054},
        {R"({"italic_rate": 1})", 0, 0}, // an integer literal is no real
        {R"({"italic_rate": "0.5"})", 0, 0},
        {R"({"italic_rate": null})", 0, 0},
        {R"({"italic_rate": 0.5})", 0.5f, std::tan(std::numbers::pi / 18.0)},
        {R"({"italic_rate": 2.0})", 2.0f, std::tan(std::numbers::pi / 9.0)}, // clamped for the slope only
        {R"({"italic_rate": -1.0})", -1.0f, 0},
        {R"({"italic_rate": 1e300})", 3.4028235e38f, std::tan(std::numbers::pi / 9.0)},
        {R"([{"italic_rate": 0.5}])", 0.4f, 0.14054}, // "common" that is no object
    };
    for (const Case& c : cases) {
        const auto config = KAGTextConfig::parse(std::string(R"({"common": )") + c.common + "}");
        EXPECT_FLOAT_EQ(config->italicRate(), c.rate) << c.common;
        EXPECT_NEAR(config->italicSlope(), c.slope, 1e-5) << c.common;
    }
}

// The file stores jp, ck, us; each block reaches only its own language.
TEST(TextConfig, LanguageBlocksStayApart)
{
    // The 33 px of the us block become 22 units. "brummel_font" is the key behind the bonus style,
    // and the jp value, being no object, is skipped without spoiling the other blocks.
    const auto config = KAGTextConfig::parse(R"({"us": {"main_font": {"textSize_px": 33}},
                                                 "ck": {"brummel_font": {"file": "ck.ttf"}},
                                                 "jp": 5})");
    EXPECT_FLOAT_EQ(config->select(kUs, kMain).textSize, 22.0f);
    EXPECT_EQ(config->select(kCk, kBonus).file, "ck.ttf");
    EXPECT_EQ(config->select(kUs, kBonus).file, "");
    expectFont(config->select(kJp, kMain), kJpMain, "jp untouched");
    expectFont(config->select(kCk, kMain), {"zh_serif.ttf", 30, 14, 0, 0, 1.13f, 0.5f, 0}, "ck main untouched");
}

TEST(TextConfig, WindowBlocksReachThe16x9GroupOnly)
{
    // 4294967396 is 2^32 + 100 and comes out as 100. The margin 16777217 becomes 16777216, the
    // nearest value a float can hold, and the real 12.5 reads as 0. A margin of 2147483647 must
    // stay the largest 32-bit integer, although the nearest float is one above it.
    const auto config = KAGTextConfig::parse(R"({"jp": {
        "scenario_window": {"top_px": 4294967396, "left_px": -8, "topMargin_px": 16777217, "leftMargin_px": 12.5,
                            "lineWidth_charCount": 30, "lineWidth_px": 960},
        "brummel_window": {"left_px": 2147483647, "leftMargin_px": 2147483647},
        "shrine_window": {"top_px": 1}, "interlude_window": []}})");
    expectWindow(config->selectWindow(0, kJp, kWide), {100, -8, 16777216, 0, 30, 0.5f}, "16:9 jp scenario");
    expectWindow(config->selectWindow(2, kJp, kWide), {350, 2147483647, 140, 2147483647, 25, 0}, "16:9 jp bonus");
    // The 4:3 record keeps its own values although the same language block set nearly every member
    // of the 16:9 one.
    expectWindow(config->selectWindow(0, kJp, kOther), {112, 40, 20, 110, 28, 0}, "4:3 keeps its record");
    expectWindow(config->selectWindow(1, kJp, kWide), {0, 0, 100, 280, 28, 0}, "interlude that is no object");
    expectWindow(config->selectWindow(3, kJp, kWide), {380, 10, 110, 130, 25, 0}, "the shrine is never read");
    expectWindow(config->selectWindow(0, kCk, kWide), {0, 0, 100, 280, 28, 0}, "ck keeps the jp defaults");
}

TEST(TextConfig, BrokenFilesKeepTheDefaults)
{
    using namespace std::string_literals;
    // The last text has a NUL byte inside a number. The s suffix keeps the bytes after it, which a
    // plain C string would lose, and the literal is split there because "\00" would be read as a
    // single octal escape, swallowing the digit.
    const std::string texts[] = {"",
                                 R"({"jp": {"main_font": {"textSize_px": 60)",
                                 "[1]",
                                 R"("jp")",
                                 R"({"jp": {"main_font": 60}})",
                                 "{\"jp\": {\"main_font\": {\"textSize_px\": 6\0"
                                 "0}}}"s};
    for (const std::string& text : texts) {
        const auto config = KAGTextConfig::parse(text);
        expectFont(config->select(kJp, kMain), kJpMain, text);
        EXPECT_FLOAT_EQ(config->italicRate(), 0.4f) << text;
    }
    expectFont(KAGTextConfig::load("/nonexistent/KAGTextConfig.json")->select(kJp, kMain), kJpMain, "no file");
    expectFont(KAGTextConfig::load("")->select(kJp, kMain), kJpMain, "no path");
}

class TextConfigScreen : public ::testing::Test {
protected:
    // Runs after a failed check too, so later tests do not inherit the changed state. The language
    // goes back to its saved value, the window to a fixed 800 x 600 rather than to its earlier
    // size.
    ~TextConfigScreen() override
    {
        Renderer::setWindowSize(800, 600);
        fw::setLanguage(language_);
    }

    // Read while the fixture is constructed, before the test body changes the language.
    std::int32_t language_ = fw::getLanguage();
};

TEST_F(TextConfigScreen, LanguageIndexMapsToThreeConfigurations)
{
    // Only 1 and 9 lead to configurations of their own here; the other indices tried fall back to
    // Japanese.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, kJp}, {1, kUs}, {2, kJp}, {8, kJp}, {9, kCk}, {11, kJp}};
    for (const auto& [engine, expected] : cases) {
        fw::setLanguage(engine);
        EXPECT_EQ(KAGTextConfig::currentLanguage(), expected) << engine;
    }
}

TEST_F(TextConfigScreen, ApplyForScreenPicksShapeAndLanguage)
{
    // The top of 7 marks the 16:9 jp record, since the built-in one has 0 there.
    const auto config = KAGTextConfig::parse(R"({"jp": {"scenario_window": {"top_px": 7}}})");
    struct Case {
        std::int32_t width;
        std::int32_t height;
        std::int32_t language;
        std::int32_t mode;
        KAGTextWindowConfig expected;
    };
    // 1280 x 721, a single row more than 16:9, already selects the other shape. Language 2 uses
    // the jp record and therefore shows the 7 as well.
    const Case cases[] = {
        {1280, 720, 0, 0, {7, 0, 100, 280, 28, 0}},       {1920, 1080, 2, 0, {7, 0, 100, 280, 28, 0}},
        {1280, 721, 0, 0, {112, 40, 20, 110, 28, 0}},     {1280, 960, 0, 0, {112, 40, 20, 110, 28, 0}},
        {1280, 720, 1, 2, {350, 17, 110, 73, 500, 0.9f}}, {1280, 960, 1, 1, {0, 40, 20, 110, 48, 0}},
        {1280, 720, 9, 3, {380, 10, 110, 130, 25, 0}},
    };
    for (const Case& c : cases) {
        // Window size and language must both be set before applyForScreen, which receives only the
        // mode as an argument.
        Renderer::setWindowSize(c.width, c.height);
        fw::setLanguage(c.language);
        expectWindow(config->applyForScreen(c.mode), c.expected,
                     std::to_string(c.width) + "x" + std::to_string(c.height) + " language " +
                         std::to_string(c.language) + " mode " + std::to_string(c.mode));
    }
}

} // namespace
} // namespace dravel::test::kagtextconfig
