#include "tvn/gui/WidgetNode.h"

#include "tvn/gui/GuiWidget.h"

namespace tvn::gui {

void WidgetNode::setPriority(std::uint32_t priority)
{
    if (priority_ == priority) {
        return;
    }
    priority_ = priority;
    if (getOwner() != nullptr) {
        getOwner()->requestRootSort();
    }
}

orlet::OlQID WidgetNode::labelOr(const orlet::OlQID& label, bool in) const
{
    if (!isZeroId(label) || getOwner() == nullptr) {
        return label;
    }
    return getOwner()->getLabel(in ? GuiLabel::InStart : GuiLabel::OutStart);
}

void WidgetNode::playIn(const orlet::OlQID& label, bool immediate)
{
    hidePending_ = false;
    show();
    NodeTimeLine* timeLine = getTimeLine();
    if (timeLine != nullptr && timeLine->play(labelOr(label, true)) && immediate) {
        timeLine->stop();
    }
}

void WidgetNode::playOut(const orlet::OlQID& label, bool immediate)
{
    NodeTimeLine* timeLine = getTimeLine();
    const bool playing = timeLine != nullptr && timeLine->play(labelOr(label, false));
    if (!playing || immediate) {
        if (playing) {
            timeLine->stop();
        }
        hidePending_ = false;
        hide();
        return;
    }
    hidePending_ = true;
}

void WidgetNode::setBehavior(IGuiNodeBehavior* behavior)
{
    if (behavior_ == nullptr) {
        behavior_ = behavior;
    }
}

void WidgetNode::clearBehavior(IGuiNodeBehavior* behavior)
{
    if (behavior_ == behavior) {
        behavior_ = nullptr;
    }
}

void WidgetNode::onOpenStart()
{
    if (isVisible() && getTimeLine() != nullptr) {
        getTimeLine()->play(labelOr({}, true));
    }
}

void WidgetNode::onCloseStartSecond()
{
    if (isVisible() && getTimeLine() != nullptr) {
        getTimeLine()->play(labelOr({}, false));
    }
}

void WidgetNode::onUpdate(float /*dt*/)
{
    if (hidePending_ && (getTimeLine() == nullptr || !getTimeLine()->isPlaying())) {
        hidePending_ = false;
        hide();
    }
}

} // namespace tvn::gui
