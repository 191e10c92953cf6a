// The story's screen-effect tags: video noise on either page, the mosaic
// pulse, the stage blur ("smudge") and the TV switch-off family (TV off,
// fold, broaden). The slide wipes are in KAGStoryTags_slides.cpp.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/app/util/GameLog.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/stage/KAGImageLoadRequest.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/tags/KAGStoryEffectRules.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

using LayerRef = std::shared_ptr<KAGLayer>;

// Used when a tag gives no "opacity"; about half of the 0 to 255 range.
constexpr std::int32_t kDefaultNoiseLevel = 128;
// Passed through effectDuration() like a written "time", so the running pulse need not last
// exactly this value.
constexpr std::int32_t kDefaultPrickTime = 100;
constexpr std::int32_t kDefaultPrickSize = 16;
// The "mode" value that pulses a named layer with a capture; any other value pulses the fore base.
constexpr std::int32_t kPrickCaptureMode = 1;
// This and the two modes below are handed to startTVOff() and are all that sets the three tags
// apart in startTVOffEffect().
constexpr std::int32_t kTVOffMode = 0;
constexpr std::int32_t kFoldMode = 1;
constexpr std::int32_t kBroadenMode = 2;

// The service must already have its state manager, since the pointer is dereferenced without a
// check.
KAGStateManager<KAGLayer>& effectStage(KAGService& service)
{
    return *service.stateManager();
}

// An exact, case-sensitive match; a missing attribute matches nothing.
bool equals(const KAGAttributeMap& attributes, const char* key, std::string_view text)
{
    const char* value = findAttribute(attributes, key);
    return value != nullptr && text == value;
}

// Any value other than "back", a missing "page" included, means the fore page.
bool isBackPage(const KAGAttributeMap& attributes)
{
    return equals(attributes, "page", "back");
}

// The live noise layer of a page, without making one.
LayerRef liveNoiseLayer(KAGService& service, std::int32_t page)
{
    return effectStage(service).getLayer("noise", page);
}

// What "noise" and "noise_onceT" share: the page's noise layer with the
// level, colour mode and dodge path of the tag, started now.
LayerRef startNoise(const KAGAttributeMap& attributes)
{
    const LayerRef layer = Kag::getNoiseLayer(isBackPage(attributes));
    if (layer == nullptr) {
        return nullptr;
    }
    MIREL_LOG_INFO("noise trans set");
    // An opacity of 300 becomes 255 and -5 becomes 0; without the attribute it is 128. Only the
    // type "ltDodge" selects the dodge path.
    layer->startNoise(std::clamp(decimalAttribute(attributes, "opacity", kDefaultNoiseLevel), 0, 255),
                      noiseMonochrome(attributes), equals(attributes, "type", "ltDodge"), Kag::now());
    return layer;
}

// Does nothing without a context or host. The pointers lead to locals of the calling tag and are
// valid only during this call.
void insertBehind(KagExecContext* context, std::initializer_list<const ScenarioData*> commands)
{
    if (context != nullptr && context->host != nullptr) {
        insertCommandsBehind(*context, commands);
    }
}

} // namespace

// ---- Noise ----

int KagScenario::tag_noise(KagExecContext*, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    if (const LayerRef layer = startNoise(attributes)) {
        // Only the number 1 turns this on; a value of 2 counts as off.
        layer->setNoiseDodgesTransition(decimalAttribute(attributes, "dodgetrans", 0) == 1);
        // Written on every "noise" tag, so one without "layerfore" takes back what an earlier tag
        // set on the same layer.
        layer->setLayerFore(equals(attributes, "layerfore", "true"));
    }
    return 1;
}

// "time" is read by scripts but has no effect here.
int KagScenario::tag_noise_onceT(KagExecContext*, ScenarioData* data, int)
{
    if (const LayerRef layer = startNoise(data->attributes())) {
        // Switched off explicitly, as the page's layer may still have it on from an earlier
        // "noise".
        layer->setNoiseDodgesTransition(false);
    }
    return 1;
}

// Carries running noise over to the back page. The fore layer is looked up first, so that without
// noise there no back layer is fetched or made.
int KagScenario::tag_noise_back(KagExecContext* context, ScenarioData* data, int)
{
    const LayerRef fore = liveNoiseLayer(stageOf(context), kForePage);
    if (fore == nullptr) {
        return 1;
    }
    const bool once = getBoolAttribute(data->attributes(), "transonce", nullptr, false);
    if (const LayerRef back = Kag::getNoiseLayer(true)) {
        back->setNoiseTrans(*fore, once);
    }
    return 1;
}

