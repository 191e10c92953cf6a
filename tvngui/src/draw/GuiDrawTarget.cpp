#include "GuiDrawTarget.h"

#include "orlet/OlDwApi.h"

namespace tvn::gui::detail {
namespace {

// Null: the process-wide queue and environment.
orlet::dw::OlDwQueue* overrideQueue = nullptr;
orlet::dw::OlDrawEnv* overrideEnv = nullptr;

std::uint8_t channelByte(float channel)
{
    const float scaled = channel * 255.0f;
    // Written so that NaN lands on 0 instead of reaching the conversion.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    if (scaled >= 255.0f) {
        return 255;
    }
    return static_cast<std::uint8_t>(static_cast<int>(scaled));
}

} // namespace

orlet::dw::OlDwQueue& drawQueue()
{
    return overrideQueue ? *overrideQueue : orlet::dw::OlDwQueue::getInstance();
}

GuiColor drawColor()
{
    const orlet::dw::OlDrawEnv* env = overrideEnv ? overrideEnv : orlet::dw::OlDwApi::getDrawEnv();
    // Before the draw layer starts there is no environment; its initial
    // colour, opaque white, is what it would hold.
    if (!env) {
        return {255, 255, 255, 255};
    }
    return {channelByte(env->color[0]), channelByte(env->color[1]), channelByte(env->color[2]),
            channelByte(env->color[3])};
}

void setDrawColor(float red, float green, float blue, float alpha)
{
    orlet::dw::OlDrawEnv* env = overrideEnv ? overrideEnv : orlet::dw::OlDwApi::getDrawEnv();
    if (env) {
        env->color[0] = red;
        env->color[1] = green;
        env->color[2] = blue;
        env->color[3] = alpha;
    }
}

void applyScissor(orlet::dw::OlDwQueue& queue, const GuiScissor& scissor)
{
    if (scissor.left == 0 && scissor.top == 0 && scissor.right == 0 && scissor.bottom == 0) {
        // The rectangle is kept so that switching off alone does not count
        // as a second change.
        const orlet::dw::OlDwRenderState& state = queue.getState();
        queue.setScissor(false, state.scissorX, state.scissorY, state.scissorWidth, state.scissorHeight);
        return;
    }
    const std::int32_t left = scissor.left < 0 ? 0 : scissor.left;
    const std::int32_t top = scissor.top < 0 ? 0 : scissor.top;
    // Wide arithmetic keeps extreme boxes from overflowing; C++20 wraps the
    // narrowing back into int.
    queue.setScissor(true, left, top, static_cast<int>(std::int64_t{scissor.right} - left),
                     static_cast<int>(std::int64_t{scissor.bottom} - top));
}

std::uint32_t packColor(GuiColor color)
{
    return static_cast<std::uint32_t>(color.r) | static_cast<std::uint32_t>(color.g) << 8 |
           static_cast<std::uint32_t>(color.b) << 16 | static_cast<std::uint32_t>(color.a) << 24;
}

ScopedGuiDrawTarget::ScopedGuiDrawTarget(orlet::dw::OlDwQueue& queue, orlet::dw::OlDrawEnv& env)
    : previousQueue_(overrideQueue), previousEnv_(overrideEnv)
{
    overrideQueue = &queue;
    overrideEnv = &env;
}

ScopedGuiDrawTarget::~ScopedGuiDrawTarget()
{
    overrideQueue = previousQueue_;
    overrideEnv = previousEnv_;
}

} // namespace tvn::gui::detail
