// The engine's debug text: where lines, placed texts and labels queue their
// quads, the full buffer's warning, the line record the probe reads, and
// one real draw read back from a framebuffer.
#include "dravel/fw/debug/DebugString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "DebugQuadText.h"
#include "GlTestFixture.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"

namespace dravel::fw::debug {
namespace {

using test::DebugPlaced;

// The debug text switched on (or off) and enabled for one test, with an
// empty queue and record.
class ScopedDebugText {
public:
    // Both switches are read before they are set, so the destructor can put back what it found;
    // clear() then drops what an earlier test left behind.
    explicit ScopedDebugText(bool display = true, bool enabled = true)
        : display_(isDispDebugString()), enabled_(DebugString::isEnabled())
    {
        setDispDebugString(display);
        DebugString::setEnabled(enabled);
        clear();
    }
    ~ScopedDebugText()
    {
        clear();
        setDispDebugString(display_);
        DebugString::setEnabled(enabled_);
    }
    ScopedDebugText(const ScopedDebugText&) = delete;
    ScopedDebugText& operator=(const ScopedDebugText&) = delete;

    static std::vector<DebugPlaced> takePlaced()
    {
        // Read before the table is built, as that empties the queue. The line counter and the
        // record stay, so a test can still check them afterwards.
        std::vector<DebugPlaced> placed = test::readDebugQuads(DebugString::quads(), DebugString::quadCount());
        // Building the table empties the queue, as a draw would.
        DebugString::buildFontTable();
        return placed;
    }

private:
    static void clear()
    {
        DebugString::buildFontTable();
        DebugString::resetLineCounter();
        DebugString::takeFrameLines();
    }

    bool display_;
    bool enabled_;
};

TEST(DebugString, LinesGoDownFromTheTopWithAShadowEach)
{
    const ScopedDebugText text;
    DebugString::printf("A%d", 1);
    DebugString::printf("%s", "");
    DebugString::printf("b");
    EXPECT_EQ(DebugString::lineCounter(), 3) << "the empty line moves the next one down too";
    const std::vector<DebugPlaced> expected = {
        {25, 25, 0, 0, 0xff000000, "A"}, {24, 24, 0, 0, 0xffd0d0d0, "A"}, {41, 25, 0, 0, 0xff000000, "1"},
        {40, 24, 0, 0, 0xffd0d0d0, "1"}, {25, 61, 0, 0, 0xff000000, "B"}, {24, 60, 0, 0, 0xffd0d0d0, "B"},
    };
    EXPECT_EQ(ScopedDebugText::takePlaced(), expected);
    EXPECT_EQ(DebugString::takeFrameLines(), (std::vector<std::string>{"A1", "", "b"}));
    EXPECT_TRUE(DebugString::takeFrameLines().empty()) << "taking empties the record";

    DebugString::resetLineCounter();
    DebugString::printf("c");
    // The last entry is the glyph itself; its shadow, queued before it, lies one pixel lower.
    EXPECT_EQ(ScopedDebugText::takePlaced().back().y, DebugString::kFirstLineY) << "after a reset, the top again";

    // A frame that ends without a draw starts the record and the lines again.
    DebugString::printf("d");
    DebugString::endFrame();
    EXPECT_TRUE(DebugString::takeFrameLines().empty());
    EXPECT_EQ(DebugString::lineCounter(), 0);
}

TEST(DebugString, LabelsAndPlacedTexts)
{
    const ScopedDebugText text;
    // The return value is the frame's right edge: x, the text width and a margin of 20. A box
    // colour of 0 selects the default, and the frame is the box colour less 0x101010.
    EXPECT_EQ(DebugString::drawLabel(100, 100, "", 0, 0, 0), 120);
    EXPECT_EQ(ScopedDebugText::takePlaced(),
              (std::vector<DebugPlaced>{{80, 80, 40, 56, 0xff303060, ""}, {84, 84, 32, 48, 0xff404070, ""}}));
    // The frame's colour borrows across bytes: red 0x05 less 0x10.
    EXPECT_EQ(DebugString::printfLabel(10, 20, 0xff112233, 0xff445505, 8, "a%dc", 2), 10 + 48 + 16 + 20);
    // The 8 is added on both sides of the text: the frame is 48 + 2 * 8 + 2 * 20 = 104 wide, and
    // the text starts at 10 + 8 = 18.
    EXPECT_EQ(ScopedDebugText::takePlaced(), (std::vector<DebugPlaced>{{-10, 0, 104, 56, 0xff3444f5, ""},
                                                                       {-6, 4, 96, 48, 0xff445505, ""},
                                                                       {18, 20, 0, 0, 0xff112233, "A2C"}}));

    const std::string long1030(1030, '7');
    DebugString::printfAt(5, 6, 0, 30, "%s", long1030.c_str());
    const std::vector<DebugPlaced> placed = ScopedDebugText::takePlaced();
    // One entry means one unbroken run: placed text has no shadow. It starts 30 pixels right of x
    // 5 and is cut at kMaxPlacedLength.
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0], (DebugPlaced{35, 6, 0, 0, DebugString::kDefaultTextColour,
                                      std::string(DebugString::kMaxPlacedLength, '7')}));
    DebugString::printf("%s", long1030.c_str());
    // Printed lines are cut at 1023 characters. The record holds this line alone, so the labels
    // and the placed text before it added nothing.
    EXPECT_EQ(DebugString::takeFrameLines(), std::vector<std::string>{std::string(1023, '7')});
}

