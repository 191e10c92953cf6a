// Drawing a text node's image under a real GL context, recorded instead of
// drawn: the anchor placement and the overflow marks' pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "../GuiDrawRecorder.h"
#include "GlTestFixture.h"
#include "../text/TextNodeScene.h"
#include "tvn/gui/GuiSystem.h"
#include "../../../tvngui/src/text/GuiFontSprite.h"
#include "../../../tvngui/src/text/TextImageLayout.h"

namespace dravel::test {
namespace text_node_draw_test {

using tvn::gui::test::RecordingTarget;

class TextNodeDraw : public GlTestFixture {
protected:
    // The node's text, rendered on this thread with its textures made.
    void show(TextNode& node, const std::string& text)
    {
        node.setText(text);
        ASSERT_TRUE(node.getTextImage());
        node.getTextImage()->createTextures();
    }
    std::vector<orlet::dw::OlDwVertex> drawn(TextNode& node)
    {
        target_.batches.clear();
        node.drawRecursive();
        queue_->flushExplicit();
        std::vector<orlet::dw::OlDwVertex> vertices;
        for (const auto& batch : target_.batches) {
            vertices.insert(vertices.end(), batch.vertices.begin(), batch.vertices.end());
        }
        return vertices;
    }

    RecordingTarget target_;
    std::unique_ptr<orlet::dw::OlDwQueue> queue_ = std::make_unique<orlet::dw::OlDwQueue>(target_);
    std::unique_ptr<orlet::dw::OlDrawEnv> env_ = std::make_unique<orlet::dw::OlDrawEnv>();
    tvn::gui::detail::ScopedGuiDrawTarget scope_{*queue_, *env_};
};

// A RightBottom node's image ends at the node's right and bottom edges
// (the node sits at the origin with an identity matrix). Size 18 renders at
// 1.5 × and is drawn at 1/1.5; the quads also carry the layer's transparent
// padding beyond the image, which is taken off; corners snap to whole
// pixels. The baseline is ignored so the image's height is its glyphs'.
TEST_F(TextNodeDraw, RightBottomFlush)
{
    TextScene scene;
    std::unique_ptr<TextNode> node = scene.node(
        200, 60, "<FontSize>18</FontSize><Alignment>RightBottom</Alignment><IgnoreBaseLine>true</IgnoreBaseLine>");
    ASSERT_TRUE(node);
    show(*node, "Hi");
    const tvn::gui::GuiFontSpriteLayer& layer = node->getTextImage()->layer(tvn::gui::GuiFontSprite::kNormal);
    const std::vector<orlet::dw::OlDwVertex> vertices = drawn(*node);
    ASSERT_FALSE(vertices.empty());
    float left = 1e9f;
    float right = -1e9f;
    float bottom = -1e9f;
    for (const auto& vertex : vertices) {
        left = std::min(left, vertex.x);
        right = std::max(right, vertex.x);
        bottom = std::max(bottom, vertex.y);
    }
    constexpr float kScale = 1.0f / 1.5f;
    EXPECT_NEAR(right - static_cast<float>(layer.padRight()) * kScale, 200.0f, 0.5f);
    EXPECT_NEAR(bottom - static_cast<float>(layer.padHeight()) * 0.5f * kScale, 60.0f, 0.5f);
    EXPECT_GT(left, 150.0f) << "a short text sits at the right";
}

// At t = 0.5 s a node too wide and too high for its box draws its red mark
// at alpha 127 and its yellow one at 127.
TEST_F(TextNodeDraw, OverflowPulseHalfSecond)
{
    TextScene scene;
    scene.manager->setOverflowCheck(true);
    std::unique_ptr<TextNode> node = scene.node(20, 4, "<FontSize>20</FontSize>");
    ASSERT_TRUE(node);
    show(*node, "far too wide");
    ASSERT_TRUE(node->isOverflowWidth());
    ASSERT_TRUE(node->isOverflowHeight());
    scene.manager->update(0.5f);
    ASSERT_FLOAT_EQ(scene.manager->getTotalTime(), 0.5f);
    bool red = false;
    bool yellow = false;
    for (const auto& vertex : drawn(*node)) {
        red = red || (vertex.r == 255 && vertex.g == 0 && vertex.b == 0 && vertex.a == 127);
        yellow = yellow || (vertex.r == 255 && vertex.g == 255 && vertex.b == 0 && vertex.a == 127);
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(yellow);
}

// A gradient without an effect record runs from the text colour to the
// default under colour, white.
TEST_F(TextNodeDraw, GradientWithoutEffectRecord)
{
    TextScene scene;
    std::unique_ptr<TextNode> node = scene.node(
        200, 60, "<FontSize>30</FontSize><TextColorValue>FF0000</TextColorValue><IsGradation>true</IsGradation>");
    ASSERT_TRUE(node);
    ASSERT_EQ(node->getEffects(), nullptr);
    show(*node, "Hi");
    bool red = false;
    bool white = false;
    for (const auto& vertex : drawn(*node)) {
        red = red || (vertex.r == 255 && vertex.g == 0 && vertex.b == 0);
        white = white || (vertex.r == 255 && vertex.g == 255 && vertex.b == 255);
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(white);
}

// The draw audit hears of a text node whose glyphs leave its box, with both sizes and the text, once a node
// however often it is drawn; glyphs inside the box, wrapped inside it or in a node drawn with the audit
// off report nothing.
TEST_F(TextNodeDraw, DrawAuditReportsGlyphsOutsideTheBox)
{
    namespace audit = tvn::gui::DrawAudit;
    struct Case {
        const char* name;
        float width;
        float height;
        const char* properties;
        const char* text;
        bool auditing;
        bool reported;
    };
    const Case cases[] = {
        {"too wide", 60, 40, "<FontSize>20</FontSize>", "far too wide for it", true, true},
        {"too high", 200, 8, "<FontSize>20</FontSize><IgnoreBaseLine>true</IgnoreBaseLine>", "Hi", true, true},
        {"inside", 200, 60, "<FontSize>20</FontSize>", "Hi", true, false},
        {"wrapped inside", 120, 120, "<FontSize>20</FontSize><MultiLine>true</MultiLine><Wapping>true</Wapping>",
         "two short lines here", true, false},
        {"audit off", 60, 40, "<FontSize>20</FontSize>", "far too wide for it", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<audit::Finding> findings;
        if (c.auditing) {
            audit::setSink([&findings](const audit::Finding& finding) { findings.push_back(finding); });
        }
        TextScene scene;
        std::unique_ptr<TextNode> node = scene.node(c.width, c.height, c.properties);
        ASSERT_TRUE(node);
        show(*node, c.text);
        drawn(*node);
        drawn(*node);
        audit::setSink({});
        ASSERT_EQ(findings.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            const audit::Finding& finding = findings[0];
            EXPECT_EQ(finding.kind, audit::Finding::Kind::TextOutsideBox);
            EXPECT_EQ(finding.path, "t");
            EXPECT_EQ(finding.text, c.text);
            EXPECT_FLOAT_EQ(finding.boxWidth, c.width);
            EXPECT_FLOAT_EQ(finding.boxHeight, c.height);
            EXPECT_TRUE(finding.textWidth > c.width + 1.0f || finding.textHeight > c.height + 1.0f);
        }
    }
}

// The manager's text-image count holds the textures of the images the
// nodes keep: they are counted once made, an exchange moves nothing, and a
// release takes off what was added, never more.
TEST_F(TextNodeDraw, TextImageBytesCounted)
{
    TextScene scene;
    std::unique_ptr<TextNode> node = scene.node(200, 60, "<FontSize>30</FontSize>");
    ASSERT_TRUE(node);
    show(*node, "Hi");
    drawn(*node);
    const std::int64_t bytes = node->getTextImage()->getTextureBytes();
    ASSERT_GT(bytes, 0);
    EXPECT_EQ(scene.manager->getTextImageBytes(), bytes);
    drawn(*node);
    EXPECT_EQ(scene.manager->getTextImageBytes(), bytes) << "counted once";

    show(*node, "Hello there");
    drawn(*node);
    const std::int64_t larger = node->getTextImage()->getTextureBytes();
    ASSERT_GT(larger, bytes);
    EXPECT_EQ(scene.manager->getTextImageBytes(), larger) << "a new image replaces the old one's bytes";

    std::unique_ptr<TextNode> other = scene.node(200, 60, "<FontSize>30</FontSize>");
    other->setTextImage("Hello there", node->getTextImage().get());
    node->setTextImage("", nullptr);
    EXPECT_EQ(scene.manager->getTextImageBytes(), larger) << "an exchange counts nothing";

    for (TextNode* released : {other.get(), node.get(), node.get()}) {
        released->releaseTextImage();
        EXPECT_GE(scene.manager->getTextImageBytes(), 0);
    }
    EXPECT_EQ(scene.manager->getTextImageBytes(), 0);
}

} // namespace text_node_draw_test
} // namespace dravel::test
