#pragma once
// The resident "sysmessage" layout in which the system message manager shows
// its notices. The manager opens the layout and plays the notice's in and
// out animations; this menu closes the layout, at once and without a
// transition, in the frame its "out_start" animation ends, and keeps the two
// flags the manager waits on.
#include <cstdint>

#include "game/app/menu/MenuBase.h"
#include "orlet/OlQID.h"
#include "tvn/gui/IGuiAnimationBehavior.h"

namespace mirel::app::menu {

class MenuSysMessage final : public MenuBase, public tvn::gui::IGuiAnimationBehavior {
public:
    static constexpr const char* kLayoutName = "sysmessage";
    // The flag bits the manager reads and writes: the layout has opened, has
    // closed.
    static constexpr std::uint8_t kOpenedSeen = 0x1;
    static constexpr std::uint8_t kClosedSeen = 0x2;

    MenuSysMessage();
    // Stops listening to the "sysmessage" node while the layout is bound.
    ~MenuSysMessage() override;

    // Listens to the animation of the layout's "sysmessage" node.
    void onLoaded() override;
    // Called by the manager when the layout is unloaded: the node and its
    // timeline go with it, so there is nothing left to listen to.
    void onTerm() override;

    void setFlag(std::uint8_t bit, bool on) { flags_ = static_cast<std::uint8_t>(on ? flags_ | bit : flags_ & ~bit); }
    bool hasFlag(std::uint8_t bit) const { return (flags_ & bit) != 0; }
    void clearFlags() { flags_ = 0; }

    void onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationMessage(tvn::gui::IGuiNode* node, const orlet::OlQID& messageType, const char* text) override;

private:
    void setListening(bool listening);

    std::uint8_t flags_ = 0;
    bool listening_ = false;
};

} // namespace mirel::app::menu
