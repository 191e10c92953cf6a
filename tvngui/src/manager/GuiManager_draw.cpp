// GuiManager: drawing. One draw section of the active menus with the 2-D and
// 3-D projections prepared for them, the end-of-frame letterbox bars and
// on-screen log, the drawn cursor, the black fill and plain rectangles.
//
// Every state goes through the draw queue, which flushes only when a state
// really changes, so a section sets each state once however many menus it
// draws.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "../draw/GuiDrawTarget.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "tvn/gui/GuiCursor.h"
#include "../draw/GuiDraw.h"
#include "GuiScreenLog.h"
#include "GuiManager_local.h"

namespace tvn::gui {
namespace {

// The draw queue's blend numbering: 5 blends by alpha, 0 writes opaque.
constexpr int kAlphaBlendMode = 5;
constexpr int kOpaqueBlendMode = 0;
// A 45° vertical field of view: the eye sits where half of it spans half the
// screen height; the projection's focal term is the cotangent of 22.5°.
constexpr float kHalfFieldOfView = 0.3926991f;
constexpr float kFocalAngle = 1.1780972f;
// Near 0.1, far about 3000; the values are the ones the layouts were made
// with, so they are kept exactly instead of being derived.
constexpr float kDepthScale = -1.0000667572f;
constexpr float kDepthOffset = -0.2000066638f;
// Pixel sizes in 3-D views are given for a 720-pixel-high screen.
constexpr float kReferenceHeight = 720.0f;
constexpr float kOrthoDepth = 2000.0f;

orlet::dw::Matrix44 toQueueMatrix(const Matrix4& matrix)
{
    orlet::dw::Matrix44 out;
    out.m = matrix.m;
    return out;
}

Matrix4 screenOrtho(float width, float height)
{
    Matrix4 out;
    out.m = orlet::dw::Matrix44::makeOrtho(0.0f, width, height, 0.0f, -kOrthoDepth, kOrthoDepth).m;
    return out;
}

// The states a section and the cursor draw with; the viewport is GL's own
// and takes both origins so a manager can draw into a part of the window.
void setSectionDrawState(orlet::dw::OlDwQueue& queue, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height)
{
    queue.setBlendMode(kAlphaBlendMode);
    queue.setDepthState(false, false);
    queue.setCullMode(0);
    orlet::dw::OlDwApi::setViewport(x, y, width, height);
}

void switchScissorsOff(orlet::dw::OlDwQueue& queue)
{
    queue.setScissor(false, 0, 0, 0, 0);
    orlet::dw::OlDwApi::applyScissor(false, 0, 0, 0, 0);
}

// Bars and the black fill ignore any colour matrix a menu left behind.
void beginOpaqueFill(orlet::dw::OlDwQueue& queue)
{
    queue.flushExplicit();
    queue.setColorMatrix(orlet::dw::Matrix44::identity());
    queue.setBlendMode(kOpaqueBlendMode);
}

std::uint8_t clampChannel(std::int32_t value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

void GuiManager::draw(const Matrix4* projection2D)
{
    orlet::dw::OlDwApi::pushDebugGroup("GuiManager::draw");
    drawSection(0, projection2D);
    endFrame(true, 0, 0, 0, 255);
    orlet::dw::OlDwApi::popDebugGroup();
}

void GuiManager::drawSection(std::int32_t section, const Matrix4* projection2D)
{
    if (isDrawSuppressed(false)) {
        return;
    }
    // Room for the text with the longest section number; no allocation.
    std::array<char, 40> label{};
    std::snprintf(label.data(), label.size(), "GuiManager::drawSection(%d)", section);
    orlet::dw::OlDwApi::pushDebugGroup(label.data());

    orlet::dw::OlDwQueue& queue = detail::drawQueue();
    const IntPair size = geometry_.screenSize;
    setSectionDrawState(queue, geometry_.screenOrigin.first + geometry_.drawOrigin.first,
                        geometry_.screenOrigin.second + geometry_.drawOrigin.second, size.first, size.second);

    const float width = static_cast<float>(size.first);
    const float height = static_cast<float>(size.second);
    geometry_.screenWidth = width;
    geometry_.screenHeight = height;
    geometry_.eyeDistance = height / (2.0f * std::tan(kHalfFieldOfView));
    geometry_.pixelScale = height / kReferenceHeight;

    const float focal = std::tan(kFocalAngle);
    const float aspect = settings_.perspectiveAspect ? width / height : 1.0f;
    projection3D_ = Matrix4{};
    projection3D_.m[0] = focal / aspect;
    projection3D_.m[5] = focal;
    projection3D_.m[10] = kDepthScale;
    projection3D_.m[11] = -1.0f;
    projection3D_.m[14] = kDepthOffset;

    projection2D_ = projection2D != nullptr ? *projection2D : screenOrtho(width, height);
    const orlet::dw::Matrix44 flat = toQueueMatrix(projection2D_);
    queue.setTransform(flat);

    const std::int32_t count = local_->activeMenus_.count;
    for (std::int32_t i = 0; i < count; ++i) {
        GuiMenu* menu = local_->activeMenus_.entries[static_cast<std::size_t>(i)];
        if (menu->hasPerspective()) {
            std::array<float, 5> view{};
            menu->getViewEye(&view[0], &view[1], &view[2], &view[3], &view[4]);
            designToFramebuffer(view[0], view[1], view[2], view[3], view[4], true);
        } else {
            queue.setTransform(flat);
        }
        menu->drawSection(section);
    }

    queue.setTransform(flat);
    queue.flushExplicit();
    switchScissorsOff(queue);
    orlet::dw::OlDwApi::popDebugGroup();
}

void GuiManager::endFrame(bool barsOn, std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha)
{
    if (barsOn) {
        // The content is where the last clipped menu shows; without one the
        // menus cover the screen and there is nothing to bar.
        const std::array<std::int32_t, 4>* content = nullptr;
        for (std::int32_t i = 0; i < local_->activeMenus_.count; ++i) {
            const GuiWidget* widget = local_->activeMenus_.entries[static_cast<std::size_t>(i)]->getCurrentWidget();
            if (widget == nullptr) {
                continue;
            }
            const std::array<std::int32_t, 4>& clip = widget->getTransform().getClipRect();
            if (clip != std::array<std::int32_t, 4>{}) {
                content = &clip;
            }
        }
        if (content != nullptr) {
            const std::array<std::uint8_t, 4> color{clampChannel(red), clampChannel(green), clampChannel(blue),
                                                    clampChannel(alpha)};
            const float x0 = static_cast<float>((*content)[0]);
            const float y0 = static_cast<float>((*content)[1]);
            const float x1 = static_cast<float>((*content)[2]);
            const float y1 = static_cast<float>((*content)[3]);
            const float screenW = static_cast<float>(geometry_.screenSize.first);
            const float screenH = static_cast<float>(geometry_.screenSize.second);
            orlet::dw::OlDwQueue& queue = detail::drawQueue();
            if (x0 > 0.0f) {
                beginOpaqueFill(queue);
                fillRect(0.0f, 0.0f, x0, y1 - y0, color);
                if (x1 < screenW) {
                    fillRect(x1, 0.0f, screenW, y1 - y0, color);
                }
            }
            if (y0 > 0.0f) {
                beginOpaqueFill(queue);
                fillRect(0.0f, 0.0f, x1 - x0, y0, color);
                if (y1 < screenH) {
                    fillRect(0.0f, y1, x1 - x0, screenH, color);
                }
            }
        }
    }
    // The log exists between initialize and terminate only.
    if (local_->screenLog_ != nullptr) {
        local_->screenLog_->draw();
    }
}

void GuiManager::fillRect(float x0, float y0, float x1, float y1, const std::array<std::uint8_t, 4>& rgba)
{
    // Corners in strip order P0 (x0, y1), P1 (x0, y0), P2 (x1, y1), P3 (x1, y0).
    std::array<orlet::dw::OlDwVertex, 4> vertices{};
    const std::array<std::array<float, 4>, 4> corners{{
        {x0, y1, 0.0f, 1.0f},
        {x0, y0, 0.0f, 0.0f},
        {x1, y1, 1.0f, 1.0f},
        {x1, y0, 1.0f, 0.0f},
    }};
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].x = corners[i][0];
        vertices[i].y = corners[i][1];
        vertices[i].u = corners[i][2];
        vertices[i].v = corners[i][3];
        vertices[i].r = rgba[0];
        vertices[i].g = rgba[1];
        vertices[i].b = rgba[2];
        vertices[i].a = rgba[3];
    }
    detail::drawQueue().addTriangleStrip(vertices.data(), static_cast<int>(vertices.size()), nullptr);
}

void GuiManager::drawBlackout()
{
    orlet::dw::OlDwQueue& queue = detail::drawQueue();
    beginOpaqueFill(queue);
    fillRect(0.0f, 0.0f, static_cast<float>(geometry_.screenSize.first),
             static_cast<float>(geometry_.screenSize.second), {0, 0, 0, 255});
    queue.flushExplicit();
}

void GuiManager::drawCursor()
{
    orlet::dw::OlDwQueue& queue = detail::drawQueue();
    const IntPair size = geometry_.screenSize;
    setSectionDrawState(queue, geometry_.screenOrigin.first + geometry_.drawOrigin.first,
                        geometry_.screenOrigin.second + geometry_.drawOrigin.second, size.first, size.second);
    // The cursor is in screen pixels whatever projection the host gave the
    // sections.
    projection2D_ = screenOrtho(static_cast<float>(size.first), static_cast<float>(size.second));
    queue.setTransform(toQueueMatrix(projection2D_));

    const GuiCursorSprite* sprite = cursor_ != nullptr ? cursor_->firstImage() : nullptr;
    const GuiCursorState* state = cursor_ != nullptr ? cursor_->state() : nullptr;
    if (sprite != nullptr && state != nullptr && sprite->texture != nullptr && sprite->columns > 0 &&
        sprite->rows > 0) {
        const float opacity = sprite->opacityA * sprite->opacityB * state->opacity;
        if (opacity > 0.0f) {
            const float scale = state->scale;
            const float w = static_cast<float>(sprite->chipWidth) * scale;
            const float h = static_cast<float>(sprite->chipHeight) * scale;
            const float x = (static_cast<float>(sprite->offsetX) + state->offsetX) * scale + state->x - w * 0.5f;
            const float y = (static_cast<float>(sprite->offsetY) + state->offsetY) * scale + state->y - h * 0.5f;

            const std::int32_t column = state->chipIndex % sprite->columns;
            const std::int32_t row = state->chipIndex / sprite->columns;
            const float n = static_cast<float>(sprite->columns);
            const float m = static_cast<float>(sprite->rows);
            const GuiRectF uv{static_cast<float>(column) / n, static_cast<float>(row + 1) / m,
                              static_cast<float>(column + 1) / n, static_cast<float>(row) / m};

            // diag(1, 1, 1, opacity) × mode matrix: only the alpha row scales.
            Matrix4 colorMatrix = getColorMatrix();
            for (std::size_t column4 = 0; column4 < 4; ++column4) {
                colorMatrix.m[column4 * 4 + 3] *= opacity;
            }
            queue.setColorMatrix(toQueueMatrix(colorMatrix));

            Matrix4 place = Matrix4::identity();
            place.m[12] = x;
            place.m[13] = y;
            GuiDraw::drawTextureRegion(sprite->texture, uv, {0.0f, 0.0f, w, h}, place, GuiScissor{}, true, true);
        }
    }
    queue.flushExplicit();
    switchScissorsOff(queue);
}

void GuiServices::callCustomDraw(const GuiQuadVertex* vertices, std::int32_t count)
{
    customDrawCallback_(static_cast<GuiManager&>(*this), vertices, count);
}

} // namespace tvn::gui
