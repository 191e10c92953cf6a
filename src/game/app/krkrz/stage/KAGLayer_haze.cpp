// The haze values a layer hands to a mesh, and the two animated values.
#include "game/app/krkrz/stage/KAGLayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/base/KagClock.h"

namespace mirel::app::krkrz {
namespace {

// 4096 / 2 pi: the phase runs through 4096 steps a turn.
constexpr double kHazePhaseSteps = 651.8986;
constexpr double kHazeTwoPi = 2.0 * std::numbers::pi;

// One animated value at time `now`; a finished one goes idle (start 0).
void advanceAnimatedValue(float& value, float from, float to, std::int32_t& start, std::int32_t end, std::int32_t now)
{
    if (start == 0) {
        return;
    }
    // A zero-length animation is finished at once instead of dividing by zero.
    const double t = end == start ? 2.0 : static_cast<double>(now - start) / static_cast<double>(end - start);
    value = from + (to - from) * static_cast<float>(std::clamp(t, 0.0, 1.0));
    if (t > 1.0) {
        start = 0;
    }
}

} // namespace

void KAGLayer::applyHazeToMesh(ComponentMesh& mesh) const
{
    mesh.shaderName = "haze";
    const double steps = static_cast<double>(Kag::now() - hazestart_) * local_->hazespeed_ * kHazePhaseSteps;
    // Saturated before the conversion: a huge or broken speed must not overflow it.
    const auto n = std::isfinite(steps) ? static_cast<std::int64_t>(std::clamp(steps, -9.0e18, 9.0e18)) : 0;
    MeshHazeValues values;
    values.phase = static_cast<float>(kHazeTwoPi * static_cast<double>(n % 4096) / 4096.0);
    values.cycle = static_cast<float>(local_->hazecycle_ * kHazeTwoPi / 4096.0);
    values.upper = local_->hazeupper_;
    values.center = local_->hazecenter_;
    values.lower = local_->hazelower_;
    values.upperpow = local_->hazeupperpow_;
    values.centerpow = local_->hazecenterpow_;
    values.lowerpow = local_->hazelowerpow_;
    values.level = local_->hazelevel_;
    mesh.setHazeValues(values);
    mesh.setHazeWaves(local_->hazewavecount_, local_->hazewaves_, local_->hazelwavecount_, local_->hazelwaves_);
    mesh.setColorMatrix(local_->colormatrices_[0].data());
}

void KAGLayer::updateAnimatedValues()
{
    const std::int32_t now = Kag::now();
    advanceAnimatedValue(animvaluea_, animfroma_, animtoa_, animstarta_, animenda_, now);
    advanceAnimatedValue(animvalueb_, animfromb_, animtob_, animstartb_, animendb_, now);
}

} // namespace mirel::app::krkrz
