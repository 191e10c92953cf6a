#pragma once
// A timed move through key frames that also scale and turn the layer about
// a pivot of its image; the layer is placed in mode 3.
#include <cstdint>
#include <vector>

#include "game/app/krkrz/motion/AffinePath.h"
#include "game/app/krkrz/motion/IMover.h"

namespace mirel::app::krkrz {

class KagRunSchedule;

class LinearMoverWithAffine : public IMover {
public:
    // Keys are evenly spaced over `time` (below 1: 100 ms); the power is used
    // as a whole number.
    LinearMoverWithAffine(const KagRunSchedule* schedule, std::vector<AffineKey> keys, float power, std::int32_t time,
                          std::int32_t ignored);

    void hook() override {}
    bool apply(KAGLayer& layer) override;
    void describe(json_t* object) const override { (void)object; }
    std::shared_ptr<IMover> clone() const override;

private:
    float power_ = 0.0f;
    std::int32_t time_ = 100;
    std::int32_t start_ = 0;
    std::vector<AffineKey> keys_;
    std::int32_t jumpoffset_ = 0;
};

} // namespace mirel::app::krkrz
