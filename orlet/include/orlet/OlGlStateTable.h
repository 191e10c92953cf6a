#pragma once
// What the draw layer's mode numbers mean in GL terms, kept apart from the
// GL calls so the tables can be checked without a context.
#include <optional>

namespace orlet::dw {

struct OlBlendState {
    bool enabled;
    unsigned sourceColor;
    unsigned destinationColor;
    unsigned sourceAlpha;
    unsigned destinationAlpha;
    bool separateAlpha; // set with glBlendFuncSeparate
};

struct OlCullState {
    bool enabled;
    unsigned frontFace; // GL_CCW or GL_CW; back faces are culled
};

struct OlGlBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const OlGlBox&) const = default;
};

// Blend modes 0, 2, 3, 5, 6, 9 to 14; nothing for any other number.
std::optional<OlBlendState> blendStateForMode(int mode);
// `state` as it applies while an off-screen target is bound: a blend by
// source alpha adds coverage to the alpha channel instead of squaring it.
OlBlendState blendStateInTarget(const OlBlendState& state);
// Cull modes 0 (off), 1 (counter-clockwise front), 2 (clockwise front).
std::optional<OlCullState> cullStateForMode(int mode);
// The GL scissor box for a box given from the viewport's top-left corner.
OlGlBox scissorBoxInViewport(const OlGlBox& viewport, const OlGlBox& fromTop);

} // namespace orlet::dw
