#pragma once
// Draws in screen pixels over the whole viewport for the life of the object:
// an orthographic transform with y down, no colour matrix, alpha blending,
// no depth, culling or scissor. The queue's earlier state comes back when the
// object goes.
#include "orlet/OlDwQueue.h"

namespace orlet::dw {

class OlDwScreenState {
public:
    explicit OlDwScreenState(OlDwQueue& queue);
    ~OlDwScreenState() { queue_.setState(saved_); }
    OlDwScreenState(const OlDwScreenState&) = delete;
    OlDwScreenState& operator=(const OlDwScreenState&) = delete;

    float width() const { return width_; }
    float height() const { return height_; }

private:
    OlDwQueue& queue_;
    const OlDwRenderState saved_;
    float width_ = 0.0f;
    float height_ = 0.0f;
};

} // namespace orlet::dw
