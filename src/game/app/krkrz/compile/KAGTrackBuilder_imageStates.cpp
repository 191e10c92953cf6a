// The image state, which the other picture states build on, and the two
// superpose states.
#include <string_view>

#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGTrackBuilderLog.h"
#include "game/app/krkrz/compile/KAGTrackBuilder_local.h"

namespace mirel::app::krkrz {

using namespace trackstates;

namespace {

// Loads a picture into a layer of the compile-time stage and records the command in the contexts
// that belong to it. tag_image settles the colour condition, finds or creates the layer, loads the
// storage and then writes the layer's parameter and storage contexts; a missing layer ends it
// before those last steps. tag_superpose reaches it with a derived map for a fixed back layer, and
// tag_superpose_off releases that layer. The two superpose handlers keep the sp and so contexts
// opposed: setting one clears the other.
constexpr const char* kSuperposeName = "superpose";

// An image of the brand picture hides the retired layers still on the
// running stage, so they do not show through it.
void hideDeadLayersOfRunningStage(KAGService& service)
{
    // This is the service's own state manager, not the builder's statemanager_, so the change
    // reaches the running stage at once.
    const auto runtime = service.stateManager();
    if (!runtime) return;
    for (const std::shared_ptr<KAGLayer>& layer : runtime->layerSet()->layers()) {
        if (layer->isDead()) layer->setVisible(false);
    }
}

} // namespace

void TrackBuilder::tag_image(SpanBuilder& span, const KAGAttributeMap& attributes, bool storageContext)
{
    if (!statemanager_) return;
    // Every page value other than "fore", a missing one included, is handled as the back page.
    const bool fore = hasValue(attributes, "page", "fore");
    const char* layerName = findAttribute(attributes, "layer");
    const char* storage = findAttribute(attributes, "file");
    if (!storage) storage = findAttribute(attributes, "storage");
    if (!storage) storage = "";

    const char* visibleValue = findAttribute(attributes, "visible");
    // A missing attribute means visible; a value other than exactly "true" means hidden.
    const bool visible = visibleValue == nullptr || std::string_view(visibleValue) == "true";
    const bool isbg = hasValue(attributes, "isbg", "true");
    const bool nobgcond = hasValue(attributes, "nobgcond", "true");
    // Presence alone decides, so nocorrect=false switches it on too.
    const bool nocorrect = attributes.count("nocorrect") != 0;

    // A storage "i01" sets the colour condition, and "x01" does so only with isbg=true;
    // nobgcond=true stops both.
    if ((storage[0] == 'i' || storage[0] == 'o' || isbg) && !nobgcond) {
        KAGColorCondition::evaluateForStorage(statemanager_->colorCondition(),
                                              KAGService::findImcondAttribute(attributes, storage));
        span.setState(serviceContext(KAGFixedContext::gamm), parameterSetOf(span, attributes));
    }

    const std::string& brand = service_.brandPictureStorage();
    // Without the empty check, an image with no storage would match an unset brand picture and
    // hide the retired layers.
    if (!brand.empty() && brand == storage) hideDeadLayersOfRunningStage(service_);

    const char* name = layerName != nullptr ? layerName : "";
    std::shared_ptr<KAGLayerStateBuilder> layer;
    if (fore) {
        // The fore page only looks for an existing layer, while the back page creates one when the
        // search fails. The visible attribute is applied to the layer here on the fore page alone.
        layer = statemanager_->getImageLayer(name, storage);
        if (layer) {
            layer->setVisible(visible);
            layer->setNoCorrect(nocorrect);
        }
    } else if (std::string_view(name) == "base") {
        layer = statemanager_->findBackLayer(name);
        if (!layer) layer = statemanager_->newBackBaseLayer();
    } else {
        layer = statemanager_->layerSet()->findLayer(name, kBackPage);
        if (!layer) layer = statemanager_->newBackLayer(name);
        if (layer) layer->setNoCorrect(nocorrect);
    }
    // A gamm state set above stays in place when the command stops here.
    if (!layer) {
        KAGTrackBuilder::logError(__LINE__, "(%04d) image: Layer not found.", attributes);
        return;
    }

    // Only the storage reaches the twin; the rest plays from the contexts.
    KAGImageLoadRequest request;
    request.storage = storage;
    layer->loadFromRequest(statemanager_->layerSet().get(), request);

    setLayerParameter(span, fore ? kForeContextPage : kBackContextPage, layerName, &attributes);
    // The storage context has no page in its name: fore and back images of one layer write to the
    // same one.
    if (storageContext) setLayerStorage(span, layerName, &attributes);
}

void TrackBuilder::tag_superpose(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    KAGAttributeMap superpose = attributes;
    superpose.insert_or_assign("page", "back");
    superpose.insert_or_assign("layer", kSuperposeName);
    // Page and layer are forced, but emplace keeps what the script gave: opacity=128 stays 128,
    // and 255 fills in only when it is absent.
    superpose.emplace("index", "65279");
    superpose.emplace("opacity", "255");
    tag_image(span, derive(span, std::move(superpose)), true);
    span.setState(serviceContext(KAGFixedContext::sp), parameterSetOf(span, attributes));
    clearState(span, serviceContext(KAGFixedContext::so));
}

void TrackBuilder::tag_superpose_off(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    bool found = false;
    if (statemanager_) {
        for (const std::shared_ptr<KAGLayerStateBuilder>& layer : statemanager_->layerSet()->layers()) {
            // Dead layers are passed over, so a retired superpose of the same name is not released
            // in place of the live one.
            if (!layer->isDead() && layer->name() == kSuperposeName && layer->isBack()) {
                layer->setReleased(true);
                found = true;
                break;
            }
        }
    }
    if (!found) KAGTrackBuilder::logError(__LINE__, "(%04d) superpose_off: Layer not found.", attributes);
    // The contexts switch even when no layer was found, which is also the outcome without a state
    // manager.
    clearState(span, serviceContext(KAGFixedContext::sp));
    span.setState(serviceContext(KAGFixedContext::so), parameterSetOf(span, attributes));
}

} // namespace mirel::app::krkrz
