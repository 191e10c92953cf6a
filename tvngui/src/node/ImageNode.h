#pragma once
// The node that shows a picture: a region of one of its widget's image
// assets, a texture handed over at run time or a GL texture by name, with
// flips, shear, aspect keeping, saturation, a clock-wipe (radial) mode and a
// host-drawn (custom draw) mode. Element type "ImageNode", kind 4.
//
// Sources: ImageNode.cpp (life, layout, copies, the face),
// ImageNode_draw.cpp (draw and shadow), ImageNode_fit.cpp (aspect keeping
// and the custom-draw fit).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "../draw/GuiDrawTypes.h"
#include "../texture/ImageAssetUse.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/Matrix4.h"

namespace tvn::gui {

class ImageNodeData;

class ImageNode : public GuiNode, public IGuiImageNode {
public:
    // x0, y0, x1, y1.
    using Rect4 = std::array<float, 4>;

    explicit ImageNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    // Tells the listeners in registration order; the asset is left alone.
    ~ImageNode() override;

    GuiNode* getNode() override { return this; }
    IGuiNode* getNodeInterface() override { return this; }
    IGuiImageNode* asImageFace() override { return this; }
    ImageNode* asImageNode() override { return this; }
    std::int32_t getKind() const override { return kKindNumberImage; }

    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // The base copy, then the label (resolved in this node's widget), the
    // flags, chip, colour matrix, ShearRange and a copy of the UV rectangle.
    void copyFrom(const GuiNode& source) override;
    float* getColorBlock() override { return colorBlock_.data(); }
    const float* getColorBlock() const override { return colorBlock_.data(); }
    // None while custom drawing: the layout rectangle lives there then.
    Matrix44* getColorMatrixRef() override { return customDraw_ ? nullptr : &colorMatrix_; }
    void releaseImages() override { clearImage(); }
    // A copy of the asset into `target` unless it has one of that label;
    // the children are not visited.
    void exportImageAssets(GuiWidget* target) override;
    void setSaturation(bool enable, float value) override;
    // The asset's texture, else the run-time texture; empty without either.
    TextureRef getTexture() const;

    // Radial (clock-wipe) mode, for gauges.
    bool isRadial() const { return radial_; }
    void setRadial(bool radial) { radial_ = radial; }
    void setRadialRatio(float ratio) { radialRatio_ = ratio; }
    float getRadialRatio() const { return radialRatio_; }

    // What the layout table and tests read and set.
    ImageAsset* getAsset() const { return asset_; }
    const orlet::OlQID& getAssetLabel() const { return label_; }
    const Rect4* getUvRect() const { return uv_.get(); }
    const Rect4* getFittedRect() const { return fitted_.get(); }
    std::int64_t getTextureId() const { return textureId_; }
    float getShearRange() const { return shearRange_; }
    void setShearRange(float shear) { shearRange_ = shear; }
    bool isFlipH() const { return flipH_; }
    bool isFlipV() const { return flipV_; }
    bool isNoTexture() const { return noTexture_; }
    bool isImageAspect() const { return imageAspect_; }
    bool isCustomDraw() const { return customDraw_; }
    bool isDirty() const { return dirty_; }
    // The layout's ChipIndex: stored as 16 bits, not checked.
    void setLayoutChipIndex(std::int32_t index) { chipIndex_ = static_cast<std::int16_t>(index); }
    // The layout's ImageAssetLabel: resolved at once, the widget marked when missing.
    void setLayoutAssetLabel(const orlet::OlQID& label);

