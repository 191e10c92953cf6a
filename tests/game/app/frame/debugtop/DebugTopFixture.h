#pragma once
// What the debug sub-frames need around them: the debug menu manager on a
// 1280 x 720 area, the screen-effect manager and the common game-data root;
// and a click on a button of the newest debug window.
#include <gtest/gtest.h>

#include "game/app/debug/DebugMenuManager.h"
#include "game/app/debug/DebugString.h"
#include "game/app/debug/DebugWindowList.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/vfx/VfxManager.h"

namespace mirel::test {

class DebugSubFrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::debug::DebugString::setDrawingSize(1280, 720);
        app::debug::DebugString::buildFontTable();
        menus_ = app::debug::DebugMenuManager::create();
        vfx_ = app::vfx::VfxManager::create();
        app::gamedata::cmn::GameDataRoot::setInstance(&common_);
        pending() = {7, 7, 7, 7};
    }
    void TearDown() override
    {
        app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
        app::vfx::VfxManager::destroy();
        app::debug::DebugMenuManager::destroy();
        app::debug::DebugString::buildFontTable();
    }

    std::array<std::int32_t, 4>& pending() { return app::gamedata::flowdata::debugJump(common_); }

    // A touch that ends on button `number` of the newest window's list.
    void click(std::int32_t number)
    {
        const auto* list = static_cast<const app::debug::DebugWindowList*>(menus_->windows().head()->child());
        const app::debug::DebugWindowPartsBase& button = *list->item(number);
        const std::int32_t xs[] = {button.x() + 2};
        const std::int32_t ys[] = {button.y() + 2};
        ASSERT_TRUE(menus_->onTouchEnd(xs, ys, 1, 0, 0)) << "button " << number;
    }
    const char* newestTitle() const
    {
        return static_cast<const app::debug::DebugWindowList*>(menus_->windows().head()->child())->title()->text();
    }

    app::debug::DebugMenuManager* menus_ = nullptr;
    app::vfx::VfxManager* vfx_ = nullptr;
    app::gamedata::cmn::GameDataRoot common_;
};

} // namespace mirel::test
