// A scroll view's life outside touch motion: construction and destruction,
// layout, copying, the binding at every relayout, and the face's settings.
#include "ScrollviewComponentNode.h"

#include <algorithm>
#include <vector>

#include "ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"
#include "ScrollbarComponentNode.h"
#include "ScrollviewComponentNodeData.h"

namespace tvn::gui {

// Ties a frame to the parts it works with: the view it moves, a touch surface and two bars. The
// pointers come from the layout or from copyFrom, and onRelayoutDone then registers the scroll
// view with the surface and the bars, so a copy is not bound to its own parts before its first
// relayout. updateAxes compares view and frame and passes both sizes to the behaviors, the bars
// among them, which size, show or hide themselves by the result. Code that resizes the view
// therefore needs updateAxes afterwards, directly or through a relayout.
ScrollviewComponentNode::ScrollviewComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

// The parts are children, destroyed with the child list, which the base class still holds while
// this body runs. Unregistering has to happen here, as unbindParts calls into them.
ScrollviewComponentNode::~ScrollviewComponentNode()
{
    inputHandler_.leave();
    unbindParts();
    view_ = nullptr;
}

// Takes back the listener registrations made by onRelayoutDone but leaves the pointers set; the
// caller replaces them or is being destroyed.
void ScrollviewComponentNode::unbindParts()
{
    for (ScrollbarComponentNode* bar : {verticalBar_, horizontalBar_}) {
        if (bar != nullptr) {
            bar->removeListener(this);
        }
    }
    if (collision_ != nullptr) {
        collision_->removeListener(this);
        collision_->setComponentFlag(CollisionNode::ComponentFlag::InScrollView, false);
        // Another component may have claimed the surface since the last relayout; its claim must
        // survive.
        if (collision_->getComponent() == this) {
            collision_->setComponent(nullptr);
        }
    }
}

// --- Layout and copying --------------------------------------------------------

const GutElement* ScrollviewComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    // The scroll view's own properties start at "ViewName" after the base ones.
    const std::uint32_t key = gutKey("ViewName");
    // The search goes on among the siblings after the element where the base stopped, or among the
    // children of `element` when the base returned null.
    const GutElement* first = stop != nullptr ? stop->findNextSibling(key) : element.findChild(key);
    const GuiServices* manager = getGuiManager();
    if (first != nullptr && manager != nullptr && manager->getScrollviewNodeData() != nullptr) {
        manager->getScrollviewNodeData()->apply(first, *this);
    }
    // The result is the base's stopping point, not the end of the scroll view's own properties.
    return stop;
}

GuiNode* ScrollviewComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new ScrollviewComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void ScrollviewComponentNode::copyFrom(const GuiNode& source)
{
    if (&source == this) {
        return;
    }
    ComponentNode::copyFrom(source);
    // The cast is a query; it changes nothing.
    const ScrollviewComponentNode* other = const_cast<GuiNode&>(source).asScrollviewComponent();
    // A source of another kind gives its base part only; the settings and parts here stay as they
    // were.
    if (other == nullptr) {
        return;
    }
    maxVelocity_ = other->maxVelocity_;
    acceleration_ = other->acceleration_;
    scrollType_ = other->scrollType_;

    // The children were rebuilt as clones: the named nodes are found again.
    unbindParts();
    // Taking over the source's pointers would tie this scroll view to the other one's children, so
    // each part is looked up here by its name. A part the source lacks, or one not found, becomes
    // null.
    const auto ownChild = [this](const GuiNode* theirs) -> GuiNode* {
        return theirs != nullptr ? findChildByKey(theirs->getName()) : nullptr;
    };
    GuiNode* collision = ownChild(other->collision_);
    collision_ = collision != nullptr ? collision->asCollisionNode() : nullptr;
    view_ = ownChild(other->view_);
    GuiNode* vertical = ownChild(other->verticalBar_);
    verticalBar_ = vertical != nullptr ? vertical->asScrollbarComponent() : nullptr;
    GuiNode* horizontal = ownChild(other->horizontalBar_);
    horizontalBar_ = horizontal != nullptr ? horizontal->asScrollbarComponent() : nullptr;
    if (view_ != nullptr) {
        const Pair& position = view_->getPosition();
        const Pair& size = view_->getSize();
        viewOrigin_ = {position[0], position[1]};
        viewDesignSize_ = {size[0], size[1]};
        // A third of the view's size per axis: a view of 300 by 600 gives 100 and 200.
        overscrollAllowance_ = {size[0] / 3.0f, size[1] / 3.0f};
    }

    wheelEnabled_ = other->wheelEnabled_;
    resetButtonEnabled_ = other->resetButtonEnabled_;
    listFlag_ = other->listFlag_;
    inputDisabled_ = other->inputDisabled_;
    cancelOnMultiTouch_ = other->cancelOnMultiTouch_;
    leftDirectionSet_ = other->leftDirectionSet_;
    recoilDisabled_ = other->recoilDisabled_;
}

