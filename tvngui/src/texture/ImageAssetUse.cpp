/*
 * Keeps each asset's holder count in step with the references held here. Plain assignment only
 * moves the hold; switchTo also unloads an asset left without holders.
 */
#include "ImageAssetUse.h"

namespace tvn::gui {

ImageAssetUse::~ImageAssetUse()
{
    leave();
}

ImageAssetUse& ImageAssetUse::operator=(ImageAsset* asset)
{
    if (asset != asset_.get()) {
        leave();
        enter(asset);
    }
    return *this;
}

void ImageAssetUse::switchTo(ImageAsset* next)
{
    if (next == asset_.get()) {
        return;
    }
    // Keeps the old asset alive past leave, so its count can still be read.
    const orlet::dw::OlRefPtr<ImageAsset> previous = asset_;
    leave();
    enter(next);
    if (previous && previous->users_ == 0) {
        previous->unload();
    }
}

void ImageAssetUse::enter(ImageAsset* asset)
{
    asset_.reset(asset);
    if (asset != nullptr) {
        ++asset->users_;
    }
}

void ImageAssetUse::leave()
{
    if (asset_) {
        --asset_->users_;
        asset_.reset();
    }
}

} // namespace tvn::gui
