/*
 * Draws a pad button picture from a chip sheet shared through the manager, with optional arrows or
 * a direction mark on top. The define number is the central state: it selects the base chip,
 * decides whether arrow words are accepted, and picks the mark. Loading applies the layout
 * properties, then fetches the sheet and derives the chip from the define. The draw pass layers
 * base, arrows and mark, while the shadow pass uses the base chip alone.
 */
#include "PadImageNode.h"

#include <array>

#include "DrawingNodeSupport.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/ImageAsset.h"
#include "PadImageNodeData.h"

namespace tvn::gui {
namespace {

// The directions that may carry arrows.
constexpr std::int32_t kDefineWithArrowsA = 17;
// These two share their base chips with defines 13 and 14 (chips 8 and 9); what sets them apart is
// that they accept arrow words.
constexpr std::int32_t kDefineWithArrowsB = 18;

// An arrow chip and where it goes, in the node's own units (x0, y0, x1, y1):
// they do not follow the node's size.
struct PlacedChip {
    // Tested against the node's arrow mask; the direction marks leave it 0 because they are picked
    // by index instead.
    std::uint8_t bit;
    std::int16_t chip;
    GuiRectF rect;
};
// The top arrow starts at y = -2, so it reaches above the node's upper edge.
constexpr std::array<PlacedChip, 4> kArrowChips = {{
    {IGuiPadImageNode::kArrowTop, 16, {15.0f, -2.0f, 27.0f, 6.0f}},
    {IGuiPadImageNode::kArrowBottom, 17, {15.0f, 31.0f, 27.0f, 39.0f}},
    {IGuiPadImageNode::kArrowLeft, 19, {2.0f, 13.0f, 10.0f, 25.0f}},
    {IGuiPadImageNode::kArrowRight, 18, {32.0f, 13.0f, 40.0f, 25.0f}},
}};
// The direction marks of the four d-pad definitions 1 to 4.
constexpr std::array<PlacedChip, 4> kDirectionChips = {{
    {0, 14, {19.0f, 12.0f, 27.0f, 25.0f}},
    {0, 15, {26.0f, 19.0f, 39.0f, 27.0f}},
    {0, 14, {19.0f, 26.0f, 27.0f, 39.0f}},
    {0, 15, {12.0f, 19.0f, 25.0f, 27.0f}},
}};

} // namespace

PadImageNode::PadImageNode(GuiWidget* owner, GuiNode* parent) : GuiNode(owner, parent) {}

std::int16_t PadImageNode::chipOfDefine(std::int32_t define)
{
    switch (define) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 45:
        // The four directions share one base and differ only by the mark drawn over it; 45 is the
        // same base without a mark.
        return 13;
    case 5:
        return 1;
    case 6:
        return 3;
    case 8:
        return 2;
    case 9:
        return 6;
    case 10:
        return 7;
    case 11:
        return 4;
    case 12:
        return 5;
    case 13:
    case 17:
        return 8;
    case 14:
    case 18:
        return 9;
    case 15:
        return 10;
    case 16:
        return 12;
    case 19:
        return 11;
    case 24:
        return 25;
    case 25:
        return 24;
    case 27:
        return 28;
    case 28:
        return 29;
    case 29:
        return 27;
    default:
        break;
    }
    if ((define >= 20 && define <= 23) || define == 26 || (define >= 30 && define <= 44)) {
        return static_cast<std::int16_t>(define);
    }
    // Define 45 reuses chip 13, so the numbering runs one lower from here: 46 gives chip 45 and 55
    // gives chip 54.
    if (define >= 46 && define <= 55) {
        return static_cast<std::int16_t>(define - 1);
    }
    // Defines without an entry, such as 0, 7 or 56, fall back to chip 0, which is still drawn.
    return 0;
}

const GutElement* PadImageNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = GuiNode::loadLayout(element);
    GuiServices* manager = getGuiManager();
    const PadImageNodeData* table = manager != nullptr ? manager->getPadImageNodeData() : nullptr;
    if (table == nullptr) {
        return stop;
    }
    table->apply(drawing::findOwnProperties(element, stop, "Define"), *this);
    sheet_ = manager->getPadChipSheet();
    // Must follow the table, which may change the define. Without a table neither sheet nor chip
    // is touched here.
    chip_ = chipOfDefine(define_);
    return stop;
}

