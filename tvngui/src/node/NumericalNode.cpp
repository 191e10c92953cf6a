// The numerical node's state: layout, copies, the asset of its digit strip
// and the face's asset operations. The text setters are in
// NumericalNode_text.cpp, drawing in NumericalNode_draw.cpp.
#include "NumericalNode.h"

#include <new>

#include "DrawingNodeSupport.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/ImageAsset.h"
#include "NumericalNodeData.h"

namespace tvn::gui {

NumericalNode::NumericalNode(GuiWidget* owner, GuiNode* parent) : GuiNode(owner, parent) {}

NumericalNode::~NumericalNode()
{
    asset_ = nullptr;
}

GuiNode* NumericalNode::clone(GuiNode* parent) const
{
    // Allocation does not throw, so a failed one gives the caller null, which it must check for.
    auto* copy = new (std::nothrow) NumericalNode(getOwner(), parent);
    if (copy != nullptr) {
        copy->copyFrom(*this);
    }
    return copy;
}

void NumericalNode::copyFrom(const GuiNode& source)
{
    GuiNode::copyFrom(source);
    // The cast serves the type query; the source is just read. A source of another type answers
    // null, and then the base fields are all that is copied.
    const NumericalNode* numerical = const_cast<GuiNode&>(source).asNumericalNode();
    if (numerical == nullptr) {
        return;
    }
    // The asset is looked up again for this node from the source's label; the source's pointer is
    // not taken over.
    asset_ = drawing::findAsset(*this, numerical->label_, true);
    text_ = numerical->text_;
    colorMatrix_ = numerical->colorMatrix_;
    numFigure_ = numerical->numFigure_;
    numWidth_ = numerical->numWidth_;
    sendWidth_ = numerical->sendWidth_;
    alignment_ = numerical->alignment_;
    usePrice_ = numerical->usePrice_;
    zeroPadding_ = numerical->zeroPadding_;
    skipHalftone_ = numerical->skipHalftone_;
    saturationOn_ = numerical->saturationOn_;
    label_ = numerical->label_;
    shearRange_ = numerical->shearRange_;
}

const GutElement* NumericalNode::loadLayout(const GutElement& element)
{
    // The base part goes first because its stop element is handed to the search for this type's
    // own properties. That same element is returned whether or not any are found.
    const GutElement* stop = GuiNode::loadLayout(element);
    const GuiServices* manager = getGuiManager();
    const NumericalNodeData* data = manager != nullptr ? manager->getNumericalNodeData() : nullptr;
    if (data == nullptr) {
        return stop;
    }
    // Nothing of this type is read unless its first property comes.
    if (const GutElement* first = drawing::findOwnProperties(element, stop, "ImageAssetLabel")) {
        data->apply(first, *this);
    }
    return stop;
}

void NumericalNode::readImageAssetLabel(const orlet::OlQID& label)
{
    label_ = label;
    asset_ = drawing::findAsset(*this, label_, true);
}

void NumericalNode::setImageAssetLabel(const orlet::OlQID& label)
{
    label_ = label;
    // Passes false to findAsset, as onLoaded does; the layout and copy paths pass true. The label
    // stays even if no asset is found, which lets onLoaded try again.
    asset_ = drawing::findAsset(*this, label_, false);
}

void NumericalNode::changeImageAsset(const orlet::OlQID& label)
{
    label_ = label;
    drawing::changeAsset(*this, asset_, label);
}

void NumericalNode::loadImage()
{
    // An unresolved label is not looked up here; without an asset the call does nothing.
    if (asset_ != nullptr) {
        asset_->ensureLoaded();
    }
}

void NumericalNode::unloadImage()
{
    if (asset_ != nullptr) {
        asset_->unload();
    }
}

void NumericalNode::setSaturation(bool enable, float value)
{
    // The value is stored even when the effect is switched off.
    saturation_ = value;
    saturationOn_ = enable;
}

void NumericalNode::exportImageAssets(GuiWidget* target)
{
    if (target != nullptr && asset_ != nullptr) {
        target->addImageAssetCopy(*asset_);
    }
}

void NumericalNode::onLoaded()
{
    // A second lookup for a label that has found no asset so far. An asset already held is kept,
    // and a zero label asks for none.
    if (!isZeroId(label_) && asset_ == nullptr) {
        asset_ = drawing::findAsset(*this, label_, false);
    }
}

} // namespace tvn::gui
