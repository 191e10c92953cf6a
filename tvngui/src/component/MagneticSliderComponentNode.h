#pragma once
// A slider whose knob snaps to stops: a two-position switch or a row of
// choices. Its children are a button (the knob, `ButtonName`), one named hit
// area per stop, optional components that label the stops, and an unnamed
// hit area over the whole slider (the track) that loading adds. The knob is
// dragged between the first and the last stop and, once let go, glides to
// the nearest stop (with two stops: to the other one); a click on a stop or
// the track glides it there; the previous and next keys move it one stop at
// a time through the handler kept in the manager's event list 6.
//
// Sources: MagneticSliderComponentNode.cpp (construction, layout, copying,
// relayout, the index and the public face, keys, close start),
// MagneticSliderComponentNode_motion.cpp (knob drag, clicks, the glide).
#include <cstdint>
#include <vector>

#include "ComponentInputHandler.h"
#include "ComponentNode.h"
#include "../base/GuiListenerList.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "IGuiMagneticSliderBehavior.h"
#include "tvn/gui/IGuiMagneticSliderComponent.h"

namespace tvn::gui {

class ButtonComponentNode;
class CollisionNode;
class GuiMenu;

class MagneticSliderComponentNode : public ComponentNode,
                                    public IGuiMagneticSliderComponent,
                                    public IGuiButtonBehavior,
                                    public IGuiCollisionBehavior {
public:
    // The manager's event list the key handler is kept in.
    static constexpr std::int32_t kEventList = 6;
    // Seconds of the glide after a click and after the knob is let go.
    static constexpr float kClickGlideTime = 0.15f;
    static constexpr float kReleaseGlideTime = 0.05f;

    explicit MagneticSliderComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    // Leaves the event list and the knob's, the track's and the stops'
    // listeners; the children go with the child list.
    ~MagneticSliderComponentNode() override;

    // --- Node ------------------------------------------------------------------
    std::int32_t getKind() const override { return kKindNumberMagneticSlider; }
    IGuiMagneticSliderComponent* asMagneticSliderFace() override { return this; }
    MagneticSliderComponentNode* asMagneticSliderComponent() override { return this; }
    // The component's own, the knob from `ButtonName`, then the track.
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // The component's copy; the knob is found again by name.
    void copyFrom(const GuiNode& source) override;
    // Stores the flags (they pick the previous and next keys) and keeps the
    // key handler in event list 6.
    void enableInput(std::uint32_t flags) override;
    void disableInput() override;

    // --- IGuiMagneticSliderComponent -------------------------------------------
    void addListener(IGuiMagneticSliderBehavior* listener) override { listeners_.add(listener); }
    void removeListener(IGuiMagneticSliderBehavior* listener) override { listeners_.remove(listener); }
    void setIndex(std::int32_t index, bool immediate, bool notify) override;
    void setTouchFilter(bool on) override;
    IGuiButtonComponent* getButton() override;
    std::int32_t getIndex() const override { return currentIndex_; }
    IGuiCollisionNode* getStop(std::int32_t index) override;
    void setTapEnabled(bool enabled) override { tapEnabled_ = enabled; }

    // --- IGuiButtonBehavior: the knob ------------------------------------------
    void onButtonDown(IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x, std::int32_t y) override;
    void onButtonMove(IGuiButtonComponent* button, std::int32_t x, std::int32_t y) override;
    void onButtonEnd(IGuiButtonComponent* button) override;

    // --- IGuiCollisionBehavior: the track and the stops ------------------------
    void onClicked(CollisionNode* node, std::int32_t x, std::int32_t y) override;

    // --- Keys ------------------------------------------------------------------
    // The previous or next key of the input flags moves the knob one stop;
    // a key repeat goes to the listeners first. True when consumed.
    bool onMagneticInput(GuiNode* element, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                         std::uint32_t release);
    // What event list 6 holds for this slider.
    IGuiEventListener* getInputHandler() { return &inputHandler_; }

    // --- Read by tests and owners ------------------------------------------------
    ButtonComponentNode* getKnob() const { return knob_; }
    CollisionNode* getTrack() const { return track_; }
    std::int32_t getStopCount() const { return static_cast<std::int32_t>(stops_.size()); }
    const std::vector<GuiNode*>& getLabels() const { return labels_; }

protected:
    // Gathers the track, stops and labels again, puts the knob on the first
    // stop, registers with the knob, the track and the stops, then the
    // component's relayout.
    void onRelayoutDone() override;
    // The glide.
    void onUpdate(float dt) override;
    // A knob still holding the focus is let go.
    void onCloseStartFirst() override;

private:
    // What the knob is doing: dragged, let go (it glides at the next update)
    // or gliding to the target stop.
    enum class Motion : std::uint8_t { Idle, Gliding, Dragging, Released };

    bool isStop(std::int32_t index) const { return index >= 0 && index < getStopCount(); }
    float stopX(std::int32_t index) const;
    CollisionNode* knobCollision() const;
    // With two stops or fewer the knob goes to the other stop.
    std::int32_t otherStop() const { return (currentIndex_ - 1) & 1; }
    // The stop whose x (plus half its width with `centre`) lies nearest to
    // `x`; the first of equals wins; -1 without stops.
    std::int32_t nearestStop(float x, bool centre) const;
    // The label looks of a change from `oldIndex`.
    void playLabelLooks(std::int32_t oldIndex, bool immediate);
    // Starts the glide of a let-go knob, or settles without a stop to go to.
    void beginReleaseGlide(float dt);
    void glideStep(float dt);
    void gatherChildren();
    void unregister();
    template <class Call>
    void tellListeners(Call call)
    {
        listeners_.forEach(call);
    }

    GuiListenerList<IGuiMagneticSliderBehavior> listeners_;
    // The entry of event list 6.
    ComponentInputHandler<MagneticSliderComponentNode, &MagneticSliderComponentNode::onMagneticInput> inputHandler_{
        *this};
    // Children, destroyed with the child list.
    std::vector<CollisionNode*> stops_;
    std::vector<GuiNode*> labels_;
    ButtonComponentNode* knob_ = nullptr;
    CollisionNode* track_ = nullptr;
    float minX_ = 0.0f;
    float maxX_ = 0.0f;
    float glideTime_ = kReleaseGlideTime;
    float glideElapsed_ = 0.0f;
    std::int32_t lastPointX_ = 0;
    std::int32_t lastPointY_ = 0;
    std::int32_t targetIndex_ = -1;
    std::int32_t currentIndex_ = -1;
    Motion motion_ = Motion::Idle;
    std::uint32_t inputFlags_ = 0;
    bool tapEnabled_ = true;
};

} // namespace tvn::gui