// Drops the back page's noise alone; the fore page keeps its own.
int KagScenario::tag_noise_noback(KagExecContext* context, ScenarioData*, int)
{
    if (const LayerRef back = liveNoiseLayer(stageOf(context), kBackPage)) {
        Kag::removeLayer(back);
    }
    return 1;
}

// Ends the fore page's noise alone, where "stopnoise" clears both pages.
int KagScenario::tag_noise_off(KagExecContext* context, ScenarioData*, int)
{
    if (const LayerRef fore = liveNoiseLayer(stageOf(context), kForePage)) {
        // The layer is shared, so hiding it also takes effect for anyone who still holds a
        // reference after the removal.
        fore->setVisible(false);
        Kag::removeLayer(fore);
    }
    return 1;
}

// Stops noise on both pages, each independently: a page without a noise layer is skipped.
int KagScenario::tag_stopnoise(KagExecContext* context, ScenarioData*, int)
{
    for (const std::int32_t page : {kForePage, kBackPage}) {
        if (const LayerRef layer = liveNoiseLayer(stageOf(context), page)) {
            layer->resetNoise();
            Kag::removeLayer(layer);
        }
    }
    return 1;
}

// ---- Mosaic pulse ----

int KagScenario::tag_prick(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    const std::int32_t time = effectDuration(decimalAttribute(attributes, "time", kDefaultPrickTime));
    const std::int32_t maxSize = decimalAttribute(attributes, "maxsize", kDefaultPrickSize);
    if (decimalAttribute(attributes, "mode", 0) == kPrickCaptureMode) {
        const char* name = findAttribute(attributes, "layer");
        // A missing "layer" attribute is caught before the lookup; with no name or no such layer
        // on the fore page the tag ends without a pulse.
        if (const LayerRef layer =
                name != nullptr ? effectStage(stageOf(context)).getLayer(name, kForePage) : nullptr) {
            layer->startPrick(time, maxSize, true);
        }
        return 1;
    }
    if (const LayerRef& base = effectStage(stageOf(context)).foreBase()) {
        // Without a capture: one an interrupted capture pulse left behind
        // would be shown instead of the base.
        base->endPrick();
        base->startPrick(time, maxSize, false);
    }
    return 1;
}

// ---- Stage blur ----

int KagScenario::startSmudge(KagExecContext* context, const KAGAttributeMap& attributes, std::int32_t variant)
{
    // "smudge" and "smudge2" differ only in the variant passed here. Missing numbers count as 0
    // except the level, which is 1.
    Kag::startBlur(smudgeRange(attributes), decimalAttribute(attributes, "time", 0),
                   decimalAttribute(attributes, "level", 1), decimalAttribute(attributes, "mode", 0) != 0,
                   decimalAttribute(attributes, "clampofs", 0), variant,
                   decimalAttribute(attributes, "colorblend", 0) != 0);
    // The wait depends on the attribute being written, not on its value: time=0 still queues
    // "transex_w", while a tag without "time" lets the script run on at once.
    if (findAttribute(attributes, "time") != nullptr) {
        const ScenarioData wait("transex_w", attributes);
        insertBehind(context, {&wait});
    }
    return 1;
}

int KagScenario::tag_smudge(KagExecContext* context, ScenarioData* data, int)
{
    return startSmudge(context, data->attributes(), 0);
}

int KagScenario::tag_smudge2(KagExecContext* context, ScenarioData* data, int)
{
    return startSmudge(context, data->attributes(), 1);
}

// Starts nothing itself. The fade is queued as "_smudgeoff" with the wait behind it, so the wait
// comes after the fade has begun.
int KagScenario::tag_smudgeoff(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    const ScenarioData fade("_smudgeoff", attributes);
    if (findAttribute(attributes, "time") != nullptr) {
        const ScenarioData wait("transex_w", attributes);
        insertBehind(context, {&fade, &wait});
    } else {
        insertBehind(context, {&fade});
    }
    return 1;
}

// The queued half of "smudgeoff"; it receives that tag's attributes, and a missing "time" gives 0.
int KagScenario::tag__smudgeoff(KagExecContext*, ScenarioData* data, int)
{
    Kag::startBlurFadeOut(decimalAttribute(data->attributes(), "time", 0));
    return 1;
}

