#pragma once
// A GUI system made and shut down per test, and a cursor that records what
// the system asks of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tvn/gui/GuiCursor.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiSystem.h"

namespace tvn::gui::test {

class FadeRecordingCursor final : public GuiCursor {
public:
    bool visible = false;
    std::vector<std::string> calls;

    const GuiCursorSprite* getSprite() const override { return nullptr; }
    const GuiCursorState* getState() const override { return nullptr; }
    bool isVisible() const override { return visible; }
    void show(std::int32_t skipDelay) override { calls.push_back(skipDelay != 0 ? "show skip" : "show"); }
    void hide(std::int32_t skipDelay) override { calls.push_back(skipDelay != 0 ? "hide skip" : "hide"); }
    void update(float) override {}
    void setPosition(float, float, float, float) override {}
    void setMoving() override {}
    void setSettled() override {}
    void setAlpha(float alpha) override { calls.push_back("setAlpha " + std::to_string(alpha).substr(0, 3)); }
    tvn::gui::GuiCursorOffset getOffset() const override { return {}; }
    void setScreenSize(std::int32_t, std::int32_t) override {}
    void setLayoutScale(float) override {}
};

class GuiSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        system_ = GuiSystem::getInstance(0);
        // No font threads for managers that only hold settings.
        system_->setFontWorkerCount(0);
    }
    void TearDown() override { GuiSystem::destroyInstance(); }

    GuiSystem* system_ = nullptr;
};

} // namespace tvn::gui::test
