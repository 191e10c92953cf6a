// The screen effect tags on the background: "defocus" blurs the base layer
// in and out (optionally on a new picture) and waits for it, "falldown"
// lets the current background crumble over a colour and "wfalldown" waits
// for the fall; "download" ends the BGM non-stop mode.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/tags/KAGStoryTags.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

using LayerRef = std::shared_ptr<KAGLayer>;

// Opaque white, all 32 bits set: the colour behind a fall without "bgcolor".
constexpr std::uint32_t kFalldownDefaultColour = 0xFFFFFFFFu;
// Script times beyond an hour are cut there, so that the fall's start
// times and its end (clock + time) stay within 32 bits.
constexpr std::int32_t kMaxFalldownTime = 60 * 60 * 1000;

KAGStateManager<KAGLayer>& stage(KAGService& service)
{
    return *service.stateManager();
}

// "bgcolor": hexadecimal digits after a "0x" or "3x" prefix; anything else
// keeps the default.
std::uint32_t falldownColour(const KAGAttributeMap& attributes)
{
    const char* value = findAttribute(attributes, "bgcolor");
    if (value == nullptr) {
        return kFalldownDefaultColour;
    }
    const std::string_view text(value);
    if (!text.starts_with("0x") && !text.starts_with("3x")) {
        return kFalldownDefaultColour;
    }
    return static_cast<std::uint32_t>(parseHexNumber(text.substr(2)));
}

} // namespace

int KagScenario::tag_defocus(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const KAGAttributeMap& attributes = data->attributes();
    // A call with 0 may come again while the clock stands still; the
    // loading layer tells that the set-up has been done.
    if (elapsed == 0 && loadinglayer_ == nullptr) {
        if (const char* storage = findAttribute(attributes, "storage")) {
            const KAGImageLoadRequest request(storage, getFlipAttributes(attributes), false, false, false, attributes);
            loadinglayer_ = Kag::replaceBaseLayer(storage, request);
            loadinglayer_->setVisible(false);
        } else {
            loadinglayer_ = stage(stageOf(context)).foreBase();
        }
    }
    if (loadinglayer_ != nullptr && !loadinglayer_->hasActiveDefocus()) {
        loadinglayer_->pollImageLoads();
        if (const auto* load = loadinglayer_->imageDelegate(); load != nullptr && !load->finished()) {
            if (context != nullptr) {
                context->flags |= KagExecContext::kFirstCall;
            }
            return 0;
        }
        if (!loadinglayer_->isBack()) {
            loadinglayer_->setVisible(true);
        }
        loadinglayer_->startDefocus(attributes);
        Kag::clearLayersOfKind(kPictureLayerKind, kForePage);
        // The layer stays: it is the base layer now.
        loadinglayer_.reset();
    }
    const auto& layers = stage(stageOf(context)).layerSet()->layers();
    const bool running =
        std::any_of(layers.begin(), layers.end(), [](const LayerRef& layer) { return layer->hasActiveDefocus(); });
    return running ? 0 : 1;
}

int KagScenario::tag_download(KagExecContext*, ScenarioData*, int)
{
    KagSound::setBgmNonStopMode(false);
    return 1;
}

int KagScenario::tag_falldown(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    // Without "time" the fall takes no time, so "wfalldown" finishes at once.
    const std::int32_t time = std::clamp(decimalAttribute(attributes, "time", 0), 0, kMaxFalldownTime);
    const std::uint32_t colour = falldownColour(attributes);
    const LayerRef back = stage(stageOf(context)).backBase();
    const LayerRef fore = stage(stageOf(context)).foreBase();

    const LayerRef fallen = stage(stageOf(context)).layerSet()->createLayer(nullptr, kBaseLayerKind, "base");
    fallen->setColorMatrix(KAGColorCondition::colorMatrix().data());
    const std::shared_ptr<ComponentTexture> picture = fore != nullptr ? fore->getTexture(0) : nullptr;
    fallen->startFalldown(time, Kag::now(), picture, picture);
    fallen->setColor(colour);
    Kag::setBaseLayer(fallen);
    if (back != nullptr) {
        back->setImageTexture(fallen->getTexture(0), 0, 0);
    }
    return 1;
}

int KagScenario::tag_wfalldown(KagExecContext* context, ScenarioData*, int)
{
    const std::int64_t now = Kag::now();
    for (const LayerRef& layer : stage(stageOf(context)).layerSet()->layers()) {
        if (layer->isFallingDown(now)) {
            return 0;
        }
    }
    return 1;
}

KagTagFamily stageEffectsTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"defocus", nullptr, &KagScenario::tag_defocus, nullptr, KagCommandType::none},
        {"falldown", nullptr, &KagScenario::tag_falldown, nullptr, KagCommandType::none},
        {"wfalldown", nullptr, &KagScenario::tag_wfalldown, nullptr, KagCommandType::none},
        {"download", nullptr, &KagScenario::tag_download, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
