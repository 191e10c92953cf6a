#pragma once
// The boot sub-frame "DEBUG-GAME-PAD-CONFIG" that the debug boot menu
// reaches: it sets the save database up, reads the system flags, loads the
// pad-configuration layout and opens the engine's pad-configuration menu,
// and ends once the menu has closed. At its end the save database is
// replaced by a fresh, unstarted one, which the logo sets up again.
#include <cstdint>

#include "dravel/fw/db/SaveDatabaseStartup.h"
#include "dravel/fw/frame/FrameBase.h"
#include "fw/frame/SystemDialogBehavior.h"

namespace dravel::fw::frame {
class SystemFrameHost;
} // namespace dravel::fw::frame

namespace dravel::fw::frame::padconfig {

class SubFramePadConfig final : public FrameBase, public SystemDialogBehavior {
public:
    // `host`: null takes the root frame's at initialisation.
    explicit SubFramePadConfig(SystemFrameHost* host = nullptr) : host_(host) {}

    int onInitialize() override;
    // 1 once no system menu is left open.
    int onUpdate(float dt) override;
    int onTerminate() override;

    std::int32_t menuId() const { return menuid_; }

private:
    SystemFrameHost* host_;
    db::SaveDatabaseStartup database_;
    std::int8_t initstep_ = 0;
    std::int8_t termstep_ = 0;
    std::int32_t menuid_ = -1;
};

} // namespace dravel::fw::frame::padconfig
