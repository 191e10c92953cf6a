#pragma once
// A throw: the layer flies from where it is with a speed and a downward
// acceleration, fading in over the first tenth and out over the last.
#include <cstdint>

#include "game/app/krkrz/stage/LinearMovers.h"

namespace mirel::app::krkrz {

class GravityMover : public JumpableMover {
public:
    // Starts from the layer's screen position and opacity; a duration of 0
    // is 100 ms. Speeds in units per ms, gravity in units per ms².
    GravityMover(const KagRunSchedule* schedule, float power, std::int32_t duration, const KAGLayer& layer, float vx,
                 float vy, float gravity);

    // At the end the layer stays where the last frame put it.
    bool apply(KAGLayer& layer) override;
    std::shared_ptr<IMover> clone() const override;

private:
    float power_ = 0.0f;
    float startx_ = 0.0f;
    float starty_ = 0.0f;
    float vx_ = 0.0f;
    float vy_ = 0.0f;
    float gravity_ = 0.0f;
    std::uint8_t startopacity_ = 255;
};

} // namespace mirel::app::krkrz
