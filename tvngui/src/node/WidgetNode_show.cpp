// A widget node shown and hidden: with a label of its timeline, with its
// automatic style, or by its widget's show and hide actions; the focus
// manager's reserve list and focus push around them; and its menu's states.
#include "tvn/gui/CustomAnimation.h"
#include "tvn/gui/GuiFocusManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/IGuiMonitor.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/WidgetNode.h"

namespace tvn::gui {
namespace {

// While set the subtree answers not enabled: a widget node that hides takes
// no input during its out animation.
constexpr std::uint16_t kFlagHiding = 0x8;

} // namespace

// A zero label selects this node's own label for the fallback slot; any other label is used as
// given.
orlet::OlQID WidgetNode::labelOr(const orlet::OlQID& label, GuiLabel fallback) const
{
    return isZeroId(label) ? getLabel(fallback) : label;
}

void WidgetNode::leaveReserve()
{
    GuiManager* manager = getGuiManager();
    if (GuiFocusManager* focus = manager != nullptr ? manager->getFocusManager() : nullptr) {
        focus->setReserved(this, false);
    }
}

void WidgetNode::enterReserve()
{
    GuiManager* manager = getGuiManager();
    if (GuiFocusManager* focus = manager != nullptr ? manager->getFocusManager() : nullptr) {
        focus->setReserved(this, true);
    }
}

void WidgetNode::pushFocus()
{
    GuiManager* manager = getGuiManager();
    if (GuiFocusManager* focus = manager != nullptr ? manager->getFocusManager() : nullptr) {
        focus->pushFocusWidget(this);
    }
}

// Returns alpha, offset and scale to neutral, so that a label does not play on top of values left
// by a style. freeStyleState alone drops only the state and leaves these values as they are.
void WidgetNode::dropStyle()
{
    freeStyleState();
    setAlpha(1.0f);
    styleOffset_ = {0.0f, 0.0f};
    styleScale_ = {1.0f, 1.0f};
    markTransformDirty();
}

void WidgetNode::show(bool immediate)
{
    setFlag(true, kFlagHiding);
    GuiNode::show(immediate);
    leaveReserve();
    pushFocus();
}

void WidgetNode::hide(bool immediate)
{
    setFlag(false, kFlagHiding);
    GuiNode::hide(immediate);
    leaveReserve();
}

// Shows the node with a label or a style and pushes the focus at once, without waiting for either
// to end. A node that is already visible and not hiding only gets the focus.
void WidgetNode::showWithLabel(const orlet::OlQID& label, bool useStyle)
{
    // A show over a running hide starts from hidden.
    if (isVisible() && !isZeroId(hideLabel_)) {
        clearVisibleSwitch();
    }
    hideLabel_ = {};
    if (!isVisible()) {
        setFlag(true, kFlagHiding);
        GuiNode::show(true);
        showLabel_ = labelOr(label, GuiLabel::InStart);
        // With useStyle set the label is never played; without it, the style is the fallback for a
        // label that does not play.
        if (useStyle || !playAnimation(showLabel_)) {
            startStyle(1);
        } else {
            dropStyle();
        }
        noticeShowStyle(style_);
    }
    leaveReserve();
    pushFocus();
}

// The node stays visible while its out label plays: hideLabel_ remembers the label, and
// onEndAnimation does the real hide when that label ends. A node that is already hidden only
// leaves the reserve list.
void WidgetNode::hideWithLabel(const orlet::OlQID& label, bool useStyle)
{
    if (isVisible()) {
        setFlag(false, kFlagHiding);
        clearVisibleSwitch();
        // Forgotten so that a late end of the in label does not push the focus onto a node on its
        // way out.
        showLabel_ = {};
        hideLabel_ = labelOr(label, GuiLabel::OutStart);
        // Visible again through the normal path, so that the way out shows.
        GuiNode::show(true);
        if (useStyle || !playAnimation(hideLabel_)) {
            startStyle(-1);
        } else {
            freeStyleState();
        }
        noticeHideStyle(style_);
    }
    leaveReserve();
}

// Like showWithLabel but without a style, and the focus waits: while the in label plays the node
// is on the reserve list, and onEndAnimation takes it off and pushes the focus. If the node was
// already visible or the label does not play, both happen here at once.
void WidgetNode::showReserved(const orlet::OlQID& label)
{
    if (isVisible() && !isZeroId(hideLabel_)) {
        clearVisibleSwitch();
    }
    hideLabel_ = {};
    if (!isVisible()) {
        setFlag(true, kFlagHiding);
        GuiNode::show(true);
        showLabel_ = labelOr(label, GuiLabel::InStart);
        if (playAnimation(showLabel_)) {
            // The focus follows when the label ends.
            enterReserve();
            return;
        }
    }
    leaveReserve();
    pushFocus();
}

void WidgetNode::hideWithLabelOnly(const orlet::OlQID& label)
{
    if (isVisible()) {
        setFlag(false, kFlagHiding);
        clearVisibleSwitch();
        showLabel_ = {};
        hideLabel_ = labelOr(label, GuiLabel::OutStart);
        // The node was switched off above and is made visible again only if there is a label to
        // watch; otherwise it simply stays hidden.
        if (playAnimation(hideLabel_)) {
            GuiNode::show(true);
        }
    }
    leaveReserve();
}

void WidgetNode::showForWidget(const orlet::OlQID& label)
{
    if (isVisible() && !isZeroId(hideLabel_)) {
        clearVisibleSwitch();
    }
    hideLabel_ = {};
    if (isVisible()) {
        leaveReserve();
        pushFocus();
        return;
    }
    setFlag(true, kFlagHiding);
    GuiNode::show(true);
    showLabel_ = labelOr(label, GuiLabel::InStart);
    // When the label plays, leaving the reserve list and pushing the focus are left to
    // onEndAnimation, which recognises the label by showLabel_.
    if (!playAnimation(showLabel_)) {
        leaveReserve();
        pushFocus();
    }
    // The children get their own in label whether or not this node's label played.
    const orlet::OlQID componentIn = getLabel(GuiLabel::ComIn);
    for (GuiNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        child->playAnimationRecursive(componentIn);
    }
}

void WidgetNode::hideForWidget(const orlet::OlQID& label)
{
    if (isVisible()) {
        setFlag(false, kFlagHiding);
        clearVisibleSwitch();
        showLabel_ = {};
        hideLabel_ = labelOr(label, GuiLabel::OutStart);
        if (playAnimation(hideLabel_)) {
            GuiNode::show(true);
        }
        // Sent to the children even when this node's own out label did not play and the node is
        // already switched off.
        const orlet::OlQID componentOut = getLabel(GuiLabel::ComOut);
        for (GuiNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            child->playAnimationRecursive(componentOut);
        }
    }
    leaveReserve();
}

void WidgetNode::pauseAnimations()
{
    if (isVisible()) {
        setTimeLinesPaused(true);
    }
}

void WidgetNode::resumeAnimations()
{
    if (isVisible()) {
        setTimeLinesPaused(false);
    }
}

// Finishes what the show and hide methods began, by comparing the ended label with the remembered
// one. For example, after hideForWidget played label A, the end of A hides the node, while the end
// of some other label B changes nothing. The zero checks keep a zero label from matching when no
// show or hide is running.
void WidgetNode::onEndAnimation(IGuiNode* /*node*/, const orlet::OlQID& label)
{
    if (!isZeroId(showLabel_) && label == showLabel_) {
        showLabel_ = {};
        leaveReserve();
        pushFocus();
    } else if (!isZeroId(hideLabel_) && label == hideLabel_) {
        hideLabel_ = {};
        GuiNode::hide(true);
    }
}

// Monitors are told even when the node is hidden and plays nothing. showLabel_ is not set here, so
// this label's end does not by itself push the focus.
void WidgetNode::onOpenStart()
{
    if (isVisible()) {
        playAnimation(getLabel(GuiLabel::InStart));
    }
    notifyMonitors([this](IGuiMonitor& monitor) { monitor.onWidgetOpenStart(this); });
}

void WidgetNode::onOpened()
{
    notifyMonitors([this](IGuiMonitor& monitor) { monitor.onWidgetOpened(this); });
}

// Plays the out label without setting hideLabel_, so its end does not by itself hide the node.
void WidgetNode::onCloseStartSecond()
{
    if (isVisible()) {
        playAnimation(getLabel(GuiLabel::OutStart));
    }
}

void WidgetNode::onClosed()
{
    notifyMonitors([this](IGuiMonitor& monitor) { monitor.onWidgetClosed(this); });
}

} // namespace tvn::gui
