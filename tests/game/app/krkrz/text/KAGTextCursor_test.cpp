// The text cursors on the null GL backend: sheets are PNGs written at test
// time into a KAG root of the test's own.
#include "game/app/krkrz/text/KAGTextCursor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "../KagResourceFolder.h"
#include "../Renderer/NullGlTest.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "orlet/OlMemory.h"
#include "tvn/gui/GuiImageCodec.h"

namespace dravel::test {
namespace {

using mirel::app::krkrz::ComponentMesh;
using mirel::app::krkrz::KAGTextCursor;
using mirel::app::krkrz::Renderer;
namespace Kag = mirel::app::krkrz::Kag;

// A PNG of a uniformly coloured w x h picture.
std::string pngFile(std::int32_t width, std::int32_t height, std::uint8_t red)
{
    // The casts come before the multiplications so that the product is formed in size_t and not in
    // 32-bit int. The factor 4 is one byte each for red, green, blue and alpha.
    const auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    auto* rgba = static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(bytes, 0));
    for (std::size_t i = 0; i < bytes; i += 4) {
        rgba[i] = red;
        rgba[i + 1] = 0;
        rgba[i + 2] = 0;
        rgba[i + 3] = 0xFF;
    }
    std::int32_t size = 0;
    std::uint8_t* png = tvn::gui::GuiImageUtil::encodePngToMemory(rgba, width, height, size);
    EXPECT_NE(png, nullptr);
    // The length is passed explicitly because PNG data contains zero bytes, at which a plain
    // C-string constructor would stop. The string holds its own copy, so the encoder's buffer can
    // be released right after.
    std::string file(reinterpret_cast<const char*>(png), static_cast<std::size_t>(size));
    orlet::OlMemoryProvider::deallocate(png);
    return file;
}

// Fixture for a fixed 800 x 600 window. The frame step and the draw log are static state shared by
// the whole process, so both are put back after each test.
class TextCursor : public NullGlTest {
protected:
    void SetUp() override
    {
        NullGlTest::SetUp();
        Renderer::setWindowSize(800, 600);
        // The expected vertex positions below are pixels divided by 800, so no test can go on with
        // another width.
        ASSERT_EQ(Renderer::intScreenWidth(), 800.0f);
        savedFrameStep_ = Kag::frameStep();
        Renderer::clearDrawLog();
    }
    void TearDown() override
    {
        Kag::setFrameStep(savedFrameStep_);
        Renderer::clearDrawLog();
        NullGlTest::TearDown();
    }

    // A sheet of `columns` x `rows` cells of cw x ch pixels in the KAG root.
    void writeSheet(const char* name, std::int32_t columns, std::int32_t rows, std::int32_t cw, std::int32_t ch)
    {
        // The picture is exactly the grid with no margin: 15 x 2 cells of 90 x 60 give 1350 x 120.
        // All cells look alike, so tests tell frames apart by mesh and texture coordinates, not by
        // colour.
        root_.write(std::string(name) + ".png", pngFile(columns * cw, rows * ch, 0x40));
    }

    // This path lies under the engine's data path and not in root_, so a test that writes here has
    // to remove the file itself.
    static std::string debugSheetPath(const char* name)
    {
        return *fw::util::EnginePaths::dataPath() + "/debug/resource/" + name + ".png";
    }

    // Draws once with the given frame step and returns the drawn mesh.
    static const ComponentMesh* drawStep(KAGTextCursor& cursor, std::int32_t step)
    {
        // With the log emptied first, its last entry can only come from this draw, and an empty
        // log means that the cursor drew nothing, reported as null. The step is set before the
        // draw because the draw adds it to the elapsed time.
        Renderer::clearDrawLog();
        Kag::setFrameStep(step);
        cursor.draw(0.0f, 0.0f, 30.0f, 1.0f);
        return Renderer::drawLog().empty() ? nullptr : Renderer::drawLog().back().mesh;
    }

