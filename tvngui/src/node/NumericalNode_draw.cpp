// Drawing a numerical node: where the figures start by the alignment, and
// the walk over the text that draws one cell of the digit strip per
// character, in the draw and the shadow pass.
#include <algorithm>
#include <cstring>

#include "DrawingNodeSupport.h"
#include "tvn/gui/ImageAsset.h"
#include "NumericalNode.h"

namespace tvn::gui {
namespace {

// Cells of the strip past the digits.
constexpr std::int32_t kSlashCell = 10;
constexpr std::int32_t kColonCell = 11;
constexpr std::int32_t kQuestionCell = 12;
constexpr std::int32_t kCommaCell = 13;
constexpr std::int32_t kPointCell = 14;
constexpr std::int32_t kYenCell = 15;
constexpr std::int32_t kDollarCell = 16;
constexpr std::int32_t kEuroCell = 17;
constexpr std::int32_t kNoCell = -1;

// What one character of the text draws.
struct NumericalGlyph {
    std::int32_t cell = kNoCell;
    // Digits end a run of padding zeros, 'p' starts or continues one; the
    // other characters keep the run as it is.
    enum class Run { Keep, Enter, Leave } run = Run::Keep;
};

NumericalGlyph glyphOf(char c, bool zeroPadding, bool usePrice)
{
    if (c >= '0' && c <= '9') {
        return {c - '0', NumericalGlyph::Run::Leave};
    }
    switch (c) {
    case '/':
        return {kSlashCell};
    case ':':
        return {kColonCell};
    case '?':
        return {kQuestionCell};
    case 'p':
        return zeroPadding ? NumericalGlyph{0, NumericalGlyph::Run::Enter} : NumericalGlyph{};
    default:
        break;
    }
    if (!usePrice) {
        return {};
    }
    switch (c) {
    case ',':
        return {kCommaCell};
    case '.':
        return {kPointCell};
    case 'y':
        return {kYenCell};
    case 'd':
        return {kDollarCell};
    case 'e':
        return {kEuroCell};
    default:
        return {};
    }
}

// The colour matrix with red, green and blue halved: CM × diag(0.5, 0.5, 0.5, 1).
GuiNode::Matrix44 halftoneOf(const GuiNode::Matrix44& colors)
{
    GuiNode::Matrix44 half = colors;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            half.at(row, column) *= 0.5f;
        }
    }
    return half;
}

} // namespace

GuiNode::Pair NumericalNode::figureSize() const
{
    // Levels 0 and 1 both draw at design size.
    const float level = getResolutionLevel() > 1 ? static_cast<float>(getResolutionLevel()) : 1.0f;
    const float height = asset_ != nullptr ? asset_->getDisplaySize().height : 0.0f;
    return {numWidth_ / level, height / level};
}

GuiNode::Pair NumericalNode::originFor(std::size_t count) const
{
    const auto [figureWidth, figureHeight] = figureSize();
    const float total = figureWidth + (static_cast<float>(count) - 1.0f) * sendWidth_;
    const float width = getSize()[0];
    const float height = getSize()[1];
    const float left = 0.0f;
    const float center = (width - total) * 0.5f;
    const float right = width - total;
    const float top = 0.0f;
    const float middle = height * 0.5f - figureHeight * 0.5f;
    const float bottom = height - figureHeight;
    switch (alignment_) {
    case kLeftTop:
        return {left, top};
    case kCenterTop:
        return {center, top};
    case kRightTop:
        return {right, top};
    case kLeftMiddle:
        return {left, middle};
    case kCenterMiddle:
        return {center, middle};
    case kRightMiddle:
        return {right, middle};
    case kLeftBottom:
        return {left, bottom};
    case kCenterBottom:
        return {center, bottom};
    case kRightBottom:
        return {right, bottom};
    default:
        return {left, top};
    }
}

void NumericalNode::drawFigures(const Matrix4& matrix, bool halftone) const
{
    const std::size_t length = std::strlen(text_.data());
    // A leading 'u' (a price without currency) takes no figure.
    const std::size_t shown = length > 0 && text_[0] == 'u' ? length - 1 : length;
    const Pair origin = originFor(std::min<std::size_t>(numFigure_, shown));

    const auto [figureWidth, figureHeight] = figureSize();
    // Cells are cut like chips: design pixels in the texture's pixels.
    const float cellWidth = numWidth_ * asset_->getPixelFactor();
    const float cellHeight = asset_->getSize().height;
    const GuiScissor clip = drawing::clipScissor(*this);
    const bool subPixel = drawing::isSubPixel(*this);
    const float* saturation = saturationOn_ ? &saturation_ : nullptr;

    bool inPadding = false;
    std::size_t column = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const NumericalGlyph glyph = glyphOf(text_[i], zeroPadding_, usePrice_);
        if (glyph.cell == kNoCell) {
            // A price leaves such characters out; otherwise they keep their column.
            if (!usePrice_) {
                ++column;
            }
            continue;
        }
        const bool padding =
            glyph.run == NumericalGlyph::Run::Keep ? inPadding : glyph.run == NumericalGlyph::Run::Enter;
        if (halftone && padding != inPadding) {
            drawing::applyDrawColorMatrix(*this, padding ? halftoneOf(colorMatrix_) : colorMatrix_, false, saturation);
        }
        inPadding = padding;
        const float x = origin[0] + static_cast<float>(sendWidth_) * static_cast<float>(column);
        const float sourceX = static_cast<float>(glyph.cell) * cellWidth;
        asset_->draw({sourceX, 0.0f, sourceX + cellWidth, cellHeight},
                     {x, origin[1], x + figureWidth, origin[1] + figureHeight}, matrix, clip, -1, shearRange_, false,
                     false, true, subPixel);
        ++column;
    }
}

void NumericalNode::onDraw()
{
    if (asset_ == nullptr) {
        return;
    }
    const Matrix44* matrix = drawing::drawMatrix(*this);
    if (matrix == nullptr) {
        return;
    }
    const drawing::ScopedNodeBlend blend(*this, false);
    drawing::applyDrawColorMatrix(*this, colorMatrix_, false, saturationOn_ ? &saturation_ : nullptr);
    drawFigures(drawing::toMatrix4(*matrix), zeroPadding_ && !skipHalftone_);
    drawDebugArea();
}

void NumericalNode::onDrawShadow()
{
    if (asset_ == nullptr) {
        return;
    }
    Matrix4 matrix;
    if (!drawing::shadowDrawMatrix(*this, matrix)) {
        return;
    }
    drawing::applyShadowColorMatrix(*this, colorMatrix_);
    drawFigures(matrix, false);
}

} // namespace tvn::gui
