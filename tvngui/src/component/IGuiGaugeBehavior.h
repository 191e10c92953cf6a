#pragma once
// What a gauge tells those who listen to it: the value it now shows. Called
// on every change and, during a timed effect, on every step.
namespace tvn::gui {

class GuiNode;

class IGuiGaugeBehavior {
public:
    virtual ~IGuiGaugeBehavior() = default;

    virtual void onGaugeChanged(GuiNode* /*gauge*/, float /*value*/) {}
};

} // namespace tvn::gui
