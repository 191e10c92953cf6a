#pragma once
// A GL draw test over a widget whose image assets come from the test GUI
// root and are loaded before the test body runs: pixel coordinates from the
// top left, and the GUI system's task queue pumped until the loaders idle.
#include <chrono>
#include <string>
#include <thread>

#include "DrawTestFixture.h"
#include "Fixtures.h"
#include "ImageNodeTestSupport.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiSystem.h"
#include "../../../tvngui/src/texture/GuiTextureManager.h"

namespace dravel::test::image_node {

class ImageDrawFixture : public orlet::dw::DrawTestFixture {
protected:
    // The widget with `assets` (image-asset elements), their textures loaded.
    void loadWidget(const std::string& assets)
    {
        system_ = tvn::gui::GuiSystem::getInstance(0);
        setPixelTransform();
        widget_ = widgetWithAssets(assets, true, fixturePath("gui"));
        ASSERT_TRUE(pumpUntilLoaded());
    }

    void TearDown() override
    {
        widget_.widget.reset();
        widget_.manager.reset();
        if (system_ != nullptr) {
            system_->runPendingTasks();
            tvn::gui::GuiSystem::destroyInstance();
        }
        DrawTestFixture::TearDown();
    }

    // Frames of the GUI thread until the loaders are idle; false after 10 s.
    bool pumpUntilLoaded()
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < giveUp) {
            system_->runPendingTasks();
            if (!widget_.manager->getTextureManager()->isLoading()) {
                system_->runPendingTasks();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    tvn::gui::GuiSystem* system_ = nullptr;
    widget::TestWidget widget_;
};

} // namespace dravel::test::image_node
