// Drawing a nine-grid node: the region of the asset, the cut, and one asset
// draw per cell, in the draw and the shadow pass.
#include "NineGridNode.h"

#include <array>

#include "DrawingNodeSupport.h"
#include "tvn/gui/ImageAsset.h"

namespace tvn::gui {
namespace {

// One column or row: where it lies on the node and which share of the
// region it takes.
struct NineGridSpan {
    float from;
    float to;
    float cutFrom;
    float cutTo;
};

} // namespace

NineGridNode::Cells NineGridNode::computeCells() const
{
    Cells cells;
    const float width = getSize()[0];
    const float height = getSize()[1];
    if (!(width > 0.0f) || !(height > 0.0f) || asset_ == nullptr) {
        return cells;
    }
    // Chips and source borders are in design pixels of a scale-1, full-size
    // picture.
    const float factor = asset_->getPixelFactor();
    float rx = 0.0f;
    float ry = 0.0f;
    float rw = 0.0f;
    float rh = 0.0f;
    if (const ImageAssetChip* chip = asset_->getChip(chipIndex_)) {
        rx = chip->x * factor;
        ry = chip->y * factor;
        rw = chip->width * factor;
        rh = chip->height * factor;
    } else {
        const ImageAssetSize size = asset_->getSize();
        rw = size.width;
        rh = size.height;
    }
    // A region of no area (an empty sprite or chip from data) has no
    // fractions to cut by.
    if (!(rw > 0.0f) || !(rh > 0.0f)) {
        return cells;
    }

    std::array<float, 4> destination{};
    std::array<float, 4> source{};
    const float level = getResolutionLevel() > 1 ? static_cast<float>(getResolutionLevel()) : 1.0f;
    for (std::size_t i = 0; i < destination.size(); ++i) {
        destination[i] = static_cast<float>(rectOffset_[i]) / level;
        source[i] = static_cast<float>(rectOffset_[i]) * factor;
    }
    const auto [dl, dt, dr, db] = destination;
    const auto [sl, st, sr, sb] = source;
    const float uL = sl / rw;
    const float uR = (rw - sr) / rw;
    const float vT = st / rh;
    const float vB = (rh - sb) / rh;
    const std::array<NineGridSpan, 3> columns{{
        {0.0f, dl, 0.0f, uL},
        {dl, width - dr, uL, uR},
        {width - dr, width, uR, 1.0f},
    }};
    const std::array<NineGridSpan, 3> rows{{
        {0.0f, dt, 0.0f, vT},
        {dt, height - db, vT, vB},
        {height - db, height, vB, 1.0f},
    }};

    // Without borders only the middle cell is visited: the whole region on
    // the whole node.
    const bool bordered = rectOffset_ != RectOffset{0, 0, 0, 0};
    const std::size_t first = bordered ? 0 : 1;
    const std::size_t last = bordered ? 2 : 1;
    for (std::size_t r = first; r <= last; ++r) {
        for (std::size_t c = first; c <= last; ++c) {
            const NineGridSpan& column = columns[c];
            const NineGridSpan& row = rows[r];
            if (!(column.to - column.from > 0.0f) || !(row.to - row.from > 0.0f)) {
                continue;
            }
            cells.cells[cells.count++] = {
                {column.from, row.from, column.to, row.to},
                {rx + rw * column.cutFrom, ry + rh * row.cutFrom, rx + rw * column.cutTo, ry + rh * row.cutTo},
            };
        }
    }
    cells.drawable = true;
    return cells;
}

void NineGridNode::drawCells(const Cells& cells, const Matrix4& matrix) const
{
    const GuiScissor clip = drawing::clipScissor(*this);
    const bool subPixel = drawing::isSubPixel(*this);
    for (std::size_t i = 0; i < cells.count; ++i) {
        const Cell& cell = cells.cells[i];
        asset_->draw(cell.source, cell.destination, matrix, clip, -1, shearRange_, false, false, true, subPixel);
    }
}

void NineGridNode::onDraw()
{
    const Cells cells = computeCells();
    if (!cells.drawable) {
        return;
    }
    const Matrix44* matrix = drawing::drawMatrix(*this);
    if (matrix == nullptr) {
        return;
    }
    const drawing::ScopedNodeBlend blend(*this, false);
    drawing::applyDrawColorMatrix(*this, colorMatrix_, false, saturationOn_ ? &saturation_ : nullptr);
    drawCells(cells, drawing::toMatrix4(*matrix));
    drawDebugArea();
}

void NineGridNode::onDrawShadow()
{
    const Cells cells = computeCells();
    if (!cells.drawable) {
        return;
    }
    Matrix4 matrix;
    if (!drawing::shadowDrawMatrix(*this, matrix)) {
        return;
    }
    drawing::applyShadowColorMatrix(*this, colorMatrix_);
    drawCells(cells, matrix);
}

} // namespace tvn::gui
