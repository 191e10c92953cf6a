// The effect tags' attribute rules and stage queries.
#include "game/app/krkrz/tags/KAGStoryEffectRules.h"

#include <algorithm>
#include <string_view>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"

namespace mirel::app::krkrz {
namespace {

// Shared readings for the effect tags and their questions to the stage. The attribute readers
// depend on their arguments alone and keep no state. awaitImage does more than ask: it polls the
// layer's loads and may flag the context, so a waiting tag has to call it again until it returns
// false.
constexpr std::int32_t kBlurAll = 2;
constexpr std::int32_t kBlurFore = 1;
constexpr std::int32_t kBlurBack = 0;

template <class Predicate>
bool anyStageLayer(KAGService& service, Predicate predicate)
{
    const auto& layers = service.stateManager()->layerSet()->layers();
    // Empty slots are skipped before the predicate dereferences them; a stage without layers gives
    // false.
    return std::any_of(layers.begin(), layers.end(),
                       [&](const std::shared_ptr<KAGLayer>& layer) { return layer != nullptr && predicate(*layer); });
}

} // namespace

bool noiseMonochrome(const KAGAttributeMap& attributes)
{
    return findAttribute(attributes, "monocro") == nullptr || decimalAttribute(attributes, "monocro", 0) == 1;
}

std::int32_t smudgeRange(const KAGAttributeMap& attributes)
{
    // "range" is read only when "target" is absent: an unknown "target" gives 2 even beside
    // range="fore".
    const char* text = findAttribute(attributes, "target");
    if (text == nullptr) {
        text = findAttribute(attributes, "range");
    }
    if (text == nullptr) {
        return kBlurAll;
    }
    const std::string_view range(text);
    if (range == "fore") return kBlurFore;
    if (range == "back") return kBlurBack;
    return kBlurAll;
}

std::int32_t effectDuration(std::int32_t milliseconds)
{
    return std::max(milliseconds, 1);
}

bool awaitImage(KAGLayer& layer, KagExecContext* context)
{
    layer.pollImageLoads();
    const auto* load = layer.imageDelegate();
    // A layer without any load counts as ready, just like a finished one, so the caller does not
    // wait forever.
    if (load == nullptr || load->finished()) {
        return false;
    }
    if (context != nullptr) {
        context->flags |= KagExecContext::kFirstCall;
    }
    return true;
}

bool anyTVOffRunning(KAGService& service)
{
    return anyStageLayer(service, [](const KAGLayer& layer) { return layer.isTVOffRunning(); });
}

} // namespace mirel::app::krkrz
