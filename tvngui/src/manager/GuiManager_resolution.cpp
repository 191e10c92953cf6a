// GuiManager: what follows from the screen geometry. The two-phase screen
// change, the resolution level that picks texture variants, the start-up
// call that brings screen, fonts and composition files up together, and the
// view transform of 3-D sections.
#include "../draw/GuiDrawTarget.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwMatrix44.h"
#include "tvn/gui/GuiCursor.h"
#include "../font/GuiFontManager.h"
#include "GuiScreenLog.h"
#include "../component/CustomAnimation.h"
#include "GuiManager_local.h"
#include "../texture/GuiTextureManager.h"
#include "tvn/gui/GuiTransitionManager.h"

namespace tvn::gui {
namespace {

// The orientation switch fades by alpha.
constexpr std::int32_t kOrientationFadeFlags = 1;
// Transparent black: what the tree does not cover stays see-through when the
// target is drawn back.
constexpr std::uint32_t kOffscreenClearColor = 0x00000000u;

orlet::dw::Matrix44 toDrawMatrix(const Matrix4& matrix)
{
    orlet::dw::Matrix44 result;
    result.m = matrix.m;
    return result;
}

} // namespace

void GuiManager::applyScreenChange()
{
    const bool changed = geometry_.screenSize.first != geometry_.previousScreenSize.first ||
                         geometry_.screenSize.second != geometry_.previousScreenSize.second;
    if (changed) {
        geometry_.previousScreenSize = geometry_.screenSize;
    }
    float fadeTime = labelTable_->getTransitionTime();
    if (!settings_.fixedSetupMode && settings_.instantOrientationChange) {
        fadeTime = 0.0f;
    }

    const bool orientationChanged = geometry_.orientation != geometry_.previousOrientation;
    if (changed && geometry_.screenSize.first > 0 && geometry_.screenSize.second > 0) {
        updateResolutionLevel(true);
        for (const auto& menu : local_->menus_) {
            menu->relayoutSections(orientationChanged);
        }
    }

    if (orientationChanged) {
        // One fade over every active menu that has a section for each side.
        for (std::int32_t i = 0; i < local_->activeMenus_.count; ++i) {
            if (local_->activeMenus_.entries[static_cast<std::size_t>(i)]->getSectionCount() == 2) {
                transitionManager_->addResetTransition(kOrientationFadeFlags, fadeTime);
                break;
            }
        }
        refreshFocus();
    } else if (changed) {
        // A plain resize hides the GUI for a moment instead of fading.
        setSettle(true);
    }
    if (changed && cursor_ != nullptr) {
        cursor_->onResolution(geometry_.screenSize.first, geometry_.screenSize.second);
        relayout();
    }
    geometry_.previousOrientation = geometry_.orientation;
}

std::int32_t GuiManager::updateResolutionLevel(bool reload)
{
    const bool tall = geometry_.screenSize.first < geometry_.screenSize.second;
    const float scale = tall ? computeLayoutScale(960, 1280, nullptr) : computeLayoutScale(1280, 960, nullptr);
    // Between 1.0 and 1.25 the level stays, so a size wobbling around one
    // threshold does not reload every texture each time.
    std::int32_t level = geometry_.resolutionLevel;
    if (scale >= 2.0f) {
        level = 4;
    } else if (scale >= 1.25f) {
        level = 2;
    } else if (scale <= 1.0f) {
        level = 1;
    }
    if (geometry_.resolutionOverride >= 1) {
        level = geometry_.resolutionOverride;
    }
    if (level != geometry_.resolutionLevel) {
        geometry_.resolutionLevel = level;
        if (reload) {
            textureManager_->requestReload();
        }
    }
    return level;
}

std::int32_t GuiManager::setResolutionLevel(std::int32_t level)
{
    geometry_.resolutionOverride = level;
    return updateResolutionLevel(false);
}

std::int32_t GuiManager::getTextureLevel() const
{
    return geometry_.textureLevel;
}

void GuiManager::setTextureLevel(std::int32_t level)
{
    geometry_.textureLevel = level;
}

void GuiManager::setTextureLevelWithReload(std::int32_t level, bool reload)
{
    if (level == geometry_.textureLevel) {
        return;
    }
    geometry_.textureLevel = level;
    if (reload) {
        textureManager_->requestReload();
    }
}

std::int32_t GuiManager::setup(const std::string& rootPath, std::int32_t width, std::int32_t height)
{
    if (width < 0 || height < 0) {
        width = geometry_.defaultScreenSize.first;
        height = geometry_.defaultScreenSize.second;
    }
    setScreenForms(width, height);
    geometry_.previousOrientation = geometry_.orientation;

    fontManager_->initialize();
    local_->screenLog_->reset();
    local_->screenLog_->setScreenSize(width, height);
    setRootPath(rootPath, "");
    setupFonts(rootPath);
    loadCompositionConfig(rootPath);
    customAnimation_->registerDefaults();
    relayout();
    const std::int32_t level = updateResolutionLevel(false);
    geometry_.textureLevel = 0;
    return level;
}

Matrix4 GuiServices::designToFramebuffer(float targetX, float targetY, float eyeX, float eyeY, float eyeZ,
                                         bool apply) const
{
    const float k = geometry_.pixelScale;
    orlet::dw::Matrix44 view;
    orlet::dw::Matrix44::lookAt(view, {k * eyeX, k * eyeY, k * eyeZ - geometry_.eyeDistance},
                                {k * targetX, k * targetY, 0.0f}, {0.0f, -1.0f, 0.0f});

    const auto width = static_cast<float>(geometry_.screenSize.first);
    const auto height = static_cast<float>(geometry_.screenSize.second);
    orlet::dw::Matrix44 toScreen = orlet::dw::Matrix44::identity();
    // Without a screen size the section values cannot be related to it.
    if (width > 0.0f && height > 0.0f) {
        toScreen.at(0, 0) = geometry_.screenWidth / width;
        toScreen.at(1, 1) = geometry_.screenHeight / height;
    }
    orlet::dw::Matrix44 centre = orlet::dw::Matrix44::identity();
    centre.at(0, 3) = -width / 2.0f;
    centre.at(1, 3) = -height / 2.0f;

    const orlet::dw::Matrix44 result = toScreen * toDrawMatrix(projection3D_) * view * centre;
    if (apply) {
        detail::drawQueue().setTransform(result);
    }
    Matrix4 out;
    out.m = result.m;
    return out;
}

void GuiServices::applyBaseMatrix() const
{
    detail::drawQueue().setTransform(toDrawMatrix(projection2D_));
}

void GuiServices::setOffscreenTarget(const orlet::dw::OlTexture* target, bool clear)
{
    bool bound = false;
    if (target != nullptr || orlet::dw::OlDwApi::isRenderTargetBound()) {
        // What is queued was meant for the framebuffer bound until now.
        detail::drawQueue().flushExplicit();
        bound = orlet::dw::OlDwApi::bindRenderTarget(target) && target != nullptr;
    }
    settings_.offscreenTarget = target != nullptr;
    // Never the screen: a target that could not be bound leaves it as drawn.
    if (clear && bound) {
        orlet::dw::OlDwApi::clear(kOffscreenClearColor);
    }
}

} // namespace tvn::gui
