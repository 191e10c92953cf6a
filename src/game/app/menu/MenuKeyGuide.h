#pragma once
// The key guide ("f_keyguide"): the key and pad assignments as one tall
// picture in a vertical scroll view, the picture of the key map's current
// pad setting (both layouts or the single one). Only "to_back" closes it;
// the story frame reads the close request.
#include <cstdint>
#include <memory>

#include "game/app/menu/MenuBase.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"

namespace dravel::fw::view {
class View;
}

namespace mirel::app::menu {

class MenuKeyGuide : public MenuBase, public tvn::gui::IGuiButtonBehavior, public tvn::gui::IGuiAnimationBehavior {
public:
    MenuKeyGuide() : MenuBase("f_keyguide") {}

    void onLoaded() override { hideFocus(); }
    void onSetup() override;
    void onTerm() override;
    // "guide_01" to "guide_09".
    void setLocalizedTextures(bool on) override;

    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonClicked(const orlet::OlQID& param);
    void onEndAnimation(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}

    // Only cleared here; its reader, if any, is the host.
    bool secondRequest = false;

private:
    void removeBehaviors();

    std::shared_ptr<dravel::fw::view::View> view_;
    bool suppressFocusSound_ = false;
    bool behaviorsOn_ = false;
};

} // namespace mirel::app::menu
