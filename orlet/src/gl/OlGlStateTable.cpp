/*
 * Translates mode numbers into OpenGL blend and cull settings, and top-based scissor boxes into
 * OpenGL's bottom-based ones. The functions only compute values and make no GL calls, and an
 * unknown mode gives nullopt so that the caller decides what to do.
 */
#include "orlet/OlGlStateTable.h"

#include <GL/glew.h>

namespace orlet::dw {

namespace {

constexpr OlBlendState together(bool enabled, unsigned source, unsigned destination)
{
    return {enabled, source, destination, source, destination, false};
}

constexpr OlBlendState separate(unsigned source, unsigned destination, unsigned sourceAlpha, unsigned destinationAlpha)
{
    return {true, source, destination, sourceAlpha, destinationAlpha, true};
}

} // namespace

std::optional<OlBlendState> blendStateForMode(int mode)
{
    switch (mode) {
    case 0:
        // Blending is off here; the factors only fill the structure with usable values.
        return together(false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    case 2:
        return together(true, GL_DST_COLOR, GL_ZERO);
    case 3:
    case 6:
        return together(true, GL_SRC_ALPHA, GL_ONE);
    case 5:
        return together(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    case 9:
    case 10:
        // The source colour is not scaled by its alpha, which suits premultiplied colours.
        return together(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    case 11:
        return separate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE);
    case 12:
        return separate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    case 13:
        return separate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    case 14:
        return separate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
    default:
        return std::nullopt;
    }
}

OlBlendState blendStateInTarget(const OlBlendState& state)
{
    if (!state.enabled || state.separateAlpha || state.sourceColor != GL_SRC_ALPHA) {
        return state;
    }
    // Scaling the source alpha by itself would make a target too transparent. Drawing alpha 0.5
    // onto an empty target would store 0.25; with GL_ONE it stores 0.5.
    return separate(state.sourceColor, state.destinationColor, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

std::optional<OlCullState> cullStateForMode(int mode)
{
    switch (mode) {
    case 0:
        return OlCullState{false, GL_CCW};
    case 1:
        return OlCullState{true, GL_CCW};
    case 2:
        return OlCullState{true, GL_CW};
    default:
        return std::nullopt;
    }
}

OlGlBox scissorBoxInViewport(const OlGlBox& viewport, const OlGlBox& fromTop)
{
    // OpenGL measures y from the bottom. In a viewport at 0 that is 600 high, a box 10 from the
    // top and 50 high starts at 600 - 10 - 50 = 540.
    return {viewport.x + fromTop.x, viewport.y + viewport.height - fromTop.y - fromTop.height, fromTop.width,
            fromTop.height};
}

} // namespace orlet::dw
