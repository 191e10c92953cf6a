// Fades the text window and the layer-set tags start on a layer.
#include "game/app/krkrz/stage/KAGLayer.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"

namespace mirel::app::krkrz {

bool KAGLayer::isFading() const
{
    return local_->fadeinstart_ != 0 || local_->fadeoutstart_ != 0;
}

bool KAGLayer::hasOpacityAnimation() const
{
    return local_->opacitytime_ != 0;
}

bool KAGLayer::hasFade() const
{
    return isFading() || local_->opacitystart_ != 0;
}

bool KAGLayer::isFadeRunning() const
{
    // One that has ended, or starts and ends at once, does not count.
    const auto running = [](std::int32_t start, std::int32_t end) {
        return end != 0 && end != start && end - Kag::now() > 0;
    };
    return running(local_->fadeinstart_, local_->fadeinend_) || running(local_->fadeoutstart_, local_->fadeoutend_);
}

void KAGLayer::startFadeIn(std::int32_t milliseconds, std::int32_t target)
{
    if (!hasFade()) {
        local_->fadeholdlength_ = milliseconds;
        local_->fadehold_ = Kag::now() + milliseconds;
    }
    local_->fadeoutstart_ = 0;
    local_->fadeoutend_ = 0;
    local_->fadeinstart_ = Kag::now() + local_->fadeholdlength_;
    local_->fadeinend_ = local_->fadeinstart_ + milliseconds;
    local_->fadeinopacity_ = target;
}

void KAGLayer::startFadeOut(std::int32_t milliseconds)
{
    local_->fadeinstart_ = 0;
    local_->fadeinend_ = 0;
    local_->fadeoutopacity_ = opacity();
    local_->fadeoutstart_ = Kag::now() + local_->fadeholdlength_;
    local_->fadeoutend_ = local_->fadeoutstart_ + milliseconds;
}

void KAGLayer::fadeInFromNothing(std::int32_t milliseconds)
{
    local_->fadeoutstart_ = 0;
    local_->fadeoutend_ = 0;
    // In 64 bits, kept within the clock's range: a script may give any time.
    const std::int64_t start = std::int64_t{Kag::now()} + local_->fadeholdlength_;
    local_->fadeinstart_ = static_cast<std::int32_t>(std::min<std::int64_t>(start, INT32_MAX));
    local_->fadeinend_ = static_cast<std::int32_t>(std::min<std::int64_t>(start + milliseconds, INT32_MAX));
    local_->fadeinopacity_ = opacity();
}

} // namespace mirel::app::krkrz
