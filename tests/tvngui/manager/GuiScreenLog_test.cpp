// The on-screen log: where its column sits for a screen size, how lines
// stack up to the bottom in their colours, what the draw leaves behind, and
// the forty-line limit. The font creator renders each line at once with
// DejaVu Sans and the GUI system makes its textures on this thread, so the
// scene holds a context; the quads go to a recording queue.

// GLEW goes ahead of any other GL header.
#include "../ScopedGlContext.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "../GuiDrawRecorder.h"
#include "orlet/OlDwApi.h"
#include "tvn/gui/GuiFontCreator.h"
#include "../../../tvngui/src/manager/GuiScreenLog.h"
#include "../../../tvngui/src/text/GuiFontSprite.h"
#include "tvn/gui/GuiSystem.h"

namespace tvn::gui::test {
namespace screen_log_test {

using Color = std::array<float, 4>;

// A colour matrix other than the identity.
orlet::dw::Matrix44 tintMatrix()
{
    orlet::dw::Matrix44 tint = orlet::dw::Matrix44::identity();
    tint.at(0, 0) = 2.0f;
    return tint;
}

struct QueuedLine {
    float x0, y0, x1, y1;
    orlet::dw::OlDwVertex corner; // P1, with the line's colour
};

// A log over a font creator with DejaVu Sans as "Common", drawing into a
// recording queue whose environment starts grey, so that restoring white
// shows.
struct LogScene {
    ScopedGlContext gl;
    GuiSystem* system = GuiSystem::getInstance(1);
    GuiFontCreator creator{1};
    GuiScreenLog log;
    RecordingTarget target;
    std::unique_ptr<orlet::dw::OlDwQueue> queue = std::make_unique<orlet::dw::OlDwQueue>(target);
    std::unique_ptr<orlet::dw::OlDrawEnv> env = std::make_unique<orlet::dw::OlDrawEnv>();
    detail::ScopedGuiDrawTarget scope{*queue, *env};

