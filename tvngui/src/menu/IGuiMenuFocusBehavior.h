#pragma once
// The game's hooks into a menu's pad focus navigation. Every "handled"
// argument arrives false; setting it true means the game took the input and
// the menu's own step is skipped.
#include <cstdint>

namespace tvn::gui {

class GuiMenu;
class GuiNode;

class IGuiMenuFocusBehavior {
public:
    // Directions of onFocusDirection.
    static constexpr std::int32_t kUp = 0;
    static constexpr std::int32_t kDown = 1;
    static constexpr std::int32_t kRight = 2;
    static constexpr std::int32_t kLeft = 3;

    // After the focus index changed; `node` is the new item's node or null.
    virtual void onFocusChanged(GuiMenu* menu, std::int32_t index, GuiNode* node) = 0;
    // A navigation input is about to move the focus.
    virtual void onFocusNavigate(GuiMenu* menu, bool& handled) = 0;
    // Any repeated input reaching the menu.
    virtual void onFocusRepeat(GuiMenu* menu, std::uint32_t repeat, bool& handled) = 0;
    // The frame's raw words while the menu captures input.
    virtual void onFocusRawInput(GuiMenu* menu, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                                 bool& handled) = 0;
    // Every trigger, with the current focus index, when the menu asks for it.
    virtual void onFocusItemInput(GuiMenu* menu, std::int32_t index, std::uint32_t trigger, bool& handled) = 0;
    // Spatial navigation, before the search; a handled call moves the focus
    // to `target` as the game leaves it.
    virtual void onFocusDirection(GuiMenu* menu, std::int32_t direction, std::int32_t& target, bool& handled) = 0;

    virtual ~IGuiMenuFocusBehavior() = default;
};

} // namespace tvn::gui
