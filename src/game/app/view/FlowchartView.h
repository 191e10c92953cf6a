#pragma once
// The flowchart's view. Beside the chart the story menu's or the gallery's
// panel stays on screen; the panel flag tells which of the two has the
// focus (1 the panel), and the flowchart menu follows it through the
// mode-notify handler and answers it through the poll handler.
#include <cstdint>

#include "game/app/view/ViewBase.h"

namespace mirel::app::view {

class FlowchartView final : public ViewBase {
public:
    // The focus starts in the chart; the marks the previous screen left on
    // the focused elements are taken off.
    void onEnter(dravel::fw::view::Service& service, View* previous) override;
    void onLeave(dravel::fw::view::Service& service, View* next) override;
    void onFocusChanged(dravel::fw::view::Service& service, dravel::fw::view::Component* oldComponent,
                        Element* oldTarget, dravel::fw::view::Component* newComponent, Element* newTarget) override;
    // The pad's right leaves the panel for the chart, its left (when the
    // menu allows) the chart for the panel; only the panel's input reaches
    // the engine.
    bool onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler, Element* element,
                       const InputValue& value) override;
    // Whether the chart's root widget is shown.
    bool onUserInput(dravel::fw::view::Service& service, const InputValue& value) override;

    bool inPanel() const { return panel_ != 0; }

private:
    std::uint8_t panel_ = 0;
};

} // namespace mirel::app::view
