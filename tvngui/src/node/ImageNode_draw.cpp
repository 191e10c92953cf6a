// ImageNode: the draw and shadow passes. One source is drawn a frame, the
// first that applies: the host (custom draw), a GL texture id, the run-time
// texture, the asset, a plain quad.
#include "ImageNode.h"

#include <algorithm>
#include <array>

#include "../draw/GuiDrawTarget.h"
#include "DrawingNodeSupport.h"
#include "orlet/OlSaturatingCast.h"
#include "orlet/OlTexture.h"
#include "../draw/GuiDraw.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/ImageAsset.h"

namespace tvn::gui {
namespace {

constexpr std::int32_t kCustomDrawVertexCount = 4;

// Node rectangles follow the layout's numbers, which may be out of any range.
GuiNode::IntRect truncated(const IGuiNode::Rect& rect)
{
    // A plain cast of a float outside the int32 range is undefined in C++, so each edge goes
    // through the saturating cast instead.
    return {orlet::saturatingCast<std::int32_t>(rect[0]), orlet::saturatingCast<std::int32_t>(rect[1]),
            orlet::saturatingCast<std::int32_t>(rect[2]), orlet::saturatingCast<std::int32_t>(rect[3])};
}

bool isZero(const GuiNode::IntRect& rect)
{
    return rect[0] == 0 && rect[1] == 0 && rect[2] == 0 && rect[3] == 0;
}

GuiRectF toRect(const ImageNode::Rect4* rect)
{
    // A missing rectangle becomes all zeros, so a caller that must tell "none" from a real region
    // has to test the pointer itself, as drawSource does with uv_.
    return rect != nullptr ? GuiRectF{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]} : GuiRectF{};
}

// (left, top, right, bottom) as the quad's corner coordinates.
GuiUvRect toUv(const GuiRectF& source)
{
    // The two y values change places: {0, 0, 64, 32} becomes {0, 32, 64, 0}.
    return {source.x0, source.y1, source.x1, source.y0};
}

} // namespace

void ImageNode::onDraw()
{
    const Matrix44* matrix44 = drawing::drawMatrix(*this);
    if (matrix44 == nullptr) {
        return;
    }
    if (!customDraw_) {
        // Skipped for a custom-drawn node because colorMatrix_ then holds the captured layout
        // rectangle in its first floats (see captureLayoutRect) and would give nonsense as
        // colours.
        drawing::applyDrawColorMatrix(*this, colorMatrix_, getSpareFlag4(), saturationOn_ ? &saturation_ : nullptr);
    }
    const drawing::ScopedNodeBlend blend(*this, blendOff_);
    const Matrix4 matrix = drawing::toMatrix4(*matrix44);
    GuiRectF destination{0.0f, 0.0f, getSize()[0], getSize()[1]};
    const GuiRectF source = toRect(uv_.get());
    const bool subPixel = drawing::isSubPixel(*this);
    // Radial is tested first: such a node fills its whole size, ignores fitted_ and does not reach
    // the host's callback.
    if (radial_) {
        drawRadialSource(source, destination, matrix, drawing::clipScissor(*this));
    } else {
        // fitted_ exists only while the aspect fit differs from the full node. The clip rectangle
        // is narrowed here, before clipScissor is evaluated for the draw call below.
        if (fitted_ != nullptr) {
            destination = toRect(fitted_.get());
            clipToScreenBounds();
        }
        if (customDraw_) {
            drawCustom(destination, *matrix44);
        } else {
            drawSource(source, destination, matrix, drawing::clipScissor(*this), subPixel);
        }
    }
    drawDebugArea();
}

void ImageNode::onDrawShadow()
{
    Matrix4 matrix;
    // The custom-draw test comes first, since colorMatrix_ is no colour matrix in that mode.
    // shadowDrawMatrix fills matrix only as an output, so it must succeed before anything below
    // uses it.
    if (customDraw_ || !drawing::shadowDrawMatrix(*this, matrix)) {
        return;
    }
    drawing::applyShadowColorMatrix(*this, colorMatrix_);
    if (radial_) {
        return;
    }
    const GuiRectF destination{0.0f, 0.0f, getSize()[0], getSize()[1]};
    drawSource(toRect(uv_.get()), destination, matrix, drawing::clipScissor(*this), drawing::isSubPixel(*this));
}

