/*
 * Draws rectangles through the shared draw queue: a plain colour over the screen or a centred band
 * of it, and a textured quad under a given transform. The queue holds vertices until a flush, so
 * each function flushes its own while its settings are in force. Only then are the earlier
 * settings put back for whoever draws next.
 */
#include "dravel/fw/draw/DrawUtil.h"

#include "orlet/OlDwApi.h"
#include "orlet/OlDwMatrix44.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlDwScreenState.h"

namespace dravel::fw::DrawUtil {
namespace {

// The draw environment's blend modes (OlDwApi::applyBlendMode).
constexpr int kNoBlend = 0;
constexpr int kAlphaBlend = 5;

// A 0-1 channel × 255, clamped; NaN reads as 0.
std::uint8_t toByte(float unit)
{
    const float scaled = unit * 255.0f;
    if (!(scaled > 0.0f)) {
        return 0;
    }
    // The range is tested before the cast, because converting a float that does not fit the byte
    // is undefined. The fraction is cut off, so 0.5 gives 127.
    return scaled >= 255.0f ? 255 : static_cast<std::uint8_t>(scaled);
}

} // namespace

void drawScreenColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha, bool blend,
                     float aspect)
{
    using namespace orlet::dw;
    auto& queue = OlDwQueue::getInstance();
    const OlGlBox viewport = OlDwApi::getViewport();
    // The band's half sizes in normalised device coordinates.
    float halfWidth = 1.0f;
    float halfHeight = 1.0f;
    // An aspect of 0 or less asks for the whole screen. An empty viewport is treated the same way,
    // which also keeps zero out of the divisions.
    if (aspect > 0.0f && viewport.width > 0 && viewport.height > 0) {
        const float screenAspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
        // The band keeps the asked aspect and touches the screen edges in one direction. On a
        // viewport of 2000 by 1000, aspect 1 gives halfWidth 0.5 and aspect 4 gives halfHeight
        // 0.5.
        if (aspect < screenAspect) {
            halfWidth = aspect / screenAspect;
        } else if (aspect > screenAspect) {
            halfHeight = screenAspect / aspect;
        }
    }
    const OlDwRenderState saved = queue.getState();
    // Starting from a copy keeps the current value of each field not set below.
    OlDwRenderState state = saved;
    // With an identity transform the corners are given directly in normalised device coordinates,
    // where y grows upwards.
    state.transform = Matrix44::identity();
    state.colorMatrix = Matrix44::identity();
    state.blendMode = blend ? kAlphaBlend : kNoBlend;
    state.depthTest = false;
    state.depthWrite = false;
    state.cullMode = 0;
    state.scissorEnabled = false;
    queue.setState(state);

    OlDwVertex corners[4];
    // The corners run top left, top right, bottom left, bottom right. As a strip, the first three
    // and the last three form the two triangles.
    const float xs[] = {-halfWidth, halfWidth, -halfWidth, halfWidth};
    const float ys[] = {halfHeight, halfHeight, -halfHeight, -halfHeight};
    for (int i = 0; i < 4; ++i) {
        corners[i].x = xs[i];
        corners[i].y = ys[i];
        corners[i].r = red;
        corners[i].g = green;
        corners[i].b = blue;
        corners[i].a = alpha;
    }
    queue.addTriangleStrip(corners, 4, nullptr);
    // The strip must be drawn before the saved state returns, or it could be drawn with the wrong
    // blending and transform.
    queue.flushExplicit();
    queue.setState(saved);
}

void drawTexturedQuad(orlet::dw::OlTexture* texture, const Rect& textureRect, const Rect& screen,
                      const std::array<float, 16>& transform, float alpha, int screenWidth, int screenHeight)
{
    using namespace orlet::dw;
    const OlDrawEnv* env = OlDwApi::getDrawEnv();
    if (env == nullptr) {
        return; // before OlDwApi::initialize nothing draws
    }
    auto& queue = OlDwQueue::getInstance();
    // What is queued was meant for the viewport in force until now.
    queue.flushExplicit();
    // Read before it is replaced, so that the last step can put it back.
    const OlGlBox previousViewport = OlDwApi::getViewport();
    OlDwApi::setViewport(0, 0, screenWidth, screenHeight);
    {
        // Alpha blending without colour matrix, depth, culling or scissor.
        const OlDwScreenState state(queue);
        // The transform goes to GL with the projection rather than onto the
        // corners, so a projective one divides per pixel.
        const float width = static_cast<float>(screenWidth);
        const float height = static_cast<float>(screenHeight);
        // The projection maps pixels with the origin at the top left and y growing downwards, so
        // screen is given in pixels of the screenWidth by screenHeight area.
        queue.setTransform(Matrix44::makeOrtho(0.0f, width, height, 0.0f, 1.0f, -1.0f) * Matrix44{transform});

        OlDwVertex corners[4];
        const float xs[] = {screen.left, screen.right, screen.left, screen.right};
        const float ys[] = {screen.top, screen.top, screen.bottom, screen.bottom};
        const float us[] = {textureRect.left, textureRect.right, textureRect.left, textureRect.right};
        const float vs[] = {textureRect.top, textureRect.top, textureRect.bottom, textureRect.bottom};
        for (int i = 0; i < 4; ++i) {
            corners[i].x = xs[i];
            corners[i].y = ys[i];
            corners[i].u = us[i];
            corners[i].v = vs[i];
            // The colour is the draw environment's, but the alpha is the caller's; the
            // environment's own alpha is not read here.
            corners[i].r = toByte(env->color[0]);
            corners[i].g = toByte(env->color[1]);
            corners[i].b = toByte(env->color[2]);
            corners[i].a = toByte(alpha);
        }
        queue.addTriangleStrip(corners, 4, texture);
        // Flushed inside the block, because state ends at the closing brace and the viewport
        // changes right after it.
        queue.flushExplicit();
    }
    OlDwApi::setViewport(previousViewport.x, previousViewport.y, previousViewport.width, previousViewport.height);
}

} // namespace dravel::fw::DrawUtil
