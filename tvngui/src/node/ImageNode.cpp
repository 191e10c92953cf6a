// The image node's life, layout properties, copies and face; drawing is in
// ImageNode_draw.cpp, aspect keeping in ImageNode_fit.cpp.
#include "ImageNode.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "DrawingNodeSupport.h"
#include "orlet/OlSaturatingCast.h"
#include "orlet/OlTexture.h"
#include "../base/GuiLocale.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/ImageAsset.h"
#include "ImageNodeData.h"

namespace tvn::gui {
namespace {

// A label of up to 12 characters leaves room for "_" and a two-letter code
// within the 15 characters of an id.
constexpr std::size_t kMaxLocalisableLength = 12;

template <class T>
std::unique_ptr<T> copyOf(const std::unique_ptr<T>& source)
{
    return source != nullptr ? std::make_unique<T>(*source) : nullptr;
}

} // namespace

ImageNode::ImageNode(GuiWidget* owner, GuiNode* parent) : GuiNode(owner, parent) {}

ImageNode::~ImageNode()
{
    // The loop walks listeners_ itself, so a callback must not add or remove listeners on this
    // node. A listener that goes away earlier has to remove itself first.
    for (IGuiImageNodeListener* listener : listeners_) {
        listener->onImageNodeDestroyed(*this);
    }
}

const GutElement* ImageNode::loadLayout(const GutElement& element)
{
    // The base reads its share first; where it stopped bounds the search for this node's own
    // properties and is also what the caller gets back.
    const GutElement* stop = GuiNode::loadLayout(element);
    const GuiServices* manager = getGuiManager();
    const ImageNodeData* table = manager != nullptr ? manager->getImageNodeData() : nullptr;
    if (table != nullptr) {
        // The node's own properties start at its asset label; nothing
        // before it (nor anything without it) is read.
        table->apply(drawing::findOwnProperties(element, stop, "ImageAssetLabel"), *this);
    }
    return stop;
}

void ImageNode::setLayoutAssetLabel(const orlet::OlQID& label)
{
    // The label is kept even when no asset is found, which lets onLoaded look again. A zero id
    // leaves the current asset in place.
    label_ = label;
    if (!isZeroId(label)) {
        asset_ = drawing::findAsset(*this, label, true);
    }
}

GuiNode* ImageNode::clone(GuiNode* parent) const
{
    auto* copy = new ImageNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void ImageNode::copyFrom(const GuiNode& source)
{
    GuiNode::copyFrom(source);
    // asImageNode is not const, hence the cast; a source of another kind gives just the base part.
    const ImageNode* image = const_cast<GuiNode&>(source).asImageNode();
    if (image == nullptr) {
        return;
    }
    // The asset is looked up by label in this node's own widget rather than shared with the
    // source, so it can be null here though the source has one. The listeners, run-time texture
    // and texture id are not copied.
    asset_ = drawing::findAsset(*this, image->label_, true);
    flipH_ = image->flipH_;
    flipV_ = image->flipV_;
    noTexture_ = image->noTexture_;
    saturationOn_ = image->saturationOn_;
    customDraw_ = image->customDraw_;
    userFlag_ = image->userFlag_;
    captured_ = image->captured_;
    blendOff_ = image->blendOff_;
    imageAspect_ = image->imageAspect_;
    dirty_ = image->dirty_;
    radial_ = image->radial_;
    chipIndex_ = image->chipIndex_;
    colorMatrix_ = image->colorMatrix_;
    label_ = image->label_;
    shearRange_ = image->shearRange_;
    // A copy of its own, because storeUvRect and setRegion overwrite the rectangle in place.
    uv_ = copyOf(image->uv_);
}

void ImageNode::exportImageAssets(GuiWidget* target)
{
    if (target != nullptr && asset_ != nullptr) {
        target->addImageAssetCopy(*asset_);
    }
}

void ImageNode::setSaturation(bool enable, float value)
{
    saturation_ = value;
    setSaturationEnabled(enable);
}

IGuiImageNode::TextureRef ImageNode::getTexture() const
{
    // An asset that has no texture at the moment does not end the search; the run-time texture is
    // then the answer.
    if (asset_ != nullptr) {
        if (TextureRef texture = asset_->getOlTexture()) {
            return texture;
        }
    }
    return texture_;
}

void ImageNode::onLoaded()
{
    // Second chance for a label that found nothing while the layout was read; an asset already
    // found is kept.
    if (!isZeroId(label_) && asset_ == nullptr) {
        asset_ = drawing::findAsset(*this, label_, false);
    }
}

void ImageNode::storeUvRect(float left, float top, float right, float bottom)
{
    // The flips go into the stored numbers, so flipping later does not change a rectangle already
    // stored. With flipH_ set, (0, 0, 0.5, 1) is stored as (0.5, 0, 0, 1).
    if (flipH_) {
        std::swap(left, right);
    }
    if (flipV_) {
        std::swap(top, bottom);
    }
    if (uv_ == nullptr) {
        uv_ = std::make_unique<Rect4>();
    }
    *uv_ = {left, top, right, bottom};
}

// --- IGuiImageNode -----------------------------------------------------------

void ImageNode::addListener(IGuiImageNodeListener* listener)
{
    // A listener added twice is kept once, so it is told once and one removal is enough.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void ImageNode::removeListener(IGuiImageNodeListener* listener)
{
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) {
        listeners_.erase(found);
    }
}

void ImageNode::setImageAssetLabel(const orlet::OlQID& label)
{
    const GuiServices* manager = getGuiManager();
    const std::int32_t language = manager != nullptr ? manager->getLanguageIndex() : 0;
    // For a language other than index 0 the label with "_" and the language code is tried first:
    // 12 characters plus 3 just fill the 15. A longer label goes straight to the plain lookup.
    if (language != 0 && std::strlen(label.c_str()) <= kMaxLocalisableLength) {
        const std::string localised = std::string(label.c_str()) + "_" + GuiLocale::getLanguageCode(language);
        const orlet::OlQID localisedLabel(localised.c_str());
        if (ImageAsset* asset = drawing::findAsset(*this, localisedLabel, false)) {
            asset_ = asset;
            // The localised label is what is stored, so copyFrom later looks up that form and not
            // the one passed in.
            label_ = localisedLabel;
            return;
        }
    }
    label_ = label;
    asset_ = drawing::findAsset(*this, label, false);
}

void ImageNode::changeImageAsset(const orlet::OlQID& label)
{
    // The label is used as given; no localised form is tried, unlike in setImageAssetLabel.
    label_ = label;
    drawing::changeAsset(*this, asset_, label);
}

void ImageNode::setTextureUv(std::int64_t textureId, float left, float top, float right, float bottom)
{
    textureId_ = textureId;
    storeUvRect(left, top, right, bottom);
}

void ImageNode::setTextureArea(std::int64_t textureId, std::int32_t width, std::int32_t height,
                               std::int32_t textureWidth, std::int32_t textureHeight)
{
    textureId_ = textureId;
    // The shown part as a fraction of the texture: 64 x 32 out of 128 x 128 gives right 0.5 and
    // bottom 0.25. The texture's sides are divisors and must not be zero.
    storeUvRect(0.0f, 0.0f, static_cast<float>(width) / static_cast<float>(textureWidth),
                static_cast<float>(height) / static_cast<float>(textureHeight));
    areaSize_ = {textureWidth, textureHeight};
    dirty_ = true;
}

void ImageNode::clearImage()
{
    // label_ and the chip index stay, so getImageLabel still has an answer once the asset is gone.
    clearTextureId();
    releaseTexture();
    // Other nodes may still draw from the asset: only its last holder drops
    // the texture.
    asset_.switchTo(nullptr);
    uv_.reset();
    fitted_.reset();
}

void ImageNode::setRegion(float left, float top, float right, float bottom)
{
    if (asset_ == nullptr) {
        return;
    }
    // A right or bottom of exactly 0 stands for the asset's full extent: on a 200 x 100 asset,
    // (10, 20, 0, 0) becomes (10, 20, 200, 100). These are coordinates on the asset's scale, not
    // fractions, and the flips are not applied.
    const ImageAssetSize size = asset_->getSize();
    if (uv_ == nullptr) {
        uv_ = std::make_unique<Rect4>();
    }
    *uv_ = {left, top, right == 0.0f ? size.width : right, bottom == 0.0f ? size.height : bottom};
}

void ImageNode::setChipIndex(std::int32_t index)
{
    // A refused index leaves the previous chip in place and the node unmarked.
    if (!drawing::acceptChipIndex(*this, asset_, index)) {
        return;
    }
    chipIndex_ = static_cast<std::int16_t>(index);
    dirty_ = true;
}

void ImageNode::getRegion(std::int32_t& x, std::int32_t& y, std::int32_t& x1, std::int32_t& y1) const
{
    // Without an asset the outputs are not written, so the caller should set them beforehand.
    if (asset_ == nullptr) {
        return;
    }
    // An explicit region goes before the chip, and the chip before the whole image. The results
    // are edges, not sizes: a chip at x 32 with width 32 gives x = 32 and x1 = 64.
    if (uv_ != nullptr) {
        // The region comes from the layout: any number may stand there.
        x = orlet::saturatingCast<std::int32_t>((*uv_)[0]);
        y = orlet::saturatingCast<std::int32_t>((*uv_)[1]);
        x1 = orlet::saturatingCast<std::int32_t>((*uv_)[2]);
        y1 = orlet::saturatingCast<std::int32_t>((*uv_)[3]);
    } else if (const ImageAssetChip* chip = asset_->getChip(chipIndex_)) {
        x = chip->x;
        y = chip->y;
        x1 = chip->x + chip->width;
        y1 = chip->y + chip->height;
    } else {
        const ImageAssetSize size = asset_->getDisplaySize();
        x = 0;
        y = 0;
        x1 = static_cast<std::int32_t>(size.width);
        y1 = static_cast<std::int32_t>(size.height);
    }
}

void ImageNode::getImageSize(std::int32_t& width, std::int32_t& height) const
{
    if (asset_ != nullptr) {
        const ImageAssetSize size = asset_->getSize();
        width = static_cast<std::int32_t>(size.width);
        height = static_cast<std::int32_t>(size.height);
    } else if (textureId_ == -1) {
        if (texture_.get() != nullptr) {
            width = texture_->getWidth();
            height = texture_->getHeight();
        }
    } else {
        width = areaSize_[0];
        height = areaSize_[1];
    }
}

void ImageNode::loadImage()
{
    if (asset_ != nullptr) {
        asset_->ensureLoaded();
    }
}

void ImageNode::unloadImage()
{
    if (asset_ != nullptr) {
        // The node keeps its asset, so loadImage can ask the same one to load again; clearImage
        // lets go of it.
        asset_->unload();
    }
}

void ImageNode::fitSizeToImage()
{
    if (asset_ != nullptr) {
        const ImageAssetSize size = asset_->getSize();
        setSize(size.width, size.height);
    }
}

const orlet::OlQID& ImageNode::getImageLabel() const
{
    return asset_ != nullptr ? asset_->getLabel() : label_;
}

void ImageNode::setTexture(TextureRef texture, std::int32_t width, std::int32_t height)
{
    texture_ = texture;
    // A null texture still replaces the old one but leaves the UV rectangle alone, as there is no
    // size to divide by. A width of 96 on a texture 128 wide gives right 0.75.
    if (texture_.get() != nullptr) {
        storeUvRect(0.0f, 0.0f, static_cast<float>(width) / static_cast<float>(texture_->getWidth()),
                    static_cast<float>(height) / static_cast<float>(texture_->getHeight()));
    }
    dirty_ = true;
}

void ImageNode::fitSizeToChip()
{
    if (asset_ != nullptr) {
        // Takes the size of the current chip, where fitSizeToImage takes that of the whole asset;
        // a later change of chip does not resize the node by itself.
        const ImageAssetSize size = asset_->getChipSize(chipIndex_);
        setSize(size.width, size.height);
    }
}

} // namespace tvn::gui
