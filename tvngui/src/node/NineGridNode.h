#pragma once
// A nine-grid node: a resizable frame drawn from one region of an image
// asset of its widget. Four border widths cut the region into three columns
// and three rows; the corners keep their size, the edges stretch one way and
// the centre both ways.
#include <array>
#include <cstddef>
#include <cstdint>

#include "orlet/OlQID.h"
#include "../draw/GuiDrawTypes.h"
#include "../texture/ImageAssetUse.h"
#include "tvn/gui/GuiNode.h"
#include "IGuiNineGridNode.h"
#include "tvn/gui/Matrix4.h"

namespace tvn::gui {

class NineGridNodeData;

class NineGridNode : public GuiNode, public IGuiNineGridNode {
public:
    // Border widths in pixels of the image at scale 1: left, top, right,
    // bottom.
    using RectOffset = std::array<std::int16_t, 4>;

    explicit NineGridNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    // Forgets the asset; the widget owns it and keeps its texture.
    ~NineGridNode() override = default;

    std::int32_t getKind() const override { return kKindNumberNineGrid; }
    IGuiNineGridNode* asNineGridFace() override { return this; }
    NineGridNode* asNineGridNode() override { return this; }

    GuiNode* clone(GuiNode* parent) const override;
    // The asset is looked up again in this node's widget by the source's
    // label; the saturation is not copied.
    void copyFrom(const GuiNode& source) override;
    // The base properties, then this type's from "ImageAssetLabel" on.
    const GutElement* loadLayout(const GutElement& element) override;

    float* getColorBlock() override { return colorBlock_.data(); }
    const float* getColorBlock() const override { return colorBlock_.data(); }
    Matrix44* getColorMatrixRef() override { return &colorMatrix_; }

    // IGuiNineGridNode.
    void setImageAssetLabel(const orlet::OlQID& label) override;
    void changeImageAsset(const orlet::OlQID& label) override;
    void loadImage() override;
    void unloadImage() override;
    orlet::OlQID getImageLabel() const override;
    // Also what chip-index keys of timelines set. Nothing is marked dirty.
    void setChipIndex(std::int32_t index) override;
    std::int32_t getChipIndex() const override { return chipIndex_; }

    // Forgets the asset pointer; the texture stays loaded.
    void releaseImages() override { asset_ = nullptr; }
    // A copy of the asset into `target` unless it holds an asset of that
    // label already; children are not visited.
    void exportImageAssets(GuiWidget* target) override;
    void setSaturation(bool enable, float value) override;

    const orlet::OlQID& getLabel() const { return label_; }
    ImageAsset* getAsset() const { return asset_; }
    const RectOffset& getRectOffset() const { return rectOffset_; }
    void setRectOffset(const RectOffset& offset) { rectOffset_ = offset; }
    float getShearRange() const { return shearRange_; }
    void setShearRange(float shear) { shearRange_ = shear; }

protected:
    void onDraw() override;
    void onDrawShadow() override;
    void onLoaded() override;
    void onColorMatrix(const Matrix44& matrix) override { colorMatrix_ = matrix; }

private:
    // The layout handlers write the fields directly.
    friend class NineGridNodeData;

    // One cell of the cut: where it goes on the node, and its source in
    // texture pixels.
    struct Cell {
        GuiRectF destination;
        GuiRectF source;
    };
    struct Cells {
        std::array<Cell, 9> cells{};
        std::size_t count = 0;
        // False when the node draws nothing at all (no size, no asset, a
        // region of no area).
        bool drawable = false;
    };
    // Row by row, left to right; cells of no area left out.
    Cells computeCells() const;
    void drawCells(const Cells& cells, const Matrix4& matrix) const;

    // The label looked up in the owner widget; a missing asset marks the
    // widget when `markMissing`.
    void resolveAsset(bool markMissing);

    Matrix44 colorMatrix_ = Matrix44::identity();
    std::array<float, 6> colorBlock_{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    orlet::OlQID label_;
    RectOffset rectOffset_{0, 0, 0, 0};
    ImageAssetUse asset_;
    std::int16_t chipIndex_ = 0;
    float saturation_ = 0.0f;
    float shearRange_ = 0.0f;
    bool saturationOn_ = false;
};

} // namespace tvn::gui
