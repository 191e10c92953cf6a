#pragma once
// A scroll view: a component that shows a large child (the view) through
// its own smaller frame and moves the view by touch drags with inertia and
// spring-back, by the wheel, keys and sticks, by its two bars and by code.
// It can also carry pad focus targets among its descendants and work as a
// stepped image viewer (zoom mode).
//
// Sources: ScrollviewComponentNode.cpp (construction, loading, binding,
// copying and the face's settings), ScrollviewComponentNode_positions.cpp
// (clamping, moves, bars, scroll to node), ScrollviewComponentNode_motion.cpp
// (touch events, drag, inertia, spring-back, auto-scroll, close start),
// ScrollviewComponentNode_input.cpp (wheel, buttons and direction keys),
// ScrollviewComponentNode_targets.cpp (pad focus targets),
// ScrollviewComponentNode_zoom.cpp (zoom mode).
#include <array>
#include <cstdint>
#include <vector>

#include "orlet/OlQID.h"
#include "ComponentInputHandler.h"
#include "ComponentNode.h"
#include "../base/GuiListenerList.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "IGuiScrollbarListener.h"
#include "IGuiScrollviewBehavior.h"
#include "tvn/gui/IGuiScrollviewComponent.h"

namespace tvn::gui {

class CollisionNode;
class GuiMenu;
class ScrollbarComponentNode;
class ScrollviewComponentNodeData;

// One pad focus target (see ScrollInputTargetDesc). Nodes are descendants
// of the scroll view, destroyed with its subtree.
struct ScrollInputTarget {
    GuiNode* node = nullptr;
    GuiNode* cursor = nullptr;
    GuiNode* left = nullptr;
    GuiNode* right = nullptr;
    GuiNode* up = nullptr;
    GuiNode* down = nullptr;
    std::int32_t focusMode = 0;
    float focusScale = 1.0f;
    bool focused = false;
};

class ScrollviewComponentNode : public ComponentNode,
                                public IGuiScrollviewComponent,
                                public IGuiCollisionBehavior,
                                public IGuiScrollbarListener {
public:
    // Motion states.
    static constexpr std::int16_t kMotionIdle = -1;
    static constexpr std::int16_t kMotionAutoScroll = 0;
    static constexpr std::int16_t kMotionDrag = 1;
    static constexpr std::int16_t kMotionInertia = 2;
    // Seconds an auto-scroll (spring-back, animated scroll to a node) takes.
    static constexpr float kAutoScrollDuration = 0.8f;
    // enableInput's mode bits: the manager's input list 1 instead of 0, and
    // directions from the left stick and direction keys.
    static constexpr std::uint32_t kInputListBit = 1u << 20;
    static constexpr std::uint32_t kLeftDirectionBit = 1u << 16;
    // Marks added to the input words.
    static constexpr std::uint32_t kConfirmMark = 0x40000000u;
    static constexpr std::uint32_t kCancelMark = 0x80000000u;
    // R3.
    static constexpr std::uint32_t kResetButtonBit = 0x2000u;

    explicit ScrollviewComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    // Leaves the input list and unregisters from its bars and collision node.
    ~ScrollviewComponentNode() override;

    // --- Node ------------------------------------------------------------------
    std::int32_t getKind() const override { return kKindNumberScrollview; }
    IGuiScrollviewComponent* asScrollviewFace() override { return this; }
    ScrollviewComponentNode* asScrollviewComponent() override { return this; }
    // The component's own properties, then the scroll view's from "ViewName".
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // Settings and flags of a source scroll view, its nodes found again by
    // key among this one's children; never its listeners or motion.
    void copyFrom(const GuiNode& source) override;

    // --- IGuiScrollviewComponent -----------------------------------------------
    void addBehavior(IGuiScrollviewBehavior* behavior) override { behaviors_.add(behavior); }
    void removeBehavior(IGuiScrollviewBehavior* behavior) override { behaviors_.remove(behavior); }
    void scrollToNode(IGuiNode* node) override;
    void scrollToTop() override { setScrollPosition(0.0f, 0.0f); }
    void scrollToBottom(bool animated) override;
    void setContentHeight(float height) override;
    void fitContentSize(bool keepPosition) override;
    void setInputDisabled(bool disabled) override { inputDisabled_ = disabled; }
    void setScrollPosition(float x, float y) override;
    IGuiNode* getView() override;
    void setWheelEnabled(bool enabled) override { wheelEnabled_ = enabled; }
    void setWheelStep(float horizontal, float vertical) override { wheelStep_ = {horizontal, vertical}; }
    void setResetButtonEnabled(bool enabled) override { resetButtonEnabled_ = enabled; }
    void getScrollPosition(float& x, float& y) const override;
    void setCancelOnMultiTouch(bool on) override { cancelOnMultiTouch_ = on; }
    void clampScrollPosition(float& outX, float& outY, float x, float y) const override;
    void setCollisionFlag(bool on) override;
    void setRecoilDisabled(bool disabled) override { recoilDisabled_ = disabled; }
    void setLocked(bool locked) override;
    bool isOperating() const override;
    void setScrollIntoViewMinimal(bool on) override { scrollIntoViewMinimal_ = on; }
    void setAnimatedScrollToNode(bool on) override { animatedScrollToNode_ = on; }
    bool isAutoScrolling() const override { return autoScrolling_; }
    std::int32_t getRevealOffset(IGuiNode* node, float& outX, float& outY) override;

    // The touch surface (CollisionName); the scroll view registers with it at
    // every relayout.
    CollisionNode* getCollisionNode() const override { return collision_; }
    void setCollisionNode(CollisionNode* node) override { collision_ = node; }

    // --- IGuiCollisionBehavior: the scroll view's own collision node -----------
    void onDown(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onMove(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onIn(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onLeave(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onCancel(CollisionNode* node) override;
    void onEnd(CollisionNode* node) override;

    // --- IGuiScrollbarListener ---------------------------------------------------
    void onScrollbarMoved(ScrollbarComponentNode* bar, float ratio) override;
    void onScrollbarPage(ScrollbarComponentNode* /*bar*/, bool /*towardStart*/) override {}

    // --- Operations for lists, logs and menus ------------------------------------
    // The size of the frame, its collision node and its view.
    void setSizeAll(float width, float height);
    // Ends the current touch as a release would.
    void endTouch();
    // Both bars' and the collision node's enable switches.
    void setPartsEnabled(bool enabled);
    // The collision node's hold option.
    void setCollisionOption(bool on);
    void stopAutoScroll();
    void stopInertiaIfRunning();
    void startAutoScroll();
    // Which axes scroll, told to the listeners as onScrollAreaChanged.
    void updateAxes();
    // Clamps (x, y) as setScrollPosition does; true, with the auto-scroll
    // axes marked, when the view does not already stand there.
    bool clampTarget(float& x, float& y);
    // Moves the view by a drag or inertia step within the overscroll
    // allowance: 1 when it moved, −1 when it did not.
    std::int32_t moveBy(float dx, float dy, bool noOverscroll);
    // A second touch is down: with cancel on multi-touch, the own collision
    // node gives its touch up.
    void cancelTouchOnMultiTouch(CollisionNode* collision);
    // The same while a drag holds the collision node: what the manager asks
    // of every touched area's scroll container when multi-touch is off.
    void cancelIfCaptured(CollisionNode* node);
    // scrollByStep: steps × step along the scrolling axis (vertical first);
    // true when the view moved.
    bool scrollByStep(std::int32_t steps, float stepX, float stepY);

    // --- Read by tests, bars and owners ------------------------------------------
    GuiNode* getViewNode() const { return view_; }
    ScrollbarComponentNode* getVerticalBar() const { return verticalBar_; }
    ScrollbarComponentNode* getHorizontalBar() const { return horizontalBar_; }
    const std::vector<IGuiScrollviewBehavior*>& getBehaviors() const { return behaviors_.get(); }
    std::int16_t getMotionState() const { return motionState_; }
    float getFlickSpeed() const { return flickSpeed_; }
    float getMaxVelocity() const { return maxVelocity_; }
    float getAcceleration() const { return acceleration_; }
    std::int32_t getScrollType() const { return scrollType_; }
    const std::array<float, 2>& getViewOrigin() const { return viewOrigin_; }
    const std::array<float, 2>& getViewDesignSize() const { return viewDesignSize_; }
    const std::array<float, 2>& getOverscrollAllowance() const { return overscrollAllowance_; }
    const std::array<float, 2>& getAutoScrollTarget() const { return autoScrollTarget_; }
    // The view's position when the current touch went down.
    const std::array<float, 2>& getTouchStartPosition() const { return touchStartPosition_; }
    bool isHorizontal() const { return horizontal_; }
    bool isVertical() const { return vertical_; }
    bool isDragCaptured() const { return dragCaptured_; }
    bool isTouching() const { return touching_; }
    bool isAutoScrollHeld() const { return autoScrollHeld_; }
    bool isInputDisabled() const { return inputDisabled_; }
    bool isWheelEnabled() const { return wheelEnabled_; }
    const std::array<float, 2>& getWheelStep() const { return wheelStep_; }
    bool isRecoilDisabled() const { return recoilDisabled_; }
    bool isCancelOnMultiTouch() const { return cancelOnMultiTouch_; }
    bool isResetButtonEnabled() const { return resetButtonEnabled_; }
    bool isLeftDirectionSet() const { return leftDirectionSet_; }
    bool isPointerOver() const { return pointerOverWheel_; }
    bool isZoomMode() const { return zoomMode_; }
    std::int32_t getZoomStepCount() const { return zoomStepCount_; }
    const std::vector<ScrollInputTarget>& getInputTargets() const { return inputTargets_; }
    // Copied with the settings; read by list scroll views.
    bool getListFlag() const { return listFlag_; }
    void setListFlag(bool on) { listFlag_ = on; }

    // --- Wheel, buttons and direction keys (ScrollviewComponentNode_input.cpp) --
    // Additions for this section go here.
    // Joins the manager's input list 0 or 1 (kInputListBit); kLeftDirectionBit
    // takes directions from the left set.
    void enableInput(std::uint32_t mode) override;
    void disableInput() override;
    // The input listener the manager's input list holds.
    IGuiEventListener* getInputHandler() { return &inputHandler_; }
    // The input listener step: confirm and cancel marks, the listeners,
    // target navigation and direction scrolling.
    void onInput(GuiNode* event, std::uint32_t word1, std::uint32_t word2, std::uint32_t word3, bool& handled);

    // --- Pad focus targets (ScrollviewComponentNode_targets.cpp) ----------------
    // Additions for this section go here.
    void addInputTarget(const ScrollInputTargetDesc& desc) override;
    void clearInputTargets() override { inputTargets_.clear(); }
    void focusInputTarget(const orlet::OlQID& tag, bool scrollIntoView) override;
    orlet::OlQID getFocusedInputTarget() const override;

    // --- Zoom mode (ScrollviewComponentNode_zoom.cpp) ---------------------------
    // Additions for this section go here.
    void setZoomMode(bool on) override;
    std::int32_t applyZoom() override;
    void stepZoom(std::int32_t value) override;
    std::int32_t getZoomStep() const override { return zoomStep_; }
    void setZoomStepCount(std::int32_t count) override;

protected:
    // Binding at the end of every relayout: bars, collision node, the view
    // grown to its children, the axes.
    void onRelayoutDone() override;
    // Its menu starts closing: every motion stops.
    void onCloseStartFirst() override;
    // The motion state machine.
    void onPreUpdate(float dt) override;
    // Wheel, reset button and wheel zoom (ScrollviewComponentNode_input.cpp).
    void onUpdate(float dt) override;
    // The zoom layout in zoom mode (ScrollviewComponentNode_zoom.cpp).
    void onRefresh(bool flag) override;

    // Hooks for list scroll views; the scroll view's own do nothing.
    virtual void adjustScrollMove(float& /*x*/, float& /*y*/) {}
    virtual bool onFixedTouchEnd(CollisionNode* /*collision*/) { return false; }
    virtual bool isAutoScrollSettledY() const { return false; }
    virtual void onAutoScrollStarted() {}
    virtual void onAutoScrollStopped() {}
    virtual void onAutoScrollFinished() {}
    // Aims the next auto-scroll on one axis (0 x, 1 y) and marks that axis
    // as moving.
    void setAutoScrollAxisTarget(std::size_t axis, float target)
    {
        autoScrollTarget_[axis] = target;
        (axis == 0 ? autoScrollX_ : autoScrollY_) = true;
    }

private:
    friend class ScrollviewComponentNodeData;

    // The entry of the manager's input list.
    class InputHandler final : public ComponentInputEntry {
    public:
        explicit InputHandler(ScrollviewComponentNode& view) : ComponentInputEntry(view), view_(view) {}
        void handleInput(GuiNode* node, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                         std::uint32_t release, bool& handled) override;

    private:
        ScrollviewComponentNode& view_;
    };

    // --- Helpers (ScrollviewComponentNode.cpp) ---------------------------------
    bool isManagerLocked() const;
    // The owning widget's scale; 1 without one.
    float getTouchScale() const;
    // 30 × scale, or 1 without an owning widget (speed cap and deceleration).
    float getFrameRateScale() const;
    void unbindParts();

    // --- Positions and notifications (ScrollviewComponentNode_positions.cpp) --
    // Per axis position / (frame − view); 0 where the view is as large as
    // the frame.
    std::array<float, 2> scrollRatios(float x, float y) const;
    void notifyScrolled(float dx, float dy);
    void tellMonitorsScrolled(float dx, float dy);
    template <class Call>
    void tellBehaviors(Call call)
    {
        behaviors_.forEach(call);
    }
    // The view position that centres `node`: false when it is not in the view.
    bool getCenteringOffset(IGuiNode* node, float& outX, float& outY) const;

    // --- Input (ScrollviewComponentNode_input.cpp) ------------------------------
    // Private additions for this section go here.

    // --- Motion (ScrollviewComponentNode_motion.cpp) ----------------------------
    void autoScrollStep(float dt);
    std::int32_t dragStep(bool noOverscroll);
    void inertiaStep(float dt);
    void stopInertia();
    bool checkRecoil(CollisionNode* collision);
    // (x, y, 0, w) through the inverse of an affine world matrix; zero when
    // it has none.
    static std::array<float, 4> inverseTransform(const Matrix44& matrix, float x, float y, float w);

    // --- Targets (ScrollviewComponentNode_targets.cpp) -------------------------
    // Private additions for this section go here.
    // True when it clicked the focused target's button.
    bool confirmFocusedTarget(std::uint32_t word2);
    // True when the focus moved to another target.
    bool navigateTargets(GuiNode* event, std::uint32_t word3);

    // --- Zoom (ScrollviewComponentNode_zoom.cpp) --------------------------------
    // Private additions for this section go here.
    void refreshZoomLayout();
    // One zoom step toward the sign of `value` (a wheel value of any size).
    void stepZoomBy(float value);

    std::vector<ScrollInputTarget> inputTargets_;
    GuiListenerList<IGuiScrollviewBehavior> behaviors_;
    InputHandler inputHandler_{*this};
    // Per-frame motion in view space; during inertia a unit direction scaled
    // by the step.
    std::array<float, 4> velocity_{};
    // Children, destroyed with the child list.
    GuiNode* view_ = nullptr;
    ScrollbarComponentNode* verticalBar_ = nullptr;
    ScrollbarComponentNode* horizontalBar_ = nullptr;
    CollisionNode* collision_ = nullptr;
    float acceleration_ = -70.0f;
    float maxVelocity_ = 50.0f;
    float flickSpeed_ = 0.0f;
    float autoScrollElapsed_ = 0.0f;
    std::array<float, 2> viewDesignSize_{};
    std::array<float, 2> viewOrigin_{};
    std::array<float, 2> overscrollAllowance_{};
    std::array<float, 2> touchStartPosition_{};
    std::array<float, 2> autoScrollTarget_{};
    std::array<float, 2> wheelStep_{10.0f, 10.0f};
    std::int32_t scrollType_ = 0;
    std::array<std::int16_t, 2> touchDownPoint_{};
    std::int16_t motionState_ = kMotionIdle;
    bool wheelMoved_ = false;
    bool horizontal_ = false;
    bool vertical_ = false;
    bool dragCaptured_ = false;
    bool touching_ = false;
    bool autoScrolling_ = false;
    bool autoScrollHeld_ = false;
    bool dragStarted_ = false;
    bool inputDisabled_ = false;
    bool wheelEnabled_ = false;
    bool pointerOverWheel_ = false;
    bool listFlag_ = false;
    bool cancelOnMultiTouch_ = false;
    bool resetButtonEnabled_ = false;
    bool pointerOverReset_ = false;
    bool leftDirectionSet_ = false;
    // Which of the manager's input lists (0 or 1) it joined.
    bool inputListIndex_ = false;
    bool autoScrollX_ = false;
    bool autoScrollY_ = false;
    bool recoilDisabled_ = false;
    bool zoomMode_ = false;
    bool scrollIntoViewMinimal_ = false;
    bool animatedScrollToNode_ = false;
    std::int8_t zoomStep_ = 0;
    std::int8_t zoomStepCount_ = 10;
};

} // namespace tvn::gui
