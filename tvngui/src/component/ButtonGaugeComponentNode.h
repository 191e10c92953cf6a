#pragma once
// A hold-to-confirm button: a button child whose long press takes the press
// time, and a gauge child that fills while the button is held. Releasing
// early cancels, holding to the end completes; either way the gauge goes
// back to 0. The button's clicks never reach its other listeners as clicks.
#include <cstdint>

#include "ComponentNode.h"
#include "../base/GuiListenerList.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "IGuiButtonGaugeBehavior.h"
#include "IGuiButtonGaugeComponent.h"
#include "tvn/gui/GuiNodeFaces.h"

namespace tvn::gui {

class ButtonComponentNode;
class GaugeComponentNode;

class ButtonGaugeComponentNode : public ComponentNode,
                                 public IGuiButtonGaugeComponent,
                                 public IGuiButtonBehavior,
                                 public IGuiGaugeBehavior {
public:
    explicit ButtonGaugeComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr)
        : ComponentNode(owner, parent)
    {
    }
    // Leaves the button's and the gauge's listeners.
    ~ButtonGaugeComponentNode() override;

    // --- Node ------------------------------------------------------------------
    std::int32_t getKind() const override { return kKindNumberButtonGauge; }
    IGuiButtonGaugeComponent* asButtonGaugeFace() override { return this; }
    ButtonGaugeComponentNode* asButtonGaugeComponent() override { return this; }
    // The component's own, then ButtonName, GaugeName and PressTime.
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // The button and the gauge of a source found again by name, and its
    // press time.
    void copyFrom(const GuiNode& source) override;

    // --- IGuiButtonGaugeComponent ----------------------------------------------
    void addListener(IGuiButtonGaugeBehavior* listener) override { listeners_.add(listener); }
    void removeListener(IGuiButtonGaugeBehavior* listener) override { listeners_.remove(listener); }
    void setPressTime(float seconds) override;
    void setEnabled(bool enabled) override;
    float getProgress() const override;
    float getHoldTime() const override;
    float getPressTime() const override { return pressTime_; }
    IGuiButtonComponent* getButton() override;
    IGuiGaugeComponent* getGauge() override;

    // --- IGuiButtonBehavior: the button ----------------------------------------
    void onButtonDown(IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x, std::int32_t y) override;
    void onButtonPress(IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x, std::int32_t y) override;
    void onButtonLongPressed(IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                             std::int32_t y) override;
    void onButtonOut(IGuiButtonComponent* button, std::int32_t x, std::int32_t y) override;
    void onButtonClickCancelled(IGuiButtonComponent* button) override;

    // --- IGuiGaugeBehavior: the gauge ------------------------------------------
    void onGaugeChanged(GuiNode* gauge, float value) override;

protected:
    // Registers with the button (long-press time, clicks cancelled) and the
    // gauge (reset).
    void onRelayoutDone() override;

private:
    void emptyGauge();

    GuiListenerList<IGuiButtonGaugeBehavior> listeners_;
    // Children, destroyed with the child list.
    GaugeComponentNode* gauge_ = nullptr;
    ButtonComponentNode* button_ = nullptr;
    float pressTime_ = 10.0f;
};

} // namespace tvn::gui