    kag::KagResourceFolder root_;
    std::int32_t savedFrameStep_ = 0;
};

TEST_F(TextCursor, FramesAreSheetCellsRowByRow)
{
    writeSheet("LineBreak_a", 15, 2, 90, 60); // 1350 x 120, stored 2048 x 128
    const KAGTextCursor cursor(KAGTextCursor::kLineBreak);

    ASSERT_NE(cursor.texture(), nullptr);
    EXPECT_EQ(cursor.texture()->name(), "LineBreak_a");
    EXPECT_EQ(cursor.imageWidth(), 1350);
    EXPECT_EQ(cursor.imageHeight(), 120);
    ASSERT_EQ(cursor.frames().size(), 30u);

    // Frame 16: row 1, column 1.
    const ComponentMesh& frame = *cursor.frames()[16];
    EXPECT_EQ(frame.getTexture(0), cursor.texture());
    EXPECT_EQ(frame.uniforms.blendMode, 4);
    // The quad is centred on the origin and reaches one cell size over 800 to each side. The
    // height is divided by the window's width too, not by 600, so cells keep their proportions.
    const float a = 90.0f / 800.0f;
    const float b = 60.0f / 800.0f;
    // Texture coordinates are relative to the stored 2048 x 128 texture, not to the 1350 x 120
    // picture. Frame 16 is 1 x 15 + 1, so it covers pixels 90 to 180 across and 60 to 120 down.
    const float u0 = 90.0f / 2048.0f;
    const float u1 = 180.0f / 2048.0f;
    const float v0 = 60.0f / 128.0f;
    const float v1 = 120.0f / 128.0f;
    // Each row is x, y, u, v, in the order top left, bottom left, top right, bottom right.
    // Positive y goes with the smaller v, the upper edge of the cell.
    const float expected[4][4] = {{-a, b, u0, v0}, {-a, -b, u0, v1}, {a, b, u1, v0}, {a, -b, u1, v1}};
    ASSERT_EQ(frame.vertices().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& vertex = frame.vertices()[i];
        EXPECT_FLOAT_EQ(vertex.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(vertex.y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(vertex.u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(vertex.v, expected[i][3]) << i;
        EXPECT_EQ(vertex.z, 0.0f);
        EXPECT_EQ(vertex.w, 1.0f);
        EXPECT_EQ(vertex.color, 0xFFFFFFFFu);
    }
    // The first frame starts at the sheet's top-left corner.
    EXPECT_EQ(cursor.frames()[0]->vertices()[0].u, 0.0f);
    EXPECT_EQ(cursor.frames()[0]->vertices()[0].v, 0.0f);
}

// Each case: the kind, the frame steps drawn one after another from a new
// cursor, and the frame the last draw shows (the elapsed time before it
// being the sum of the earlier steps).
TEST_F(TextCursor, FrameFollowsElapsedTime)
{
    writeSheet("LineBreak_a", 15, 2, 2, 2);
    writeSheet("PageBreak_a", 27, 4, 2, 2);
    struct Case {
        std::int32_t kind;
        std::vector<std::int32_t> steps;
        std::size_t frame;
        const char* what;
    };
    // Kind 0 has 30 frames of 33 ms, a cycle of 990 ms: 1023 wraps to 33, which is frame 1, and
    // -33 wraps to 957, which is frame 29. Kind 1 has 108 frames of 22 ms, so 2375 / 22 still
    // gives frame 107 and 2376 starts over.
    const std::vector<Case> cases = {
        {0, {0}, 0, "first draw"},
        {0, {32, 0}, 0, "last millisecond of frame 0"},
        {0, {33, 0}, 1, "first millisecond of frame 1"},
        {0, {989, 0}, 29, "last frame"},
        {0, {990, 0}, 0, "a full cycle of 30 frames"},
        {0, {1023, 0}, 1, "second cycle"},
        {0, {33, 33, 33}, 2, "one frame a draw"},
        {0, {-33, 0}, 29, "a step backwards stays inside the cycle"},
        {1, {21, 0}, 0, "page break, frame 0"},
        {1, {22, 0}, 1, "page break, frame 1"},
        {1, {2375, 0}, 107, "page break, last frame"},
        {1, {2376, 0}, 0, "page break, 108 frames of 22 ms"},
    };
    for (const Case& c : cases) {
        KAGTextCursor cursor(c.kind);
        const ComponentMesh* drawn = nullptr;
        for (const std::int32_t step : c.steps) {
            // A draw shows the frame for the time gathered so far and adds its own step
            // afterwards. That is why most cases end with a step of 0, and why the third draw of
            // {33, 33, 33} shows 66 ms, frame 2.
            drawn = drawStep(cursor, step);
        }
        ASSERT_LT(c.frame, cursor.frames().size());
        // Comparing mesh pointers proves that the cursor draws its prebuilt frame itself, not an
        // equal copy.
        EXPECT_EQ(drawn, cursor.frames()[c.frame].get()) << c.what;
    }
}

TEST_F(TextCursor, DrawPlacesAndScalesToTheGlyphSize)
{
    writeSheet("LineBreak_a", 15, 2, 90, 60);
    KAGTextCursor cursor(KAGTextCursor::kLineBreak);
    cursor.setDepth(5.0f);
    Kag::setFrameStep(0);
    struct Case {
        float displayScale;
        float x, y, scale;
    };
    // size 45 over a 60-pixel cell: s = 0.75, scale 1.2 x s = 0.9; the
    // position is (100 + 22.5, 200 - 0.75 x 54 / 2).
    const Case cases[] = {
        {1.0f, 122.5f, 179.75f, 0.9f},
        {2.0f, 122.5f, 179.75f, 0.9f}, // only a factor below 1 applies
        {0.5f, 61.25f, 89.875f, 0.45f},
    };
    for (const Case& c : cases) {
        Renderer::clearDrawLog();
        cursor.draw(100.0f, 200.0f, 45.0f, c.displayScale);
        ASSERT_EQ(Renderer::drawLog().size(), 1u);
        const auto& params = Renderer::drawLog()[0].params;
        EXPECT_TRUE(params.hasPosition);
        EXPECT_FLOAT_EQ(params.position[0], c.x) << c.displayScale;
        EXPECT_FLOAT_EQ(params.position[1], c.y) << c.displayScale;
        // The draw adds 0.01 to the depth that was set. The display scale leaves depth alone,
        // while at 0.5 it halves both position and scale.
        EXPECT_FLOAT_EQ(params.position[2], 5.01f);
        EXPECT_FLOAT_EQ(params.scale[0], c.scale) << c.displayScale;
        EXPECT_FLOAT_EQ(params.scale[1], c.scale) << c.displayScale;
        EXPECT_EQ(params.scale[2], 1.0f);
        EXPECT_EQ(params.color, 0xFFFFFFFFu);
        EXPECT_FALSE(params.hasPivot);
        EXPECT_EQ(params.flags, 0u);
    }
}

// No draw and no time while hidden; a cursor whose sheet leaves the frames
// without size, or that has no frames at all, never draws.
TEST_F(TextCursor, DrawsOnlyVisibleFramesOfSomeSize)
{
    writeSheet("PageBreak_a", 27, 4, 2, 2);
    KAGTextCursor shown(KAGTextCursor::kPageBreak);
    shown.setVisible(false);
    EXPECT_EQ(drawStep(shown, 50), nullptr);
    EXPECT_EQ(shown.elapsed(), 0);
    shown.setVisible(true);
    // Had the hidden draw counted its 50 ms, this one would show frame 2 (50 / 22) instead of
    // frame 0.
    EXPECT_EQ(drawStep(shown, 50), shown.frames()[0].get());
    EXPECT_EQ(shown.elapsed(), 50);

    struct Case {
        const char* what;
        std::string bytes; // empty: no file
    };
    // The last picture decodes, but 14 pixels over 15 columns leave a cell width of 0.
    const Case cases[] = {
        {"missing", ""},
        {"not a PNG", "this is not a picture"},
        {"smaller than its grid", pngFile(14, 4, 0x40)},
    };
    for (const Case& c : cases) {
        if (c.bytes.empty()) {
            root_.remove("LineBreak_a.png");
        } else {
            root_.write("LineBreak_a.png", c.bytes);
        }
        KAGTextCursor cursor(KAGTextCursor::kLineBreak);
        // A bad sheet still leaves a texture and the full set of 30 frames. Only the draw is
        // skipped, and the clock stands still with it.
        EXPECT_NE(cursor.texture(), nullptr) << c.what;
        EXPECT_EQ(cursor.frames().size(), 30u) << c.what;
        EXPECT_EQ(drawStep(cursor, 33), nullptr) << c.what;
        EXPECT_EQ(cursor.elapsed(), 0) << c.what;
    }

    // The sink has to exist before the cursor, whose constructor reports the unknown kind.
    // Construction still completes, leaving no texture and no frames.
    CapturingSink sink;
    KAGTextCursor unknown(2);
    EXPECT_TRUE(sink.contains("[false] <mirel assertion failed>"));
    EXPECT_EQ(unknown.texture(), nullptr);
    EXPECT_TRUE(unknown.frames().empty());
    EXPECT_EQ(drawStep(unknown, 33), nullptr);
}

TEST_F(TextCursor, DebugFolderOverrides)
{
    writeSheet("LineBreak_a", 15, 2, 2, 2); // 30 x 4
    const std::string debugPath = debugSheetPath("LineBreak_a");
    std::filesystem::create_directories(std::filesystem::path(debugPath).parent_path());
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the cursor below reads it. Binary mode keeps the PNG bytes unchanged.
    std::ofstream(debugPath, std::ios::binary) << pngFile(60, 8, 0x80);

    const KAGTextCursor overridden(KAGTextCursor::kLineBreak);
    EXPECT_EQ(overridden.imageWidth(), 60);
    EXPECT_EQ(overridden.imageHeight(), 8);
    // Vertex 2 is the top right corner, and the debug sheet's cells are 60 / 15 = 4 pixels wide.
    // The sheet in the KAG root would give 2.
    EXPECT_FLOAT_EQ(overridden.frames()[0]->vertices()[2].x, 4.0f / 800.0f);
    // Another name is still read from the KAG root.
    writeSheet("PageBreak_a", 27, 4, 3, 3);
    EXPECT_EQ(KAGTextCursor(KAGTextCursor::kPageBreak).imageWidth(), 81);

    // Removing the file keeps it from overriding the sheets of later tests. It also shows that a
    // new cursor looks the sheet up again: the width is back to 15 x 2 = 30.
    std::filesystem::remove(debugPath);
    EXPECT_EQ(KAGTextCursor(KAGTextCursor::kLineBreak).imageWidth(), 30);
}

} // namespace
} // namespace dravel::test
