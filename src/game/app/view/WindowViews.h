#pragma once
// The views of the game menu module's windows: the choice lists and the
// dialogs, whose first focus, placed by the module, is silent while later
// moves play the focus sound; and the special screen, whose every move
// plays its own sound.
#include "game/app/view/ViewBase.h"

namespace mirel::app::view {

class SelectView final : public ViewBase {
public:
    void onEnter(dravel::fw::view::Service& service, View* previous) override;
    void onFocusChanged(dravel::fw::view::Service& service, dravel::fw::view::Component* oldComponent,
                        Element* oldTarget, dravel::fw::view::Component* newComponent, Element* newTarget) override;
    // The sticks move through the choices as the directional pad does.
    bool onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler, Element* element,
                       const InputValue& value) override;
    bool onUserInput(dravel::fw::view::Service& service, const InputValue& value) override;
    bool acceptsShortcuts() const override { return true; }

    // The input with a stick's up or down (right stick first) added to the
    // trigger and repeat bits as the pad's up or down, and the analog values
    // cut to whole numbers over 100.
    static InputValue translateStick(const InputValue& value);
};

class DialogView final : public ViewBase {
public:
    void onFocusChanged(dravel::fw::view::Service& service, dravel::fw::view::Component* oldComponent,
                        Element* oldTarget, dravel::fw::view::Component* newComponent, Element* newTarget) override;
};

class SpecialView final : public ViewBase {
public:
    void onFocusChanged(dravel::fw::view::Service& service, dravel::fw::view::Component* oldComponent,
                        Element* oldTarget, dravel::fw::view::Component* newComponent, Element* newTarget) override;
};

} // namespace mirel::app::view
