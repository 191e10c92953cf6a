#pragma once
// A node that shows a number, fraction, grouped number or price with digit
// images: a text of at most 19 characters drawn character by character, each
// picking one cell of a horizontal strip of equally wide figures in an image
// asset of the widget.
//
// Cells of the strip from the left: 0 to 9 the digits, 10 '/', 11 ':',
// 12 '?', 13 ',', 14 '.', 15 'y', 16 'd', 17 'e' (the last five only with
// IsUsePrice). 'p' marks a padding position, drawn as a halftone zero while
// zero padding is on; 'u' (a price without currency) has no cell.
//
// The text setters are in NumericalNode_text.cpp, drawing in
// NumericalNode_draw.cpp.
#include <array>
#include <cstddef>
#include <cstdint>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/Matrix4.h"
#include "../texture/ImageAssetUse.h"

namespace tvn::gui {

class NumericalNode : public GuiNode, public IGuiNumericalNode {
public:
    // The longest text a setter stores; longer results are refused.
    static constexpr std::size_t kMaxTextLength = 19;

    // Alignment values: where the figures sit in the node.
    enum Alignment : std::int32_t {
        kLeftTop,
        kCenterTop,
        kRightTop,
        kLeftMiddle,
        kCenterMiddle,
        kRightMiddle,
        kLeftBottom,
        kCenterBottom,
        kRightBottom,
    };

    explicit NumericalNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    // Forgets the asset; the widget owns it.
    ~NumericalNode() override;

    IGuiNumericalNode* asNumericalFace() override { return this; }
    NumericalNode* asNumericalNode() override { return this; }
    std::int32_t getKind() const override { return kKindNumberNumerical; }

    GuiNode* clone(GuiNode* parent) const override;
    // The base copy, then the asset looked up again by the source's label
    // and the text, colour matrix and layout values (not the saturation value).
    void copyFrom(const GuiNode& source) override;
    float* getColorBlock() override { return colorBlock_.data(); }
    const float* getColorBlock() const override { return colorBlock_.data(); }
    Matrix44* getColorMatrixRef() override { return &colorMatrix_; }
    // The base properties, then this type's from the first "ImageAssetLabel"
    // after them on; nothing of this type without one.
    const GutElement* loadLayout(const GutElement& element) override;

    // --- IGuiNumericalNode ------------------------------------------------------
    void setNumberValue(std::int32_t value) override;
    void setNumber(const char* text) override;
    void setFraction(std::int32_t numerator, std::int32_t denominator) override;
    void setSeparatedNumber(std::int32_t style, std::int32_t value) override;
    void setPrice(std::int32_t currency, float value) override;
    void setZeroPadding(bool zeroPadding) override { zeroPadding_ = zeroPadding; }
    void getTextOrigin(float& x, float& y) const override;
    void setImageAssetLabel(const orlet::OlQID& label) override;
    void changeImageAsset(const orlet::OlQID& label) override;
    void loadImage() override;
    void unloadImage() override;

    // --- Layout values (the property table writes them too) ------------------
    // The label, looked up in the widget; a missing asset marks the widget.
    void readImageAssetLabel(const orlet::OlQID& label);
    void setNumFigure(std::uint8_t figures) { numFigure_ = figures; }
    void setNumWidth(std::uint8_t width) { numWidth_ = width; }
    void setSendWidth(std::uint8_t width) { sendWidth_ = width; }
    void setSkipHalftone(bool skip) { skipHalftone_ = skip; }
    void setUsePrice(bool usePrice) { usePrice_ = usePrice; }
    // Other values than the nine alignments place the figures at the left top.
    void setAlignment(std::int32_t alignment) { alignment_ = alignment; }
    void setShearRange(float shear) { shearRange_ = shear; }

    // Stores the value, then switches the saturation on or off.
    void setSaturation(bool enable, float value) override;
    // Forgets the asset pointer; the widget keeps it and its texture.
    void releaseImages() override { asset_ = nullptr; }
    // A copy of the asset into `target` unless it holds an asset of that
    // label already; children are not visited.
    void exportImageAssets(GuiWidget* target) override;

    const char* getText() const { return text_.data(); }
    const orlet::OlQID& getImageAssetLabel() const { return label_; }
    ImageAsset* getImageAsset() const { return asset_; }
    std::uint8_t getNumFigure() const { return numFigure_; }
    std::uint8_t getNumWidth() const { return numWidth_; }
    std::uint8_t getSendWidth() const { return sendWidth_; }
    std::int32_t getAlignment() const { return alignment_; }
    float getShearRange() const { return shearRange_; }
    bool isZeroPadding() const { return zeroPadding_; }
    bool isSkipHalftone() const { return skipHalftone_; }
    bool isUsePrice() const { return usePrice_; }

protected:
    // The asset looked up again when the label names one not found yet.
    void onLoaded() override;
    void onDraw() override;
    void onDrawShadow() override;

private:
    using Text = std::array<char, kMaxTextLength + 1>;

    // Stores `text` (of `length` characters) unless it is longer than the
    // limit, which logs `format` with the length and the limit.
    void storeText(const char* text, std::size_t length, const char* format);
    // One drawn figure: NumWidth wide and as high as the strip, both in
    // design units divided by the resolution level (no height without asset).
    Pair figureSize() const;
    // Where the first of `count` figures starts inside the node.
    Pair originFor(std::size_t count) const;
    // The character walk of both draw passes; `halftone` switches the draw
    // colour matrix around runs of padding zeros.
    void drawFigures(const Matrix4& matrix, bool halftone) const;

    Matrix44 colorMatrix_ = Matrix44::identity();
    // Add colour red, green, blue, then multiply colour red, green, blue.
    std::array<float, 6> colorBlock_{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    orlet::OlQID label_;
    Text text_{};
    std::int32_t alignment_ = kLeftTop;
    // The widget's; never deleted here.
    ImageAssetUse asset_;
    float saturation_ = 0.0f;
    float shearRange_ = 0.0f;
    bool usePrice_ = false;
    bool zeroPadding_ = false;
    bool skipHalftone_ = false;
    bool saturationOn_ = false;
    std::uint8_t numFigure_ = 0;
    std::uint8_t numWidth_ = 0;
    std::uint8_t sendWidth_ = 0;
};

} // namespace tvn::gui