// ---- TV off, fold and broaden ----

int KagScenario::startTVOffEffect(KagExecContext* context, std::int32_t mode, const KAGAttributeMap& attributes,
                                  int elapsed)
{
    // A repeated first call (the clock standing still) keeps the load it
    // already started.
    if (elapsed == 0 && pendingCharaLayer_ == nullptr) {
        const std::int32_t flip = getFlipAttributes(attributes);
        const bool back = isBackPage(attributes);
        const std::int32_t page = back ? kBackPage : kForePage;
        if (const char* storage = findAttribute(attributes, "storage")) {
            // A layer that already shows the storage is used as it is, and the branches below load
            // only when none is found.
            pendingCharaLayer_ = effectStage(stageOf(context)).findLayerByStorage(storage, page);
            if (pendingCharaLayer_ == nullptr && back) {
                // Back page: a layer is fetched without a name and loads the storage itself.
                pendingCharaLayer_ = Kag::getLayerByName(nullptr);
                if (pendingCharaLayer_ != nullptr) {
                    pendingCharaLayer_->loadImage(KAGImageLoadRequest(storage, flip, false, false, false, attributes));
                }
            } else if (pendingCharaLayer_ == nullptr) {
                // Fore page: the base is replaced. The storage goes in as its own argument, so the
                // request carries none.
                pendingCharaLayer_ = Kag::replaceBaseLayer(
                    storage, KAGImageLoadRequest(nullptr, flip, false, false, false, KAGAttributeMap{}));
                if (pendingCharaLayer_ != nullptr) {
                    // Kept hidden until awaitImage() lets the effect start; setVisible(true)
                    // further down shows it again.
                    pendingCharaLayer_->setVisible(false);
                }
            }
        } else {
            // Without "storage" the effect runs on the fore base as it stands, even if the tag
            // says page=back.
            pendingCharaLayer_ = effectStage(stageOf(context)).foreBase();
        }
    }
    // This copy keeps the layer alive through the rest of the call, whatever happens to the
    // member.
    const LayerRef pending = pendingCharaLayer_;
    if (pending == nullptr) {
        return 1;
    }
    // While the image is awaited the tag returns 0 and pendingCharaLayer_ stays set, so the next
    // call takes up the same layer instead of loading again.
    if (awaitImage(*pending, context)) {
        return 0;
    }
    // A back layer is left with the visibility it has.
    if (!pending->isBack()) {
        pending->setVisible(true);
    }
    pending->startTVOff(mode, attributes);
    // Always clears the fore page's pictures, also when the effect runs on a back layer.
    Kag::clearLayersOfKind(kPictureLayerKind, kForePage);
    // Must be emptied once the effect has started: a layer left here would make the next fold,
    // broaden or TV off reuse it and ignore its own attributes.
    pendingCharaLayer_.reset();
    return 1;
}

// Covers start, wait and black base in one tag. After the start pendingCharaLayer_ is empty, so
// calls with a nonzero elapsed pass through startTVOffEffect() with 1 and get to the running
// check.
int KagScenario::tag_tvoffcomboT(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (startTVOffEffect(context, kTVOffMode, data->attributes(), elapsed) == 0) {
        return 0;
    }
    if (anyTVOffRunning(stageOf(context))) {
        return 0;
    }
    if (const LayerRef& base = effectStage(stageOf(context)).foreBase()) {
        // Comes only after the effect has ended, since loading earlier would swap the base's image
        // while it still runs.
        base->loadImage(KAGImageLoadRequest("black", 0, false, false, false, KAGAttributeMap{}));
    }
    return 1;
}

// Done as soon as the effect has started; waiting for its end is left to "wfold".
int KagScenario::tag_fold(KagExecContext* context, ScenarioData* data, int elapsed)
{
    return startTVOffEffect(context, kFoldMode, data->attributes(), elapsed);
}

// As with "fold", returns 1 at the start of the effect, so a script that needs the end must follow
// it with "wbroaden".
int KagScenario::tag_broaden(KagExecContext* context, ScenarioData* data, int elapsed)
{
    return startTVOffEffect(context, kBroadenMode, data->attributes(), elapsed);
}

// Waits for every running effect of the family, not just the one started last; with none running
// it ends at once. The table also uses it for "wbroaden".
int KagScenario::tag_wfold(KagExecContext* context, ScenarioData*, int)
{
    return anyTVOffRunning(stageOf(context)) ? 0 : 1;
}

