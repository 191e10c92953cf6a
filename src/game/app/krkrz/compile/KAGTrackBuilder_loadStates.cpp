// The load, clear, backlay and split-foreground states, whose load and
// clear cores the transition, background and replace states share.
#include <cctype>
#include <cstdlib>
#include <string>

#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/base/KAGSplitString.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGTrackBuilderLog.h"
#include "game/app/krkrz/compile/KAGTrackBuilder_local.h"

namespace mirel::app::krkrz {

using namespace trackstates;

namespace {

using LayerPtr = std::shared_ptr<KAGLayerStateBuilder>;

// Only the storage is set, so every other field of the request keeps its default. The storage must
// not be null; tag_ld_notrans turns a missing one into "".
void loadStorage(TrackBuilder::StateManager& stage, KAGLayerStateBuilder& layer, const char* storage)
{
    KAGImageLoadRequest request;
    request.storage = storage;
    layer.loadFromRequest(stage.layerSet().get(), request);
}

} // namespace

// Works on the back page only: it picks or makes the layer, loads the picture, records the back
// context and then sets the position. The picture reaches the fore page when a transition state
// commits the back page.
void TrackBuilder::tag_ld_notrans(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    if (!statemanager_) return;
    const std::uint16_t code = getPosAttribute(attributes);
    // "file" wins over "storage". With neither, the empty string keeps the character lookup and
    // the load from getting a null pointer.
    const char* storage = findAttribute(attributes, "file");
    if (!storage) storage = findAttribute(attributes, "storage");
    if (!storage) storage = "";
    const bool ldoverride = getBoolAttribute(attributes, "ldoverride", nullptr, true);

    LayerPtr layer;
    if (const char* name = findAttribute(attributes, "layer")) {
        // The order is the back layer of that name, then, unless "ldoverride" turns it off, the
        // back layer already showing the character, and last a new layer.
        layer = statemanager_->findBackLayer(name);
        if (!layer && ldoverride) layer = statemanager_->findLayerByCharacter(storage, kBackPage);
        if (!layer) {
            // An empty "layer" asks for a free code. If none comes back the name stays empty, no
            // layer is made and the tag ends in the error below.
            std::string newName = name;
            if (newName.empty()) {
                std::size_t index = 0;
                newName = statemanager_->getFreeLayerCode(index);
            }
            if (!newName.empty()) layer = statemanager_->newBackLayer(newName.c_str());
        }
    } else {
        layer = statemanager_->layerSet()->acquireLayer(statemanager_->storymode_, attributes, ldoverride);
    }
    if (!layer) {
        KAGTrackBuilder::logError(__LINE__, "(%04d) ld_notrans: Layer not found.", attributes);
        return;
    }
    loadStorage(*statemanager_, *layer, storage);
    // The name is read from the layer, not from the tag, because the character lookup may have
    // chosen another one: with layer="3" and the character already in "1", the context recorded is
    // that of "1".
    setLayerState(span, kBackContextPage, layer->name().c_str(), &attributes);
    // Code 0 stands for no position and leaves the one the layer has.
    if (code != 0) layer->setPositionCode(code);
}

void TrackBuilder::tag_cl_notrans(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    clearLayers(span, attributes, 1, 1);
}

// The first selector present decides: "layer", then "storage", then the position. The first two
// remove one back layer and ignore both flags. The result is true only when the clear-all case
// ran.
bool TrackBuilder::clearLayers(SpanBuilder& span, const KAGAttributeMap& attributes, int withBase, int bothPages)
{
    if (!statemanager_) return false;
    StateManager& stage = *statemanager_;
    // The back contexts of a layer, and with both pages its fore ones.
    const auto clearContexts = [&](const char* name) {
        setLayerState(span, kBackContextPage, name, nullptr);
        if (bothPages) setLayerParameter(span, kForeContextPage, name, nullptr);
    };
    const auto removeNamed = [&](const LayerPtr& layer) {
        if (!layer) {
            KAGTrackBuilder::logError(__LINE__, "(%04d) cl_notrans: Layer not found.", attributes);
            return;
        }
        // The name is copied: the layer may leave the set below.
        const std::string name = layer->name();
        setLayerState(span, kBackContextPage, name.c_str(), nullptr);
        stage.removeLayer(layer);
    };

    if (const char* name = findAttribute(attributes, "layer")) {
        removeNamed(stage.findBackLayer(name));
        return false;
    }
    if (const char* storage = findAttribute(attributes, "storage")) {
        // An exact storage match is tried before the looser match by character. If both fail,
        // removeNamed logs the error and records nothing.
        LayerPtr layer = stage.findBackLayerByStorage(storage);
        if (!layer) layer = stage.findLayerByCharacter(storage, kBackPage);
        removeNamed(layer);
        return false;
    }

    const std::uint16_t code = getPosAttribute(attributes);
    switch (code) {
    case 0:
    case 'a': {
        // With withBase 0, as clearWithTransition passes it, the layer "base" survives; with 1, as
        // tag_cl_notrans passes it, every layer passes the filter.
        const auto filter = [withBase](KAGLayerStateBuilder* layer) { return withBase || layer->name() != "base"; };
        const auto onRemove = [&](KAGLayerStateBuilder* layer) {
            const std::string name = layer->name();
            setLayerParameter(span, kBackContextPage, name.c_str(), nullptr);
            // The flag names the back page, so the other page written here is the fore one.
            if (bothPages) setOtherPageLayerState(span, kBackContextPage, name.c_str(), nullptr);
        };
        stage.clearAll(filter, onRemove);
        return true;
    }
    case 'l':
    case 'r':
    case 'L':
    case 'R':
    case 'c': {
        // The five position codes share one path: the code gives a layer name, whose contexts are
        // cleared before the layer itself goes. A code outside this switch clears nothing and
        // returns false.
        const char* name = positionLayerName(code);
        clearContexts(name);
        stage.removeBackLayer(name);
        stage.releaseLayer(name);
        if (withBase) {
            clearContexts("base");
            stage.removeBackPictureLayers();
        }
        // The centre also lets go of the fore pictures without a position.
        if (withBase || code == 'c') stage.releaseForePictureLayers();
        return false;
    }
    default:
        return false;
    }
}

// Copies fore layers to the back page and records a back context for each copy that succeeds.
// Without "layer" it tries the names "0" to "4"; with one it makes a single copy.
void TrackBuilder::backlayLayers(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    if (!statemanager_) return;
    const bool placementFirst = KAGService::getBacklayModeAttribute(attributes) != 0;
    const auto copyToBack = [&](const char* name) {
        const LayerPtr back = statemanager_->backlayLayer(name, false, placementFirst);
        if (back) setLayerParameter(span, kBackContextPage, back->name().c_str(), &attributes);
        return back;
    };

    const char* layer = findAttribute(attributes, "layer");
    if (!layer) {
        for (const char* name : {"0", "1", "2", "3", "4"}) copyToBack(name);
        return;
    }
    // Only the first character is tested: "2" is passed on as it stands, while "base" or an empty
    // value becomes "".
    const char* name = std::isdigit(static_cast<unsigned char>(*layer)) ? layer : "";
    copyToBack(name);
    // Read only in the form with a "layer", since the other has returned by now. A value without
    // leading digits reads as 0 and changes nothing.
    const char* keepMatrix = findAttribute(attributes, "cmat_bk");
    if (keepMatrix != nullptr && std::atoi(keepMatrix) != 0) {
        if (const LayerPtr back = statemanager_->layerSet()->findLayer(name, kBackPage)) {
            // Carries the colour matrices over the next page exchange.
            back->applyConditionMatrix();
            back->setMatrixDirty(true);
        }
    }
}

void TrackBuilder::tag_chgfg(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const char* storages = findAttribute(attributes, "storage");
    if (!statemanager_ || !storages) return;
    for (const std::string& part : splitString(storages, ',', false)) {
        // Each part gets its own copy so that acquireLayer sees one storage instead of the list.
        // For storage="a,b" the layer is looked up with "a" and then with "b", but both part
        // states record the tag's own attributes with the full "a,b".
        KAGAttributeMap copy = attributes;
        copy.insert_or_assign("storage", part);
        const LayerPtr layer = statemanager_->layerSet()->acquireLayer(statemanager_->storymode_, copy, true);
        if (layer) setLayerPartState(span, layer->name().c_str(), &attributes);
    }
}

} // namespace mirel::app::krkrz
