#pragma once
// A host of the engine's system menus with no frame behind it: no view
// service or system GUI manager, the dialog lock and input swallowing
// counted and recorded.
#include "dravel/fw/menu/MenuHost.h"

namespace dravel::test {

struct RecordingMenuHost final : fw::menu::MenuHost {
    bool isHeadless() const override { return headless; }
    fw::view::Service* viewService() override { return nullptr; }
    tvn::gui::GuiManager* systemGuiManager() override { return nullptr; }
    void lockDialogInput() override { ++locks; }
    void unlockDialogInput() override { ++unlocks; }
    void setSwallowInput(bool on) override { swallowing = on; }

    bool headless = false;
    int locks = 0;
    int unlocks = 0;
    bool swallowing = false;
};

} // namespace dravel::test
