// WidgetNode: the 3-D perspective. The record's rules (active, aim), the
// world-matrix step with the tilt, pivot and depth shift, the shadow matrix,
// the render target and the lazily built view.
//
// Both paths share one 3-D local matrix. Drawn directly, it is the node's
// world matrix. Drawn through the render target, the tree renders flat into
// the target, so the matrix that draws the target back first undoes the flat
// world matrix (screen pixels back to the node's frame) and then applies the
// 3-D one: the two paths put every pixel in the same place.
#include "tvn/gui/WidgetNode.h"

#include <algorithm>
#include <cmath>

#include "../node/NodeTransformMath.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "WidgetPerspective.h"
#include "tvn/gui/WidgetTransform.h"

namespace tvn::gui {
namespace {

using orlet::dw::Matrix44;

constexpr const char* kRenderTargetName = "tvngui.WidgetNode.checkPersepective";

// Anchors run row by row from the top left: column 0 left, 1 centre, 2
// right; row 0 top, 1 middle, 2 bottom. Anything else counts as the middle.
std::int32_t anchorColumn(std::int32_t anchor)
{
    return anchor >= 0 && anchor <= 8 ? anchor % 3 : 1;
}

std::int32_t anchorRow(std::int32_t anchor)
{
    return anchor >= 0 && anchor <= 8 ? anchor / 3 : 1;
}

Matrix44 translation(float x, float y, float z)
{
    Matrix44 m = Matrix44::identity();
    m.at(0, 3) = x;
    m.at(1, 3) = y;
    m.at(2, 3) = z;
    return m;
}

float transformedZ(const Matrix44& m, float x, float y)
{
    return m.at(2, 0) * x + m.at(2, 1) * y + m.at(2, 3);
}

} // namespace

bool WidgetPerspective::isActive() const
{
    return rot[1] != 0.0f || rot[2] != 0.0f || aimAlignment != kCenterMiddle || aim[0] != 0.0f || aim[1] != 0.0f ||
           eye[0] != 0.0f || eye[1] != 0.0f || eye[2] != 0.0f;
}

std::array<float, 2> WidgetPerspective::aimOffset(float width, float height) const
{
    if (aimSet) {
        return aim;
    }
    constexpr float kHalfSteps[3] = {-0.5f, 0.0f, 0.5f};
    return {width * kHalfSteps[anchorColumn(aimAlignment)], height * kHalfSteps[anchorRow(aimAlignment)]};
}

bool WidgetNode::hasShadow() const
{
    return perspectiveOn_ && perspective_ != nullptr && perspective_->hasShadow();
}

float WidgetNode::getPerspectiveOffsetY() const
{
    return perspective_ != nullptr ? perspective_->offsetPosition[1] : 0.0f;
}

void WidgetNode::getPerspectiveViewMatrix(Matrix44& out) const
{
    if (perspective_ != nullptr) {
        out = perspective_->view;
    }
}

Matrix44 WidgetNode::perspectiveLocal(const Pair& extraShift) const
{
    const WidgetPerspective& p = *perspective_;
    const Pair& position = getPosition();
    const Pair& positionOffset = getPositionOffset();
    // The same translation as the base step, so that a slide of a style or
    // the screen-edge offset moves a perspective node as any other.
    const float tx =
        position[0] + positionOffset[0] + edgeOffset_[0] + styleOffset_[0] + p.offsetPosition[0] + extraShift[0];
    const float ty =
        position[1] + positionOffset[1] + edgeOffset_[1] + styleOffset_[1] + p.offsetPosition[1] + extraShift[1];
    const float az = node_transform::effectiveAngle(getRotation()[0] + p.rot[0]);
    const float ay = node_transform::effectiveAngle(getRotation()[1] + p.rot[1]);
    const float ax = node_transform::effectiveAngle(p.rot[2]);
    const float sx = getScale()[0] * p.scale[0] * styleScale_[0];
    const float sy = getScale()[1] * p.scale[1] * styleScale_[1];

    const Pair& size = getSize();
    Pair pivot = getCenter();
    const std::int32_t column = anchorColumn(p.centerAlignment);
    const std::int32_t row = anchorRow(p.centerAlignment);
    if (column > 0) {
        pivot[0] = column == 1 ? size[0] * 0.5f : size[0];
    }
    if (row > 0) {
        pivot[1] = row == 1 ? size[1] * 0.5f : size[1];
    }
    const bool pivoted = !node_transform::isZeroLength(pivot[0]) || !node_transform::isZeroLength(pivot[1]);

    Matrix44 local = translation(tx, ty, 0.0f);
    if (pivoted) {
        local = local * translation(pivot[0], pivot[1], 0.0f);
    }
    Matrix44 turn;
    if (az != 0.0f) {
        local = local * Matrix44::makeRotationZ(turn, az);
    }
    if (ay != 0.0f) {
        Matrix44::rotationY(turn, ay);
        local = local * turn;
    }
    if (ax != 0.0f) {
        Matrix44::rotationX(turn, ax);
        local = local * turn;
    }
    if (!node_transform::isUnitFactor(sx) || !node_transform::isUnitFactor(sy)) {
        Matrix44 scale = Matrix44::identity();
        scale.at(0, 0) = sx;
        scale.at(1, 1) = sy;
        local = local * scale;
    }
    if (pivoted) {
        local = local * translation(-pivot[0], -pivot[1], 0.0f);
    }
    // Depth shift: the node is pushed back along its own z axis by the
    // depth of its nearest corner, so a tilted node does not reach towards
    // the eye. The corners are taken from the node's position, the rule the
    // layouts were made with.
    const float x0 = position[0];
    const float y0 = position[1];
    const float nearest =
        std::min({0.0f, transformedZ(local, x0, y0), transformedZ(local, x0 + size[0], y0),
                  transformedZ(local, x0, y0 + size[1]), transformedZ(local, x0 + size[0], y0 + size[1])});
    local = local * translation(0.0f, 0.0f, -nearest);
    return local;
}

void WidgetNode::updateWorldMatrix()
{
    if (perspective_ == nullptr) {
        GuiNode::updateWorldMatrix();
        return;
    }
    if (!perspective_->isActive()) {
        return;
    }
    const Matrix44* frame = getParent() != nullptr  ? &getParent()->getWorldMatrix()
                            : getOwner() != nullptr ? &getOwner()->getTransform().getWidgetMatrix()
                                                    : nullptr;
    if (!usesRenderTarget_) {
        if (frame != nullptr) {
            setWorldMatrix(*frame * perspectiveLocal({0.0f, 0.0f}));
        }
        return;
    }
    // The tree draws flat into the target; the target goes back through
    // frame · local · flat⁻¹. A flat matrix without inverse (a node scaled
    // to nothing) draws nothing into the target, so any matrix does then.
    GuiNode::updateWorldMatrix();
    if (frame == nullptr) {
        return;
    }
    Matrix44 flatInverse = Matrix44::identity();
    node_transform::invertAffine(getWorldMatrix(), flatInverse);
    if (perspectiveMatrix_ != nullptr) {
        *perspectiveMatrix_ = *frame * perspectiveLocal({0.0f, 0.0f}) * flatInverse;
    }
    // The shadow is the node's picture moved by the shadow offset in the
    // parent's plane, depth shift included, as the direct path moves it.
    if (shadowMatrix_ != nullptr && perspective_->hasShadow()) {
        const Pair shift{perspective_->shadowPosition[0], perspective_->shadowPosition[1]};
        *shadowMatrix_ = *frame * perspectiveLocal(shift) * flatInverse;
    }
}

void WidgetNode::setUpRenderTarget()
{
    usesRenderTarget_ = true;
    perspectiveMatrix_ = std::make_unique<Matrix44>(Matrix44::identity());
    shadowMatrix_ = std::make_unique<Matrix44>(Matrix44::identity());
    makeRenderTarget();
    // A target that could not be made yet (no screen or no GL context at
    // load) is made at the next draw.
    renderTargetStale_ = !renderTarget_;
}

void WidgetNode::makeRenderTarget()
{
    renderTarget_.reset();
    const GuiServices* manager = getGuiManager();
    if (manager == nullptr) {
        return;
    }
    const auto screen = manager->getWidgetScreenValues().screenSize;
    // A side of 0 (no screen yet) makes no texture.
    orlet::dw::OlTexture::createNearest(renderTarget_, orlet::dw::kTextureRgba8888, screen[0], screen[1], nullptr);
    if (renderTarget_) {
        orlet::dw::OlDwApi::labelTexture(*renderTarget_, kRenderTargetName);
    }
}

void WidgetNode::buildViewIfNeeded()
{
    if (perspective_ == nullptr || perspective_->viewBuilt) {
        return;
    }
    const GuiServices* manager = getGuiManager();
    if (manager == nullptr) {
        return;
    }
    const std::array<float, 2> aim = perspective_->aimOffset(getSize()[0], getSize()[1]);
    const std::array<float, 3>& eye = perspective_->eye;
    perspective_->view.m = manager->designToFramebuffer(aim[0], aim[1], eye[0], eye[1], eye[2], false).m;
    perspective_->viewBuilt = true;
    viewRebuilt_ = true;
}

} // namespace tvn::gui