// Expands into four commands and ends. The image commands come behind the wait, so the base turns
// black only when the fold is over.
int KagScenario::tag_foldcombo(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    // A separate set: the tag's own "storage" and "page" go to the fold, while the images always
    // put "black" on the fore base.
    const KAGAttributeMap black = parseTagAttributes("page=fore layer=base storage=black");
    const ScenarioData fold("fold", attributes);
    const ScenarioData wait("wfold", attributes);
    const ScenarioData image("imageex", black);
    const ScenarioData demo("image4demo", black);
    insertBehind(context, {&fold, &wait, &image, &demo});
    return 1;
}

// The same four steps as "foldcombo", but the base ends up with the tag's own picture instead of
// black.
int KagScenario::tag_broadencombo(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    KAGAttributeMap picture;
    picture.insert_or_assign("page", "fore");
    picture.insert_or_assign("layer", "base");
    // Without "storage" the key is left out altogether, so the image commands see it as missing
    // rather than empty.
    if (const char* storage = findAttribute(attributes, "storage")) {
        picture.insert_or_assign("storage", storage);
    }
    const ScenarioData broaden("broaden", attributes);
    const ScenarioData wait("wbroaden", attributes);
    const ScenarioData image("imageex", picture);
    const ScenarioData demo("image4demo", picture);
    insertBehind(context, {&broaden, &wait, &image, &demo});
    return 1;
}

// A name in the second column makes the record an alias without a handler of its own: "noiseT"
// runs as "noise" and "wbroaden" as "wfold". A new alias needs its target in that column and its
// own command type, which is not always that of a tag with the same name: "stopnoise" counts as
// noise_off.
KagTagFamily storyEffectsTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"noise", nullptr, &KagScenario::tag_noise, nullptr, KagCommandType::noise},
        {"noiseT", "noise", nullptr, nullptr, KagCommandType::noise},
        {"noise_back", nullptr, &KagScenario::tag_noise_back, nullptr, KagCommandType::noise_back},
        {"noise_noback", nullptr, &KagScenario::tag_noise_noback, nullptr, KagCommandType::noise_noback},
        {"noise_off", nullptr, &KagScenario::tag_noise_off, nullptr, KagCommandType::noise_off},
        {"noise_onceT", nullptr, &KagScenario::tag_noise_onceT, nullptr, KagCommandType::none},
        {"stopnoise", nullptr, &KagScenario::tag_stopnoise, nullptr, KagCommandType::noise_off},
        {"stopnoiseT", "stopnoise", nullptr, nullptr, KagCommandType::noise_off},
        {"prick", nullptr, &KagScenario::tag_prick, nullptr, KagCommandType::none},
        {"prickT", "prick", nullptr, nullptr, KagCommandType::none},
        {"smudge", nullptr, &KagScenario::tag_smudge, nullptr, KagCommandType::smudge},
        {"smudgeT", "smudge", nullptr, nullptr, KagCommandType::smudge},
        {"smudge2", nullptr, &KagScenario::tag_smudge2, nullptr, KagCommandType::smudge},
        {"smudgeoff", nullptr, &KagScenario::tag_smudgeoff, nullptr, KagCommandType::smudgeoff},
        {"smudgeoffT", "smudgeoff", nullptr, nullptr, KagCommandType::smudgeoff},
        {"_smudgeoff", nullptr, &KagScenario::tag__smudgeoff, nullptr, KagCommandType::none},
        {"fold", nullptr, &KagScenario::tag_fold, nullptr, KagCommandType::none},
        {"wfold", nullptr, &KagScenario::tag_wfold, nullptr, KagCommandType::none},
        {"foldcombo", nullptr, &KagScenario::tag_foldcombo, nullptr, KagCommandType::none},
        {"foldcomboT", "foldcombo", nullptr, nullptr, KagCommandType::none},
        {"broaden", nullptr, &KagScenario::tag_broaden, nullptr, KagCommandType::none},
        {"wbroaden", "wfold", nullptr, nullptr, KagCommandType::none},
        {"tvoffcomboT", nullptr, &KagScenario::tag_tvoffcomboT, nullptr, KagCommandType::tvoffcomboT},
        {"broadencombo", nullptr, &KagScenario::tag_broadencombo, nullptr, KagCommandType::none},
        {"broadencomboT", "broadencombo", nullptr, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
