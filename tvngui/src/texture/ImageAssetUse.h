#pragma once
// A drawing node's hold on the image asset it draws from. The nodes of a
// widget share its assets (every item of a list showing one title sheet), so
// the asset counts the nodes that hold it: a node that lets go of its picture
// drops the texture only when no other node still draws from it.
#include "orlet/OlDwResource.h"
#include "tvn/gui/ImageAsset.h"

namespace tvn::gui {

class ImageAssetUse {
public:
    ImageAssetUse() = default;
    ~ImageAssetUse();
    ImageAssetUse(const ImageAssetUse&) = delete;
    ImageAssetUse& operator=(const ImageAssetUse&) = delete;

    // Holds `asset` in place of the current one; no texture is loaded or
    // dropped (a node looking its label up again, or going, leaves the
    // textures to the widget).
    ImageAssetUse& operator=(ImageAsset* asset);
    // Lets go of the current asset for `next`; the old asset is unloaded
    // when this was its last holder.
    void switchTo(ImageAsset* next);

    ImageAsset* get() const { return asset_.get(); }
    operator ImageAsset*() const { return asset_.get(); }
    ImageAsset* operator->() const { return asset_.get(); }

private:
    void enter(ImageAsset* asset);
    void leave();

    // A reference as well as a count: a widget lets its asset list go before
    // its nodes, whose holds then still point at a live asset.
    orlet::dw::OlRefPtr<ImageAsset> asset_;
};

} // namespace tvn::gui
