// The spline move tags. A spline move is the dash animation on one layer
// along the "path" the script gives, carrying the page's picture layers
// with it: "splinemove" puts a picture that takes a colour condition onto
// the back base, clears the foreground and inserts "_splinemove", which
// chooses the layer, hides the text window, puts a loaded picture on it and
// starts the move; "wsplinemove" holds the span while any fore-page layer
// moves, and "splinemovecombo" is "splinemove" followed by "wsplinemove".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/tags/KAGDashTagRules.h"
#include "game/app/krkrz/stage/KAGImageLoadRequest.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

using LayerRef = std::shared_ptr<KAGLayer>;

// The text mode of the bonus corner, in which the text window stays.
constexpr std::int32_t kBonusCornerTextMode = 2;

KAGStateManager<KAGLayer>& splineStage(KAGService& service)
{
    return *service.stateManager();
}

bool isWord(const char* value, std::string_view word)
{
    return value != nullptr && std::string_view(value) == word;
}

void copyWhenPresent(const KAGAttributeMap& from, KAGAttributeMap& to, const char* key)
{
    if (const char* value = findAttribute(from, key)) {
        to.insert_or_assign(key, value);
    }
}

// The "imageex" that puts a picture taking a colour condition onto the back
// base before the move; "nobgcond" also applies the condition of the empty
// name at once.
KAGAttributeMap splinePictureAttributes(KAGService& service, const KAGAttributeMap& attributes, const char* storage)
{
    KAGAttributeMap image;
    KAGService::copyImcondAttribute(attributes, image);
    KAGService::copyCondsyncAttribute(attributes, image);
    image.insert_or_assign("page", "back");
    image.insert_or_assign("layer", "base");
    image.insert_or_assign("storage", storage);
    copyWhenPresent(attributes, image, "opacity");
    if (Kag::checkPlayMode()) {
        copyWhenPresent(attributes, image, "nocondition");
    }
    copyWhenPresent(attributes, image, "index");
    if (const char* nobgcond = findAttribute(attributes, "nobgcond")) {
        image.insert_or_assign("nobgcond", nobgcond);
        KAGColorCondition::evaluateForStorage(splineStage(service).colorCondition(), "");
    }
    return image;
}

// The first fore-page picture layer whose picture is `storage`, else the
// first whose picture name contains it; `pending` (the hidden layer the
// picture loads into) is never the one.
LayerRef foreLayerShowing(KAGService& service, const char* storage, const KAGLayer* pending)
{
    const auto& layers = splineStage(service).layerSet()->layers();
    for (const bool exact : {true, false}) {
        for (const LayerRef& layer : layers) {
            if (layer.get() == pending || layer->kind() != kPictureLayerKind || layer->isBack()) {
                continue;
            }
            if (exact ? layer->storage() == storage : layer->storage().find(storage) != std::string::npos) {
                return layer;
            }
        }
    }
    return {};
}

LayerRef splineTarget(KAGService& service, const KAGAttributeMap& attributes, std::int32_t page,
                      const KAGLayer* pending)
{
    if (const char* name = findAttribute(attributes, "layer")) {
        if (LayerRef named = splineStage(service).getLayer(name, page)) {
            return named;
        }
    }
    if (const char* storage = findAttribute(attributes, "storage")) {
        if (LayerRef showing = foreLayerShowing(service, storage, pending)) {
            return showing;
        }
    }
    return splineStage(service).foreBase();
}

bool keepsTextWindow(const KAGAttributeMap& attributes)
{
    if (!readTextoffOption(attributes)) {
        return true;
    }
    const std::shared_ptr<KAGTextLayer> text = Kag::textLayer();
    return text != nullptr && text->textMode() == kBonusCornerTextMode;
}

bool isForeLayerMoving(KAGService& service)
{
    if (Kag::isAnyMoverRunning()) {
        return true;
    }
    for (const LayerRef& layer : splineStage(service).layerSet()->layers()) {
        if (!layer->isBack() && layer->isDashRunning()) {
            return true;
        }
    }
    return false;
}

} // namespace

