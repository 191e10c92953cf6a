#pragma once
// The GUI test (scene state 16): proves a GUI-faced frame can be made, run
// and removed. Its update answers 0, 0, then 1.
#include <cstdint>

#include "game/app/frame/FrameBase.h"
#include "tvn/gui/IGuiBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"

namespace mirel::app::frame::guitest {

class SubFrameGuiTest final : public FrameBase, public tvn::gui::IGuiBehavior, public tvn::gui::IGuiButtonBehavior {
public:
    std::int32_t onInitialize() override { return 1; }
    std::int32_t onUpdate(float) override
    {
        if (updateState_ < 2) {
            ++updateState_;
            return 0;
        }
        return 1;
    }
    std::int32_t onTerminate() override { return 1; }

private:
    std::int32_t updateState_ = 0;
};

} // namespace mirel::app::frame::guitest