    // IGuiImageNode.
    void addListener(IGuiImageNodeListener* listener) override;
    void removeListener(IGuiImageNodeListener* listener) override;
    void setImageAssetLabel(const orlet::OlQID& label) override;
    void changeImageAsset(const orlet::OlQID& label) override;
    void setTextureUv(std::int64_t textureId, float left, float top, float right, float bottom) override;
    void setTextureArea(std::int64_t textureId, std::int32_t width, std::int32_t height, std::int32_t textureWidth,
                        std::int32_t textureHeight) override;
    void clearTextureId() override { textureId_ = -1; }
    void clearImage() override;
    void setRegion(float left, float top, float right, float bottom) override;
    void setFlipH(bool flip) override { flipH_ = flip; }
    void setFlipV(bool flip) override { flipV_ = flip; }
    // Also what chip keys of a timeline call.
    void setChipIndex(std::int32_t index) override;
    std::int32_t getChipIndex() const override { return chipIndex_; }
    void getRegion(std::int32_t& x, std::int32_t& y, std::int32_t& x1, std::int32_t& y1) const override;
    void getImageSize(std::int32_t& width, std::int32_t& height) const override;
    void setNoTexture(bool noTexture) override { noTexture_ = noTexture; }
    void loadImage() override;
    void unloadImage() override;
    void setSaturationEnabled(bool enabled) override { saturationOn_ = enabled; }
    void fitSizeToImage() override;
    const orlet::OlQID& getImageLabel() const override;
    void setCustomDraw(bool customDraw) override { customDraw_ = customDraw; }
    void setUserFlag(bool flag) override { userFlag_ = flag; }
    bool getUserFlag() const { return userFlag_; }
    void setBlendOff(bool blendOff) override { blendOff_ = blendOff; }
    void setTexture(TextureRef texture, std::int32_t width, std::int32_t height) override;
    void releaseTexture() override { texture_.release(); }
    void setImageAspect(bool keepAspect) override { imageAspect_ = keepAspect; }
    void fitSizeToChip() override;

protected:
    void onLoaded() override;
    void onPreUpdate(float dt) override;
    void onUpdate(float dt) override;
    void onDraw() override;
    void onDrawShadow() override;

private:
    // The UV rectangle (left, top, right, bottom) with the flips applied.
    void storeUvRect(float left, float top, float right, float bottom);
    // ImageNode_draw.cpp.
    // One source on `destination` and `source` with `matrix`, the first that
    // applies among texture id, run-time texture, asset and plain quad.
    void drawSource(const GuiRectF& source, const GuiRectF& destination, const Matrix4& matrix, const GuiScissor& clip,
                    bool subPixel) const;
    void drawCustom(const GuiRectF& destination, const Matrix44& matrix) const;
    void drawRadialSource(const GuiRectF& source, const GuiRectF& destination, const Matrix4& matrix,
                          const GuiScissor& clip) const;
    // The clip of a fitted draw: the node's screen box within its parent's clip.
    void clipToScreenBounds();
    // ImageNode_fit.cpp.
    void fitAspect();
    // False when the stretched full-screen case turned ImageAspect off.
    bool keepsAspectOnFullScreen();
    void captureLayoutRect();
    void fitToImageSize();
    void logFitted(bool withAsset) const;

    Matrix44 colorMatrix_ = Matrix44::identity();
    std::vector<IGuiImageNodeListener*> listeners_;
    std::array<float, 6> colorBlock_{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    orlet::OlQID label_;
    std::unique_ptr<Rect4> uv_;
    std::unique_ptr<Rect4> fitted_;
    TextureRef texture_;
    ImageAssetUse asset_;
    std::int64_t textureId_ = -1;
    float saturation_ = 0.0f;
    float shearRange_ = 0.0f;
    std::int16_t chipIndex_ = 0;
    std::array<std::int32_t, 2> areaSize_{0, 0};
    float radialRatio_ = 0.0f;
    bool flipH_ = false;
    bool flipV_ = false;
    bool noTexture_ = false;
    bool saturationOn_ = false;
    bool customDraw_ = false;
    bool userFlag_ = false;
    bool captured_ = false;
    bool blendOff_ = false;
    bool imageAspect_ = false;
    bool dirty_ = false;
    bool radial_ = false;
};

} // namespace tvn::gui
