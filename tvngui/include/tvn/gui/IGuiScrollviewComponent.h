#pragma once
// The public face of a scroll view: a frame that shows a larger child (the
// view) and moves it by touch, wheel, keys, its bars and the calls below.
// Positions are the view's position in the frame: on a scrolling axis they
// lie in [frame size − view size, 0].
#include <cstdint>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiNode;
class IGuiScrollviewBehavior;

// One pad focus target, found by Tag in the scroll view's subtree; the
// cursor among the target's own descendants, the neighbours anywhere in it.
struct ScrollInputTargetDesc {
    orlet::OlQID targetTag;
    orlet::OlQID cursorTag;
    orlet::OlQID leftTag;
    orlet::OlQID rightTag;
    orlet::OlQID upTag;
    orlet::OlQID downTag;
    // 1 scales the target by focusScale while it is focused.
    std::int32_t focusMode = 0;
    float focusScale = 1.0f;
};

class IGuiScrollviewComponent : public virtual GuiInterface {
public:
    // Listeners: each held once, in the order added.
    virtual void addBehavior(IGuiScrollviewBehavior* behavior) = 0;
    virtual void removeBehavior(IGuiScrollviewBehavior* behavior) = 0;
    // Brings `node` (a descendant of the view) into the frame: centred, or
    // only as far as needed with scroll-into-view-minimal.
    virtual void scrollToNode(IGuiNode* node) = 0;
    virtual void scrollToTop() = 0;
    virtual void scrollToBottom(bool animated) = 0;
    // Resizes the view to (its width, `height`), goes to the top and lays
    // the scroll view out again.
    virtual void setContentHeight(float height) = 0;
    // Resizes the view to its children's extent.
    virtual void fitContentSize(bool keepPosition) = 0;
    // Touches, keys and the wheel are ignored.
    virtual void setInputDisabled(bool disabled) = 0;
    // Clamps and moves the view, telling the listeners first.
    virtual void setScrollPosition(float x, float y) = 0;
    // Null without a view.
    virtual IGuiNode* getView() = 0;
    virtual void setWheelEnabled(bool enabled) = 0;
    // Pixels per wheel or key step.
    virtual void setWheelStep(float horizontal, float vertical) = 0;
    // R3 scrolls back to the top while the pointer is over.
    virtual void setResetButtonEnabled(bool enabled) = 0;
    // Outputs untouched without a view.
    virtual void getScrollPosition(float& x, float& y) const = 0;
    // A second touch cancels this scroll view's touch.
    virtual void setCancelOnMultiTouch(bool on) = 0;
    // The clamp of setScrollPosition without moving; outputs untouched
    // without a view.
    virtual void clampScrollPosition(float& outX, float& outY, float x, float y) const = 0;
    virtual void addInputTarget(const ScrollInputTargetDesc& desc) = 0;
    virtual void clearInputTargets() = 0;
    virtual void focusInputTarget(const orlet::OlQID& tag, bool scrollIntoView) = 0;
    // The tag of the focused target, empty when none.
    virtual orlet::OlQID getFocusedInputTarget() const = 0;
    // The collision node's touch filter.
    virtual void setCollisionFlag(bool on) = 0;
    // No overscroll while dragging, hence no spring-back.
    virtual void setRecoilDisabled(bool disabled) = 0;
    // The scroll view works as a stepped image viewer.
    virtual void setZoomMode(bool on) = 0;
    // 1 when the zoom was applied.
    virtual std::int32_t applyZoom() = 0;
    virtual void stepZoom(std::int32_t value) = 0;
    virtual std::int32_t getZoomStep() const = 0;
    // Clamped to 1 … 127.
    virtual void setZoomStepCount(std::int32_t count) = 0;
    // Input off and both bars closed, or the reverse.
    virtual void setLocked(bool locked) = 0;
    // A drag, a bar drag or a wheel move this frame.
    virtual bool isOperating() const = 0;
    virtual void setScrollIntoViewMinimal(bool on) = 0;
    virtual void setAnimatedScrollToNode(bool on) = 0;
    virtual bool isAutoScrolling() const = 0;
    // The position that just reveals `node`; 1 (and the outputs written)
    // when a move is needed.
    virtual std::int32_t getRevealOffset(IGuiNode* node, float& outX, float& outY) = 0;
};

} // namespace tvn::gui
