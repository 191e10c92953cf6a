#pragma once
// A horizontal slider: a knob (a button child), a gauge child that shows the
// filled part and holds the value, and a track (the hit area "tvn_sliderhit"
// made over the slider at load). Dragging the knob moves it along the track
// and sets the gauge's fraction; pressing the track makes the knob jump under
// the pointer and hands the touch to it; pad keys move the value in steps
// and, 0.3 seconds after the last step, click the knob to confirm. The key
// handler is kept in the manager's event list 5.
//
// Sources: SliderBarComponentNode.cpp (layout, copying, relayout, the face,
// knob placement), SliderBarComponentNode_input.cpp (knob, gauge and track
// events, keys and the confirm timer).
#include <cstdint>

#include "ComponentInputHandler.h"
#include "ComponentNode.h"
#include "../base/GuiListenerList.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiSliderComponent.h"

namespace tvn::gui {

class ButtonComponentNode;
class GaugeComponentNode;

class SliderBarComponentNode : public ComponentNode,
                               public IGuiSliderComponent,
                               public IGuiButtonBehavior,
                               public IGuiGaugeBehavior,
                               public IGuiCollisionBehavior {
public:
    // The manager's event list the key handler is kept in.
    static constexpr std::int32_t kEventList = 5;
    // The input flag that multiplies a key step by the key step factor.
    static constexpr std::uint32_t kBigStep = 0x10000;
    // The knob is clicked this long after the last key step.
    static constexpr float kConfirmDelay = 0.3f;
    // With the held-key setting, a held direction key steps this often.
    static constexpr float kHeldKeyInterval = 0.1f;

    explicit SliderBarComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    // Leaves event list 5 and the track's, the gauge's and the knob's
    // listeners.
    ~SliderBarComponentNode() override;

    // --- Node ------------------------------------------------------------------
    std::int32_t getKind() const override { return kKindNumberSliderBar; }
    IGuiSliderComponent* asSliderFace() override { return this; }
    SliderBarComponentNode* asSliderBarComponent() override { return this; }
    // The component's own, then ButtonName, GaugeName and the default range;
    // the track is made over the slider when there is a gauge and no track.
    const GutElement* loadLayout(const GutElement& element) override;
    // The default range only: the children came with the copy.
    const GutElement* reloadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // Knob, gauge and track of a source slider found again by name among
    // the direct children; not the default range.
    void copyFrom(const GuiNode& source) override;
    // Stores the flags and keeps the key handler in event list 5.
    void enableInput(std::uint32_t flags) override;
    void disableInput() override;

    // --- IGuiSliderComponent ---------------------------------------------------
    void addListener(IGuiSliderBehavior* listener) override { listeners_.add(listener); }
    void removeListener(IGuiSliderBehavior* listener) override { listeners_.remove(listener); }
    void setRange(float min, float max) override;
    void resetRange() override;
    void setValue(float value) override;
    void setEnabled(bool enabled) override;
    void setTouchFilter(bool on) override;
    void setTrackOff(bool off) override { trackOff_ = off; }
    IGuiButtonComponent* getButton() override;
    IGuiGaugeComponent* getGauge() override;
    void setFraction(float fraction) override;
    void setKeyStep(float step) override { keyStep_ = step; }

    // --- Placement ---------------------------------------------------------------
    // The knob's x offset in screen pixels for the gauge's fraction plus
    // `delta`, clamped to 0..1; 0 without knob or gauge. The focus manager
    // places the pad cursor with it.
    float getKnobOffset(float delta) const;

    // --- Key input ---------------------------------------------------------------
    // One frame of pad words from the key dispatch; true when consumed.
    bool onSliderInput(GuiNode* element, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                       std::uint32_t release);
    // What event list 5 holds for this slider.
    IGuiEventListener* getInputHandler() { return &inputHandler_; }

    // --- Read by tests and owners ------------------------------------------------
    ButtonComponentNode* getKnob() const { return knob_; }
    GaugeComponentNode* getGaugeNode() const { return gauge_; }
    CollisionNode* getTrack() const { return track_; }
    float getDefaultMin() const { return defaultMin_; }
    float getDefaultMax() const { return defaultMax_; }
    // A hundredth of this is one key step of the fraction.
    float getUnit() const { return unit_; }
    bool isConfirmPending() const { return confirmPending_; }

    // --- IGuiButtonBehavior: the knob ----------------------------------------------
    void onButtonDown(IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x, std::int32_t y) override;
    void onButtonMove(IGuiButtonComponent* button, std::int32_t x, std::int32_t y) override;
    void onButtonEnd(IGuiButtonComponent* button) override;
    void onButtonClicked(IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;

    // --- IGuiGaugeBehavior: the gauge ----------------------------------------------
    void onGaugeChanged(GuiNode* gauge, float value) override;

    // --- IGuiCollisionBehavior: the track ------------------------------------------
    void onDown(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onClicked(CollisionNode* node, std::int32_t x, std::int32_t y) override;

protected:
    // Registers with the three children and applies the slider-hold setting.
    void onRelayoutDone() override;
    // The menu starts closing: the knob gives up the focus.
    void onCloseStartFirst() override;
    // The confirm and held-key timers.
    void onPreUpdate(float dt) override;

private:
    // The knob's left edge for the gauge's fraction.
    void placeKnob();
    // The knob centred on screen x `x` (clamped to the track), its world x
    // shifted by `offset`, and the gauge's fraction to match.
    void moveKnobTo(float x, float offset);
    // Slider width less knob width: the knob's travel.
    float travel() const;
    CollisionNode* knobHit() const;
    // The reporting node is the live track.
    bool isTrackEvent(const CollisionNode* node) const;
    void readDefaultRange(const GutElement& element, const GutElement* stop);
    void makeTrack();
    void switchOffHold();
    void unregister();

    GuiListenerList<IGuiSliderBehavior> listeners_;
    // The entry of event list 5.
    ComponentInputHandler<SliderBarComponentNode, &SliderBarComponentNode::onSliderInput> inputHandler_{*this};
    // Children, destroyed with the child list.
    GaugeComponentNode* gauge_ = nullptr;
    ButtonComponentNode* knob_ = nullptr;
    CollisionNode* track_ = nullptr;
    float defaultMax_ = 1.0f;
    float defaultMin_ = 0.0f;
    float lastX_ = 0.0f;
    float lastY_ = 0.0f;
    float unit_ = 1.0f;
    float keyStep_ = 8.0f;
    float confirmTimer_ = 0.0f;
    float repeatTimer_ = 0.0f;
    std::uint32_t inputFlags_ = 0;
    bool trackOff_ = false;
    bool confirmPending_ = false;
    bool keyHeld_ = false;
};

} // namespace tvn::gui
