// The nine-grid node's state: layout, copies, its face and the asset it cuts.
// Drawing is in NineGridNode_draw.cpp.
#include "NineGridNode.h"

#include <new>

#include "DrawingNodeSupport.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/ImageAsset.h"
#include "NineGridNodeData.h"

namespace tvn::gui {

NineGridNode::NineGridNode(GuiWidget* owner, GuiNode* parent) : GuiNode(owner, parent) {}

GuiNode* NineGridNode::clone(GuiNode* parent) const
{
    // The nothrow form yields null when memory runs out, so the caller may get a null clone and
    // must check for it.
    auto* copy = new (std::nothrow) NineGridNode(getOwner(), parent);
    if (copy != nullptr) {
        copy->copyFrom(*this);
    }
    return copy;
}

void NineGridNode::copyFrom(const GuiNode& source)
{
    GuiNode::copyFrom(source);
    // The cast is needed only because asNineGridNode is not const; the source is not modified.
    const NineGridNode* grid = const_cast<GuiNode&>(source).asNineGridNode();
    // A source of another type passes on its base state only.
    if (grid == nullptr) {
        return;
    }
    label_ = grid->label_;
    // Must follow the label assignment, since the lookup uses label_.
    resolveAsset(true);
    colorMatrix_ = grid->colorMatrix_;
    rectOffset_ = grid->rectOffset_;
    chipIndex_ = grid->chipIndex_;
    shearRange_ = grid->shearRange_;
}

const GutElement* NineGridNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = GuiNode::loadLayout(element);
    const GuiServices* manager = getGuiManager();
    const NineGridNodeData* data = manager != nullptr ? manager->getNineGridNodeData() : nullptr;
    if (data == nullptr) {
        return stop;
    }
    // Nothing of this type is read unless its first property comes.
    if (const GutElement* first = drawing::findOwnProperties(element, stop, "ImageAssetLabel")) {
        data->apply(first, *this);
    }
    return stop;
}

void NineGridNode::setImageAssetLabel(const orlet::OlQID& label)
{
    label_ = label;
    // The label is kept even if nothing is found, and the widget is not asked to mark it missing;
    // onLoaded can look it up again.
    resolveAsset(false);
}

void NineGridNode::changeImageAsset(const orlet::OlQID& label)
{
    label_ = label;
    drawing::changeAsset(*this, asset_, label);
}

void NineGridNode::loadImage()
{
    if (asset_ != nullptr) {
        asset_->ensureLoaded();
    }
}

void NineGridNode::unloadImage()
{
    if (asset_ != nullptr) {
        asset_->unload();
    }
}

orlet::OlQID NineGridNode::getImageLabel() const
{
    // The asset's own label wins; the stored one answers only while no asset is bound.
    return asset_ != nullptr ? asset_->getLabel() : label_;
}

void NineGridNode::setChipIndex(std::int32_t index)
{
    // The index is checked at full width before it is narrowed to 16 bits; a refused index leaves
    // the previous chip in place.
    if (drawing::acceptChipIndex(*this, asset_, index)) {
        chipIndex_ = static_cast<std::int16_t>(index);
    }
}

void NineGridNode::exportImageAssets(GuiWidget* target)
{
    if (target != nullptr && asset_ != nullptr) {
        target->addImageAssetCopy(*asset_);
    }
}

void NineGridNode::setSaturation(bool enable, float value)
{
    saturation_ = value;
    saturationOn_ = enable;
}

void NineGridNode::onLoaded()
{
    // A second chance for a label set before its asset could be found. A zero label means none was
    // given, and an asset already bound is left alone.
    if (!isZeroId(label_) && asset_ == nullptr) {
        resolveAsset(false);
    }
}

void NineGridNode::resolveAsset(bool markMissing)
{
    // The result replaces the old pointer even when the lookup finds nothing, so a failed lookup
    // does not leave the previous asset bound.
    asset_ = drawing::findAsset(*this, label_, markMissing);
}

} // namespace tvn::gui
