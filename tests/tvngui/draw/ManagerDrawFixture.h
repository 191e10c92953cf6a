#pragma once
// A GuiManager drawing into the GL fixture's 32 × 32 framebuffer, with menus
// over in-memory layers put straight into its active list, and a cursor
// whose sprite and state a test sets.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../manager/GuiManagerTestSeam.h"
#include "../manager/ManagerTestSupport.h"
#include "DrawTestFixture.h"
#include "orlet/OlDwApi.h"
#include "NullGuiCursor.h"
#include "tvn/gui/GuiCursor.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/WidgetTransform.h"

namespace tvn::gui::test {

class FixedCursor final : public dravel::test::NullGuiCursor {
public:
    GuiCursorSprite sprite;
    GuiCursorState drawState;

    const GuiCursorSprite* firstImage() const override { return &sprite; }
    const GuiCursorState* state() const override { return &drawState; }
    bool isVisible() const override { return drawState.opacity > 0.0f; }
};

class ManagerDrawFixture : public orlet::dw::DrawTestFixture {
protected:
    void SetUp() override
    {
        DrawTestFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        manager_ = dravel::test::makeInitializedManager();
        manager_->setRootPath("/gui", "");
        manager_->setScreenSize(kWidth, kHeight, 0, 0);
        orlet::dw::OlDwApi::clear(0xFF404040u); // grey: what no bar covers
    }

    void TearDown() override
    {
        menus_.clear();
        manager_.reset();
        DrawTestFixture::TearDown();
    }

    // A menu showing a plain layer, in the active list and updated once, so
    // that it draws in section 0.
    GuiMenu* addActiveMenu(const char* name)
    {
        dravel::test::MenuRef menu = dravel::test::makeMenuWithLayer(*manager_, files_.access, name);
        GuiManagerTestSeam seam(*manager_);
        seam.adopt(menu.get());
        seam.push(GuiManagerTestSeam::Array::Active, menu.get());
        menu->update(0.0f);
        menus_.push_back(menu);
        return menu.get();
    }

    // The fit of a 32 × 32 screen with aspect limits: a 1280 × 1600 design
    // at most 1280:1600 wide is clipped to x 3 to 29 (pillar box); a
    // 1280 × 960 design at most 1280:1000 tall to y 3 to 28 (letter box).
    static void fitPillarbox(GuiWidget& widget) { fitSquareScreen(widget, 1280.0f, 1600.0f, 1600, 0); }
    static void fitLetterbox(GuiWidget& widget) { fitSquareScreen(widget, 1280.0f, 960.0f, 0, 1000); }

    dravel::test::ScopedMemoryFiles files_;
    dravel::test::ManagerPtr manager_;
    std::vector<dravel::test::MenuRef> menus_;

private:
    static void fitSquareScreen(GuiWidget& widget, float designWidth, float designHeight, std::int32_t wide,
                                std::int32_t tall)
    {
        WidgetScreenValues screen;
        screen.landscapeForm = {kWidth, kHeight};
        screen.portraitForm = {kWidth, kHeight};
        screen.screenSize = {kWidth, kHeight};
        screen.aspectLimitWide = wide;
        screen.aspectLimitTall = tall;
        widget.getTransform().setDesignSize(designWidth, designHeight, screen.baseAspect);
        widget.getTransform().fitToScreen(WidgetTransform::kLandscape, screen);
    }
};

} // namespace tvn::gui::test