// --- Binding ---------------------------------------------------------------------

void ScrollviewComponentNode::onRelayoutDone()
{
    const auto bindBar = [this](ScrollbarComponentNode* bar, bool vertical) {
        if (bar != nullptr) {
            bar->setVertical(vertical);
            // The link runs both ways: the scroll view hears the knob being moved, and as a
            // behavior the bar hears size changes and scrolling. It must be in place before
            // updateAxes below, which sends the bar its first sizes.
            bar->addListener(this);
            addBehavior(bar);
        }
    };
    bindBar(verticalBar_, true);
    bindBar(horizontalBar_, false);
    if (collision_ != nullptr) {
        collision_->setScrollSurface(true, true);
        collision_->addListener(this);
        // The key pass finds the scroll view through its surface, and a second
        // touch reaches the drag on it through the surface's component.
        collision_->setComponentFlag(CollisionNode::ComponentFlag::InScrollView, true);
        collision_->setComponent(this);
    }
    // The view only grows here: 300 by 200 with children reaching 250 by 900 becomes 300 by 900.
    // This comes before updateAxes so that the axes are judged by the final size.
    if (view_ != nullptr && !isManagerLocked()) {
        const Pair extent = view_->getChildrenExtent();
        const Pair& size = view_->getSize();
        view_->setSize(std::max(size[0], extent[0]), std::max(size[1], extent[1]));
    }
    updateAxes();
    if (const GuiServices* manager = getGuiManager(); manager != nullptr && manager->isSliderHold()) {
        std::vector<IGuiCollisionNode*> areas;
        collectByTag(areas, orlet::OlQID());
        for (IGuiCollisionNode* area : areas) {
            if (CollisionNode* node = area->getNode()->asCollisionNode()) {
                node->setHoldWhenCovered(false);
            }
        }
    }
    ComponentNode::onRelayoutDone();
}

void ScrollviewComponentNode::updateAxes()
{
    for (ScrollbarComponentNode* bar : {verticalBar_, horizontalBar_}) {
        if (bar != nullptr && bar->getKnob() != nullptr) {
            bar->getKnob()->setCursorAnchorEnabled(false);
        }
    }
    // Without a view the behaviors are not told either, so the bars keep their last state.
    if (view_ == nullptr) {
        horizontal_ = false;
        vertical_ = false;
        return;
    }
    const Pair& frame = getSize();
    const Pair& content = view_->getSize();
    // Equal sizes do not scroll. With a frame of 400 by 300 and a view of 400 by 900, only the
    // vertical axis does: the vertical bar computes a ratio of 300 / 900 and shows a knob a third
    // of its length, if the minimum allows, while the horizontal bar gets 1 and hides.
    horizontal_ = content[0] > frame[0];
    vertical_ = content[1] > frame[1];
    tellBehaviors([this, &frame, &content](IGuiScrollviewBehavior& behavior) {
        behavior.onScrollAreaChanged(this, frame[0], frame[1], content[0], content[1]);
    });
}

// --- The face's settings and parts ------------------------------------------------

IGuiNode* ScrollviewComponentNode::getView()
{
    return view_ != nullptr ? view_->getNodeInterface() : nullptr;
}

