#pragma once
// The timed path movers: straight segments, a spline through the points,
// and straight segments with the zoom taken from the points.
#include <cstdint>
#include <vector>

#include "game/app/krkrz/motion/IMover.h"
#include "game/app/krkrz/motion/SplineCurve.h"

namespace mirel::app::krkrz {

class KagRunSchedule;

// A timed mover whose motion starts where the running schedule already is:
// its remaining time budget is added to the elapsed time.
class JumpableMover : public IMover {
public:
    void hook() override {}
    void describe(json_t* object) const override { (void)object; }

protected:
    explicit JumpableMover(const KagRunSchedule* schedule);
    // Jump offset + now - start.
    std::int32_t elapsed() const;

    std::int32_t start_ = 0;
    std::int32_t jumpoffset_ = 0;
};

class LinearMover : public JumpableMover {
public:
    // One colour per point (missing ones count as opaque white); a segment
    // time below 1 is 100 ms.
    LinearMover(const KagRunSchedule* schedule, std::vector<MovePoint> points, std::vector<std::uint32_t> colours,
                float power, std::int32_t segmentTime, std::int32_t ignored);

    bool apply(KAGLayer& layer) override;
    std::shared_ptr<IMover> clone() const override;

    std::int32_t segmentTime() const { return segmenttime_; }

protected:
    // The eased elapsed time, as an unsigned number.
    std::uint32_t easedElapsed() const;
    // Puts the layer on the last point; the mode is the mover's.
    void finish(KAGLayer& layer, std::uint8_t mode, bool zoomFromPoint) const;

    std::int32_t segmenttime_ = 100;
    float power_ = 0.0f;
    std::vector<MovePoint> points_;
    std::vector<std::uint32_t> colours_;
};

class SplineMover : public LinearMover {
public:
    SplineMover(const KagRunSchedule* schedule, std::vector<MovePoint> points, std::vector<std::uint32_t> colours,
                float power, std::int32_t segmentTime, std::int32_t ignored);

    bool apply(KAGLayer& layer) override;
    std::shared_ptr<IMover> clone() const override;

private:
    SplineCurve curve_;
};

// The third value of each point is the zoom; the layer is placed in mode 1.
class LinearMoverWithMagnify : public LinearMover {
public:
    using LinearMover::LinearMover;

    bool apply(KAGLayer& layer) override;
    std::shared_ptr<IMover> clone() const override;
};

} // namespace mirel::app::krkrz
