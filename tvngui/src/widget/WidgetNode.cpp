// The widget node's faces, its component list, copies, refresh and
// teardown.
#include "tvn/gui/WidgetNode.h"

#include <algorithm>

#include "WidgetSwipe.h"
#include "orlet/OlTexture.h"
#include "../component/ComponentNode.h"
#include "../component/CustomAnimation.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/NodeTimeLine.h"
#include "WidgetPerspective.h"

namespace tvn::gui {

WidgetNode::WidgetNode(GuiWidget* owner, GuiNode* parent) : GuiNode(owner, parent) {}

WidgetNode::~WidgetNode()
{
    // The manager is told first, so that it does not keep a focus pointer to a node that is going
    // away.
    if (GuiServices* manager = getGuiManager()) {
        manager->forgetFocusWidget(this);
    }
    if (NodeTimeLine* timeLine = getTimeLine()) {
        // Undoes the registration made in onRelayoutDone. The timeline is reached through the base
        // class, whose destructor runs after this body, so it must not be left with a pointer to
        // this node.
        timeLine->removeListener(this);
    }
    // The plain pointers go before the owning list frees the components, so no lookup can find a
    // dead one in between.
    components_.clear();
    ownedComponents_.clear();
    tearDownSwipe();
    perspective_.reset();
    styleState_.reset();
    perspectiveMatrix_.reset();
    shadowMatrix_.reset();
    styleSet_ = nullptr;
    renderTarget_.reset();
}

GuiNode* WidgetNode::clone(GuiNode* parent) const
{
    auto* copy = new WidgetNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

// The base copy has to run first, because the loop below searches the children it has made. A
// source that is no widget node leaves only the base part copied.
void WidgetNode::copyFrom(const GuiNode& source)
{
    GuiNode::copyFrom(source);
    const WidgetNode* widget = const_cast<GuiNode&>(source).asWidgetNode();
    if (widget == nullptr) {
        return;
    }
    // The copied children that are components join the list; the child list
    // keeps owning them.
    for (GuiNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        ComponentNode* component = child->getKind() > kKindNumberWidget ? child->asComponentNode() : nullptr;
        // Of children with equal label hashes only the first is listed; the later one remains a
        // child but cannot be found as a component.
        if (component != nullptr && findComponentByLabelHash(component->getLabelHash()) == nullptr) {
            components_.push_back(component);
        }
    }
    priority_ = widget->priority_;
    edgeOffset_ = widget->edgeOffset_;
    styleOffset_ = widget->styleOffset_;
    style_ = widget->style_;
    showHideType_ = widget->showHideType_;
    colorMatrix_ = widget->colorMatrix_;
    if (widget->perspective_ != nullptr) {
        perspective_ = std::make_unique<WidgetPerspective>(*widget->perspective_);
        // The record was copied member by member, so its owner still names the source node until
        // it is set here.
        perspective_->owner = this;
    }
    // The copy draws as its source does: a clipping perspective node gets a
    // render target of its own (the source's is never shared).
    perspectiveOn_ = perspective_ != nullptr && perspective_->isActive();
    if (perspectiveOn_ && hasChildMaskInTree()) {
        setUpRenderTarget();
    }
}

// Takes ownership in every case. Registering labels A, B, A keeps two components and deletes the
// third on return, so a caller must not touch its pointer afterwards without looking the label up.
void WidgetNode::registerComponent(ComponentNode* component)
{
    if (component == nullptr) {
        return;
    }
    // The first of equal labels stays; a refused one is in no list and has
    // no parent, so nobody else would free it.
    std::unique_ptr<ComponentNode> owned(component);
    if (findComponentByLabelHash(component->getLabelHash()) != nullptr) {
        return;
    }
    // Lookups and indices use components_, lifetime rests with ownedComponents_. The two may
    // differ in length, since copyFrom lists children that it does not own here.
    components_.push_back(component);
    ownedComponents_.push_back(std::move(owned));
}

ComponentNode* WidgetNode::findComponentByLabelHash(std::uint32_t key) const
{
    auto found = std::find_if(components_.begin(), components_.end(),
                              [key](const ComponentNode* component) { return component->getLabelHash() == key; });
    return found != components_.end() ? *found : nullptr;
}

ComponentNode* WidgetNode::getComponent(std::int32_t index) const
{
    return index >= 0 && index < getComponentCount() ? components_[static_cast<std::size_t>(index)] : nullptr;
}

// The first listener keeps the slot; a later one is ignored, not swapped in.
void WidgetNode::setPageListener(IGuiWidgetBehavior* listener)
{
    if (pageListener_ == nullptr) {
        pageListener_ = listener;
    }
}

void WidgetNode::removePageListener(IGuiWidgetBehavior* listener)
{
    // Only the listener that holds the slot can empty it, so removing one that was refused earlier
    // does no harm to the current one.
    if (pageListener_ == listener) {
        pageListener_ = nullptr;
    }
}

void WidgetNode::setPriority(std::uint32_t priority)
{
    // Setting the same value again must not cost the widget a new sort of its roots.
    if (priority_ == priority) {
        return;
    }
    priority_ = priority;
    if (getOwner() != nullptr) {
        getOwner()->requestRootSort();
    }
}

// Sums positions from the node itself up to and including the nearest widget node. A node at (10,
// 5) with offset (2, 0) under a widget node at (100, 50) gives (112, 55). A null node gives (0,
// 0), and the walk ends after kMaxOffsetWalk nodes even if no widget node was met.
void WidgetNode::getOffsetFromAncestors(IGuiNode* node, float& x, float& y, bool withEdgeOffsets)
{
    x = 0.0f;
    y = 0.0f;
    GuiNode* current = node != nullptr ? node->getNode() : nullptr;
    for (std::int32_t walked = 0; current != nullptr && walked < kMaxOffsetWalk; ++walked) {
        x += current->getPosition()[0] + current->getPositionOffset()[0];
        y += current->getPosition()[1] + current->getPositionOffset()[1];
        if (const Pair* edge = withEdgeOffsets ? current->getEdgeOffsetRef() : nullptr) {
            x += (*edge)[0];
            y += (*edge)[1];
        }
        if (current->asWidgetNode() != nullptr) {
            break;
        }
        current = current->getParent();
    }
}

void WidgetNode::onRelayoutDone()
{
    if (NodeTimeLine* timeLine = getTimeLine()) {
        timeLine->addListener(this);
    }
}

// The listener is called before the stale marks are set, so changes it makes are covered by them.
// The next draw of a perspective node then rebuilds the view and makes the render target anew; a
// plain node has neither to renew.
void WidgetNode::onRefresh(bool flag)
{
    if (pageListener_ != nullptr) {
        pageListener_->onRefresh(this, flag);
    }
    if (perspectiveOn_) {
        renderTargetStale_ = true;
        if (perspective_ != nullptr) {
            perspective_->viewBuilt = false;
        }
    }
}

} // namespace tvn::gui