void ScrollviewComponentNode::setContentHeight(float height)
{
    if (view_ == nullptr) {
        return;
    }
    // A height below the children's extent does not outlast onRelayoutDone, which grows the view
    // again unless the manager is locked.
    view_->setSize(view_->getSize()[0], height);
    setScrollPosition(0.0f, 0.0f);
    relayoutRecursive();
}

void ScrollviewComponentNode::fitContentSize(bool keepPosition)
{
    if (view_ == nullptr) {
        return;
    }
    const Pair extent = view_->getChildrenExtent();
    // Unlike the relayout, this can also shrink the view.
    view_->setSize(extent[0], extent[1]);
    if (keepPosition) {
        const Pair position = view_->getPosition();
        // Setting the same position again clamps it to the new size, so a view that became shorter
        // is not left scrolled past its end.
        setScrollPosition(position[0], position[1]);
    } else {
        setScrollPosition(0.0f, 0.0f);
    }
    updateAxes();
}

void ScrollviewComponentNode::setCollisionFlag(bool on)
{
    if (collision_ != nullptr) {
        collision_->setTouchFilter(on);
    }
}

void ScrollviewComponentNode::setCollisionOption(bool on)
{
    if (collision_ != nullptr) {
        collision_->setHoldWhenCovered(on);
    }
}

void ScrollviewComponentNode::setLocked(bool locked)
{
    // Shares its flag with setInputDisabled: unlocking enables input even if it was disabled
    // separately before.
    setInputDisabled(locked);
    for (ScrollbarComponentNode* bar : {verticalBar_, horizontalBar_}) {
        if (bar == nullptr) {
            continue;
        }
        if (locked) {
            bar->close();
        } else {
            bar->open();
        }
    }
}

// True while the surface has focus, a knob is dragged or the wheel has moved the view. The motion
// state is not asked, so inertia or an auto-scroll alone does not count.
bool ScrollviewComponentNode::isOperating() const
{
    if (collision_ != nullptr && collision_->isFocused()) {
        return true;
    }
    for (const ScrollbarComponentNode* bar : {horizontalBar_, verticalBar_}) {
        if (bar != nullptr && bar->isDragging()) {
            return true;
        }
    }
    return wheelMoved_;
}

void ScrollviewComponentNode::setSizeAll(float width, float height)
{
    setSize(width, height);
    if (collision_ != nullptr) {
        collision_->setSize(width, height);
    }
    // The view gets exactly the frame's size, leaving nothing to scroll until it grows again. The
    // axis flags and bars keep their old state until the next updateAxes.
    if (view_ != nullptr) {
        view_->setSize(width, height);
    }
}

void ScrollviewComponentNode::setPartsEnabled(bool enabled)
{
    for (ScrollbarComponentNode* bar : {verticalBar_, horizontalBar_}) {
        if (bar != nullptr) {
            bar->setPartsEnabled(enabled);
        }
    }
    if (collision_ != nullptr) {
        collision_->setEnabled(enabled);
    }
}

void ScrollviewComponentNode::cancelTouchOnMultiTouch(CollisionNode* collision)
{
    // The null test matters: without a surface, a null argument would equal collision_ and be
    // dereferenced.
    if (cancelOnMultiTouch_ && collision != nullptr && collision == collision_) {
        collision->cancelPress();
    }
}

void ScrollviewComponentNode::cancelIfCaptured(CollisionNode* node)
{
    // Asks for a captured drag instead of the multi-touch setting, so it works with that setting
    // off; a press that has not captured the surface is left alone.
    if (dragCaptured_ && node != nullptr && node == collision_) {
        node->cancelPress();
    }
}

// --- Helpers -----------------------------------------------------------------------

bool ScrollviewComponentNode::isManagerLocked() const
{
    const GuiServices* manager = getGuiManager();
    // No manager counts as unlocked.
    return manager != nullptr && manager->isComponentLocked();
}

float ScrollviewComponentNode::getTouchScale() const
{
    return getWidgetScale();
}

float ScrollviewComponentNode::getFrameRateScale() const
{
    // A widget scale of 2 gives 60. Without an owner the result is 1, not 30.
    return getOwner() != nullptr ? 30.0f * getWidgetScale() : 1.0f;
}

} // namespace tvn::gui
