// The layer move states: which layer a move tag moves, the image it loads on
// the way and the contexts from which a seek rebuilds the layer's place.
#include <string>
#include <string_view>

#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGTrackBuilderLog.h"
#include "game/app/krkrz/compile/KAGTrackBuilder_local.h"
#include "game/app/krkrz/base/KagStageValues.h"

namespace mirel::app::krkrz {

using namespace trackstates;

namespace {

using LayerPtr = std::shared_ptr<KAGLayerStateBuilder>;

// Passed where the other states pass __LINE__, so the number in this message stays the same when
// the code around it moves.
constexpr int kMoveNotFoundSourceLine = 2850;

// Any value other than the back page gives the back page.
std::int32_t otherPage(std::int32_t page)
{
    return page == kBackPage ? kForePage : kBackPage;
}

} // namespace

// With a "base" the background image changes first, then the move runs on the stage that this
// leaves. Without one it is a plain _move.
void TrackBuilder::tag_move(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    if (const char* base = findAttribute(attributes, "base")) {
        const char* page = findAttribute(attributes, "page");
        // The value of "base" becomes the storage of the image tag. A missing page is written out
        // as "fore", and the keys below are added only if the move tag has them, so tag_image can
        // tell an absent key from an empty one.
        KAGAttributeMap image{{"page", page ? page : "fore"}, {"storage", base}};
        for (const char* key : {"layer", "fliplr", "flipud"}) copyIfPresent(attributes, image, key);
        if (Kag::checkPlayMode()) copyIfPresent(attributes, image, "nocorrect");
        KAGService::copyImcondAttribute(attributes, image);
        KAGService::copyCondsyncAttribute(attributes, image);
        tag_image(span, derive(span, std::move(image)), true);
    }
    _move(span, attributes);
}

// Finds the layer, loads a new picture if the tag names one, and records the move in the context
// of the page the tag names. A layer that can't be found is logged and nothing is recorded.
void TrackBuilder::_move(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    if (!statemanager_) return;
    StateManager& stage = *statemanager_;
    const bool back = isBackPage(attributes);
    // Two numberings meet here: this key is for the layer sets, while the context flag at the end
    // runs the other way. For page="back" the key is 1 and the flag 0; swapping them would record
    // the move on the wrong page.
    const std::int32_t pageKey = back ? kBackPage : kForePage;
    const char* storage = findAttribute(attributes, "storage");

    LayerPtr layer;
    // A "layer" rules out the search by storage: an unknown name ends in the error even if a layer
    // shows that storage. The search by storage, in turn, may fall back to the other page.
    if (const char* name = findAttribute(attributes, "layer")) {
        layer = stage.getLayer(name, pageKey);
    } else if (storage) {
        layer = stage.findPictureLayerByStorage(storage, pageKey, false);
        if (!layer) layer = stage.findPictureLayerByStorage(storage, otherPage(pageKey), false);
    }
    if (!layer) {
        KAGTrackBuilder::logError(kMoveNotFoundSourceLine, "(%04d) _move: Layer not found.", attributes);
        return;
    }

    if (storage) {
        // One flip key is enough to take both flips from the tag. With neither, the layer keeps
        // its present flip through the reload.
        const bool flipGiven = attributes.count("fliplr") != 0 || attributes.count("flipud") != 0;
        KAGImageLoadRequest request;
        request.storage = storage;
        request.flip = flipGiven ? getFlipAttributes(attributes) : layer->getMeshParam();
        // A new request starts from defaults, so the layer's own condition settings and option
        // texts are handed back to it; without this, the load would run with the defaults instead.
        request.nocondition = layer->noCondition();
        request.optiontext1 = layer->optionText1().c_str();
        request.optiontext2 = layer->optionText2().c_str();
        request.keepcondition = layer->keepCondition();
        layer->loadFromRequest(stage.layerSet().get(), request);
        setLayerStorage(span, layer->name().c_str(), &attributes);
    }
    setLayerParameter(span, back ? kBackContextPage : kForeContextPage, layer->name().c_str(), &attributes);
}

// Records a state without loading a picture or changing the layer. A layer that isn't found is
// passed over silently.
void TrackBuilder::tag_movefg(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    if (!statemanager_) return;
    const bool back = isBackPage(attributes);
    LayerPtr layer;
    if (const char* name = findAttribute(attributes, "layer")) {
        // By name the fore layer, whatever the page says.
        layer = statemanager_->getLayer(name, kForePage);
    } else if (const char* storage = findAttribute(attributes, "storage")) {
        layer = statemanager_->findPictureLayerByStorage(storage, back ? kBackPage : kForePage, false);
    }
    // The other page of the fore page's flag is the page the tag names.
    if (layer) setOtherPageLayerState(span, back ? 1 : 0, layer->name().c_str(), &attributes);
}

// Up to two layers take part: the first is recorded in the fore context and the second in the back
// one. "both" matters only in the search by storage, where the second comes from the page opposite
// the tag's.
void TrackBuilder::tag_loopmove(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    if (!statemanager_) return;
    StateManager& stage = *statemanager_;
    const bool both = getBothAttribute(attributes) != 0;
    const std::int32_t pageKey = isBackPage(attributes) ? kBackPage : kForePage;

    LayerPtr first;
    LayerPtr second;
    if (const char* layerValue = findAttribute(attributes, "layer")) {
        // "&no" before any `find` names no layer.
        const std::string name = std::string_view(layerValue) == "&no" ? stage.foundlayer_ : layerValue;
        if (!name.empty()) {
            // The plain lookup by name comes first, and findMoveLayer is asked only when it finds
            // nothing.
            first = stage.getLayer(name.c_str(), pageKey);
            if (!first) first = stage.findMoveLayer(pageKey, name.c_str());
        }
    } else if (const char* storage = findAttribute(attributes, "storage")) {
        first = stage.findPictureLayerByStorage(storage, pageKey, true);
        if (both) second = stage.findPictureLayerByStorage(storage, otherPage(pageKey), true);
    }
    // Leaving here keeps the shared move context untouched, so a loop without a layer doesn't
    // replace one already recorded.
    if (!first && !second) return;
    if (first) setLayerParameter(span, kForeContextPage, first->name().c_str(), &attributes);
    if (second) setLayerParameter(span, kBackContextPage, second->name().c_str(), &attributes);
    span.setState(serviceContext(KAGFixedContext::move), span.makeParameterSet(attributes));
}

// Ends the one move context that tag_loopmove sets, whatever the tag says; the parameter contexts
// of the layers are left alone.
void TrackBuilder::tag_stopmove(SpanBuilder& span, const KAGAttributeMap&)
{
    clearState(span, serviceContext(KAGFixedContext::move));
}

// Three steps in order: the background image if the storage is a colour condition target, the
// hiding of the foreground, then the spline move, which looks its layer up on the stage as the
// first two leave it.
void TrackBuilder::tag_splinemovecombo(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const char* storage = findAttribute(attributes, "storage");
    if (storage && KAGColorCondition::isColorConditionTarget(storage)) {
        KAGAttributeMap image{{"page", "back"},
                              {"layer", "base"},
                              {"storage", storage},
                              {"imcond", getStringAttribute(attributes, "imcond", nullptr, "")}};
        // Without an "opacity" the background keeps its own.
        copyIfPresent(attributes, image, "opacity");
        if (Kag::checkPlayMode()) copyIfPresent(attributes, image, "nocondition");
        copyIfPresent(attributes, image, "index");
        tag_image(span, derive(span, std::move(image)), true);
    }

    const long long hidefg2 = integerValue(findAttribute(attributes, "hidefg2"));
    if (hideForeground(attributes)) {
        const char* page = findAttribute(attributes, "page");
        // Any page other than "fore" counts as back here, while isBackPage accepts only "back". A
        // missing page counts as fore, and then a non-zero "hidefg2" leaves the fore layers in
        // place for splineMoveLayer to deal with.
        if (page != nullptr && std::string_view(page) != "fore") {
            clearWithTransition(span, derive(span, KAGAttributeMap{{"page", "back"}}), 1);
        } else if (hidefg2 == 0 && statemanager_) {
            statemanager_->layerSet()->clearPageLayers(kForePage);
        }
    }
    splineMoveLayer(span, attributes);
}

void TrackBuilder::splineMoveLayer(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const bool back = isBackPage(attributes);
    // Comes before the stage check, so the text window rule holds even when there is no stage
    // manager.
    applyTextWindowRule(span, attributes, serviceContext(KAGFixedContext::txvi));
    if (!statemanager_) return;
    StateManager& stage = *statemanager_;

    const char* name = findAttribute(attributes, "layer");
    const char* storage = findAttribute(attributes, "storage");
    LayerPtr layer;
    // The layer is sought on the fore page whatever the tag's page. The fallbacks are the storage,
    // the fore base and last a new picture layer, so an unknown name lands on the base as long as
    // there is one.
    if (name) layer = stage.getLayer(name, kForePage);
    if (!layer && storage) layer = stage.findPictureLayerByStorage(storage, kForePage, false);
    if (!layer) layer = stage.foreBase();
    if (!layer) layer = stage.layerSet()->createLayer(nullptr, kPictureLayerKind, name ? name : "");

    KAGImageLoadRequest request;
    // Unlike _move, this loads even without a storage, with "" in its place.
    request.storage = storage ? storage : "";
    layer->loadFromRequest(stage.layerSet().get(), request);
    setLayerStorage(span, layer->name().c_str(), &attributes);
    setLayerParameter(span, kForeContextPage, layer->name().c_str(), &attributes);

    // Needs both a "path" and a non-zero "hidefg2": with "path" and hidefg2="1" the tag's page is
    // cleared, with hidefg2="0" or none it stays.
    if (attributes.count("path") != 0 && integerValue(findAttribute(attributes, "hidefg2")) != 0) {
        stage.layerSet()->clearPageLayers(back ? kBackPage : kForePage);
    }
}

} // namespace mirel::app::krkrz