int KagScenario::tag_splinemove(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    KAGAttributeMap image;
    bool conditionPicture = false;
    if (const char* storage = findAttribute(attributes, "storage")) {
        conditionPicture = KAGColorCondition::isColorConditionTarget(storage);
        if (conditionPicture) {
            image = splinePictureAttributes(stageOf(context), attributes, storage);
        }
        if (isTrueAttribute(attributes, "resetcond")) {
            KAGColorCondition::apply(splineStage(stageOf(context)).colorCondition(), storage);
        }
    }
    const bool hidefg = readHidefgOption(attributes);
    const bool hidefg2 = decimalAttribute(attributes, "hidefg2", 0) != 0;
    const char* page = findAttribute(attributes, "page");
    const bool fore = page == nullptr || std::string_view(page) == "fore";
    bool clearBack = false;
    if (hidefg && !fore) {
        clearBack = true;
    } else if (hidefg && !hidefg2) {
        Kag::clearLayersOfKind(kPictureLayerKind, kForePage);
    }
    if (canInsertBehind(context)) {
        const ScenarioData picture("imageex", std::move(image));
        const ScenarioData clear("cl", KAGAttributeMap{{"page", "back"}});
        const ScenarioData move("_splinemove", attributes);
        insertCommandsBehind(*context, {conditionPicture ? &picture : nullptr, clearBack ? &clear : nullptr, &move});
    }
    return 1;
}

int KagScenario::tag__splinemove(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const KAGAttributeMap& attributes = data->attributes();
    const std::int32_t opacity = KAGService::getOpacityAttribute(attributes);
    const std::int32_t page = isWord(findAttribute(attributes, "page"), "back") ? kBackPage : kForePage;
    const std::int32_t flip = getFlipAttributes(attributes);
    const char* layerName = findAttribute(attributes, "layer");

    LayerRef target = splineTarget(stageOf(context), attributes, page, loadinglayer_.get());
    if (const char* index = findAttribute(attributes, "index"); index != nullptr && target != nullptr) {
        // Read as unsigned 32 bits: -1 gives the highest order of all.
        target->setZ(static_cast<float>(static_cast<std::uint32_t>(readDecimal(index))));
    }
    if (elapsed == 0) {
        logTag(*data);
        // A repeated first call (the clock standing still) keeps the load
        // it already started.
        if (layerName != nullptr && loadinglayer_ == nullptr) {
            const char* storage = findAttribute(attributes, "storage");
            loadinglayer_ = splineStage(stageOf(context))
                                .layerSet()
                                ->createLayer(storage != nullptr ? storage : "", kPictureLayerKind, nullptr);
            loadinglayer_->setVisible(false);
        }
    }
    if (!keepsTextWindow(attributes)) {
        const bool skipping = context != nullptr && context->host != nullptr && context->host->skipping();
        if (Kag::hideTextWindow(0, skipping) == 0) {
            return 0;
        }
    }
    if (const LayerRef pending = loadinglayer_) {
        pending->pollImageLoads();
        if (const auto* load = pending->imageDelegate(); load != nullptr && !load->finished()) {
            if (context != nullptr) {
                context->flags |= KagExecContext::kFirstCall;
            }
            return 0;
        }
        if (target == nullptr) {
            target = splineStage(stageOf(context)).layerSet()->createLayer(nullptr, kPictureLayerKind, layerName);
        }
        target->applyLoadedImage(pending->getTexture(0), KAGImageLoadRequest::fromLayer(*pending, flip));
        Kag::removeLayer(pending);
        loadinglayer_.reset();
    }
    if (target != nullptr && findAttribute(attributes, "path") != nullptr) {
        target->setOpacity(opacity);
        target->startDash(context, attributes, dashCompanions(stageOf(context), page, target.get()));
        if (decimalAttribute(attributes, "hidefg2", 0) != 0) {
            Kag::clearLayersOfKind(kPictureLayerKind, page);
        }
    }
    return 1;
}

int KagScenario::tag_wsplinemove(KagExecContext* context, ScenarioData*, int)
{
    if (!isForeLayerMoving(stageOf(context))) {
        return 1;
    }
    if (context != nullptr && context->step != nullptr) {
        // As "wdash": a jump's fast-forward moves the clock by one frame.
        context->step->frameStep = 1;
    }
    return 0;
}

int KagScenario::tag_splinemovecombo(KagExecContext* context, ScenarioData* data, int)
{
    if (canInsertBehind(context)) {
        const ScenarioData move("splinemove", data->attributes());
        const ScenarioData wait("wsplinemove", data->attributes());
        insertCommandsBehind(*context, {&move, &wait});
    }
    return 1;
}

KagTagFamily stageSplineTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"splinemove", nullptr, &KagScenario::tag_splinemove, nullptr, KagCommandType::none},
        {"wsplinemove", nullptr, &KagScenario::tag_wsplinemove, nullptr, KagCommandType::none},
        {"_splinemove", nullptr, &KagScenario::tag__splinemove, nullptr, KagCommandType::none},
        {"splinemovecombo", nullptr, &KagScenario::tag_splinemovecombo, nullptr, KagCommandType::splinemovecombo},
        {"splinemovecomboT", "splinemovecombo", nullptr, nullptr, KagCommandType::splinemovecombo},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
