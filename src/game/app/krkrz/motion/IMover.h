#pragma once
// The motion room: the maths of moves that needs no layer: the mover
// interface and its path points, the path texts of the move tags, the
// natural spline through them, the key frames of affine moves and the
// magnification option of image and move tags. The movers themselves and
// the layers they move stand in the stage room above.
//
// A mover moves one layer over the KAG clock; the layer holds it and drops
// it once `apply` reports the end. Movers can be cloned for a copy of the
// layer, and the looping ones describe themselves as JSON.
#include <cstdint>
#include <memory>

#include <jansson.h>

namespace mirel::app::krkrz {

class KAGLayer;

// One path point: virtual-screen x and y, and a third value whose meaning
// is the mover's (depth, zoom, or unused).
struct MovePoint {
    float x = 0.0f;
    float y = 0.0f;
    float third = 0.0f;
};

class IMover {
public:
    virtual void hook() = 0;
    virtual ~IMover() = default;
    // True while the motion goes on; false at its end.
    virtual bool apply(KAGLayer& layer) = 0;
    // Adds "name" and "params" to `object` (the looping movers only).
    virtual void describe(json_t* object) const = 0;
    // A mover of the same class at the same point of its motion.
    virtual std::shared_ptr<IMover> clone() const = 0;

    std::int32_t duration() const { return duration_; }
    // An endless mover does not count as running for waits.
    bool isEndless() const { return endless_; }

protected:
    IMover() = default;
    IMover(const IMover&) = default;
    IMover& operator=(const IMover&) = default;

    std::int32_t duration_ = 0;
    bool endless_ = false;
};

} // namespace mirel::app::krkrz
