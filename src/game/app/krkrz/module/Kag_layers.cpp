// Layer access of the `Kag` module: lookups, creation, base-layer
// replacement, clearing, free layer codes, the stage resets' layer sweeps
// and the play-mode test.
#include "game/app/krkrz/stage/KagLayers.h"

#include <cstring>

#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/krkrz/module/KagModuleState.h"

namespace mirel::app::krkrz::Kag {
namespace {

constexpr const char* kLayerAccessLog = "Kag";
constexpr std::int32_t kLayerDumpLevel = 200;
constexpr std::int32_t kLayerErrorLevel = 400;
constexpr std::int32_t kOverlayCategory = 5;
constexpr const char* kBaseLayerCode = "base";
constexpr const char* kWhiteStorage = "white";

// Noise sits above the pictures, haze above nearly everything but the text.
constexpr float kNoiseOrder = 9999.0f;
constexpr float kHazeOrder = 65277.0f;
constexpr float kCentreX = 400.0f;

KAGStateManager<KAGLayer>& layerStage()
{
    return *moduleService().stateManager();
}

KAGLayerSet<KAGLayer>& stageLayerSet()
{
    return *layerStage().layerSet();
}

// Placements that clearing a page keeps: absolute, haze, noise, superpose.
bool isKeptCode(std::uint16_t code)
{
    // Codes listed here survive clearLayersOfKind, base layers included, as the test there doesn't
    // look at the kind. A new placement that must outlive a page clear has to be added here.
    return code == 'a' || code == 'h' || code == 'n' || code == 's';
}

bool isOnPage(const KAGLayer& layer, std::int32_t page)
{
    // The back flag is compared as a number, so page 0 means fore and page 1 means back in the
    // walks that use this test.
    return static_cast<std::int32_t>(layer.isBack()) == page;
}

// Made on the back page it waits there unseen; made on the fore page it
// starts loading at once.
LayerRef makeWhiteLayer(const char* code, bool back)
{
    if (!back) {
        return stageLayerSet().createLayer(kWhiteStorage, kPictureLayerKind, code);
    }
    // Created without a storage, so that the layer already stands on the back page when the load
    // is requested. Passing the storage here would start the load while the layer is still on the
    // fore page.
    LayerRef layer = stageLayerSet().createLayer(nullptr, kPictureLayerKind, code);
    layer->putOnBackPage();
    KAGImageLoadRequest request;
    request.storage = kWhiteStorage;
    layer->loadFromRequest(&stageLayerSet(), request);
    return layer;
}

void placeAtCentre(KAGLayer& layer, std::uint16_t code, float order)
{
    layer.setZ(order);
    layer.setPosCode(code, 0.0f, false);
    layer.setPosition(code, kCentreX, 0.0f);
}

bool usesCode(const char* code, std::int32_t page)
{
    // A released layer may still be found by the lookup, yet its code counts as free.
    const LayerRef layer = layerStage().getLayer(code, page, true);
    return layer != nullptr && !layer->isReleased();
}

} // namespace

// ---- Lookups ----

LayerRef getLayer(const std::string& code, std::int32_t page)
{
    return layerStage().getLayer(code.c_str(), page, true);
}

LayerRef getLayerCstr(const char* code, std::int32_t page)
{
    // A null code gives an empty reference and doesn't reach the stage's lookup.
    return code != nullptr ? layerStage().getLayer(code, page, true) : LayerRef();
}

LayerRef getLayerByName(const char* code)
{
    // A null name stands for the base layer. The page asked for is the back page, whereas the
    // lookups above leave that choice to the caller.
    return layerStage().getLayer(code != nullptr ? code : kBaseLayerCode, kBackPage, true);
}

LayerRef findLayer(const std::string& storage, std::int32_t page)
{
    return layerStage().findLayerByCharacter(storage.c_str(), page);
}

// Searches the list twice: first for an exact storage name, then for one that merely contains the
// text. An exact match late in the list therefore beats a partial one before it: with "room_night"
// ahead of "room", asking for "room" gives the second layer. Among equals the first in list order
// wins. A miss is logged as an error and gives an empty reference, so callers must test the
// result.
LayerRef getLayerByStorage(const std::string& storage, std::int32_t category, std::int32_t page)
{
    const auto& layers = stageLayerSet().layers();
    for (const LayerRef& layer : layers) {
        if (layer->kind() == category && isOnPage(*layer, page) && layer->storage() == storage) {
            return layer;
        }
    }
    for (const LayerRef& layer : layers) {
        if (layer->kind() == category && isOnPage(*layer, page) &&
            layer->storage().find(storage) != std::string::npos) {
            return layer;
        }
    }
    kagLogV(kLayerErrorLevel, "KAGStateManager", __LINE__, "failed to get layer no by storage=%s", storage.c_str());
    return {};
}

// Dead layers are passed over, so a layer on its way out can't hide a live one of the same name. A
// miss gives an empty reference and, unlike getLayerByStorage, isn't logged.
LayerRef findFrontLayerByName(const std::string& code)
{
    for (const LayerRef& layer : stageLayerSet().layers()) {
        if (layer->kind() == kOverlayCategory && isOnPage(*layer, kForePage) && !layer->isDead() &&
            layer->name() == code) {
            return layer;
        }
    }
    return {};
}

LayerRef getTargetLayer(std::int32_t page, const KAGAttributeMap& attributes)
{
    const KAGLayerAttributes target = getLayerAttributes(attributes);
    return layerStage().getTagLayer(page, target.layer, target.code, target.storage);
}

LayerList getAllLayers()
{
    return layerStage().getLiveLayers(kBackPage, 2);
}

LayerList getLayersOfPage(std::int32_t page, std::int32_t selector)
{
    return layerStage().getLiveLayers(page, selector);
}

// ---- Creation and removal ----

LayerRef createLayer(const std::string& code)
{
    return stageLayerSet().createBackLayer(code.c_str());
}

// Puts the new layer on the back page but doesn't register it with the manager as the back base,
// as clearLayersOfKind does with setBackBase.
LayerRef createBaseLayer()
{
    LayerRef base = stageLayerSet().createLayer(nullptr, kBaseLayerKind, kBaseLayerCode);
    base->putOnBackPage();
    return base;
}

void addLayer(const LayerRef& layer)
{
    if (layer != nullptr) {
        stageLayerSet().addLayer(layer);
    }
}

void removeLayer(const LayerRef& layer)
{
    layerStage().removeLayer(layer);
}

// Makes the layer the fore base. The previous base is fetched before setForeBase overwrites it,
// and is retired with its successor as argument. Setting the current base again must not retire
// it, hence the comparison. Null leaves the present base in place.
void setBaseLayer(const LayerRef& layer)
{
    if (layer == nullptr) {
        return;
    }
    KAGStateManager<KAGLayer>& manager = layerStage();
    if (const LayerRef previous = manager.foreBase(); previous != nullptr && previous != layer) {
        previous->retireAsDeadBase(layer);
    }
    manager.setForeBase(layer);
}

// Loads a new base and swaps it in through setBaseLayer, so the old base is retired rather than
// removed. The options come by value, which lets the storage be overwritten without changing the
// caller's request.
LayerRef replaceBaseLayer(const char* storage, KAGImageLoadRequest options)
{
    LayerRef base = stageLayerSet().createLayer(nullptr, kBaseLayerKind, nullptr);
    options.storage = storage;
    base->loadFromRequest(&stageLayerSet(), options);
    setBaseLayer(base);
    return base;
}

// Removes the layers of one kind from one page, apart from those whose position code isKeptCode
// names. Clearing the base kind also puts an empty base in place, so that the page isn't left
// without one.
void clearLayersOfKind(std::int32_t category, std::int32_t page)
{
    KAGStateManager<KAGLayer>& manager = layerStage();
    // A copy: the removals change the list under the walk.
    const std::list<LayerRef> layers = stageLayerSet().layers();
    for (const LayerRef& layer : layers) {
        if (layer->kind() == category && isOnPage(*layer, page) && !isKeptCode(layer->positionCode())) {
            stageLayerSet().removeLayer(layer);
        }
    }
    if (category != kBaseLayerKind) {
        return;
    }
    LayerRef base = stageLayerSet().createLayer(nullptr, kBaseLayerKind, kBaseLayerCode);
    // A fresh layer starts on the fore page, so the back base has to be moved before it is
    // registered. Both branches set the manager's base directly, without the retiring step of
    // setBaseLayer, because the old bases were dealt with in the loop above.
    if (page == kBackPage) {
        base->putOnBackPage();
        manager.setBackBase(base);
    } else {
        manager.setForeBase(base);
    }
}

// Reuses a live noise layer of the page when there is one, so repeated calls give the same layer.
// The fore and back pages are searched separately and can hold one each.
LayerRef getNoiseLayer(bool back)
{
    const std::int32_t page = back ? kBackPage : kForePage;
    for (const LayerRef& layer : stageLayerSet().layers()) {
        if (!layer->isDead() && layer->name() == "noise" && isOnPage(*layer, page)) {
            return layer;
        }
    }
    LayerRef noise = makeWhiteLayer("noise", back);
    // The code 'n' is one that isKeptCode lists, so the noise survives a clearing of its page.
    placeAtCentre(*noise, 'n', kNoiseOrder);
    return noise;
}

// Makes a new haze layer on each call, with no search for an existing one as getNoiseLayer does.
// Its code 'h' also exempts it from page clearing.
LayerRef getHazeLayer(bool back)
{
    LayerRef haze = makeWhiteLayer("haze", back);
    placeAtCentre(*haze, 'h', kHazeOrder);
    return haze;
}

// ---- Free layer codes ----

std::string allocFreeLayer(std::size_t& index)
{
    // The index is the caller's cursor into the table of codes and lets a series of calls continue
    // where the last one stopped. If code 0 is taken and code 1 is free, a call starting at 0
    // returns code 1 and leaves the index at 2.
    const auto& codes = freeLayerCodes();
    while (index < kFreeLayerCodeCount) {
        const std::string& code = codes[index++];
        // The code must be free on both pages, or a new layer would share it with one waiting on
        // the other page.
        if (!usesCode(code.c_str(), kForePage) && !usesCode(code.c_str(), kBackPage)) {
            return code;
        }
    }
    kagLog(kLayerErrorLevel, kLayerAccessLog, __LINE__, "failed to get free layer code");
    // The table holds one entry more than the count of usable codes. That extra entry is the
    // failure result, which allocFreeLayers recognises by its being empty.
    return codes[kFreeLayerCodeCount];
}

// Finds distinct codes by sharing one index between the asks, but reserves none: a second call
// before layers are created returns the same codes. When codes run out, the list is short and ends
// with the empty one. Asking for 5 with 2 free gives 3 entries, the last of them empty.
std::vector<std::string> allocFreeLayers(std::size_t count)
{
    std::vector<std::string> codes;
    codes.reserve(count);
    std::size_t index = 0;
    while (codes.size() < count) {
        codes.push_back(allocFreeLayer(index));
        // Nothing changes between the asks: once one fails, so would the rest.
        if (codes.back().empty()) {
            break;
        }
    }
    return codes;
}

void dumpLayers()
{
    kagLog(kLayerDumpLevel, kLayerAccessLog, __LINE__, "Dump current layer info --------");
    std::int32_t index = 0;
    for (const LayerRef& layer : stageLayerSet().layers()) {
        kagLogV(kLayerDumpLevel, kLayerAccessLog, __LINE__, "Layer[%d]: file=%s, code=%s, category=%d, isBack=%d",
                index++, layer->storage().c_str(), layer->name().c_str(), layer->kind(), layer->isBack() ? 1 : 0);
    }
    kagLog(kLayerDumpLevel, kLayerAccessLog, __LINE__, "Dump end -----------------------");
}

// ---- The stage resets' layer sweeps (Kag.h) ----

void stopAllHaze()
{
    for (const LayerRef& layer : stageLayerSet().layers()) {
        // Runs over the whole list, so layers of both pages are reached.
        layer->stopHaze();
    }
}

void clearAllMovers()
{
    for (const LayerRef& layer : stageLayerSet().layers()) {
        layer->setMover(nullptr, false);
    }
}

void removeSuperposeLayers(std::int32_t page)
{
    // One layer per call: the callers reset a stage that holds at most one.
    removeLayer(layerStage().getLayer("superpose", page));
}

// ---- Play mode (Kag.h) ----

bool checkPlayMode()
{
    const GameStatics& statics = GameStatics::instance();
    // Modes 1, 2 and 5 count without further conditions. Mode 4 needs a running scenario that the
    // configuration names as a last episode, and mode 6 needs a sub-index from 14 to 39, both ends
    // included: 14 passes, 40 doesn't. shakeBaseLayers uses the answer to decide whether it may
    // widen the base.
    switch (statics.entryMode) {
    case 1:
    case 2:
    case 5:
        return true;
    case 4: {
        const std::shared_ptr<KagScenario>& scenario = moduleState().scenario;
        return scenario != nullptr && KAGConfig::isLastEpisode(scenario->ksname().c_str());
    }
    case 6:
        return statics.subIndex >= 14 && statics.subIndex <= 39;
    default:
        return false;
    }
}

// Sets both values together, because checkPlayMode reads the sub-index for mode 6 and a leftover
// one would decide the answer.
void setPlayMode(std::int32_t mode, std::int32_t subIndex)
{
    GameStatics::instance().entryMode = mode;
    GameStatics::instance().subIndex = subIndex;
}

} // namespace mirel::app::krkrz::Kag
