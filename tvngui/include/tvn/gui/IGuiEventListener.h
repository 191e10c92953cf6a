#pragma once
// One entry of the manager's event lists: the key dispatch pairs it with an
// eligible node and hands it the frame's pad words.
#include <cstdint>

namespace tvn::gui {

class GuiMenu;
class GuiNode;

class IGuiEventListener {
public:
    // on = held, trigger = pressed this frame, repeat = pressed or
    // auto-repeated, release = let go; set `handled` to end the dispatch.
    virtual void handleInput(GuiNode* node, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                             std::uint32_t release, bool& handled) = 0;
    // The node this listener stands for, or null.
    virtual GuiNode* getNode() = 0;
    // The menu whose activity decides whether the listener runs, or null.
    virtual GuiMenu* getMenu() = 0;

    virtual ~IGuiEventListener() = default;
};

} // namespace tvn::gui
