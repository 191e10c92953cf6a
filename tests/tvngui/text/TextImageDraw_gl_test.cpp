// Text images made the whole way: createFont queues the request, a font
// worker measures and draws it, the GUI thread makes its textures from the
// task queue, and the layers are drawn and compared with a golden. The draw
// layer runs without a user context, as in the program, so textures are made
// only by the posted task.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "GlTestFixture.h"
#include "ImageCompare.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwMatrix44.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlQID.h"
#include "../../../tvngui/src/text/FontRequest.h"
#include "tvn/gui/GuiFontCreator.h"
#include "../../../tvngui/src/text/GuiFontSprite.h"
#include "tvn/gui/GuiSystem.h"
#include "tvn/gui/Matrix4.h"

namespace text_image_draw_gl_test {

using tvn::gui::GuiFontSprite;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextImageWorker : public dravel::test::GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(orlet::dw::OlDwApi::initialize(nullptr), 0);
        drawReady_ = true;
        orlet::dw::OlDwApi::setViewport(0, 0, kWidth, kHeight);
        system_ = tvn::gui::GuiSystem::getInstance(0);
        creator_.initialize();
        ASSERT_TRUE(creator_.loadFont(orlet::OlQID("main"), kDejaVu));
    }

    void TearDown() override
    {
        creator_.terminate();
        if (system_ != nullptr) {
            system_->runPendingTasks();
            tvn::gui::GuiSystem::destroyInstance();
        }
        if (drawReady_) {
            orlet::dw::OlDwApi::finalize();
        }
        GlTestFixture::TearDown();
    }

    // Queues `text` (no sub font, no wrapping) and runs the GUI thread's
    // tasks until the sprite is ready or the patience runs out.
    orlet::dw::OlRefPtr<GuiFontSprite> render(const std::string& text, int outline, int dropShadow, int blur)
    {
        orlet::dw::OlRefPtr<GuiFontSprite> sprite =
            creator_.createFont(orlet::OlQID("main"), orlet::OlQID(), text, 20, outline, dropShadow, blur, 0, 0, false,
                                false, false, false, 0, 0, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!sprite->isReady() && std::chrono::steady_clock::now() < deadline) {
            creator_.update(0.0f);
            system_->runPendingTasks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return sprite;
    }

    tvn::gui::GuiFontCreator creator_{1};
    tvn::gui::GuiSystem* system_ = nullptr;
    bool drawReady_ = false;
};

TEST_F(TextImageWorker, OutlinedShadowedTextGolden)
{
    const orlet::dw::OlRefPtr<GuiFontSprite> sprite = render("AB", 2, 2, 0);
    ASSERT_TRUE(sprite->isReady());
    EXPECT_EQ(sprite->layer(GuiFontSprite::kNormal).glyphs().size(), 2u);
    EXPECT_NE(sprite->layer(GuiFontSprite::kOutline).texture(), nullptr);
    EXPECT_NE(sprite->layer(GuiFontSprite::kDropShadow).texture(), nullptr);
    EXPECT_EQ(sprite->layer(GuiFontSprite::kBlur).texture(), nullptr);
    // The same request made synchronously on the GUI thread: its texture
    // task runs before createFont returns, and it is drawn alike.
    const orlet::dw::OlRefPtr<GuiFontSprite> now =
        creator_.createFont(orlet::OlQID("main"), orlet::OlQID(), "AB", 20, 2, 2, 0, 0, 0, false, false, false, false,
                            tvn::gui::textflag::kSynchronous, 0, 0);
    ASSERT_TRUE(now->isReady());
    const auto& workerGlyphs = sprite->layer(GuiFontSprite::kOutline).glyphs();
    const auto& nowGlyphs = now->layer(GuiFontSprite::kOutline).glyphs();
    ASSERT_EQ(nowGlyphs.size(), workerGlyphs.size());
    for (std::size_t i = 0; i < nowGlyphs.size(); ++i) {
        EXPECT_EQ(nowGlyphs[i].x, workerGlyphs[i].x);
        EXPECT_EQ(nowGlyphs[i].y, workerGlyphs[i].y);
    }

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    orlet::dw::OlDwQueue::getInstance().setTransform(orlet::dw::Matrix44::makeOrtho(0, kWidth, kHeight, 0, -1, 1));
    orlet::dw::OlDwQueue::getInstance().setBlendMode(5);
    const tvn::gui::Matrix4 identity = tvn::gui::Matrix4::identity();
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float blue[4] = {0.0f, 0.25f, 1.0f, 1.0f};
    const float yellow[4] = {1.0f, 0.9f, 0.0f, 1.0f};
    // The text node's order: shadow, outline, then the glyphs.
    sprite->drawDropShadow(2.0f, 2.0f, 1.0f, 1.0f, grey, identity, false);
    sprite->drawOutline(2.0f, 2.0f, blue, identity, false);
    sprite->drawNormal(2.0f, 2.0f, yellow, identity, false);
    orlet::dw::OlDwQueue::getInstance().flushExplicit();
    const dravel::test::RgbaImage picture = readPixels();
    EXPECT_TRUE(dravel::test::matchesGolden(picture, "gui_text_image_ab.ppm", 2));
}

TEST_F(TextImageWorker, PerGlyphRubyKeepsOneQuadPerBaseGlyph)
{
    // Per-glyph ruby "abcd" over "XYZ": the fourth ruby glyph has no base.
    const orlet::dw::OlRefPtr<GuiFontSprite> sprite = render("\023abcd\023XYZ\022", 2, 2, 2);
    ASSERT_TRUE(sprite->isReady());
    const auto& entries = sprite->ruby().getEntries();
    ASSERT_EQ(entries.size(), 1u);
    const tvn::gui::RubyEntry& entry = entries[0];
    EXPECT_TRUE(entry.perGlyph_);
    EXPECT_EQ(entry.baseGlyphs_.size(), 3u);
    EXPECT_EQ(entry.quads_.size(), 3u);
    EXPECT_EQ(entry.outlineQuads_.size(), 3u);
    EXPECT_EQ(entry.dropShadowQuads_.size(), 3u);
    EXPECT_EQ(entry.blurQuads_.size(), 3u);
    EXPECT_NE(sprite->ruby().getTexture(), nullptr);
    EXPECT_NE(sprite->ruby().getBlurTexture(), nullptr);
}

} // namespace text_image_draw_gl_test
