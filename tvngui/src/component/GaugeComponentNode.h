#pragma once
// A gauge: a bar or a circular meter showing a value within a range. It
// draws nothing itself; it resizes one child, its front (a nine-grid, a
// masked component or an image cut to the fraction), or sets a circular
// image's fill ratio. Values change at once or through a timed effect eased
// by one of the framework's curves, run from the gauge's pre-update hook.
//
// Sources: GaugeComponentNode.cpp (layout, copying, fronts),
// GaugeComponentNode_value.cpp (values, fractions and the effect),
// GaugeComponentNodeData.cpp (the layout properties).
#include <cstdint>

#include "orlet/OlQID.h"
#include "ComponentNode.h"
#include "../base/GuiListenerList.h"
#include "tvn/gui/GuiNodeFaces.h"

namespace tvn::gui {

class GaugeComponentNodeData;
class ImageNode;
class NineGridNode;

class GaugeComponentNode : public ComponentNode, public IGuiGaugeComponent {
public:
    // A fraction at or below this counts as empty when the front is resized.
    static constexpr float kEmptyFraction = 1.17549435e-38f;

    explicit GaugeComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    ~GaugeComponentNode() override;

    // --- Node ------------------------------------------------------------------
    std::int32_t getKind() const override { return kKindNumberGauge; }
    IGuiGaugeComponent* asGaugeFace() override { return this; }
    GaugeComponentNode* asGaugeComponent() override { return this; }
    // The component's own, then the gauge's from "FrontName" on (pass 0).
    const GutElement* loadLayout(const GutElement& element) override;
    // The same over a copy (pass 1): the front comes with the copy.
    const GutElement* reloadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // Settings and range of a source gauge (not its fraction), its fronts
    // found again by name.
    void copyFrom(const GuiNode& source) override;
    // One step of a running effect.
    void onPreUpdate(float dt) override;

    // --- IGuiGaugeComponent ----------------------------------------------------
    void addListener(IGuiGaugeBehavior* listener) override { listeners_.add(listener); }
    void removeListener(IGuiGaugeBehavior* listener) override { listeners_.remove(listener); }
    void reset() override;
    void setRange(float min, float max) override;
    float getEffectTime() const override { return effectTime_; }
    void setEffectTime(float seconds) override { effectTime_ = seconds; }
    std::int32_t getEffectType() const override { return effectType_; }
    void setEffectType(std::int32_t easing) override { effectType_ = easing; }
    void setValue(float value) override;
    void setFraction(float fraction) override;
    void setValueAnimated(float value, float seconds, std::int32_t easing) override;
    void setValueAnimatedDefault(float value) override;
    void setFractionAnimated(float fraction, float seconds, std::int32_t easing) override;
    void setFractionAnimatedDefault(float fraction) override;
    void setFront(const orlet::OlQID& name) override;
    void setEnabled(bool enabled) override;
    float getValue() const override { return min_ + (max_ - min_) * fraction_; }
    float getFraction() const override { return fraction_; }

    // --- Read by owners and tests ----------------------------------------------
    float getMin() const { return min_; }
    float getMax() const { return max_; }
    float getDefaultMin() const { return defaultMin_; }
    float getDefaultMax() const { return defaultMax_; }
    float getDefaultValue() const { return defaultValue_; }
    float getFullWidth() const { return fullWidth_; }
    bool isUseMask() const { return useMask_; }
    bool isEffectRunning() const { return effectState_ == kEffectRunning; }
    NineGridNode* getNineGridFront() const { return nineGridFront_; }
    ComponentNode* getComponentFront() const { return componentFront_; }
    ImageNode* getImageFront() const { return imageFront_; }
    // The fraction `value` covers in the current range; 0 for a degenerate
    // range.
    float fractionOf(float value) const;

protected:
    // Takes the front's laid-out width as the full width.
    void onRelayoutDone() override;

private:
    friend class GaugeComponentNodeData;

    // A range not wider than this is degenerate: every value shows as 0.
    static constexpr float kNarrowestRange = 0.00001f;
    static constexpr std::int32_t kEffectIdle = -1;
    static constexpr std::int32_t kEffectRunning = 0;

    bool isRangeDegenerate() const;
    // The gauge's properties from the "FrontName" sibling of `stop` on, then
    // the use-mask rule.
    void applyProperties(const GutElement& element, const GutElement* stop, std::int32_t pass);
    // The direct child named `name` as the front of its kind.
    void takeFrontChild(const orlet::OlQID& name);
    // Resizes the first front set (nine-grid, component, image).
    void updateFront();
    // The names of a source gauge's fronts, found again in this subtree.
    void copyFronts(const GaugeComponentNode& source);

    GuiListenerList<IGuiGaugeBehavior> listeners_;
    // Descendants, destroyed with the child list.
    NineGridNode* nineGridFront_ = nullptr;
    ComponentNode* componentFront_ = nullptr;
    ImageNode* imageFront_ = nullptr;
    std::int32_t effectType_ = 0;
    std::int32_t runningEffectType_ = 0;
    float defaultMax_ = 1.0f;
    float defaultMin_ = 0.0f;
    float defaultValue_ = 0.0f;
    float effectTime_ = 0.5f;
    float max_ = 1.0f;
    float min_ = 0.0f;
    float fraction_ = 0.0f;
    float fullWidth_ = 0.0f;
    float effectElapsed_ = 0.0f;
    float effectDuration_ = 0.5f;
    float effectTarget_ = 0.0f;
    float effectStart_ = 0.0f;
    std::int32_t effectState_ = kEffectIdle;
    bool useMask_ = false;
};

} // namespace tvn::gui
