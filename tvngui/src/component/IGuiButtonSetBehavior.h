#pragma once
// What a button set tells the menus listening to it. Every operation has an
// empty body, so a listener overrides only what it needs.
#include <cstdint>

namespace tvn::gui {

class IGuiNode;

class IGuiButtonSetBehavior {
public:
    virtual ~IGuiButtonSetBehavior() = default;

    // A member was toggled down: the selected index went from `oldIndex` to
    // `newIndex` (-1 when the toggled button is not a member).
    virtual void onButtonSetChanged(IGuiNode* /*set*/, std::int32_t /*oldIndex*/, std::int32_t /*newIndex*/) {}
};

} // namespace tvn::gui
