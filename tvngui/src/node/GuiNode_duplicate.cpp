// GuiNode: copies of nodes and subtrees (clone, copyFrom) and the
// duplicates a node makes of other nodes under itself and deletes again.
#include <algorithm>
#include <vector>

#include "orlet/OlLogger.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"

namespace tvn::gui {

// The parent goes in through the constructor because copyFrom reads it to choose the timeline to
// inherit. The copy is not linked into that parent; the caller must append it or delete it.
GuiNode* GuiNode::clone(GuiNode* parent) const
{
    auto* copy = new GuiNode(owner_, parent);
    copy->copyFrom(*this);
    return copy;
}

// Takes over layout, look and children, while parent_, flags_ and the sibling links stay this
// node's own. The source must not lie below this node, because the old children are deleted before
// the source's are read.
void GuiNode::copyFrom(const GuiNode& source)
{
    // The children are rebuilt from the source's, which would be gone.
    if (&source == this) {
        return;
    }
    owner_ = source.owner_;
    name_ = source.name_;
    tag_ = source.tag_;
    worldMatrix_ = source.worldMatrix_;
    position_ = source.position_;
    size_ = source.size_;
    layoutSize_ = source.layoutSize_;
    center_ = source.center_;
    screenBounds_ = source.screenBounds_;
    bound_ = source.bound_;
    rotation_ = source.rotation_;
    scale_ = source.scale_;
    float* block = getColorBlock();
    const float* sourceBlock = source.getColorBlock();
    // Both nodes need a colour block; otherwise the colours stay as they are. The six floats are
    // the two groups of three that resetLayoutState fills with 0 and 1.
    if (block != nullptr && sourceBlock != nullptr) {
        std::copy(sourceBlock, sourceBlock + 6, block);
    }
    alpha_ = source.alpha_;
    anchor_ = source.anchor_;
    visible_ = source.visible_;
    opened_ = source.opened_;
    shownByParent_ = source.shownByParent_;
    visiblePreview_ = source.visiblePreview_;
    fit_ = source.fit_;
    childMask_ = source.childMask_;
    anchorMode_ = source.anchorMode_;
    shadow_ = source.shadow_;
    fitScale_ = source.fitScale_;
    fitSize_ = source.fitSize_;
    noAspect_ = source.noAspect_;
    resolutionLevel_ = source.resolutionLevel_;
    blendMode_ = source.blendMode_;
    cursorAnchorDisabled_ = source.cursorAnchorDisabled_;
    parentAnchor_ = source.parentAnchor_;
    resizeChildren_ = source.resizeChildren_;
    relayoutChildren_ = source.relayoutChildren_;
    colorDefine_ = source.colorDefine_;
    holdLayout_ = source.holdLayout_;
    markDirty();

    // This has to precede the cloning of the children, whose own copyFrom looks up this node's
    // timeline as the one to inherit. Only the direct parent is asked; the widget's timeline
    // counts just for a node without a parent.
    if (source.timeline_ != nullptr) {
        NodeTimeLine* inherited = nullptr;
        if (parent_ != nullptr) {
            inherited = parent_->timeline_.get();
        } else if (owner_ != nullptr) {
            inherited = owner_->getTimeLine();
        }
        timeline_ = source.timeline_->cloneFrom(this, inherited);
        // With none to inherit, the copy runs on its own clock.
        if (inherited == nullptr) {
            timeline_->setClock(timeline_.get());
        }
    }

    // Unlinking moves firstChild_ on, which is what ends the loop. The old children get no
    // onDetached.
    while (firstChild_ != nullptr) {
        GuiNode* child = firstChild_;
        unlink(child);
        delete child;
    }
    for (const GuiNode* child = source.firstChild_; child != nullptr; child = child->nextSibling_) {
        // A fresh clone cannot be in the list yet, so the duplicate search is skipped.
        appendChild(child->clone(this), false);
    }
}

void GuiNode::afterDuplicated()
{
    onDuplicated();
    eachChild([](GuiNode& child) { child.afterDuplicated(); });
}

// The copy is tagged, linked and laid out before afterDuplicated runs, so the hooks see it in its
// final place. The given tag replaces the one copied from the source. This node owns the result
// through its child list.
IGuiNode* GuiNode::duplicateAsChild(IGuiNode* source, const orlet::OlQID& tag)
{
    GuiNode* node = source != nullptr ? source->getNode() : nullptr;
    if (node == nullptr) {
        return nullptr;
    }
    if (node->asWidgetFace() != nullptr) {
        orlet::OlLogger::error("[tvngui] duplicateAsChild ウィジェットは複製できません");
        return nullptr;
    }
    GuiNode* copy = node->clone(this);
    copy->tag_ = tag;
    appendChild(copy, true);
    copy->relayoutRecursive();
    copy->afterDuplicated();
    return copy;
}

// Deletes any direct child that is not a widget, whether or not duplicateAsChild made it. On
// refusal the caller's pointer is left alone; on success it is nulled, but other pointers to the
// node or its subtree dangle.
bool GuiNode::deleteDuplicate(IGuiNode*& face)
{
    GuiNode* node = face != nullptr ? face->getNode() : nullptr;
    if (node == nullptr) {
        return false;
    }
    if (node->asWidgetFace() != nullptr) {
        orlet::OlLogger::error("[tvngui] duplicateAsChild ウィジェットは削除できません");
        return false;
    }
    if (!hasChild(node)) {
        return false;
    }
    unlink(node);
    node->onDetached();
    delete node;
    face = nullptr;
    return true;
}

void GuiNode::deleteDuplicatesByTag(const orlet::OlQID& tag)
{
    // The matches are gathered first, since deleting inside eachChild would change the list under
    // the walk. Tagged widgets are refused by deleteDuplicate and stay.
    std::vector<IGuiNode*> tagged;
    eachChild([&tagged, &tag](GuiNode& child) {
        if (child.tag_ == tag) {
            tagged.push_back(&child);
        }
    });
    for (IGuiNode* face : tagged) {
        deleteDuplicate(face);
    }
}

} // namespace tvn::gui
