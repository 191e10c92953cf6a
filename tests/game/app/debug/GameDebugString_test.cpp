// The game debug string: a label's quads, the full buffer, a real draw of a
// label compared with its golden, and the GL error check the installed GL
// backend hands it.
#include "game/app/debug/DebugString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "DebugQuadText.h"
#include "GameDebugDraw.h"
#include "ImageCompare.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "orlet/OlDwQueue.h"

namespace mirel::app::debug {
namespace {

using dravel::test::DebugPlaced;

// Reads the queued quads before buildFontTable empties the buffer, so each call returns just what
// was drawn since the last one.
std::vector<DebugPlaced> takePlaced()
{
    std::vector<DebugPlaced> placed = dravel::test::readDebugQuads(DebugString::quads(), DebugString::quadCount());
    DebugString::buildFontTable();
    return placed;
}

TEST(GameDebugString, LabelGeometryAndColours)
{
    // The quads are static state shared by all tests, so start from an empty buffer.
    DebugString::buildFontTable();
    // Empty text still takes its two boxes. The outer one reaches 12 pixels out on each side, from
    // 100 - 12 = 88 and 24 wide, the inner one 8. The returned x is the outer box's right edge, 88
    // + 24 = 112. Zero colours choose the defaults.
    EXPECT_EQ(DebugString::drawLabel(100, 50, "", 0, 0, 0), 112);
    EXPECT_EQ(takePlaced(),
              (std::vector<DebugPlaced>{{88, 38, 24, 40, 0xff703030, ""}, {92, 42, 16, 32, 0xff804040, ""}}));
    // A blank and a byte without a cell take a quad and 16 pixels each.
    EXPECT_EQ(DebugString::drawLabel(10, 20, "ab \xE3", 4, 0xff00ff00, 0xff102005), 10 + 64 + 8 + 12);
    // The inset of 4 moves the text to 14 and widens both boxes by 8: 64 + 8 + 24 = 96. The outer
    // colour is the inner one less 0x101010, taken as one number, so borrows cross the channels:
    // 0x102005 - 0x101010 = 0x000ff5.
    EXPECT_EQ(takePlaced(), (std::vector<DebugPlaced>{{-2, 8, 96, 40, 0xff000ff5, ""},
                                                      {2, 12, 88, 32, 0xff102005, ""},
                                                      {14, 20, 0, 0, 0xff00ff00, "AB  "}}));
    DebugString::drawLabel(0, 0, "x", 0, 0, 0);
    // Quads 0 and 1 are the boxes, so the first glyph is quad 2.
    const orlet::dw::OlDwVertex* text = DebugString::quads()[2].vertices;
    EXPECT_EQ(dravel::test::debugVertexColour(text[0]), DebugString::kDefaultTextColour);
    EXPECT_EQ(dravel::test::debugVertexColour(text[1]), DebugString::kDefaultTextColour) << "text is not shaded";
    EXPECT_EQ(dravel::test::debugVertexColour(DebugString::quads()[1].vertices[1]), 0xff201010u)
        << "boxes darken to a quarter";
    DebugString::buildFontTable();

    // Only 1023 of the 1100 formatted characters are kept: 16 * 1023 + 12 = 16380 for the returned
    // x, and one quad each behind the two boxes.
    const std::string long1100(1100, '1');
    EXPECT_EQ(DebugString::drawLabelf(0, 0, 0, 0, 0, "%s", long1100.c_str()), 16 * 1023 + 12);
    EXPECT_EQ(DebugString::quadCount(), 2 + 1023);
    DebugString::buildFontTable();
}

TEST(GameDebugString, Drop8193rdQuad)
{
    DebugString::buildFontTable();
    // Two quads too many give one warning each at threshold 300. At 400 both warnings are held
    // back, but the quads are dropped all the same.
    const struct {
        int threshold;
        std::size_t warnings;
    } cases[] = {{300, 2}, {400, 0}};
    for (const auto& c : cases) {
        const dravel::test::ScopedLogThreshold threshold(c.threshold);
        dravel::test::CapturingSink sink;
        // The loop index is the x position, so a kept quad shows which call made it. Had a late
        // call overwritten the last place, x there would be 8192 or 8193.
        for (int i = 0; i < dravel::fw::debug::DebugQuadBuffer::kCapacity + 2; ++i) {
            DebugString::addGlyph('A', i, 0, 16, 16, 0xffffffff, 0);
        }
        EXPECT_EQ(DebugString::quadCount(), dravel::fw::debug::DebugQuadBuffer::kCapacity);
        EXPECT_EQ(DebugString::quads()[8191].vertices[0].x, 8191.0f) << "the first 8192 are kept";
        std::vector<std::string> warnings;
        for (const auto& entry : sink.entries()) {
            if (entry.level == orlet::OlLogLevel::Warn) {
                warnings.push_back(entry.text);
            }
        }
        ASSERT_EQ(warnings.size(), c.warnings) << c.threshold;
        for (const std::string& warning : warnings) {
            EXPECT_EQ(warning.rfind("[zym][warn][DebugString.cpp:", 0), 0u) << warning;
            EXPECT_NE(warning.find("]デバッグフォントのバッファが足りない"), std::string::npos) << warning;
        }
        DebugString::buildFontTable();
    }
}

using GameDebugStringDraw = test::GameDebugDraw;

TEST_F(GameDebugStringDraw, LabelGoldenInOneFlush)
{
    orlet::dw::OlDwQueue& queue = orlet::dw::OlDwQueue::getInstance();
    // Whatever SetUp queued is flushed before the count is reset, so the count covers the debug
    // string's draws alone.
    queue.flushExplicit();
    queue.resetFlushCount();
    DebugString::onDraw();
    EXPECT_EQ(queue.getFlushCount(), 0) << "nothing queued, nothing drawn";

    // Both labels are queued before the one onDraw and share its flush. They span x 8 to 152 and y
    // 8 to 48, and x 8 to 128 and y 58 to 98, which fits the 200 x 110 crop.
    DebugString::drawLabelf(20, 20, 0, 0, 4, "HP:%d/%d", 7, 12);
    DebugString::drawLabel(20, 70, "a&=-?!", 0, 0xff70ffff, 0xff301010);
    DebugString::onDraw();
    EXPECT_EQ(queue.getFlushCount(), 1);
    EXPECT_EQ(DebugString::quadCount(), 0) << "the next frame has room again";
    EXPECT_TRUE(dravel::test::matchesGolden(readArea(0, 0, 200, 110), "debug_game_label.ppm", 0));
    EXPECT_EQ(litOutside(0, 0, 200, 110), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GameDebugStringDraw, DrawIsCheckedThroughTheInstalledBackend)
{
    krkrz::GlBackend::install(nullptr);
    krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
    // Leaves an error pending before the draw begins, so a check that reads errors must find it.
    const auto leaveError = [&gl] {
        gl.scriptError("glFlush", GL_INVALID_OPERATION, 1);
        gl.flush();
    };
    const auto drawLabel = [] {
        DebugString::drawLabel(20, 20, "A", 0, 0, 0);
        DebugString::onDraw();
    };

    leaveError();
    {
        dravel::test::CapturingSink sink;
        drawLabel();
        EXPECT_TRUE(sink.contains("DebugString.cpp(")) << "the backend's error is logged as the draw's";
        EXPECT_TRUE(sink.contains("-> error: GL_INVALID_OPERATION(502)"));
    }
    EXPECT_EQ(gl.getError(), 0u) << "the check read the error";

    // With the check removed the error stays pending through the draw, and the getError below
    // still returns it.
    DebugString::setGlErrorCheck(nullptr);
    leaveError();
    {
        dravel::test::CapturingSink sink;
        drawLabel();
        EXPECT_FALSE(sink.contains("-> error:")) << "no check, no reading";
    }
    EXPECT_EQ(gl.getError(), static_cast<std::uint32_t>(GL_INVALID_OPERATION));
    EXPECT_EQ(DebugString::quadCount(), 0) << "unchecked draws still draw";
    // The null backend is one shared instance, so its scripted state is cleared for later tests.
    gl.reset();
}

} // namespace
} // namespace mirel::app::debug
