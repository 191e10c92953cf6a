#pragma once
// The node that draws one cell of the manager's pad chip sheet for a pad
// button definition, with optional direction arrows around it. Element type
// "PadImageNode", kind 8.
#include <array>
#include <cstdint>

#include "../draw/GuiDrawTypes.h"
#include "tvn/gui/GuiNode.h"
#include "IGuiPadImageNode.h"
#include "tvn/gui/Matrix4.h"

namespace tvn::gui {

class ImageAsset;

class PadImageNode : public GuiNode, public IGuiPadImageNode {
public:
    explicit PadImageNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);

    GuiNode* getNode() override { return this; }
    IGuiNode* getNodeInterface() override { return this; }
    IGuiPadImageNode* asPadImageFace() override { return this; }
    PadImageNode* asPadImageNode() override { return this; }
    std::int32_t getKind() const override { return kKindNumberPadImage; }

    // Reads Define, Arrow and ShearRange, then takes the manager's sheet and
    // derives the chip from Define.
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    void copyFrom(const GuiNode& source) override;
    float* getColorBlock() override { return colorBlock_.data(); }
    const float* getColorBlock() const override { return colorBlock_.data(); }
    Matrix44* getColorMatrixRef() override { return &colorMatrix_; }
    void setSaturation(bool enable, float value) override;

    // The sheet chip a pad button definition draws; 0 for an unknown one.
    static std::int16_t chipOfDefine(std::int32_t define);
    std::int16_t getChip() const { return chip_; }
    ImageAsset* getSheet() const { return sheet_; }
    void setShearRange(float shear) { shearRange_ = shear; }
    // The layout's Arrow text: a space-separated list of Top, Bottom, Left
    // and Right, known by their first letters; read only for Define 17 or 18.
    void setArrowText(const char* text);

    // IGuiPadImageNode.
    void setSaturationEnabled(bool enabled) override { saturationOn_ = enabled; }
    std::int32_t getDefine() const override { return define_; }
    void setDefine(std::int32_t define) override;
    std::uint8_t getArrow() const override { return arrow_; }
    void setArrow(std::uint8_t bits) override { arrow_ = bits; }

protected:
    void onDraw() override;
    void onDrawShadow() override;

private:
    void drawChip(std::int16_t chip, const GuiRectF& destination, const Matrix4& matrix, const GuiScissor& clip,
                  bool subPixel) const;

    Matrix44 colorMatrix_ = Matrix44::identity();
    std::array<float, 6> colorBlock_{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    ImageAsset* sheet_ = nullptr;
    std::int32_t define_ = 0;
    float saturation_ = 0.0f;
    float shearRange_ = 0.0f;
    bool saturationOn_ = false;
    std::int16_t chip_ = 0;
    std::uint8_t arrow_ = 0;
};

} // namespace tvn::gui
