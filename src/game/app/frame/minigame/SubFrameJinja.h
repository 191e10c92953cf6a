#pragma once
// The shrine minigame's scene (scene state 13).
//
// Stand-in: the shrine minigame's frame plugs in here. Until it exists the
// scene initialises, ends its first update with exit code 1 and terminates,
// so the scene machine goes back to the title.
#include <cstdint>

#include "game/app/frame/FrameBase.h"

namespace mirel::app::frame::minigame {

class SubFrameJinja final : public FrameBase {
public:
    std::int32_t onInitialize() override { return 1; }
    std::int32_t onUpdate(float) override { return 1; }
    std::int32_t onTerminate() override { return 1; }
};

} // namespace mirel::app::frame::minigame
