#pragma once
// The views of the story and the screens opened over it: the story itself,
// the in-story menu, the history, the day timeline ("play") and the title.
// Backing out of a screen over the story pops the view and asks the game
// main frame to close it (request 5).
#include "game/app/view/ViewBase.h"

namespace mirel::app::view {

class StoryView final : public ViewBase {
public:
    void onEnter(dravel::fw::view::Service& service, View* previous) override;
    // The GUI's decide or the pad's down page the story (request 1); then
    // the frame's key requests; then the panel shortcut (request 4).
    bool onUserInput(dravel::fw::view::Service& service, const InputValue& value) override;
    bool acceptsShortcuts() const override { return true; }
};

class StorymenuView final : public MenuFirstView {
public:
    // Coming back from a sub-screen lands on the button that opened it.
    void onLeave(dravel::fw::view::Service& service, View* next) override;
    // The face button's left backs out (with the back sound); otherwise the
    // menu answers.
    bool onUserInput(dravel::fw::view::Service& service, const InputValue& value) override;
};

class HistoryView final : public MarkedView {
public:
    bool onUserInput(dravel::fw::view::Service& service, const InputValue& value) override;
};

class PlayView final : public ViewBase {
public:
    void onFocusChanged(dravel::fw::view::Service& service, dravel::fw::view::Component* oldComponent,
                        Element* oldTarget, dravel::fw::view::Component* newComponent, Element* newTarget) override;
    // A fired pop of the view's map closes the timeline too.
    void onCommandDone(dravel::fw::view::Service& service, const InputValue& value,
                       const dravel::fw::view::CommandResult& result) override;
    bool onUserInput(dravel::fw::view::Service& service, const InputValue& value) override;
};

class TitleView final : public MarkedView {};

// Pops the current view and posts the back-out request; true.
bool backOut(dravel::fw::view::Service& service);

} // namespace mirel::app::view