TEST(DebugString, BoxesDarkenToAQuarterAtTheBottom)
{
    const ScopedDebugText text;
    DebugString::drawLabel(0, 0, "", 0, 0, 0xff8080fc);
    ASSERT_EQ(DebugString::quadCount(), 2);
    const orlet::dw::OlDwVertex* inner = DebugString::quads()[1].vertices;
    EXPECT_EQ(test::debugVertexColour(inner[0]), 0xff8080fcu);
    // Each colour byte is divided by four and alpha is kept: 0x80 gives 0x20, 0xfc gives 0x3f.
    // Vertices 1 and 3 are at the bottom.
    EXPECT_EQ(test::debugVertexColour(inner[1]), 0xff20203fu);
    EXPECT_EQ(test::debugVertexColour(inner[3]), 0xff20203fu);
}

TEST(DebugString, NothingWhileNotEnabled)
{
    const ScopedDebugText text(true, false);
    DebugString::printf("hidden %d", 1);
    DebugString::printfAt(5, 6, 0, 0, "hidden");
    // 0 takes the place of the right edge, which would be 5 + 6 * 16 + 20 = 121.
    EXPECT_EQ(DebugString::printfLabel(5, 6, 0, 0, 0, "hidden"), 0);
    EXPECT_EQ(DebugString::quadCount(), 0);
    EXPECT_EQ(DebugString::lineCounter(), 0);
    EXPECT_EQ(DebugString::takeFrameLines(), std::vector<std::string>{"hidden 1"}) << "the record still keeps it";
}

TEST(DebugString, AFullBufferDropsEachQuadWithAWarning)
{
    const ScopedDebugText text;
    const test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    test::CapturingSink sink;
    // Two quads a character: five full lines want 10230.
    const std::string line(1023, 'x');
    // 1023 characters are the most a printed line keeps, so each line asks for its full 2046
    // quads.
    for (int i = 0; i < 5; ++i) {
        DebugString::printf("%s", line.c_str());
    }
    EXPECT_EQ(DebugString::quadCount(), DebugQuadBuffer::kCapacity);
    int warnings = 0;
    for (const auto& entry : sink.entries()) {
        if (entry.level == orlet::OlLogLevel::Warn) {
            EXPECT_EQ(entry.text, "デバッグフォントのバッファが足りない\n") << "no game log prefix";
            ++warnings;
        }
    }
    EXPECT_EQ(warnings, 2 * 5 * 1023 - DebugQuadBuffer::kCapacity) << "the shadow and the glyph are warned apart";
}

class DebugStringDraw : public test::GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        // A fatal failure in the base's SetUp returns from that function alone, so it has to be
        // looked for here before anything builds on it.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(orlet::dw::OlDwApi::initialize(&userContext_), 0);
        initialized_ = true;
        orlet::dw::OlDwApi::setViewport(0, 0, kWidth, kHeight);
    }
    void TearDown() override
    {
        // Undone in reverse order: the debug text, the drawing API, then the base fixture. The
        // flag keeps a failed SetUp from finalizing an API that never started.
        if (initialized_) {
            DebugString::tearDown();
            orlet::dw::OlDwApi::finalize();
        }
        GlTestFixture::TearDown();
    }

    int userContext_ = 0;
    bool initialized_ = false;
};

TEST_F(DebugStringDraw, OneFlushDrawsTheQueuedGlyphs)
{
    // Goes out of scope before TearDown runs, so its clear() comes before the debug text is torn
    // down.
    const ScopedDebugText text;
    ASSERT_TRUE(DebugString::setUp());
    ASSERT_TRUE(DebugString::isReady() && DebugString::isEnabled());
    orlet::dw::OlDwQueue& queue = orlet::dw::OlDwQueue::getInstance();

    // A block from (0, 0) and an "I" right of it, in the 32 x 32 framebuffer.
    orlet::dw::OlDwApi::clear(0xFF000000u);
    // Byte 0 draws the block, and colours carry red in the lowest byte, so 0xff0000ff is opaque
    // red.
    DebugString::addGlyph(0, 0, 0, 8, 8, 0xff0000ff, 0);
    DebugString::drawText(16, 0, "I", 0, 0xffffffff);
    // Earlier work is flushed and the count reset first, so the one flush counted below is
    // onDraw's own.
    queue.flushExplicit();
    queue.resetFlushCount();
    DebugString::onDraw();
    EXPECT_EQ(queue.getFlushCount(), 1);
    EXPECT_EQ(DebugString::quadCount(), 0);
    const test::RgbaImage image = readPixels();
    EXPECT_EQ(image.at(3, 3)[0], 255) << "the block is red";
    EXPECT_EQ(image.at(3, 3)[2], 0);
    EXPECT_EQ(image.at(12, 3)[0], 0) << "nothing beside the block";
    int lit = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 16; x < 32; ++x) {
            // Blue is 255 in the white glyph and 0 on the cleared background. A texel covers 2 x 2
            // pixels, so 11 lit texels give 44.
            lit += image.at(x, y)[2] == 255 ? 1 : 0;
        }
    }
    // The "I": three rows of three texels and five of one, doubled.
    EXPECT_EQ(lit, 4 * (3 + 3 + 5));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace dravel::fw::debug
