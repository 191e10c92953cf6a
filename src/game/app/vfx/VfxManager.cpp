/*
 * Holds the one effect manager and runs its black fade and its overlay level. A fade is set by
 * fadeToBlack, fadeFromBlack or resetFade, moved on by advanceFade, turned into a number by
 * fadeValue and painted by drawFade as one screen-sized strip. The constructor installs the GL
 * read and the texture upload, but the quad drawer stays empty until it is set.
 */
#include "game/app/vfx/VfxManager.h"

#include <algorithm>
#include <cstdint>

#include "game/app/vfx/VfxFrameRead.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlDwScreenState.h"

namespace mirel::app::vfx {
namespace {

// Main thread only.
VfxManager* g_vfxManager = nullptr;

void drawBlackCover(std::uint8_t alpha, int blendMode)
{
    using namespace orlet::dw;
    if (OlDwApi::getDrawEnv() == nullptr) {
        return; // no draw layer (a headless run)
    }
    auto& queue = OlDwQueue::getInstance();
    const OlDwScreenState screen(queue);
    queue.setBlendMode(blendMode);
    OlDwVertex corners[4];
    // The corners run in a zigzag, (0,0), (w,0), (0,h), (w,h), so the strip's two triangles share
    // a diagonal and fill the screen.
    const float xs[] = {0.0f, screen.width(), 0.0f, screen.width()};
    const float ys[] = {0.0f, 0.0f, screen.height(), screen.height()};
    for (int i = 0; i < 4; ++i) {
        corners[i].x = xs[i];
        corners[i].y = ys[i];
        corners[i].a = alpha;
    }
    queue.addTriangleStrip(corners, 4, nullptr);
    queue.flushExplicit();
}

} // namespace

VfxManager* VfxManager::create()
{
    if (g_vfxManager == nullptr) {
        g_vfxManager = new VfxManager();
    }
    return g_vfxManager;
}

VfxManager* VfxManager::instance()
{
    return g_vfxManager;
}

void VfxManager::destroy()
{
    delete g_vfxManager;
    g_vfxManager = nullptr;
}

VfxManager::VfxManager() : readPixels_(readFrame), makeTexture_(makeCaptureTexture) {}

void VfxManager::fadeToBlack(float seconds)
{
    if (fadeLocked()) {
        return;
    }
    fade_.duration = seconds;
    fade_.elapsed = 0.0f;
    fade_.inverted = false;
    fade_.active = true;
}

void VfxManager::fadeFromBlack(float seconds)
{
    // Tested here as well: fadeToBlack would return without a change, and the line after it would
    // still invert the running fade.
    if (fadeLocked()) {
        return;
    }
    fadeToBlack(seconds);
    fade_.inverted = true;
}

void VfxManager::resetFade()
{
    // A zero duration counts as finished at once, so fadeValue gives 2 and the next drawFade is
    // fully black. The no-fade switch is not asked here.
    fade_.elapsed = 0.0f;
    fade_.duration = 0.0f;
    fade_.inverted = false;
    fade_.active = true;
}

void VfxManager::advanceFade(float dt)
{
    if (fade_.elapsed < fade_.duration) {
        fade_.elapsed += dt;
    }
}

void VfxManager::advanceOverlay()
{
    if (overlay_.currentLevel < overlay_.targetLevel) {
        ++overlay_.currentLevel;
    } else if (overlay_.currentLevel > overlay_.targetLevel) {
        --overlay_.currentLevel;
    }
}

float VfxManager::fadeValue() const
{
    // The comparison also keeps a zero duration out of the division.
    const float value = fade_.elapsed < fade_.duration ? fade_.elapsed / fade_.duration : 2.0f;
    return fade_.inverted ? 1.0f - value : value;
}

void VfxManager::drawFade()
{
    fade_.value = fadeValue();
    if (fade_.value <= 0.0f) {
        return;
    }
    // The clamp must come before the narrowing: a finished fade gives 2 x 255 = 510, which would
    // wrap to 254 in a byte.
    const int alpha = std::clamp(static_cast<int>(fade_.value * 255.0f), 0, 255);
    drawBlackCover(static_cast<std::uint8_t>(alpha), fade_.active ? kFadeBlend : kPlainBlend);
}

} // namespace mirel::app::vfx
