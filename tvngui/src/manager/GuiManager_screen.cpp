// GuiManager: the screen geometry. The window size, the aspect limits and the
// forced orientation become one uniform layout scale for the design canvas
// (1280 × 960 landscape, 960 × 1280 portrait), the viewport the canvas
// covers and the mapping of design points to the screen.
#include <algorithm>
#include <bit>
#include <cmath>

#include "tvn/gui/GuiCursor.h"
#include "../input/GuiFocusManager.h"
#include "GuiScreenLog.h"
#include "GuiManager_local.h"
#include "tvn/gui/GuiTouchManager.h"

namespace tvn::gui {
namespace {

// The design width the aspect limits are given for.
constexpr float kLimitDesignWidth = 1280.0f;
// The base aspect of the widest-limit scenes (t = 590): the float of these bits.
constexpr std::uint32_t kWideBaseAspectBits = 0x400AD0E5u;

// Layout sides are even so the centred canvas lands on whole pixels.
std::int32_t evenLayoutSide(std::int32_t value)
{
    return (value % 2 != 0) ? value + 1 : value;
}

// Anchor words of the layout files: 0-2 the top row, 6-8 the bottom row.
bool isTopAnchor(std::int32_t anchor)
{
    return anchor >= 0 && anchor <= 2;
}

bool isBottomAnchor(std::int32_t anchor)
{
    return anchor >= 6 && anchor <= 8;
}

} // namespace

void GuiManager::setScreenForms(std::int32_t width, std::int32_t height)
{
    if (width > height) {
        geometry_.landscapeSize = {width, height};
        geometry_.portraitSize = {height, width};
        geometry_.orientation = 1;
    } else {
        geometry_.landscapeSize = {height, width};
        geometry_.portraitSize = {width, height};
        geometry_.orientation = 0;
    }
    geometry_.previousScreenSize = geometry_.screenSize;
    geometry_.screenSize = {width, height};
}

void GuiManager::setScreenSize(std::int32_t width, std::int32_t height, std::int32_t originX, std::int32_t originY)
{
    if (width == 0 && height == 0) {
        return;
    }
    setScreenForms(width, height);
    geometry_.screenOrigin = {originX, originY};
    touchManager_->setOffset(-originX, -originY);
    // The log exists only between initialize and terminate.
    if (local_->screenLog_ != nullptr) {
        local_->screenLog_->setScreenSize(width, height);
    }
    // The change itself waits for update, so a running transition ends first.
    settings_.pendingScreenChange = true;
}

void GuiManager::setAspectLimits(std::int32_t a1, std::int32_t b1, std::int32_t a2, std::int32_t b2)
{
    // A (-1, -1) pair names the orientation the scene does not use; the other
    // pair then gives the limits, with or without the lock.
    if (a1 < 0 && b1 < 0) {
        if (!settings_.fixedSetupMode) {
            geometry_.orientationLock = 1;
        }
        a1 = a2;
        b1 = b2;
    } else if (a2 < 0 && b2 < 0 && !settings_.fixedSetupMode) {
        geometry_.orientationLock = 2;
    }
    geometry_.aspectLimits = {a1, b1};
    if (a1 == 590) {
        geometry_.baseAspect = {std::bit_cast<float>(kWideBaseAspectBits), 1.0f};
    } else if (a1 == 720) {
        geometry_.baseAspect = {16.0f, 9.0f};
    }
    relayout();
}

float GuiManager::computeLayoutScale(std::int32_t designWidth, std::int32_t designHeight, LayoutFit* fit) const
{
    const bool landscapeDesign = designWidth >= designHeight;
    const IntPair& form = landscapeDesign ? geometry_.landscapeSize : geometry_.portraitSize;
    std::int32_t fullWidth = evenLayoutSide(form.first);
    std::int32_t fullHeight = evenLayoutSide(form.second);

    const std::int32_t rotation = settings_.orientationMode;
    const std::int32_t forced = geometry_.forcedOrientation;
    const std::int32_t screenWidth = geometry_.screenSize.first;
    const std::int32_t screenHeight = geometry_.screenSize.second;
    const bool swap = landscapeDesign ? ((rotation == 1 || forced == 2) && screenWidth < screenHeight)
                                      : ((rotation == 2 || forced == 1) && screenWidth > screenHeight);
    if (swap) {
        std::swap(fullWidth, fullHeight);
    }

    std::int32_t width = fullWidth;
    std::int32_t height = fullHeight;
    bool clamped = false;
    float usedWidth = static_cast<float>(designWidth);
    float usedHeight = static_cast<float>(designHeight);
    const std::int32_t t = geometry_.aspectLimits.first;
    const std::int32_t u = geometry_.aspectLimits.second;

    if (t > 0 || u > 0) {
        // The portrait case is the landscape one with the sides exchanged.
        std::int32_t& along = landscapeDesign ? width : height;
        std::int32_t& across = landscapeDesign ? height : width;
        if (u > 0) {
            float& usedAcross = landscapeDesign ? usedHeight : usedWidth;
            const std::int32_t designAlong = landscapeDesign ? designWidth : designHeight;
            const auto limited = static_cast<float>(
                static_cast<std::int32_t>(static_cast<float>(u) * static_cast<float>(designAlong) / kLimitDesignWidth));
            usedAcross = std::min(limited, usedAcross);
        }
        const float aspect = static_cast<float>(along) / static_cast<float>(across);
        if (t > 0 && aspect > kLimitDesignWidth / static_cast<float>(t)) {
            along = static_cast<std::int32_t>(kLimitDesignWidth / static_cast<float>(t) * static_cast<float>(across) +
                                              0.5f);
            clamped = true;
        } else if (u > 0 && u >= t && kLimitDesignWidth / static_cast<float>(u) > aspect) {
            across = static_cast<std::int32_t>(static_cast<float>(along) / (kLimitDesignWidth / static_cast<float>(u)) +
                                               0.5f);
            clamped = true;
        }
    }

    const float ratioX = static_cast<float>(width) / usedWidth;
    const float ratioY = static_cast<float>(height) / usedHeight;
    if (fit != nullptr) {
        *fit = {width, height, fullWidth, fullHeight, ratioX, ratioY, clamped, usedWidth, usedHeight};
    }
    // The canvas covers the clamped area; what does not fit is cut off.
    return std::max(ratioX, ratioY);
}

float GuiManager::getLayoutScale(std::int32_t designWidth, std::int32_t designHeight)
{
    return computeLayoutScale(designWidth, designHeight, nullptr);
}

GuiViewportRect GuiManager::getViewportRect() const
{
    const std::int32_t screenWidth = geometry_.screenSize.first;
    const std::int32_t screenHeight = geometry_.screenSize.second;
    LayoutFit fit;
    const float scale =
        (geometry_.orientationLock == 2) ? computeLayoutScale(960, 1280, &fit) : computeLayoutScale(1280, 960, &fit);
    if (!fit.clamped) {
        return {0, 0, screenWidth, screenHeight};
    }
    const float left = (static_cast<float>(fit.fullWidth) - fit.designWidth * scale) / 2.0f;
    const float top = (static_cast<float>(fit.fullHeight) - fit.designHeight * scale) / 2.0f;
    const float right = left + fit.designWidth * scale;
    const float bottom = top + fit.designHeight * scale;
    return {static_cast<std::int32_t>(std::max(left, 0.0f)), static_cast<std::int32_t>(std::max(top, 0.0f)),
            static_cast<std::int32_t>(std::min(right, static_cast<float>(screenWidth))),
            static_cast<std::int32_t>(std::min(bottom, static_cast<float>(screenHeight)))};
}

Vector4 GuiManager::designToScreen(float x, float y, float height, std::int32_t designWidth, std::int32_t designHeight,
                                   std::int32_t anchor)
{
    LayoutFit fit;
    const float scale = computeLayoutScale(designWidth, designHeight, &fit);

    // On a screen taller than the base aspect, top and bottom anchored
    // elements inside the central band move out by half the extra height.
    float shift = 0.0f;
    if (isTopAnchor(anchor) || isBottomAnchor(anchor)) {
        const float aspect = geometry_.baseAspect[1] / geometry_.baseAspect[0];
        const float spare = (static_cast<float>(fit.height) - static_cast<float>(fit.width) * aspect) * 0.5f / scale;
        const float band = (fit.designHeight - fit.designWidth * aspect) * 0.25f;
        if (isTopAnchor(anchor) && y >= band) {
            shift = -spare;
        } else if (isBottomAnchor(anchor) && fit.designHeight - band >= y + height) {
            shift = spare;
        }
    }
    // The scaled canvas is centred on the screen, as getViewportRect places it.
    const float offsetX = (static_cast<float>(fit.fullWidth) - fit.designWidth * scale) / 2.0f;
    const float offsetY = (static_cast<float>(fit.fullHeight) - fit.designHeight * scale) / 2.0f;
    return {offsetX + x * scale, offsetY + (y + shift) * scale, 0.0f, 1.0f};
}

bool GuiServices::isFitActive() const
{
    if (!settings_.aspectBars) {
        return false;
    }
    const std::int32_t lock = geometry_.orientationLock;
    if (geometry_.orientation == 1) {
        if (lock == 2) {
            return false;
        }
        if (lock == 1) {
            const float aspect =
                static_cast<float>(geometry_.screenSize.first) / static_cast<float>(geometry_.screenSize.second);
            return kLimitDesignWidth / static_cast<float>(geometry_.aspectLimits.second) <= aspect;
        }
        return true;
    }
    return lock != 1;
}

bool GuiServices::isInsideScreen(std::int32_t x, std::int32_t y) const
{
    return x >= 0 && x <= geometry_.screenSize.first && y >= 0 && y <= geometry_.screenSize.second;
}

std::int32_t GuiManager::getEffectiveOrientation() const
{
    return geometry_.forcedOrientation == 2 ? 1 : geometry_.orientation;
}

void GuiManager::setForcedOrientation(std::int32_t orientation)
{
    geometry_.forcedOrientation = orientation;
}

void GuiManager::relayout()
{
    if (cursor_ == nullptr || focusManager_->isSuspended()) {
        return;
    }
    const bool tall = geometry_.screenSize.first < geometry_.screenSize.second;
    cursor_->setScale(tall ? getLayoutScale(960, 1280) : getLayoutScale(1280, 960));
}

} // namespace tvn::gui
