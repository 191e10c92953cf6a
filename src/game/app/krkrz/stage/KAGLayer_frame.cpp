// A layer's per-frame update: pending loads, the successor wait, lifetime,
// mover, fades, timed opacity, shake and the haze envelope, then drawing.
#include <algorithm>
#include <cmath>

#include "game/app/krkrz/motion/IMover.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/base/KagRandom.h"

namespace mirel::app::krkrz {
namespace {

// The part of a fade still to go at `now`: 1 at its start, 0 at its end. A
// fade without a length has all of it to go until its end.
float remainingShare(std::int32_t end, std::int32_t start, std::int32_t now)
{
    const std::int64_t length = static_cast<std::int64_t>(end) - start;
    if (length <= 0) {
        return 1.0f;
    }
    return static_cast<float>(static_cast<double>(static_cast<std::int64_t>(end) - now) / static_cast<double>(length));
}

// rand() % range - range / 2, both rounding toward zero; 0 without a range.
std::int32_t randomShakeOffset(std::int32_t range)
{
    return range == 0 ? 0 : KagRandom::next() % range - range / 2;
}

std::int32_t truncatedOpacity(double value)
{
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), 0.0, 255.0));
}

} // namespace

bool KAGLayer::updateFrame(bool drawIt)
{
    std::int32_t now = Kag::now();
    pollImageLoads();
    if (ruleload_) {
        ruleload_->poll();
    }
    if (local_->dropped_) {
        return false;
    }
    for (const auto& load : extraloads_) {
        load->poll();
    }
    // A load that ended without a picture has arrived as well: counting only
    // the pictures received would keep the list waiting for ever.
    const auto ended = [](const auto& load) { return load->finished(); };
    if (!extraloads_.empty() && std::all_of(extraloads_.begin(), extraloads_.end(), ended)) {
        local_->extraloaded_ = 0;
        extraloads_.clear();
    }
    if (local_->delay_ > 0) {
        local_->delay_ -= Kag::frameStep();
        if (local_->delay_ <= 0) {
            return false;
        }
    }
    // A retired layer stays on screen until its successor's picture is there.
    if (local_->successor_ && !Kag::isBaseTransitionRunning()) {
        const KAGLayerLoadImpl* load = local_->successor_->imagedelegate_ ? local_->successor_->imagedelegate_.get()
                                                                          : local_->successor_->ruleload_.get();
        if (load == nullptr || load->finished()) {
            local_->successor_.reset();
            return false;
        }
    }
    if (mover_ && !mover_->apply(*this)) {
        mover_.reset();
    }
    if (!advanceFades(now)) {
        return false;
    }
    if (local_->opacitytime_ != 0 && local_->opacitystart_ != 0) {
        const double r = static_cast<double>(now - local_->opacitystart_) / static_cast<double>(local_->opacitytime_);
        const auto target = static_cast<std::int32_t>(local_->opacityto_ >> 24);
        if (r < 1.0) {
            setOpacity(std::min(255, static_cast<std::int32_t>(std::trunc(target * r))));
        } else {
            setOpacity(target);
            local_->opacitytime_ = 0;
            local_->opacitystart_ = 0;
        }
    }
    local_->shakedx_ = local_->shake_ ? randomShakeOffset(local_->shakex_) : 0;
    local_->shakedy_ = local_->shake_ ? randomShakeOffset(local_->shakey_) : 0;
    if (!advanceHazeEnvelope(now)) {
        return false;
    }
    if (drawIt) {
        draw();
    }
    if (hazestart_ != 0 && local_->hazestate_ == 0) {
        stopHaze();
    }
    return true;
}

// False when a fade-out that drops the layer has ended.
bool KAGLayer::advanceFades(std::int32_t& now)
{
    if (local_->fadehold_ != 0) {
        if (local_->fadehold_ - now <= 0) {
            local_->fadehold_ = 0;
            local_->fadeholdlength_ = 0;
        }
        return true;
    }
    if (local_->fadeinend_ != 0) {
        if (local_->fadeinend_ - now > 0) {
            const float r = remainingShare(local_->fadeinend_, local_->fadeinstart_, now);
            setOpacity(truncatedOpacity((1.0 - std::max(0.0f, r)) * local_->fadeinopacity_));
        } else {
            setOpacity(std::clamp(local_->fadeinopacity_, 0, 255));
            local_->fadeinstart_ = 0;
            local_->fadeinend_ = 0;
        }
        if (kind_ == 2) {
            Kag::applyTextLayerOpacity();
            Kag::applyTextOpacityToGlyphs();
        }
    }
    if (local_->fadeoutend_ != 0) {
        if (local_->fadeoutend_ - now > 0) {
            const float r = remainingShare(local_->fadeoutend_, local_->fadeoutstart_, now);
            setOpacity(truncatedOpacity(std::max(0.0f, r) * static_cast<float>(local_->fadeoutopacity_)));
        } else {
            local_->fadeoutstart_ = 0;
            local_->fadeoutend_ = 0;
            setOpacity(0);
            if (local_->dropafterfade_) {
                return false;
            }
            onFadedOut();
            now = Kag::now();
        }
        if (kind_ == 2) {
            Kag::applyTextLayerOpacity();
            Kag::applyTextOpacityToGlyphs();
        }
    }
    return true;
}

// False when the envelope of a layer named "haze" has ended.
bool KAGLayer::advanceHazeEnvelope(std::int32_t now)
{
    const std::int32_t e = now - hazestart_;
    switch (local_->hazestate_) {
    case 1:
        // A rise time of 0 gives full strength at once.
        if (e >= local_->hazeintime_ || local_->hazeintime_ <= 0) {
            local_->hazelevel_ = 1.0f;
            local_->hazestate_ = 2;
        } else {
            local_->hazelevel_ = static_cast<float>(e) / static_cast<float>(local_->hazeintime_);
        }
        break;
    case 2:
        if (local_->hazeholdtime_ >= 0 && e >= local_->hazeholdtime_) {
            local_->hazeouttime_ += local_->hazeholdtime_;
            local_->hazestate_ = 3;
        }
        break;
    case 3:
        // The ratio only while the fall has a length still to go.
        if (e >= local_->hazeouttime_ || local_->hazeouttime_ <= local_->hazeholdtime_) {
            local_->hazelevel_ = 0.0f;
            local_->hazestate_ = 0;
            if (name_ == "haze") {
                return false;
            }
        } else {
            local_->hazelevel_ = 1.0f - static_cast<float>(e - local_->hazeholdtime_) /
                                            static_cast<float>(local_->hazeouttime_ - local_->hazeholdtime_);
        }
        break;
    default:
        break;
    }
    return true;
}

} // namespace mirel::app::krkrz