void PadImageNode::setArrowText(const char* text)
{
    // The define has to be set before the arrows: under any other define the call is ignored and
    // the present mask stays.
    if (define_ != kDefineWithArrowsA && define_ != kDefineWithArrowsB) {
        return;
    }
    arrow_ = 0;
    // Each word is known by its first letter; the rest of it is skipped by
    // its length, never past the end of the text.
    for (const char* at = text; at != nullptr && *at != '\0';) {
        // "Top Left" skips 3 characters, then the space, then 4, and sets both bits. The space is
        // optional, and a repeated word changes nothing.
        std::size_t skip = 0;
        switch (*at) {
        case 'T':
            arrow_ |= kArrowTop;
            skip = 3;
            break;
        case 'B':
            arrow_ |= kArrowBottom;
            skip = 6;
            break;
        case 'L':
            arrow_ |= kArrowLeft;
            skip = 4;
            break;
        case 'R':
            arrow_ |= kArrowRight;
            skip = 5;
            break;
        case ' ':
            skip = 1;
            break;
        default:
            // An unknown letter ends the reading but keeps the arrows found so far.
            return;
        }
        for (; skip > 0 && *at != '\0'; --skip) {
            ++at;
        }
    }
}

void PadImageNode::setDefine(std::int32_t define)
{
    define_ = define;
    // Kept in step with the define, since drawing takes the base from the chip and the mark from
    // the define.
    chip_ = chipOfDefine(define);
}

void PadImageNode::setSaturation(bool enable, float value)
{
    saturation_ = value;
    setSaturationEnabled(enable);
}

GuiNode* PadImageNode::clone(GuiNode* parent) const
{
    auto* copy = new PadImageNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void PadImageNode::copyFrom(const GuiNode& source)
{
    GuiNode::copyFrom(source);
    // The cast is needed only to call the non-const accessor; the source is just read. For a node
    // of another type the base copy is all that happens.
    const PadImageNode* pad = const_cast<GuiNode&>(source).asPadImageNode();
    if (pad == nullptr) {
        return;
    }
    const GuiServices* manager = pad->getGuiManager();
    // Asked from the source's manager rather than copied from its sheet pointer, so a source not
    // yet loaded can still give its copy a sheet.
    sheet_ = manager != nullptr ? manager->getPadChipSheet() : nullptr;
    saturationOn_ = pad->saturationOn_;
    chip_ = pad->chip_;
    colorMatrix_ = pad->colorMatrix_;
    shearRange_ = pad->shearRange_;
    define_ = pad->define_;
    arrow_ = pad->arrow_;
}

void PadImageNode::onDraw()
{
    const Matrix44* matrix44 = drawing::drawMatrix(*this);
    if (matrix44 == nullptr) {
        return;
    }
    drawing::applyDrawColorMatrix(*this, colorMatrix_, false, saturationOn_ ? &saturation_ : nullptr);
    const drawing::ScopedNodeBlend blend(*this, false);
    // Without a sheet the pictures are left out, but the debug area below is still drawn.
    if (sheet_ != nullptr) {
        const Matrix4 matrix = drawing::toMatrix4(*matrix44);
        const GuiScissor clip = drawing::clipScissor(*this);
        const bool subPixel = drawing::isSubPixel(*this);
        drawChip(chip_, {0.0f, 0.0f, getSize()[0], getSize()[1]}, matrix, clip, subPixel);
        for (const PlacedChip& arrow : kArrowChips) {
            if ((arrow_ & arrow.bit) != 0) {
                drawChip(arrow.chip, arrow.rect, matrix, clip, subPixel);
            }
        }
        if (define_ >= 1 && define_ <= static_cast<std::int32_t>(kDirectionChips.size())) {
            // Defines 1 to 4 map to entries 0 to 3: define 2 draws chip 15 at x 26 to 39.
            const PlacedChip& mark = kDirectionChips[static_cast<std::size_t>(define_ - 1)];
            drawChip(mark.chip, mark.rect, matrix, clip, subPixel);
        }
    }
    drawDebugArea();
}

void PadImageNode::onDrawShadow()
{
    Matrix4 matrix;
    // The sheet is tested first because drawChip uses it unchecked.
    if (sheet_ == nullptr || !drawing::shadowDrawMatrix(*this, matrix)) {
        return;
    }
    drawing::applyShadowColorMatrix(*this, colorMatrix_);
    drawChip(chip_, {0.0f, 0.0f, getSize()[0], getSize()[1]}, matrix, drawing::clipScissor(*this),
             drawing::isSubPixel(*this));
}

void PadImageNode::drawChip(std::int16_t chip, const GuiRectF& destination, const Matrix4& matrix,
                            const GuiScissor& clip, bool subPixel) const
{
    // The chip number selects the picture, so the source rectangle stays empty; the digit strip
    // does the reverse, passing a rectangle and chip -1.
    sheet_->draw(GuiRectF{}, destination, matrix, clip, chip, shearRange_, false, false, false, subPixel);
}

} // namespace tvn::gui
