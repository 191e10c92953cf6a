#pragma once
// What a custom component's focus group tells the game about its pad input.
// Every "consumed" argument arrives false; a listener that sets it takes the
// input, and the group's own step is skipped.
#include <cstdint>

namespace tvn::gui {

class GuiNode;

class IGuiCustomComponentBehavior {
public:
    // Directions of onDirection.
    static constexpr std::int32_t kUp = 0;
    static constexpr std::int32_t kDown = 1;
    static constexpr std::int32_t kRight = 2;
    static constexpr std::int32_t kLeft = 3;

    virtual ~IGuiCustomComponentBehavior() = default;

    // The current item became `index`, whose node is `item` (null when the
    // index names no item).
    virtual void onFocusChanged(GuiNode* /*element*/, std::int32_t /*index*/, GuiNode* /*item*/) {}
    // A navigation key is about to move the focus.
    virtual void onNavigate(GuiNode* /*element*/, bool& /*consumed*/) {}
    // Every frame with input bits, before anything else.
    virtual void onRawInput(GuiNode* /*element*/, std::uint32_t /*bits*/, bool& /*consumed*/) {}
    // Before a geometric step in `direction`. A listener that consumes may
    // set `index`, which then becomes the current item.
    virtual void onDirection(GuiNode* /*element*/, std::int32_t /*direction*/, std::int32_t& /*index*/,
                             bool& /*consumed*/)
    {
    }
};

} // namespace tvn::gui
