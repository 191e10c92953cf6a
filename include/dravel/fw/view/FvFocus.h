#pragma once
// One focus record of a view: the component holding one focus group's focus
// and the move it makes at the next late update.
#include <cstdint>

namespace tvn::gui {
class IGuiElement;
}

namespace dravel::fw::view {

class Component;

struct FvFocus {
    static constexpr std::uint8_t kEnabled = 0x01;
    // The System's cursor jumps when the pending move is carried out.
    static constexpr std::uint8_t kImmediate = 0x02;

    Component* current = nullptr;
    Component* pending = nullptr;
    // The cursor index asked of `pending` when no target comes with it: 0 or
    // the command type of the move that brings the focus.
    std::int32_t index = 0;
    tvn::gui::IGuiElement* currentTarget = nullptr;
    tvn::gui::IGuiElement* pendingTarget = nullptr;
    std::uint8_t flags = kEnabled;

    // Makes `component` pending with `target` (null: the component chooses);
    // refused with a log line for a null component or one that cannot take
    // the cursor.
    void moveTo(Component* component, tvn::gui::IGuiElement* target = nullptr);
};

} // namespace dravel::fw::view
