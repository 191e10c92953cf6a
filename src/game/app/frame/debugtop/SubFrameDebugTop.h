#pragma once
// The debug boot menu's scene (scene 1): shows the "mirel boot menu" and
// ends with the chosen button's number, which picks the next scene (1 boot
// game, 2 story test, 3 jinja, 4 tovra, 5 hanafuda).
#include <cstdint>

#include "game/app/frame/FrameBase.h"

namespace mirel::app::debug {
class DebugMenuTop;
}

namespace mirel::app::frame::debugtop {

class SubFrameDebugTop final : public FrameBase {
public:
    SubFrameDebugTop() = default;
    // Removes a menu still shown.
    ~SubFrameDebugTop() override;

    // Clears the screen fade and the pending special-scenario start and
    // opens the menu; done at once.
    std::int32_t onInitialize() override;
    // Draws the menu; the chosen button's number once, then 1.
    std::int32_t onUpdate(float dt) override;
    // Removes the menu and leaves the screen black for the next scene.
    std::int32_t onTerminate() override;

private:
    void removeMenu();

    debug::DebugMenuTop* dbgmenutop_ = nullptr;
    std::int32_t exitState_ = 0;
};

} // namespace mirel::app::frame::debugtop
