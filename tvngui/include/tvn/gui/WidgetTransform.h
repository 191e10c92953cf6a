#pragma once
// Where a widget's layout lands on the screen: the screen fit (design units
// to pixels, safe-area limits, clip), the widget's own transform about its
// anchor (position, offset, rotations, scale, opacity), the values of its 3-D
// view and the matrices of its shadow pass. The widget owns one and hands it
// the manager's screen values; nodes read the results through the widget.
//
// All matrices are column-major; in a product A × B the factor B acts first.
#include <array>
#include <cstdint>

#include "orlet/OlDwMatrix44.h"

namespace tvn::gui {

// The manager's screen geometry as the fit reads it.
struct WidgetScreenValues {
    std::array<std::int32_t, 2> landscapeForm{}; // (long side, short side)
    std::array<std::int32_t, 2> portraitForm{};  // (short side, long side)
    std::array<std::int32_t, 2> screenSize{};    // the current window size
    std::int32_t rotationMode = 0;
    std::int32_t forcedOrientation = 0;
    // t and u: design heights of a 1280-wide design at the widest and the
    // tallest allowed aspect; <= 0 is no limit.
    std::int32_t aspectLimitWide = 0;
    std::int32_t aspectLimitTall = 0;
    std::array<float, 2> baseAspect{16.0f, 9.0f};
    bool fitActive = false; // the manager's isFitActive
};

class WidgetTransform {
public:
    using Matrix44 = orlet::dw::Matrix44;

    // Orientation values of the widget: the menu's "vLayer" and "hLayer".
    static constexpr std::int32_t kPortrait = 0;
    static constexpr std::int32_t kLandscape = 1;

    // --- Design size ------------------------------------------------------
    // "ResolutionWidth" and "ResolutionHeight"; the reference short side is
    // derived from them with the manager's base aspect (p, q).
    void setDesignSize(float width, float height, const std::array<float, 2>& baseAspect);
    const std::array<float, 2>& getDesignSize() const { return designSize_; }
    float getReferenceShortSide() const { return referenceShortSide_; }

    // --- Screen fit -------------------------------------------------------
    // Recomputes every fit result and marks the transform dirty. A design
    // with no area has no finite scale: the fit is refused with a log line,
    // leaving the identity base matrix and no clip; returns false then.
    bool fitToScreen(std::int32_t orientation, const WidgetScreenValues& screen);

    const std::array<std::int32_t, 2>& getScreenSize() const { return screenSize_; }
    const std::array<std::int32_t, 2>& getUsedSize() const { return usedSize_; }
    float getScreenShortSide() const { return screenShortSide_; }
    float getUsedShortSide() const { return usedShortSide_; }
    float getFitScale() const { return fitScale_; }
    const std::array<float, 2>& getCropOffset() const { return cropOffset_; }
    // min x, min y, max x, max y of the design area on the screen.
    const std::array<float, 4>& getDesignRect() const { return designRect_; }
    // x0, y0, x1, y1 of the scissor; used only while isClipped.
    const std::array<std::int32_t, 4>& getClipRect() const { return clipRect_; }
    bool isClipped() const { return clip_; }
    bool isLetterboxed() const { return letterboxed_; }

    // --- Own transform ----------------------------------------------------
    // The setters mark the transform dirty only when a value changes (a NaN
    // always differs).
    void setPosition(float x, float y);
    void setOffset(float x, float y);
    void setScale(float x, float y);
    // Degrees about z, y and x; a change also marks the view changed.
    void setRotation3(float angleZ, float angleY, float angleX);
    // An anchor word's code (0 left top to 8 right bottom); others are (0, 0).
    void setAnchor(std::int32_t code);
    // Returns the previous opacity; a change marks the colour dirty.
    float setOpacity(float opacity);
    // Opacity back to 1 and offset back to (0, 0), marking what changed.
    void resetTransform();

    const std::array<float, 2>& getPosition() const { return position_; }
    const std::array<float, 2>& getOffset() const { return offset_; }
    const std::array<float, 2>& getScale() const { return scale_; }
    const std::array<float, 3>& getRotation() const { return rotation_; } // z, y, x
    const std::array<float, 2>& getAnchorPoint() const { return anchorPoint_; }
    float getOpacity() const { return opacity_; }

    // Rebuilds the widget matrix when the transform is dirty. The marks stay
    // set so the nodes can take them over; clearDirty ends the frame.
    void update();
    void clearDirty();
    bool isTransformDirty() const { return transformDirty_; }
    bool isColorDirty() const { return colorDirty_; }

    const Matrix44& getBaseMatrix() const { return baseMatrix_; }
    const Matrix44& getWidgetMatrix() const { return widgetMatrix_; }

    // --- 3-D view ---------------------------------------------------------
    void setViewPoint(float x, float y);
    void setViewMode(std::int32_t mode);
    void setViewTarget(float x, float y, float z);
    // Recomputes the flag when the view changed, then returns it.
    bool hasPerspective();
    void updatePerspectiveFlag();
    // The eye from the view point, or else from the view mode's cell of a
    // 3 × 3 grid over the view size; the target from the view target. An
    // unknown mode leaves the eye outputs as they are.
    void getViewEye(float* eyeX, float* eyeY, float* targetX, float* targetY, float* targetZ, float viewWidth,
                    float viewHeight) const;
    bool isViewChanged() const { return viewChanged_; }

    // --- Shadow pass ------------------------------------------------------
    // On when a > 0; otherwise nothing else changes.
    void setShadow(float x, float y, float r, float g, float b, float a, bool withOffset);
    bool hasShadow() const { return shadow_; }
    const Matrix44& getShadowOffsetMatrix() const { return shadowOffsetMatrix_; }
    const Matrix44& getShadowColorMatrix() const { return shadowColorMatrix_; }

private:
    Matrix44 baseMatrix_ = Matrix44::identity();
    Matrix44 widgetMatrix_ = Matrix44::identity();
    Matrix44 shadowOffsetMatrix_ = Matrix44::identity();
    Matrix44 shadowColorMatrix_ = Matrix44::identity();
    std::array<float, 3> rotation_{};
    std::array<float, 2> offset_{};
    std::array<float, 2> position_{};
    std::array<float, 2> cropOffset_{};
    std::array<float, 2> anchorPoint_{};
    std::array<float, 2> scale_{1.0f, 1.0f};
    std::array<float, 4> designRect_{0.0f, 0.0f, 1.0f, 1.0f};
    std::array<std::int32_t, 4> clipRect_{};
    std::array<std::int32_t, 2> screenSize_{};
    std::array<std::int32_t, 2> usedSize_{};
    std::array<float, 2> designSize_{};
    std::array<float, 2> viewPoint_{};
    std::array<float, 3> viewTarget_{};
    float screenShortSide_ = 0.0f;
    float usedShortSide_ = 0.0f;
    float opacity_ = 1.0f;
    float fitScale_ = 1.0f;
    float referenceShortSide_ = 0.0f;
    std::int32_t viewMode_ = 4;
    bool transformDirty_ = true;
    bool colorDirty_ = true;
    bool clip_ = false;
    bool letterboxed_ = false;
    bool viewPointSet_ = false;
    bool shadow_ = false;
    bool viewChanged_ = false;
    bool perspective_ = false;
};

} // namespace tvn::gui
