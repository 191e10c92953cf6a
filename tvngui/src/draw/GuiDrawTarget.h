#pragma once
// Where GUI drawing goes: the process-wide draw queue and the draw
// environment whose colour textured quads take. Tests put a queue on a
// recording target and an environment of their own in place for a scope.
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlDwQueue.h"
#include "GuiDrawTypes.h"

namespace tvn::gui::detail {

orlet::dw::OlDwQueue& drawQueue();
// The environment's colour as bytes, (int)(channel × 255) clamped.
GuiColor drawColor();
// The colour the next textured quads take; nothing before the draw layer
// has an environment.
void setDrawColor(float red, float green, float blue, float alpha);
// All four 0 switches scissoring off; otherwise left and top are clamped to 0.
void applyScissor(orlet::dw::OlDwQueue& queue, const GuiScissor& scissor);
// Red in bits 0-7, as the queue's line strips take it.
std::uint32_t packColor(GuiColor color);

class ScopedGuiDrawTarget {
public:
    ScopedGuiDrawTarget(orlet::dw::OlDwQueue& queue, orlet::dw::OlDrawEnv& env);
    ~ScopedGuiDrawTarget();
    ScopedGuiDrawTarget(const ScopedGuiDrawTarget&) = delete;
    ScopedGuiDrawTarget& operator=(const ScopedGuiDrawTarget&) = delete;

private:
    orlet::dw::OlDwQueue* previousQueue_;
    orlet::dw::OlDrawEnv* previousEnv_;
};

} // namespace tvn::gui::detail
