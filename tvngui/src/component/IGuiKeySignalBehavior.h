#pragma once
// What a key signal tells the menus listening to it. The operation has an
// empty body, so a listener overrides only what it needs.
#include <cstdint>

namespace tvn::gui {

class IGuiNode;

class IGuiKeySignalBehavior {
public:
    virtual ~IGuiKeySignalBehavior() = default;

    // The manager's input device type changed to `deviceType`.
    virtual void onKeySignalChanged(IGuiNode* /*signal*/, std::int32_t /*deviceType*/) {}
};

} // namespace tvn::gui