    LogScene()
    {
        env->color[0] = env->color[1] = env->color[2] = env->color[3] = 0.5f;
        creator.initialize();
        creator.loadFont(orlet::OlQID("Common"), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    }
    ~LogScene()
    {
        log.clear(); // the textures go while the context lives
        creator.terminate();
        GuiSystem::destroyInstance();
    }

    bool add(std::int32_t size, const Color& color, const std::string& text)
    {
        return log.addLine(&creator, orlet::OlQID("Common"), size, color, text);
    }

    // Every line quad of every batch drawn (four corners and two joining
    // vertices a quad), read from P1 (x0, y0) and P2 (x1, y1).
    std::vector<QueuedLine> draw()
    {
        target.batches.clear();
        log.draw();
        std::vector<QueuedLine> out;
        for (const RecordedBatch& batch : target.batches) {
            for (std::size_t start = 0; start + 4 <= batch.vertices.size(); start += 6) {
                const orlet::dw::OlDwVertex& p1 = batch.vertices[start + 1];
                const orlet::dw::OlDwVertex& p2 = batch.vertices[start + 2];
                out.push_back({p1.x, p1.y, p2.x, p2.y, p1});
            }
        }
        return out;
    }
};

TEST(GuiScreenLog, PositionsAt1920x1080)
{
    LogScene scene;
    scene.log.reset();
    EXPECT_EQ(scene.log.getRight(), 1200.0f);
    EXPECT_EQ(scene.log.getBottom(), 840.0f);
    EXPECT_EQ(scene.log.getScreenWidth(), 1280);
    EXPECT_EQ(scene.log.getScreenHeight(), 960);

    scene.log.setScreenSize(1920, 1080);
    EXPECT_EQ(scene.log.getRight(), 1728.0f);
    EXPECT_EQ(scene.log.getBottom(), 972.0f);
    EXPECT_EQ(scene.log.getScreenWidth(), 1920);

    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const Color blue{0.0f, 0.0f, 1.0f, 0.6f};
    ASSERT_TRUE(scene.add(24, red, "abcd"));
    ASSERT_TRUE(scene.add(30, blue, "xyz"));
    ASSERT_EQ(scene.log.getLines().size(), 2u);
    const GuiFontSprite& first = *scene.log.getLines()[0].sprite;
    const GuiFontSprite& second = *scene.log.getLines()[1].sprite;
    EXPECT_GT(second.getHeight(), first.getHeight()) << "30 pixels against 24";
    scene.queue->setColorMatrix(tintMatrix());
    scene.queue->setScissor(true, 1, 2, 3, 4);

    // Each line's glyph quad sits with its text right-aligned at 1728 and
    // the column ends at 972; the quads carry the layer margins, the same
    // for both lines.
    const std::vector<QueuedLine> lines = scene.draw();
    ASSERT_EQ(lines.size(), 2u);
    const float total = first.getHeight() + second.getHeight();
    const float marginX = lines[0].x0 - (1728.0f - first.getWidth());
    const float marginY = lines[0].y0 - (972.0f - total);
    EXPECT_EQ(lines[1].x0 - (1728.0f - second.getWidth()), marginX);
    EXPECT_EQ(lines[1].y0 - (972.0f - second.getHeight()), marginY);
    EXPECT_LT(lines[0].x0, lines[1].x0) << "abcd is the wider line";
    EXPECT_EQ((std::array<int, 4>{lines[0].corner.r, lines[0].corner.g, lines[0].corner.b, lines[0].corner.a}),
              (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ((std::array<int, 4>{lines[1].corner.r, lines[1].corner.g, lines[1].corner.b, lines[1].corner.a}),
              (std::array<int, 4>{0, 0, 255, 153}));

    ASSERT_EQ(scene.target.batches.size(), 1u);
    const RecordedBatch& batch = scene.target.batches[0];
    EXPECT_TRUE(batch.explicitFlush);
    EXPECT_EQ(batch.state.colorMatrix, orlet::dw::Matrix44::identity());
    EXPECT_FALSE(batch.state.scissorEnabled);
    EXPECT_FALSE(scene.queue->getState().scissorEnabled);
    EXPECT_EQ(scene.queue->getVertexCount(), 0) << "flushed";
    EXPECT_EQ(
        (std::array<float, 4>{scene.env->color[0], scene.env->color[1], scene.env->color[2], scene.env->color[3]}),
        (Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    // The forty-first line is dropped, not the oldest.
    scene.log.clear();
    for (int i = 1; i <= 41; ++i) {
        ASSERT_TRUE(scene.add(24, {1.0f, 1.0f, 1.0f, static_cast<float>(i) / 100.0f}, "line"));
    }
    ASSERT_EQ(scene.log.getLines().size(), GuiScreenLog::kMaxLines);
    EXPECT_EQ(scene.log.getLines().front().color[3], 0.01f);
    EXPECT_EQ(scene.log.getLines().back().color[3], 0.40f);
    const std::vector<QueuedLine> full = scene.draw();
    ASSERT_EQ(full.size(), 40u);
    const float lineHeight = scene.log.getLines().front().sprite->getHeight();
    // Quads snap to whole pixels, so the span may be one short.
    EXPECT_NEAR(full.back().y0 - full.front().y0, 39 * lineHeight, 1.0f) << "stacked without gaps";
    EXPECT_EQ(full.back().x0, full.front().x0);
}

// No creator, nothing rendered and an empty column: what each leaves.
TEST(GuiScreenLog, RefusalsAndEmptyDraw)
{
    LogScene scene;
    EXPECT_FALSE(scene.log.addLine(nullptr, orlet::OlQID("Common"), 24, {1, 1, 1, 1}, "text"));
    EXPECT_TRUE(scene.add(24, {1, 1, 1, 1}, "")) << "an empty text renders no texture";
    EXPECT_TRUE(scene.log.getLines().empty());

    scene.queue->setColorMatrix(tintMatrix());
    scene.queue->setScissor(true, 1, 2, 3, 4);
    EXPECT_TRUE(scene.draw().empty());
    EXPECT_EQ(scene.queue->getState().colorMatrix, tintMatrix()) << "no lines, no colour matrix";
    EXPECT_FALSE(scene.queue->getState().scissorEnabled) << "the scissor goes off all the same";
    EXPECT_EQ(scene.env->color[0], 1.0f);
}

} // namespace screen_log_test
} // namespace tvn::gui::test
