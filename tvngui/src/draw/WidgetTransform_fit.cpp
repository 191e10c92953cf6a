// The screen fit: design units to screen pixels for one orientation, within
// the manager's aspect limits, centred on the whole screen.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "orlet/OlLogger.h"
#include "tvn/gui/WidgetTransform.h"
#include "WidgetTransform_local.h"

namespace tvn::gui {
namespace {

// Layouts are made 1280 design units wide; the limits are heights for it.
constexpr float kDesignWidth = 1280.0f;
constexpr float kFarAway = 3.4028235e38f;

std::int32_t roundUpToEven(std::int32_t side)
{
    return (side % 2 != 0) ? side + 1 : side;
}

// Truncation toward zero that saturates instead of overflowing, for designs
// or limits far outside any real screen.
std::int32_t truncateToInt(float value)
{
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}

float truncated(float value)
{
    return static_cast<float>(truncateToInt(value));
}

bool isUsableSide(float side)
{
    return side > 0.0f && std::isfinite(side);
}

} // namespace

bool WidgetTransform::fitToScreen(std::int32_t orientation, const WidgetScreenValues& screen)
{
    const bool landscape = orientation == kLandscape;
    const bool portrait = orientation == kPortrait;
    const float p = screen.baseAspect[0];
    const float q = screen.baseAspect[1];
    float width = designSize_[0];
    float height = designSize_[1];

    if (landscape || portrait) {
        const std::array<std::int32_t, 2>& form = landscape ? screen.landscapeForm : screen.portraitForm;
        screenSize_ = {roundUpToEven(form[0]), roundUpToEven(form[1])};
        // A design laid out rotated on the screen takes the other form.
        const bool turned = landscape ? (screen.rotationMode == 1 || screen.forcedOrientation == 2) &&
                                            screen.screenSize[0] < screen.screenSize[1]
                                      : (screen.rotationMode == 2 || screen.forcedOrientation == 1) &&
                                            screen.screenSize[0] > screen.screenSize[1];
        if (turned) {
            std::swap(screenSize_[0], screenSize_[1]);
        }
    }
    float sw = static_cast<float>(screenSize_[0]);
    float sh = static_cast<float>(screenSize_[1]);
    const float sw0 = sw;
    const float sh0 = sh;
    clip_ = false;
    letterboxed_ = false;
    std::array<float, 2> crop{};

    if (landscape || portrait) {
        // The portrait case is the landscape one with the axes exchanged:
        // "along" is the long design axis, "across" the one the limits cut.
        float& along = landscape ? sw : sh;
        float& across = landscape ? sh : sw;
        float& designAlong = landscape ? width : height;
        float& designAcross = landscape ? height : width;
        float& cropAcross = landscape ? crop[1] : crop[0];
        screenShortSide_ = along / p * q;

        const std::int32_t t = screen.aspectLimitWide;
        const std::int32_t u = screen.aspectLimitTall;
        if (t > 0 || u > 0) {
            if (u > 0) {
                const float kept = truncated(u * designAlong / kDesignWidth);
                if (designAcross > kept) {
                    cropAcross = (designAcross - kept) * 0.5f;
                    designAcross = kept;
                }
            }
            if (t > 0 && along / across > kDesignWidth / t) {
                along = truncated(kDesignWidth / t * across + 0.5f);
                clip_ = true;
            } else if (u > 0 && u >= t && kDesignWidth / u > along / across) {
                across = truncated(along / (kDesignWidth / u) + 0.5f);
                clip_ = true;
            }
        }
        usedShortSide_ = along / p * q;
    }

    usedSize_ = {truncateToInt(sw), truncateToInt(sh)};
    const bool usable = isUsableSide(width) && isUsableSide(height);
    const float scale = usable ? std::max(sw / width, sh / height) : 0.0f;
    const bool fitted = usable && std::isfinite(scale);
    if (fitted) {
        // The design covers the used area and is centred on the whole screen.
        fitScale_ = scale;
        baseMatrix_ = widget_transform::translation((sw0 - scale * width) / 2.0f, (sh0 - scale * height) / 2.0f) *
                      widget_transform::scaling(scale, scale);
        cropOffset_ = {-crop[0], -crop[1]};
    } else {
        orlet::OlLogger::warn("[tvngui] widget fit refused: design area %gx%g has no finite scale", width, height);
        fitScale_ = 1.0f;
        baseMatrix_ = Matrix44::identity();
        cropOffset_ = {0.0f, 0.0f};
        clip_ = false;
    }
    transformDirty_ = true;
    widgetMatrix_ = baseMatrix_;

    designRect_ = {kFarAway, kFarAway, -kFarAway, -kFarAway};
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {0.0f, height}, {width, 0.0f}, {width, height}}) {
        const float sx = baseMatrix_.at(0, 0) * x + baseMatrix_.at(0, 1) * y + baseMatrix_.at(0, 3);
        const float sy = baseMatrix_.at(1, 0) * x + baseMatrix_.at(1, 1) * y + baseMatrix_.at(1, 3);
        designRect_ = {std::min(designRect_[0], sx), std::min(designRect_[1], sy), std::max(designRect_[2], sx),
                       std::max(designRect_[3], sy)};
    }

    letterboxed_ = clip_;
    if (screen.fitActive) {
        // The nodes fit themselves to the screen instead.
        clip_ = false;
    }
    clipRect_ = clip_ ? std::array<std::int32_t, 4>{truncateToInt(designRect_[0]), truncateToInt(designRect_[1]),
                                                    truncateToInt(designRect_[2]), truncateToInt(designRect_[3])}
                      : std::array<std::int32_t, 4>{};
    return fitted;
}

} // namespace tvn::gui
