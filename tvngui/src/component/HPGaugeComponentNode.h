#pragma once
// An HP gauge: a current value out of a maximum shown by a gauge child, a
// number child for each, a gauge colour by the fraction (high, normal,
// low), and a change label on its own timeline; when the label is missing a
// short white flash plays instead, once a widget show with an animated
// style has allowed it.
#include <array>
#include <cstdint>

#include "ComponentNode.h"
#include "tvn/gui/GuiLabelTable.h"
#include "../base/GuiListenerList.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "IGuiHPGaugeComponent.h"

namespace tvn::gui {

class GaugeComponentNode;
class NumericalNode;

class HPGaugeComponentNode : public ComponentNode, public IGuiHPGaugeComponent, public IGuiGaugeBehavior {
public:
    using ColorBytes = std::array<std::uint8_t, 3>;

    // The flash's states.
    static constexpr std::uint8_t kFlashIdle = 0;
    static constexpr std::uint8_t kFlashArmed = 1;
    static constexpr std::uint8_t kFlashRunning = 2;
    static constexpr std::uint8_t kFlashEnding = 3;
    static constexpr float kFlashTime = 0.2f;
    // The show style of a widget shown without animation.
    static constexpr std::int32_t kPlainShowStyle = 100000;

    explicit HPGaugeComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    // Leaves the gauge's listeners.
    ~HPGaugeComponentNode() override;

    // --- Node ------------------------------------------------------------------
    std::int32_t getKind() const override { return kKindNumberHPGauge; }
    IGuiHPGaugeComponent* asHPGaugeFace() override { return this; }
    HPGaugeComponentNode* asHPGaugeComponent() override { return this; }
    // The component's own, then the named children, rates and colours.
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // Children by name, rates and colours; not the values.
    void copyFrom(const GuiNode& source) override;
    // Lets the numbers count along with an animating gauge.
    void onPreUpdate(float dt) override;
    // Runs the flash.
    void onTimeLineAdvanced(float dt) override;
    // A show with an animated style allows the flash from then on.
    void noticeShowStyle(std::int32_t style) override;

    // --- IGuiHPGaugeComponent --------------------------------------------------
    void addListener(IGuiGaugeBehavior* listener) override { listeners_.add(listener); }
    void removeListener(IGuiGaugeBehavior* listener) override { listeners_.remove(listener); }
    void setMax(float max) override;
    void setCurrent(float value, bool animated) override;
    void addCurrent(float delta) override;
    IGuiGaugeComponent* getGauge() override;
    void setCurrentFraction(float fraction, bool animated) override;
    void setLabelOff(bool off) override { labelOff_ = off; }

    // --- IGuiGaugeBehavior: the gauge's changes, passed on ---------------------
    void onGaugeChanged(GuiNode* gauge, float value) override;

    // --- Read by owners and tests ----------------------------------------------
    float getMax() const { return max_; }
    float getCurrent() const { return current_; }
    // current / max; 0 when max is 0.
    float getCurrentFraction() const;
    GaugeComponentNode* getGaugeNode() const { return gauge_; }
    NumericalNode* getNumberNode() const { return number_; }
    NumericalNode* getMaxNumberNode() const { return maxNumber_; }
    float getUpRate() const { return upRate_; }
    float getDownRate() const { return downRate_; }
    const ColorBytes& getUpColor() const { return upColor_; }
    const ColorBytes& getDownColor() const { return downColor_; }
    const ColorBytes& getNormalColor() const { return normalColor_; }
    std::uint8_t getFlashState() const { return flashState_; }
    bool isFlashAllowed() const { return flashAllowed_; }

protected:
    // Listens to the gauge and resets it.
    void onRelayoutDone() override;

private:
    // True when the gauge eases its changes, so the numbers follow it from
    // the pre-update hook instead of jumping.
    bool gaugeAnimates() const;
    // The colour the fraction `fraction` shows with.
    using ComponentNode::updateColor;
    void updateColor(float fraction);
    void showValues(bool updateText, bool updateGauge, bool animated);
    // Plays `label`; when it is missing the flash is armed, if allowed.
    void playChangeLabel(GuiLabel label);
    void setCurrentWithLabel(float value, bool animated, GuiLabel label);
    NumericalNode* numericalChild(const orlet::OlQID& name) const;

    GuiListenerList<IGuiGaugeBehavior> listeners_;
    // Children, destroyed with the child list.
    GaugeComponentNode* gauge_ = nullptr;
    NumericalNode* number_ = nullptr;
    NumericalNode* maxNumber_ = nullptr;
    ColorBytes upColor_{255, 255, 255};
    ColorBytes downColor_{255, 255, 255};
    ColorBytes normalColor_{255, 255, 255};
    float max_ = 100.0f;
    float current_ = 0.0f;
    float upRate_ = 0.0f;
    float downRate_ = 0.0f;
    float flashTimer_ = 0.0f;
    std::uint8_t flashState_ = kFlashIdle;
    bool flashAllowed_ = false;
    bool labelOff_ = false;
};

} // namespace tvn::gui
