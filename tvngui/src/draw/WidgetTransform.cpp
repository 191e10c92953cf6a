// The widget's own transform about its anchor, its 3-D view values and its
// shadow matrices. The screen fit is in WidgetTransform_fit.cpp.
#include "tvn/gui/WidgetTransform.h"

#include <algorithm>
#include <cmath>

#include "WidgetTransform_local.h"

namespace tvn::gui {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

// Written as a negated equality so that a NaN always counts as a change.
bool differs(float a, float b)
{
    return !(a == b);
}

// A turn under a thousandth of a degree builds no matrix. The test is the
// truncated thousandths being 0, without converting out-of-range values.
bool isNegligibleAngle(float degrees)
{
    return std::fabs(degrees * 1000.0f) < 1.0f;
}

// The truncated thousandths being 1000.
bool isUnitScale(float factor)
{
    const float thousandths = factor * 1000.0f;
    return thousandths >= 1000.0f && thousandths < 1001.0f;
}

} // namespace

void WidgetTransform::setDesignSize(float width, float height, const std::array<float, 2>& baseAspect)
{
    designSize_ = {width, height};
    referenceShortSide_ = baseAspect[1] * (std::max(width, height) / baseAspect[0]);
}

void WidgetTransform::setPosition(float x, float y)
{
    if (differs(position_[0], x) || differs(position_[1], y)) {
        transformDirty_ = true;
    }
    position_ = {x, y};
}

void WidgetTransform::setOffset(float x, float y)
{
    if (differs(offset_[0], x) || differs(offset_[1], y)) {
        transformDirty_ = true;
    }
    offset_ = {x, y};
}

void WidgetTransform::setScale(float x, float y)
{
    if (differs(scale_[0], x) || differs(scale_[1], y)) {
        transformDirty_ = true;
    }
    scale_ = {x, y};
}

void WidgetTransform::setRotation3(float angleZ, float angleY, float angleX)
{
    if (differs(rotation_[0], angleZ) || differs(rotation_[1], angleY) || differs(rotation_[2], angleX)) {
        rotation_ = {angleZ, angleY, angleX};
        transformDirty_ = true;
        viewChanged_ = true;
    }
}

void WidgetTransform::setAnchor(std::int32_t code)
{
    // Codes run row by row: left, centre, right of the top, middle, bottom.
    std::array<float, 2> point{};
    if (code >= 0 && code <= 8) {
        point = {designSize_[0] * static_cast<float>(code % 3) / 2.0f,
                 designSize_[1] * static_cast<float>(code / 3) / 2.0f};
    }
    if (differs(anchorPoint_[0], point[0]) || differs(anchorPoint_[1], point[1])) {
        anchorPoint_ = point;
        transformDirty_ = true;
    }
}

float WidgetTransform::setOpacity(float opacity)
{
    const float previous = opacity_;
    if (differs(opacity_, opacity)) {
        opacity_ = opacity;
        colorDirty_ = true;
    }
    return previous;
}

void WidgetTransform::resetTransform()
{
    if (opacity_ != 1.0f) {
        opacity_ = 1.0f;
        colorDirty_ = true;
    }
    if (offset_[0] != 0.0f || offset_[1] != 0.0f) {
        offset_ = {0.0f, 0.0f};
        transformDirty_ = true;
    }
}

void WidgetTransform::update()
{
    if (!transformDirty_) {
        return;
    }
    using widget_transform::scaling;
    using widget_transform::translation;
    Matrix44 m = translation(position_[0] + offset_[0] + cropOffset_[0], position_[1] + offset_[1] + cropOffset_[1]);
    const bool anchored = anchorPoint_[0] != 0.0f || anchorPoint_[1] != 0.0f;
    if (anchored) {
        m = m * translation(anchorPoint_[0], anchorPoint_[1]);
    }
    // Degrees about z, then y, then x.
    Matrix44 rotation;
    if (!isNegligibleAngle(rotation_[0])) {
        m = m * Matrix44::makeRotationZ(rotation, rotation_[0] * kRadiansPerDegree);
    }
    if (!isNegligibleAngle(rotation_[1])) {
        Matrix44::rotationY(rotation, rotation_[1] * kRadiansPerDegree);
        m = m * rotation;
    }
    if (!isNegligibleAngle(rotation_[2])) {
        Matrix44::rotationX(rotation, rotation_[2] * kRadiansPerDegree);
        m = m * rotation;
    }
    if (!isUnitScale(scale_[0]) || !isUnitScale(scale_[1])) {
        m = m * scaling(scale_[0], scale_[1]);
    }
    if (anchored) {
        m = m * translation(-anchorPoint_[0], -anchorPoint_[1]);
    }
    Matrix44::multiply(widgetMatrix_, baseMatrix_, m);
}

void WidgetTransform::clearDirty()
{
    transformDirty_ = false;
    colorDirty_ = false;
}

void WidgetTransform::setViewPoint(float x, float y)
{
    viewPoint_ = {x, y};
    viewPointSet_ = true;
    viewChanged_ = true;
}

void WidgetTransform::setViewMode(std::int32_t mode)
{
    viewPointSet_ = false;
    viewMode_ = mode;
    viewChanged_ = true;
}

void WidgetTransform::setViewTarget(float x, float y, float z)
{
    viewTarget_ = {x, y, z};
    viewChanged_ = true;
}

bool WidgetTransform::hasPerspective()
{
    updatePerspectiveFlag();
    return perspective_;
}

void WidgetTransform::updatePerspectiveFlag()
{
    if (!viewChanged_) {
        return;
    }
    // A turn about z alone, seen straight from the centre, stays flat.
    const bool flat = rotation_[1] == 0.0f && rotation_[2] == 0.0f && viewMode_ == 4 && viewPoint_[0] == 0.0f &&
                      viewPoint_[1] == 0.0f && viewTarget_[0] == 0.0f && viewTarget_[1] == 0.0f &&
                      viewTarget_[2] == 0.0f;
    perspective_ = !flat;
}

void WidgetTransform::getViewEye(float* eyeX, float* eyeY, float* targetX, float* targetY, float* targetZ,
                                 float viewWidth, float viewHeight) const
{
    *targetX = viewTarget_[0];
    *targetY = viewTarget_[1];
    *targetZ = viewTarget_[2];
    if (viewPointSet_) {
        *eyeX = viewPoint_[0];
        *eyeY = viewPoint_[1];
    } else if (viewMode_ >= 0 && viewMode_ <= 8) {
        // A 3 × 3 grid over the view, row by row from the top left, centred
        // on the middle cell (mode 4).
        constexpr float kCell[3] = {-0.5f, 0.0f, 0.5f};
        *eyeX = kCell[viewMode_ % 3] * viewWidth;
        *eyeY = kCell[viewMode_ / 3] * viewHeight;
    }
}

void WidgetTransform::setShadow(float x, float y, float r, float g, float b, float a, bool withOffset)
{
    shadow_ = a > 0.0f;
    if (!shadow_) {
        return;
    }
    if (withOffset) {
        shadowOffsetMatrix_ = widget_transform::translation(x, y);
    }
    // Multiplies red, green, blue and alpha of what the shadow pass draws.
    shadowColorMatrix_ = Matrix44::identity();
    shadowColorMatrix_.at(0, 0) = r;
    shadowColorMatrix_.at(1, 1) = g;
    shadowColorMatrix_.at(2, 2) = b;
    shadowColorMatrix_.at(3, 3) = a;
}

} // namespace tvn::gui
