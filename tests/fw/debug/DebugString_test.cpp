// On-screen debug text: the per-frame glyph budget, the display switch, and
// the drawn text read back from a real framebuffer.
#include "dravel/fw/debug/DebugString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "GlTestFixture.h"
#include "dravel/fw/debug/DebugFont.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"

namespace dravel::fw::debug {
namespace {

// Switches the debug text on or off for one test, with an empty frame.
class ScopedDebugText {
public:
    explicit ScopedDebugText(bool on) : previous_(isDispDebugString())
    {
        setDispDebugString(on);
        DebugString::takeFrameLines();
    }
    ~ScopedDebugText()
    {
        setDispDebugString(previous_);
        DebugString::takeFrameLines();
    }

private:
    bool previous_;
};

int warningCount(const test::CapturingSink& sink)
{
    int count = 0;
    for (const auto& entry : sink.entries()) {
        if (entry.level == orlet::OlLogLevel::Warn &&
            entry.text.find("DebugString: glyph dropped") != std::string::npos) {
            ++count;
        }
    }
    return count;
}

TEST(DebugString, GlyphsBeyondTheFramesBudgetAreDroppedWithAWarningEach)
{
    const ScopedDebugText text(true);
    const test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    test::CapturingSink sink;
    const std::string full(DebugString::kMaxLineLength, 'a');
    for (int i = 0; i < 8; ++i) {
        DebugString::printf("%s", full.c_str()); // 8,184 glyphs
    }
    DebugString::printf("0123456789"); // 8 fit
    DebugString::printf("x");          // none fit: the line goes as well
    DebugString::printf("%s", "");     // an empty line needs no glyph
    EXPECT_EQ(warningCount(sink), 3);

    const std::vector<std::string> lines = DebugString::takeFrameLines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[7], full);
    EXPECT_EQ(lines[8], "01234567");
    EXPECT_EQ(lines[9], "");

    DebugString::printf("%s", full.c_str());
    EXPECT_EQ(DebugString::takeFrameLines(), std::vector<std::string>{full}) << "a new frame, a new budget";
    EXPECT_EQ(warningCount(sink), 3);
}

TEST(DebugString, NothingWhileSwitchedOff)
{
    const ScopedDebugText text(false);
    DebugString::printf("hidden %d", 1);
    EXPECT_TRUE(DebugString::takeFrameLines().empty());
}

// Enables the placed text (as the font's publication does) with an empty
// frame, for one test.
class ScopedPlacedText {
public:
    ScopedPlacedText() : previous_(DebugString::isEnabled())
    {
        DebugString::setEnabled(true);
        DebugString::takeFramePlaced();
    }
    ~ScopedPlacedText()
    {
        DebugString::takeFramePlaced();
        DebugString::setEnabled(previous_);
    }

private:
    bool previous_;
};

TEST(DebugString, LabelsFrameTheirTextAndAnswerTheXPastTheFrame)
{
    const ScopedPlacedText placed;
    using Placed = DebugString::Placed;
    EXPECT_EQ(DebugString::printfLabel(100, 100, 0, 0, 0, "%s", ""), 120);
    EXPECT_EQ(DebugString::takeFramePlaced(),
              (std::vector<Placed>{{80, 80, 40, 56, 0xff303060, ""}, {84, 84, 32, 48, 0xff404070, ""}}))
        << "the empty text: the two boxes alone, in the default box colour";

    // n = 3, margin 8: 2 x 8 + 48 + 40 wide; the text from x + margin.
    EXPECT_EQ(DebugString::printfLabel(10, 20, 0xff112233, 0xff445566, 8, "a%dc", 2), 10 + 48 + 16 + 20);
    EXPECT_EQ(DebugString::takeFramePlaced(), (std::vector<Placed>{{-10, 0, 104, 56, 0xff344556, ""},
                                                                   {-6, 4, 96, 48, 0xff445566, ""},
                                                                   {18, 20, 0, 0, 0xff112233, "a2c"}}));
}

TEST(DebugString, PlacedTextIsCutAt1022AndTakesTheDefaultColour)
{
    const ScopedPlacedText placed;
    const std::string long1030(1030, 'x');
    DebugString::printfAt(5, 6, 0, 30, "%s", long1030.c_str());
    const std::vector<DebugString::Placed> texts = DebugString::takeFramePlaced();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x, 35) << "the offset moves the text";
    EXPECT_EQ(texts[0].y, 6);
    EXPECT_EQ(texts[0].colour, DebugString::kDefaultTextColour);
    EXPECT_EQ(texts[0].text.size(), 1022u);

