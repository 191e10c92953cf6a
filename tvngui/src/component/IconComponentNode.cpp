#include "IconComponentNode.h"

#include "../gut/GutDocument.h"
#include "../node/ImageNode.h"

namespace tvn::gui {
namespace {

// The first image node of the given name in the icon's subtree, depth first.
ImageNode* iconImageNamed(GuiNode& icon, const orlet::OlQID& name)
{
    GuiNode* found = icon.findInTreeByKind4(name);
    return found != nullptr ? found->asImageNode() : nullptr;
}

} // namespace

const GutElement* IconComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    // An empty name keeps the reference; a name no image carries finds
    // nothing.
    if (const orlet::OlQID name = readNameProperty(element, "InnerName"); !isZeroId(name)) {
        inner_ = iconImageNamed(*this, name);
    }
    if (const orlet::OlQID name = readNameProperty(element, "OuterName"); !isZeroId(name)) {
        outer_ = iconImageNamed(*this, name);
    }
    applyInnerChipIndex(element);
    return stop;
}

const GutElement* IconComponentNode::reloadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::reloadLayout(element);
    applyInnerChipIndex(element);
    return stop;
}

// The icon decides the chip: a layout without InnerChipIndex shows chip 0,
// whatever the image's own layout said.
void IconComponentNode::applyInnerChipIndex(const GutElement& element)
{
    if (inner_ == nullptr) {
        return;
    }
    const GutElement* index = element.findChild(gutKey("InnerChipIndex"));
    inner_->setChipIndex(index != nullptr ? index->getInt(0) : 0);
}

GuiNode* IconComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new IconComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void IconComponentNode::copyFrom(const GuiNode& source)
{
    ComponentNode::copyFrom(source);
    if (&source == this) {
        return;
    }
    // The subtree was rebuilt from the source's, so the old images are
    // deleted whatever the source is. The cast is a query.
    const IconComponentNode* icon = const_cast<GuiNode&>(source).asIconComponent();
    const ImageNode* sourceInner = icon != nullptr ? icon->inner_ : nullptr;
    const ImageNode* sourceOuter = icon != nullptr ? icon->outer_ : nullptr;
    inner_ = sourceInner != nullptr ? iconImageNamed(*this, sourceInner->getName()) : nullptr;
    if (inner_ != nullptr) {
        inner_->setChipIndex(sourceInner->getChipIndex());
    }
    outer_ = sourceOuter != nullptr ? iconImageNamed(*this, sourceOuter->getName()) : nullptr;
}

} // namespace tvn::gui
