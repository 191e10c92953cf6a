/*
 * Loads a widget node's layout, keeps its components and plays its in and out labels on the
 * timeline. playIn shows the node before its label starts, while playOut may leave it visible with
 * hidePending_ set; onUpdate then polls the timeline and hides the node once nothing plays. A zero
 * label falls back to the owner's default through labelOr.
 */
#include "tvn/gui/WidgetNode.h"

#include <algorithm>

#include "tvn/gui/ComponentNode.h"
#include "tvn/gui/ComponentNodeFactory.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/GutDocument.h"

namespace tvn::gui {

WidgetNode::WidgetNode(GuiWidget* owner, GuiNode* parent) : GuiNode(owner, parent) {}

WidgetNode::~WidgetNode() = default;

// The factory builds the children from the element at which the base class stopped. That element
// is returned even when there is no manager or factory to build them.
const GutElement* WidgetNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = GuiNode::loadLayout(element);
    GuiManager* manager = getGuiManager();
    if (stop != nullptr && manager != nullptr && manager->getComponentFactory() != nullptr) {
        manager->getComponentFactory()->generateChildren(*stop, *this);
    }
    return stop;
}

void WidgetNode::registerComponent(ComponentNode* component)
{
    if (component != nullptr) {
        components_.emplace_back(component);
    }
}

// Linear search in registration order: on equal hashes the first one registered wins, and null
// means no match.
ComponentNode* WidgetNode::findComponentByLabelHash(std::uint32_t key) const
{
    auto found = std::find_if(components_.begin(), components_.end(),
                              [key](const auto& component) { return component->getLabelHash() == key; });
    return found != components_.end() ? found->get() : nullptr;
}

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
    // Cancels a hide left pending by playOut; otherwise onUpdate would hide the node again once
    // the timeline stops.
    hidePending_ = false;
    show(true);
    NodeTimeLine* timeLine = getTimeLine();
    if (timeLine != nullptr && timeLine->play(labelOr(label, true)) && immediate) {
        timeLine->stop();
    }
}

void WidgetNode::playOut(const orlet::OlQID& label, bool immediate)
{
    NodeTimeLine* timeLine = getTimeLine();
    const bool playing = timeLine != nullptr && timeLine->play(labelOr(label, false));
    // A label that does not play has no end to wait for, so the node hides now instead of in a
    // later onUpdate.
    if (!playing || immediate) {
        if (playing) {
            timeLine->stop();
        }
        hidePending_ = false;
        hide(true);
        return;
    }
    hidePending_ = true;
}

void WidgetNode::setBehavior(IGuiNodeBehavior* behavior)
{
    // The first behavior stays until clearBehavior is given the same pointer; until then another
    // one is ignored.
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
        hide(true);
    }
}

} // namespace tvn::gui