    DebugString::setEnabled(false);
    DebugString::printfAt(5, 6, 0, 0, "hidden");
    EXPECT_EQ(DebugString::printfLabel(5, 6, 0, 0, 0, "hidden"), 0);
    EXPECT_TRUE(DebugString::takeFramePlaced().empty()) << "nothing while not enabled";
}

class DebugStringDraw : public test::GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(orlet::dw::OlDwApi::initialize(&userContext_), 0);
        initialized_ = true;
        orlet::dw::OlDwApi::setViewport(0, 0, kWidth, kHeight);
    }
    void TearDown() override
    {
        if (initialized_) {
            releaseDebugFontTexture();
            orlet::dw::OlDwApi::finalize();
        }
        GlTestFixture::TearDown();
    }

    // Whether the font lights screen pixel (x, y) for these lines: glyphs are
    // 16 x 18 screen pixels showing their cell's 8 x 9 font pixels doubled.
    static bool expectLit(const std::vector<std::uint32_t>& font, const std::vector<std::string>& lines, int x, int y)
    {
        const std::size_t line = static_cast<std::size_t>(y / DebugString::kLineSpacing);
        const std::size_t column = static_cast<std::size_t>(x / DebugString::kGlyphAdvance);
        if (line >= lines.size() || column >= lines[line].size()) {
            return false;
        }
        const auto byte = static_cast<unsigned char>(lines[line][column]);
        const int fx = byte % 16 * kDebugFontCellSide + x % DebugString::kGlyphAdvance / 2;
        const int fy = byte / 16 * kDebugFontCellSide + y % DebugString::kLineSpacing / 2;
        return font[static_cast<std::size_t>(fy) * kDebugFontSide + fx] != 0;
    }

    int userContext_ = 0;
    bool initialized_ = false;
};

TEST_F(DebugStringDraw, LitPixelsWhereTheGlyphsAre)
{
    const ScopedDebugText text(true);
    ASSERT_TRUE(publishDebugFontTexture());
    ASSERT_TRUE(DebugString::isReady());
    orlet::dw::OlDwQueue& queue = orlet::dw::OlDwQueue::getInstance();
    queue.setBlendMode(0);

    const std::vector<std::string> lines = {"A#", "|g"};
    for (const std::string& line : lines) {
        DebugString::printf("%s", line.c_str());
    }
    orlet::dw::OlDwApi::clear(0xFF000000u);
    DebugString::onDraw();

    const std::vector<std::uint32_t> font = buildDebugFontPixels(kDebugFontBitmap);
    const test::RgbaImage image = readPixels();
    int lit = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool expected = expectLit(font, lines, x, y);
            lit += expected ? 1 : 0;
            ASSERT_EQ(image.at(x, y)[0], expected ? 255 : 0) << "pixel " << x << "," << y;
            ASSERT_EQ(image.at(x, y)[2], expected ? 255 : 0) << "pixel " << x << "," << y;
        }
    }
    EXPECT_GT(lit, 100) << "both lines show glyphs";
    EXPECT_EQ(queue.getState().blendMode, 0) << "the caller's queue state comes back";
    EXPECT_TRUE(DebugString::takeFrameLines().empty()) << "drawing starts a new frame";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DebugStringDraw, WithoutTheFontNothingIsDrawnButTheFrameEnds)
{
    const ScopedDebugText text(true);
    ASSERT_TRUE(publishDebugFontTexture());
    releaseDebugFontTexture();
    EXPECT_FALSE(DebugString::isReady());

    DebugString::printf("AAAA");
    orlet::dw::OlDwApi::clear(0xFF000000u);
    DebugString::onDraw();
    const test::RgbaImage image = readPixels();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(image.at(x, y)[0], 0) << "pixel " << x << "," << y;
        }
    }
    EXPECT_TRUE(DebugString::takeFrameLines().empty());
}

} // namespace
} // namespace dravel::fw::debug
