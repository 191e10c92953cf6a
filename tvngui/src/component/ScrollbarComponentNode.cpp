// A scroll bar's life outside input: construction and destruction, layout
// and copying, and the binding its relayout runs.
#include "ScrollbarComponentNode.h"

#include "ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"
#include "ScrollbarComponentNodeData.h"

namespace tvn::gui {

ScrollbarComponentNode::ScrollbarComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

ScrollbarComponentNode::~ScrollbarComponentNode()
{
    unregister();
}

void ScrollbarComponentNode::unregister()
{
    if (track_ != nullptr) {
        track_->removeListener(this);
    }
    if (knob_ != nullptr) {
        knob_->removeListener(this);
    }
}

void ScrollbarComponentNode::setTrack(CollisionNode* track)
{
    if (track_ != nullptr && track_ != track) {
        track_->removeListener(this);
    }
    track_ = track;
}

void ScrollbarComponentNode::setKnob(ButtonComponentNode* knob)
{
    if (knob_ != nullptr && knob_ != knob) {
        knob_->removeListener(this);
    }
    if (knob != knob_) {
        knobMinimumTaken_ = false;
    }
    knob_ = knob;
}

// --- Layout and copying --------------------------------------------------------

const GutElement* ScrollbarComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    // The bar's own properties start at "CollisionName" after the base ones.
    const std::uint32_t key = gutKey("CollisionName");
    const GutElement* first = stop != nullptr ? stop->findNextSibling(key) : element.findChild(key);
    const GuiServices* manager = getGuiManager();
    if (first != nullptr && manager != nullptr && manager->getScrollbarNodeData() != nullptr) {
        manager->getScrollbarNodeData()->apply(first, *this);
    }
    return stop;
}

GuiNode* ScrollbarComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new ScrollbarComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void ScrollbarComponentNode::copyFrom(const GuiNode& source)
{
    if (&source == this) {
        return;
    }
    ComponentNode::copyFrom(source);
    // The cast is a query; it changes nothing.
    const ScrollbarComponentNode* bar = const_cast<GuiNode&>(source).asScrollbarComponent();
    if (bar == nullptr) {
        return;
    }
    // The children were rebuilt as clones: the named nodes are found again.
    GuiNode* track = bar->track_ != nullptr ? findChildByKey(bar->track_->getName()) : nullptr;
    setTrack(track != nullptr ? track->asCollisionNode() : nullptr);
    GuiNode* knob = bar->knob_ != nullptr ? findChildByKey(bar->knob_->getName()) : nullptr;
    setKnob(knob != nullptr ? knob->asButtonComponent() : nullptr);
    // The cloned knob has the source's current size, which may be the
    // source's own sizing: its minimum comes along instead.
    if (knob_ != nullptr && bar->knobMinimumTaken_) {
        knobMinimumSize_ = bar->knobMinimumSize_;
        knobMinimumTaken_ = true;
    }
    alwaysVisible_ = bar->alwaysVisible_;
}

// --- Binding -------------------------------------------------------------------

void ScrollbarComponentNode::onRelayoutDone()
{
    if (track_ != nullptr) {
        track_->addListener(this);
    }
    if (knob_ != nullptr) {
        knob_->addListener(this);
        if (!knobMinimumTaken_) {
            knobMinimumSize_ = {knob_->getSize()[0], knob_->getSize()[1]};
            knobMinimumTaken_ = true;
        }
    }
    const GuiServices* manager = getGuiManager();
    if (manager != nullptr && manager->isScrollbarAlwaysShown()) {
        alwaysVisible_ = true;
    }
    if (!alwaysVisible_) {
        setAlpha(0.0f);
    }
    if (manager != nullptr && manager->isScrollbarInitialShow()) {
        alwaysVisible_ = false;
        fadeTimer_ = kInitialShowSeconds;
        fadeState_ = kFadeHolding;
    }
    // Registers with the timeline.
    ComponentNode::onRelayoutDone();
}

void ScrollbarComponentNode::setPartsEnabled(bool enabled)
{
    if (track_ != nullptr) {
        track_->setEnabled(enabled);
    }
    if (knob_ != nullptr) {
        knob_->setEnabled(enabled);
    }
}

} // namespace tvn::gui
