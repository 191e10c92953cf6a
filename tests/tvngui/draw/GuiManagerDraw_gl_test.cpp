// What a GuiManager puts on the screen, read back from the framebuffer: the
// letterbox bars beside a narrow content and the cursor's chip of its sheet.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "ImageCompare.h"
#include "ManagerDrawFixture.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"

// The suite sits outside tvn::gui, where GuiDraw names the draw primitives.
namespace {

using dravel::test::matchesGolden;
using tvn::gui::GuiWidget;
using tvn::gui::test::FixedCursor;

class GuiDraw : public tvn::gui::test::ManagerDrawFixture {};

TEST_F(GuiDraw, PillarboxBarsGolden)
{
    GuiWidget* content = addActiveMenu("content")->getCurrentWidget();
    ASSERT_NE(content, nullptr);
    fitPillarbox(*content);
    ASSERT_EQ(content->getTransform().getClipRect(), (std::array<std::int32_t, 4>{3, 0, 29, 32}));

    manager_->drawSection(0, nullptr);
    // Out-of-range channels clamp: (300, -5, 0) is pure red.
    manager_->endFrame(true, 300, -5, 0, 255);
    orlet::dw::OlDwQueue::getInstance().flushExplicit();

    // Red columns 0-2 and 29-31 the full height, the grey clear colour between.
    EXPECT_TRUE(matchesGolden(readPixels(), "gui_pillarbox_bars.ppm", 0));
}

TEST_F(GuiDraw, CursorChipUv)
{
    // A 4 × 2 sheet of one-texel chips; chip 5 is column 1 of the lower row.
    std::array<std::uint8_t, 4 * 2 * 4> texels{};
    for (std::size_t chip = 0; chip < 8; ++chip) {
        texels[chip * 4 + 0] = static_cast<std::uint8_t>(chip * 30);
        texels[chip * 4 + 1] = static_cast<std::uint8_t>(255 - chip * 30);
        texels[chip * 4 + 2] = chip == 5 ? 255 : 0;
        texels[chip * 4 + 3] = 255;
    }
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> sheet;
    orlet::dw::OlTexture::create(sheet, orlet::dw::kTextureRgba8888, 4, 2, texels.data(), orlet::dw::kFilterNearest,
                                 orlet::dw::kWrapClamp);
    ASSERT_TRUE(sheet);

    auto cursor = std::make_shared<FixedCursor>();
    cursor->sprite = {sheet.get(), 0, 0, 8, 8, 4, 2, 1.0f, 1.0f};
    // Twice the chip size, centred at (16, 16): a 16 × 16 square from 8 to 24.
    cursor->drawState = {16.0f, 16.0f, 2.0f, 1.0f, 0.0f, 0.0f, 5};
    manager_->setCursor(cursor);

    manager_->drawCursor();

    const dravel::test::RgbaImage image = readPixels();
    const std::uint8_t* inside = image.at(16, 16);
    EXPECT_EQ((std::array<int, 3>{inside[0], inside[1], inside[2]}), (std::array<int, 3>{150, 105, 255}));
    EXPECT_TRUE(matchesGolden(image, "gui_cursor_chip5.ppm", 0));
    manager_->setCursor(nullptr);
    sheet.release();
}

TEST_F(GuiDraw, OffscreenTargetIsClearedTransparentAndTheScreenKept)
{
    const auto screenAt44 = [this] {
        const dravel::test::RgbaImage image = readPixels();
        const std::uint8_t* p = image.at(4, 4);
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    const std::array<int, 4> grey{64, 64, 64, 255};
    manager_->setOffscreenTarget(nullptr, true);
    EXPECT_EQ(screenAt44(), grey) << "without a target nothing is cleared";

    orlet::dw::OlRefPtr<orlet::dw::OlTexture> target;
    const std::array<std::uint8_t, 4 * 4 * 4> white = [] {
        std::array<std::uint8_t, 4 * 4 * 4> texels{};
        texels.fill(255);
        return texels;
    }();
    orlet::dw::OlTexture::createNearest(target, orlet::dw::kTextureRgba8888, 4, 4, white.data());
    ASSERT_TRUE(target);
    manager_->setOffscreenTarget(target.get(), true);
    EXPECT_TRUE(manager_->isOffscreenTargetOn());
    std::array<std::uint8_t, 4> texel{};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
    EXPECT_EQ(texel, (std::array<std::uint8_t, 4>{0, 0, 0, 0})) << "the bound target is cleared see-through";

    manager_->setOffscreenTarget(nullptr, false);
    EXPECT_FALSE(manager_->isOffscreenTargetOn());
    EXPECT_EQ(screenAt44(), grey) << "the screen is back and untouched";
}

} // namespace
