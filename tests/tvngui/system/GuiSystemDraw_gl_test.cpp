// What the GUI system has its managers draw at the end of a frame, read back
// from the framebuffer: the letterbox colour reaches only the last manager,
// and the blackout covers the screen only while the last manager holds its
// drawing back and the blackout is not suppressed.
#include "DrawTestFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "GuiSystemTestSupport.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/WidgetTransform.h"

namespace tvn::gui::test {
namespace {

using Pixel = std::array<int, 4>;

constexpr std::uint32_t kGrey = 0xFF404040u;

class GuiSystemDraw : public orlet::dw::DrawTestFixture {
protected:
    void SetUp() override
    {
        DrawTestFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        system_ = GuiSystem::getInstance(0);
        system_->setFontWorkerCount(0);
        orlet::dw::OlDwApi::clear(kGrey);
    }
    void TearDown() override
    {
        menus_.clear();
        GuiSystem::destroyInstance();
        DrawTestFixture::TearDown();
    }

    // A manager on the 32 × 32 screen whose one active menu shows a 1280 ×
    // 960 design fitted with the aspect limits: `pillarbox` leaves bars at
    // x 0-2 and 29-31, otherwise at y 0-2 and 28-31.
    GuiManager* addFittedManager(const char* menuName, bool pillarbox)
    {
        GuiManager* manager = system_->createGuiManager();
        manager->setRootPath("/gui", "");
        manager->setScreenSize(kWidth, kHeight, 0, 0);
        dravel::test::MenuRef menu = dravel::test::makeMenuWithLayer(*manager, files_.access, menuName);
        GuiManagerTestSeam seam(*manager);
        seam.adopt(menu.get());
        seam.push(GuiManagerTestSeam::Array::Active, menu.get());
        menu->update(0.0f);
        WidgetScreenValues screen;
        screen.landscapeForm = {kWidth, kHeight};
        screen.portraitForm = {kWidth, kHeight};
        screen.screenSize = {kWidth, kHeight};
        screen.aspectLimitWide = pillarbox ? 1600 : 0;
        screen.aspectLimitTall = pillarbox ? 0 : 1000;
        WidgetTransform& transform = menu->getCurrentWidget()->getTransform();
        transform.setDesignSize(1280.0f, pillarbox ? 1600.0f : 960.0f, screen.baseAspect);
        transform.fitToScreen(WidgetTransform::kLandscape, screen);
        menus_.push_back(menu);
        return manager;
    }

    Pixel pixelAt(int x, int y) const
    {
        const dravel::test::RgbaImage image = readPixels();
        const std::uint8_t* p = image.at(x, y);
        return {p[0], p[1], p[2], p[3]};
    }

    dravel::test::ScopedMemoryFiles files_;
    GuiSystem* system_ = nullptr;
    std::vector<dravel::test::MenuRef> menus_;
};

TEST_F(GuiSystemDraw, OnlyTheLastManagerGetsTheLetterboxColour)
{
    addFittedManager("first", false);
    addFittedManager("last", true);
    system_->setLetterboxColor(0, 0, 255, 255);
    system_->drawSection(0, nullptr);
    system_->endFrame();
    orlet::dw::OlDwQueue::getInstance().flushExplicit();

    const Pixel grey{0x40, 0x40, 0x40, 0xFF};
    EXPECT_EQ(pixelAt(1, 16), (Pixel{0, 0, 255, 255})); // the last manager's pillar
    EXPECT_EQ(pixelAt(16, 1), grey);                    // the first manager drew no bar
    EXPECT_EQ(pixelAt(16, 16), grey);
}

TEST_F(GuiSystemDraw, NoLetterboxUntilAColourIsSet)
{
    addFittedManager("only", true);
    system_->drawSection(0, nullptr);
    system_->endFrame();
    orlet::dw::OlDwQueue::getInstance().flushExplicit();
    EXPECT_EQ(pixelAt(1, 16), (Pixel{0x40, 0x40, 0x40, 0xFF}));
}

TEST_F(GuiSystemDraw, BlackoutWhileTheLastManagerHoldsItsDrawing)
{
    const Pixel grey{0x40, 0x40, 0x40, 0xFF};
    const Pixel black{0, 0, 0, 0xFF};
    GuiManager* first = addFittedManager("first", true);
    GuiManager* last = addFittedManager("last", true);
    // The screen size a manager is given takes effect at its next update; a
    // section drawn before the hold sets the screen transform the fill uses.
    system_->update(0.0f);
    system_->drawSection(0, nullptr);
    GuiManagerTestSeam(*first).settle() = true;
    system_->drawBlackout();
    EXPECT_EQ(pixelAt(16, 16), grey) << "only the last manager's hold counts";

    GuiManagerTestSeam(*last).settle() = true;
    system_->setBlackoutSuppressed(true);
    system_->drawBlackout();
    EXPECT_EQ(pixelAt(16, 16), grey) << "suppressed";

    system_->setBlackoutSuppressed(false);
    system_->drawBlackout();
    EXPECT_EQ(pixelAt(16, 16), black);
}

} // namespace
} // namespace tvn::gui::test
