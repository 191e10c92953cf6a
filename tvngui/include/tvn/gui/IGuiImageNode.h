#pragma once
// The image node's face: what game code and components change on an image
// node, in its fixed slot order.
#include <cstdint>

#include "orlet/OlDwResource.h"
#include "orlet/OlQID.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiImageNode;

// Told once, when the node it listens to is destroyed.
class IGuiImageNodeListener {
public:
    virtual void onImageNodeDestroyed(IGuiImageNode& node) = 0;

protected:
    ~IGuiImageNodeListener() = default;
};

class IGuiImageNode : public virtual GuiInterface {
public:
    using TextureRef = orlet::dw::OlRefPtr<orlet::dw::OlTexture>;

    // A listener already registered is not added again.
    virtual void addListener(IGuiImageNodeListener* listener) = 0;
    virtual void removeListener(IGuiImageNodeListener* listener) = 0;
    // Resolves the label (its localised form first); loads nothing.
    virtual void setImageAssetLabel(const orlet::OlQID& label) = 0;
    // Switches to the asset and loads it, unloading the previous one.
    virtual void changeImageAsset(const orlet::OlQID& label) = 0;
    // Texture coordinates as given, swapped by the flips; leaves the fit alone.
    virtual void setTextureUv(std::int64_t textureId, float left, float top, float right, float bottom) = 0;
    virtual void setTextureArea(std::int64_t textureId, std::int32_t width, std::int32_t height,
                                std::int32_t textureWidth, std::int32_t textureHeight) = 0;
    virtual void clearTextureId() = 0;
    // No texture id, run-time texture, asset, region or fit any more.
    virtual void clearImage() = 0;
    // Pixels of the asset's texture; a right or bottom of 0 is the asset's edge.
    virtual void setRegion(float left, float top, float right, float bottom) = 0;
    virtual void setFlipH(bool flip) = 0;
    virtual void setFlipV(bool flip) = 0;
    virtual void setChipIndex(std::int32_t index) = 0;
    virtual std::int32_t getChipIndex() const = 0;
    // Without an asset the outputs are left as they are.
    virtual void getRegion(std::int32_t& x, std::int32_t& y, std::int32_t& x1, std::int32_t& y1) const = 0;
    virtual void getImageSize(std::int32_t& width, std::int32_t& height) const = 0;
    virtual void setNoTexture(bool noTexture) = 0;
    virtual void loadImage() = 0;
    virtual void unloadImage() = 0;
    virtual void setSaturationEnabled(bool enabled) = 0;
    virtual void fitSizeToImage() = 0;
    virtual const orlet::OlQID& getImageLabel() const = 0;
    virtual void setCustomDraw(bool customDraw) = 0;
    // Kept for the caller; the node does not read it.
    virtual void setUserFlag(bool flag) = 0;
    virtual void setBlendOff(bool blendOff) = 0;
    virtual void setTexture(TextureRef texture, std::int32_t width, std::int32_t height) = 0;
    virtual void releaseTexture() = 0;
    virtual void setImageAspect(bool keepAspect) = 0;
    virtual void fitSizeToChip() = 0;

protected:
    ~IGuiImageNode() override = default;
};

} // namespace tvn::gui
