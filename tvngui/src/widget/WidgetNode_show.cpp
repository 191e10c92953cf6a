// A widget node shown and hidden: with a label of its timeline, with its
// automatic style, or by its widget's show and hide actions; the focus
// manager's reserve list and focus push around them; and its menu's states.
#include "../component/CustomAnimation.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/IGuiMonitor.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/WidgetNode.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {
namespace {

// While set the subtree answers not enabled: a widget node that hides takes
// no input during its out animation.
constexpr std::uint16_t kFlagHiding = 0x8;

} // namespace

orlet::OlQID WidgetNode::labelOr(const orlet::OlQID& label, GuiLabel fallback) const
{
    return isZeroId(label) ? getLabel(fallback) : label;
}

void WidgetNode::setReserved(bool on)
{
    if (GuiServices* manager = getGuiManager()) {
        manager->setFocusWidgetReserved(this, on);
    }
}

void WidgetNode::pushFocus()
{
    if (GuiServices* manager = getGuiManager()) {
        manager->pushFocusWidget(this);
    }
}

void WidgetNode::dropStyle()
{
    freeStyleState();
    setAlpha(1.0f);
    styleOffset_ = {0.0f, 0.0f};
    styleScale_ = {1.0f, 1.0f};
    markTransformDirty();
}

void WidgetNode::endRunningHide()
{
    // A show over a running hide starts from hidden.
    if (isVisible() && !isZeroId(hideLabel_)) {
        clearVisibleSwitch();
    }
    hideLabel_ = {};
}

void WidgetNode::beginShow(const orlet::OlQID& label)
{
    setFlag(true, kFlagHiding);
    GuiNode::show(true);
    showLabel_ = labelOr(label, GuiLabel::InStart);
}

void WidgetNode::beginHide(const orlet::OlQID& label)
{
    setFlag(false, kFlagHiding);
    clearVisibleSwitch();
    showLabel_ = {};
    hideLabel_ = labelOr(label, GuiLabel::OutStart);
}

void WidgetNode::playOnChildren(GuiLabel label)
{
    const orlet::OlQID id = getLabel(label);
    for (GuiNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        child->playAnimationRecursive(id);
    }
}

void WidgetNode::show(bool immediate)
{
    setFlag(true, kFlagHiding);
    GuiNode::show(immediate);
    setReserved(false);
    pushFocus();
}

void WidgetNode::hide(bool immediate)
{
    setFlag(false, kFlagHiding);
    GuiNode::hide(immediate);
    setReserved(false);
}

void WidgetNode::showWithLabel(const orlet::OlQID& label, bool useStyle)
{
    endRunningHide();
    if (!isVisible()) {
        beginShow(label);
        if (useStyle || !playAnimation(showLabel_)) {
            startStyle(1);
        } else {
            dropStyle();
        }
        noticeShowStyle(style_);
    }
    setReserved(false);
    pushFocus();
}

void WidgetNode::hideWithLabel(const orlet::OlQID& label, bool useStyle)
{
    if (isVisible()) {
        beginHide(label);
        // Visible again through the normal path, so that the way out shows.
        GuiNode::show(true);
        if (useStyle || !playAnimation(hideLabel_)) {
            startStyle(-1);
        } else {
            freeStyleState();
        }
        noticeHideStyle(style_);
    }
    setReserved(false);
}

void WidgetNode::showReserved(const orlet::OlQID& label)
{
    endRunningHide();
    if (!isVisible()) {
        beginShow(label);
        if (playAnimation(showLabel_)) {
            // The focus follows when the label ends.
            setReserved(true);
            return;
        }
    }
    setReserved(false);
    pushFocus();
}

void WidgetNode::hideWithLabelOnly(const orlet::OlQID& label)
{
    if (isVisible()) {
        beginHide(label);
        if (playAnimation(hideLabel_)) {
            GuiNode::show(true);
        }
    }
    setReserved(false);
}

void WidgetNode::showForWidget(const orlet::OlQID& label)
{
    endRunningHide();
    if (isVisible()) {
        setReserved(false);
        pushFocus();
        return;
    }
    beginShow(label);
    if (!playAnimation(showLabel_)) {
        setReserved(false);
        pushFocus();
    }
    playOnChildren(GuiLabel::ComIn);
}

void WidgetNode::hideForWidget(const orlet::OlQID& label)
{
    // The label-only hide, and the components play their way out.
    const bool wasVisible = isVisible();
    hideWithLabelOnly(label);
    if (wasVisible) {
        playOnChildren(GuiLabel::ComOut);
    }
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

void WidgetNode::onEndAnimation(IGuiNode* /*node*/, const orlet::OlQID& label)
{
    if (!isZeroId(showLabel_) && label == showLabel_) {
        showLabel_ = {};
        setReserved(false);
        pushFocus();
    } else if (!isZeroId(hideLabel_) && label == hideLabel_) {
        hideLabel_ = {};
        GuiNode::hide(true);
    }
}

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
