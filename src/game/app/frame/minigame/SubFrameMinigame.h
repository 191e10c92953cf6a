#pragma once
// The placeholder minigame scenes (scene states 14 and 15): the frame
// initialises, updates and terminates at once, with exit code 1, so the
// scene machine passes straight through them.
#include <cstdint>

#include "game/app/frame/FrameBase.h"

namespace mirel::app::frame::minigame {

class SubFrameMinigame final : public FrameBase {
public:
    std::int32_t onInitialize() override { return 1; }
    std::int32_t onUpdate(float) override { return 1; }
    std::int32_t onTerminate() override { return 1; }
};

} // namespace mirel::app::frame::minigame
