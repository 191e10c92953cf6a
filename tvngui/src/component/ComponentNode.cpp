/*
 * Gives a node the behaviour components share: animated showing and hiding, layout properties,
 * closing by tag, and copying. Loading lets the base read the element first, then has the factory
 * generate children, and only then looks up names among them. An animated hide spans two calls:
 * hide starts the animation and sets hidePending_, and onEndAnimation finishes the job, which
 * works only once onRelayoutDone has registered the component with its time line.
 */
#include "ComponentNode.h"

#include <algorithm>

#include "ComponentNodeFactory.h"
#include "tvn/gui/GuiServices.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {

void ComponentNode::show(bool immediate)
{
    // A show wins over a hide still waiting for its "out_start" to end:
    // whoever showed the component last expects it shown.
    hidePending_ = false;
    // When playAnimation answers false the component is shown at once, so a layout without this
    // animation still works.
    if (!immediate && playAnimation(getLabel(GuiLabel::InStart))) {
        showAgain();
        return;
    }
    GuiNode::show(true);
}

void ComponentNode::hide(bool immediate)
{
    if (!immediate && playAnimation(getLabel(GuiLabel::OutStart))) {
        hidePending_ = true;
        keepVisible();
        return;
    }
    GuiNode::hide(true);
}

void ComponentNode::onEndAnimation(IGuiNode* /*node*/, const orlet::OlQID& label)
{
    // The label is compared because other animations end here too, and the flag because a show may
    // have cancelled the hide since. The base's hide is called directly, as the closing animation
    // has already run.
    if (hidePending_ && label == getLabel(GuiLabel::OutStart)) {
        hidePending_ = false;
        GuiNode::hide(true);
    }
}

void ComponentNode::onRelayoutDone()
{
    if (NodeTimeLine* timeLine = getTimeLine()) {
        timeLine->addListener(this);
    }
}

const GutElement* ComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = GuiNode::loadLayout(element);
    GuiServices* manager = getGuiManager();
    if (stop != nullptr && manager != nullptr && manager->getComponentFactory() != nullptr) {
        // Has to come before the pad cursor lookup below, which can only find children that exist
        // by then.
        manager->getComponentFactory()->generateChildren(*stop, *this);
    }
    readSharedProperties(element);
    if (const orlet::OlQID name = readNameProperty(element, "PadCursorName"); !isZeroId(name)) {
        GuiNode* child = findChildByKey(name);
        if (child != nullptr && child->isComponent()) {
            padCursorNode_ = child;
        }
    }
    applyClosedTags();
    return stop;
}

const GutElement* ComponentNode::reloadLayout(const GutElement& element)
{
    // Unlike loadLayout, this neither generates children nor reads PadCursorName again, so the pad
    // cursor node stays the one already set.
    const GutElement* stop = GuiNode::reloadLayout(element);
    readSharedProperties(element);
    applyClosedTags();
    return stop;
}

void ComponentNode::readSharedProperties(const GutElement& element)
{
    if (const GutElement* resize = element.findChild(gutKey("IsResizeChildren"))) {
        setResizeChildren(resize->getBool(false));
    }
    // The hash of the id, not of the full text, so that a widget reference
    // converting the same text the same way finds this component.
    if (const GutElement* label = element.findChild(gutKey("Label"))) {
        labelHash_ = gutKey(label->getQID(isHashLongNames(), orlet::OlQID()).c_str());
    }
}

orlet::OlQID ComponentNode::readNameProperty(const GutElement& element, const char* key) const
{
    const GutElement* property = element.findChild(gutKey(key));
    // A missing property gives the zero id, which loadLayout takes as no name and skips the
    // search.
    return property != nullptr ? property->getQID(isHashLongNames(), orlet::OlQID()) : orlet::OlQID();
}

void ComponentNode::applyClosedTags()
{
    const GuiServices* manager = getGuiManager();
    // An untagged component has the zero id as its tag and is never looked up in the closed list.
    if (manager == nullptr || isZeroId(getTag())) {
        return;
    }
    const std::vector<orlet::OlQID>& closedTags = manager->getQIDList();
    if (std::find(closedTags.begin(), closedTags.end(), getTag()) != closedTags.end()) {
        close();
    }
}

GuiNode* ComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new ComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void ComponentNode::copyFrom(const GuiNode& source)
{
    // The base rebuilds the children from the source, which must not be this node itself.
    if (&source == this) {
        return;
    }
    GuiNode::copyFrom(source);
    // The children were rebuilt: the pad cursor is found again in the copy
    // or there is none.
    padCursorNode_ = nullptr;
    // The cast is a query; it changes nothing.
    const ComponentNode* component = const_cast<GuiNode&>(source).asComponentNode();
    // A source that is a plain node hands over only what the base copies, and the copy has no pad
    // cursor.
    if (component == nullptr) {
        return;
    }
    labelHash_ = component->labelHash_;
    colorMatrix_ = component->colorMatrix_;
    if (component->padCursorNode_ != nullptr) {
        // Searched by name in this tree, since the source's pointer leads to a node of the
        // source's own tree.
        GuiNode* found = findInTreeByKey(component->padCursorNode_->getName());
        if (found != nullptr && found->isComponent()) {
            padCursorNode_ = found;
        }
    }
}

void ComponentNode::setExtraScale(float x, float y)
{
    // Setting the same scale again leaves the transform clean, so callers may repeat it freely.
    if (extraScale_[0] == x && extraScale_[1] == y) {
        return;
    }
    extraScale_ = {x, y};
    markTransformDirty();
}

IGuiNode* ComponentNode::getPadCursorNode() const
{
    return padCursorNode_;
}

void ComponentNode::setPadCursorNode(IGuiNode* node)
{
    padCursorNode_ = node != nullptr ? node->getNode() : nullptr;
}

} // namespace tvn::gui
