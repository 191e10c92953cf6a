// The screen quake: random offsets that decay over its time, one random id
// per axis and frame.
#include <cmath>
#include <utility>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/transition/KAGTransStage.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "purchase/Client.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kQuakeBaseName = "base";
constexpr std::int32_t kQuakeForePage = 0;

// r mod amp - amp/2 scaled by the decay and truncated; 0 without amplitude.
std::int32_t axisOffset(std::int32_t amplitude, float decay)
{
    if (amplitude == 0) {
        return 0;
    }
    const std::int32_t r = purchase::Client::instance().nextRandomId();
    const std::int32_t offset = r % amplitude - amplitude / 2;
    return static_cast<std::int32_t>(std::trunc(static_cast<float>(offset) * decay));
}

} // namespace

KAGTransQuake::KAGTransQuake(std::int32_t time, std::int32_t start, std::int32_t vamp, std::int32_t hamp,
                             std::string storage)
    : time_(time), start_(start), vamp_(vamp), hamp_(hamp), storage_(std::move(storage))
{
}

void KAGTransQuake::stop()
{
    // The still layer is let go here: once stopped the quake is dropped
    // without another update, which would otherwise leave it exempt.
    exemptStorageLayer(false);
    stopped_ = 1;
    storage_.clear();
}

std::int32_t KAGTransQuake::update()
{
    const std::int64_t now = Kag::now();
    const std::int64_t end = std::int64_t{start_} + time_;
    if (stopped_ == 0 && (time_ == 0 || now <= end)) {
        const float decay =
            time_ == 0 ? 1.0f
                       : 1.0f - static_cast<float>(static_cast<double>(now - start_) / static_cast<double>(time_));
        const std::int32_t dx = axisOffset(hamp_, decay);
        const std::int32_t dy = axisOffset(vamp_, decay);
        Kag::setQuakeOffsets(dx, dy);
        exemptStorageLayer(true);
        return 0;
    }
    Kag::setQuakeOffsets(0, 0);
    exemptStorageLayer(false);
    return 1;
}

void KAGTransQuake::exemptStorageLayer(bool exempt) const
{
    if (storage_.empty()) {
        return;
    }
    const auto& manager = KAGService::instance().stateManager();
    const std::shared_ptr<KAGLayer> layer = storage_ == kQuakeBaseName
                                                ? manager->foreBase()
                                                : manager->layerSet()->findLayer(storage_.c_str(), kQuakeForePage);
    if (layer != nullptr) {
        layer->setQuakeExempt(exempt ? 1 : 0);
    }
}

} // namespace mirel::app::krkrz
