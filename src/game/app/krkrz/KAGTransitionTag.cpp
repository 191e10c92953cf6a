// "transex_w": the page transition from the back page to the front page,
// waiting until it has ended.
//
// Stand-in: the story tags' "trans" family plugs in here. Until it does,
// this is its least form: a crossfade, or a rule transition when "rule"
// names a picture, then the page exchange; the text window step, the
// "wave" and "scroll" methods and the haze mark are left to the real tag.
#include <memory>
#include <string_view>

#include "game/app/krkrz/KAGLayer.h"
#include "game/app/krkrz/KAGLayerSet.h"
#include "game/app/krkrz/KAGParser.h"
#include "game/app/krkrz/KAGService.h"
#include "game/app/krkrz/KAGStageTagRules.h"
#include "game/app/krkrz/KAGStateManager.h"
#include "game/app/krkrz/Kag.h"
#include "game/app/krkrz/KagLayers.h"

namespace mirel::app::krkrz {
namespace {

constexpr std::int32_t kDefaultVague = 64;
constexpr std::string_view kCrystalRule = "crystal_bt";

struct TransitionOptions {
    std::string_view rule;
    std::int32_t time = 0;
    std::int32_t vague = kDefaultVague;
    bool keepEffects = false;
};

TransitionOptions readTransitionOptions(const KAGAttributeMap& attributes)
{
    TransitionOptions options;
    if (const char* rule = findAttribute(attributes, "rule")) {
        options.rule = rule;
    }
    options.time = decimalAttribute(attributes, "time", 0);
    options.vague = decimalAttribute(attributes, "vague", kDefaultVague);
    options.keepEffects = getBoolAttribute(attributes, "clonemover", nullptr, false);
    return options;
}

// A hidden layer that the rule picture loads into.
std::shared_ptr<KAGLayer> startRuleLoad(std::string_view rule)
{
    KAGLayerSet<KAGLayer>& layers = *KAGService::instance().stateManager()->layerSet();
    std::shared_ptr<KAGLayer> layer = layers.createLayer(nullptr, kPictureLayerKind, nullptr);
    layer->visible_ = false;
    const std::string storage(rule);
    KAGImageLoadRequest request;
    request.storage = storage.c_str();
    layer->loadFromRequest(&layers, request);
    return layer;
}

} // namespace

int KagScenario::tag_transex_w(KagExecContext* context, ScenarioData* data, int)
{
    const TransitionOptions options = readTransitionOptions(data->attributes());
    if (transitioncommand_ != data) {
        logTag(*data);
        transitioncommand_ = data;
        if (rulelayer_ != nullptr) {
            Kag::removeLayer(rulelayer_);
            rulelayer_.reset();
        }
        if (!options.rule.empty()) {
            rulelayer_ = startRuleLoad(options.rule);
        } else {
            if (context != nullptr) {
                context->startTimedWait(options.time, options.keepEffects);
            }
            Kag::exchangePages(options.keepEffects);
        }
    }
    if (rulelayer_ != nullptr) {
        rulelayer_->pollImageLoads();
        if (const auto* load = rulelayer_->imageDelegate(); load != nullptr && !load->finished()) {
            if (context != nullptr) {
                // A frame spent waiting for the rule picture is not charged.
                context->flags |= KagExecContext::kFirstCall;
            }
            return 0;
        }
        std::shared_ptr<ComponentTexture> rule = rulelayer_->getTexture(0);
        Kag::removeLayer(rulelayer_);
        rulelayer_.reset();
        if (rule != nullptr) {
            Kag::startRuleTransition(std::move(rule), options.time, options.vague, options.rule == kCrystalRule);
            Kag::flipBaseLayer(options.keepEffects);
        }
        Kag::exchangePages(options.keepEffects);
    }
    if (Kag::isTransitionRunning()) {
        return 0;
    }
    transitioncommand_ = nullptr;
    return 1;
}

} // namespace mirel::app::krkrz
