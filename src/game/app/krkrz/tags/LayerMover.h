#pragma once
// One animation of a shrine slip layer: position, opacity and scale from a
// start to an end state over a duration with a power easing and an
// optional delay, on the KAG clock. Separate from the scenario movers: the
// shrine object keeps its movers and advances them while its tags wait.
#include <cstdint>
#include <memory>

#include "orlet/OlMemory.h"

namespace mirel::app::krkrz {

class KAGLayer;

class LayerMover : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    // `centred`: positions are centres in virtual 800 x 600 pixels and the
    // scale is applied; otherwise they are the layer's own coordinates.
    // Durations and the delay in ms; negative easing eases out.
    LayerMover(std::shared_ptr<KAGLayer> layer, float fromX, float toX, float fromY, float toY, float fromOpacity,
               float toOpacity, float fromScale, float toScale, bool centred, float duration, float easing,
               float delay);
    virtual ~LayerMover();

    // One step at the KAG clock's now; true once the end state is applied
    // (a finished mover applies it again at every call).
    bool update();
    // With `centred_`: scales the layer and centres the scaled picture at
    // (x, y) in virtual pixels; otherwise nothing.
    void placeCentred(float x, float y, float scale);

private:
    void applyOpacity(float opacity);

    std::int32_t updateCount_ = 0;
    std::shared_ptr<KAGLayer> layer_;
    float fromX_;
    float toX_;
    float fromY_;
    float toY_;
    float fromOpacity_;
    float toOpacity_;
    float fromScale_;
    float toScale_;
    bool centred_;
    float duration_;
    float easing_;
    float delay_;
    std::int32_t startTime_;
};

// Screen-buffer pixels per virtual pixel of a layer's placement, across
// and down.
float virtualToBufferX();
float virtualToBufferY();

} // namespace mirel::app::krkrz