void ImageNode::drawSource(const GuiRectF& source, const GuiRectF& destination, const Matrix4& matrix,
                           const GuiScissor& clip, bool subPixel) const
{
    // An id of -1 means no GL texture. The branches exclude each other, so an id hides the
    // run-time texture, and either one hides the asset.
    if (textureId_ != -1) {
        GuiDraw::drawTextureById(static_cast<std::uint32_t>(textureId_), toUv(source), destination, matrix, clip,
                                 subPixel);
    } else if (texture_.get() != nullptr) {
        GuiDraw::drawTextureRegion(texture_.get(), source, destination, matrix, clip, subPixel, true);
    } else if (asset_ != nullptr) {
        // Only the asset takes the chip index, shear and flips. The uv_ test is passed along
        // because source is all zeros when no region was set.
        asset_->draw(source, destination, matrix, clip, chipIndex_, shearRange_, flipH_, flipV_, uv_ != nullptr,
                     subPixel);
    } else if (noTexture_) {
        // Reached only when no texture or asset is present; without the flag such a node draws
        // nothing.
        GuiDraw::fillRect(destination, matrix, detail::drawColor(), clip, subPixel);
    }
}

void ImageNode::drawRadialSource(const GuiRectF& source, const GuiRectF& destination, const Matrix4& matrix,
                                 const GuiScissor& clip) const
{
    // Only the run-time texture and the asset can be drawn as a sector; a node with just a GL id
    // or the plain-quad flag shows nothing here.
    if (texture_.get() != nullptr) {
        GuiDraw::drawTextureSector(texture_.get(), source, destination, matrix, clip, radialRatio_, flipH_ ? 1 : 0,
                                   flipV_ ? 1 : 0);
    } else if (asset_ != nullptr) {
        asset_->drawRadial(source, destination, matrix, clip, radialRatio_, flipH_, flipV_);
    }
}

void ImageNode::drawCustom(const GuiRectF& destination, const Matrix44& matrix) const
{
    GuiServices* manager = getGuiManager();
    if (manager == nullptr || !manager->getCustomDrawCallback()) {
        return;
    }
    // The queue is flushed before the host draws, so quads queued earlier do not end up after the
    // host's picture.
    detail::drawQueue().flushExplicit();
    // A four-vertex strip: (x0, y1), (x0, y0), (x1, y1), (x1, y0).
    std::array<GuiQuadVertex, kCustomDrawVertexCount> vertices = {{
        {destination.x0, destination.y1, 0.0f, 0.0f, 1.0f},
        {destination.x0, destination.y0, 0.0f, 0.0f, 0.0f},
        {destination.x1, destination.y1, 0.0f, 1.0f, 1.0f},
        {destination.x1, destination.y0, 0.0f, 1.0f, 0.0f},
    }};
    // x and y are copied first because vertex.x is overwritten before the y and z rows need it.
    // The third matrix column is left out as the corners lie at z = 0. With no rotation, scale 1
    // and a translation of (10, 20), corner (5, 7) becomes (15, 27).
    for (GuiQuadVertex& vertex : vertices) {
        const float x = vertex.x;
        const float y = vertex.y;
        vertex.x = matrix.at(0, 0) * x + matrix.at(0, 1) * y + matrix.at(0, 3);
        vertex.y = matrix.at(1, 0) * x + matrix.at(1, 1) * y + matrix.at(1, 3);
        vertex.z = matrix.at(2, 0) * x + matrix.at(2, 1) * y + matrix.at(2, 3);
    }
    manager->callCustomDraw(vertices.data(), kCustomDrawVertexCount);
}

void ImageNode::clipToScreenBounds()
{
    const IntRect bounds = truncated(getScreenBounds());
    // An all-zero clip rectangle stands for "no clip", so the node's own bounds can be used as
    // they are.
    if (isZero(getClipRect())) {
        setClipRect(bounds);
        return;
    }
    static constexpr IntRect kNoClip{};
    // The limit is taken from the parent, or for a node without one from the owner widget's
    // transform.
    const IntRect& outer = getParent() != nullptr  ? getParent()->getClipRect()
                           : getOwner() != nullptr ? getOwner()->getTransform().getClipRect()
                                                   : kNoClip;
    // Larger of the left and top edges, smaller of the right and bottom: bounds {100, 50, 300,
    // 200} within {0, 0, 250, 400} give {100, 50, 250, 200}.
    const IntRect overlap = {std::max(bounds[0], outer[0]), std::max(bounds[1], outer[1]),
                             std::min(bounds[2], outer[2]), std::min(bounds[3], outer[3])};
    // Strict comparison, so rectangles that merely touch count as not overlapping.
    if (overlap[0] < overlap[2] && overlap[1] < overlap[3]) {
        setClipRect(overlap);
    } else {
        // Zeroing the clip alone would read as "no clip" in the test above, so a node that lies
        // wholly outside must be culled as well.
        setClipRect({});
        setCulled(true);
    }
}

} // namespace tvn::gui
