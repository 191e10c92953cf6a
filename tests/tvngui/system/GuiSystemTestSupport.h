#pragma once
// A GUI system made and shut down per test, and a cursor that records what
// the system asks of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NullGuiCursor.h"
#include "tvn/gui/GuiCursor.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiSystem.h"

namespace tvn::gui::test {

class FadeRecordingCursor final : public dravel::test::NullGuiCursor {
public:
    bool visible = false;
    std::vector<std::string> calls;
    bool isVisible() const override { return visible; }
    void show(bool skipDelay) override { calls.push_back(skipDelay ? "show skip" : "show"); }
    void hide(bool skipDelay) override { calls.push_back(skipDelay ? "hide skip" : "hide"); }
    void setAlpha(float alpha) override { calls.push_back("setAlpha " + std::to_string(alpha).substr(0, 3)); }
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
