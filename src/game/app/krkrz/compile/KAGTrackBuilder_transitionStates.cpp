// The transition states: `trans`, `transex`, the transition halves of `ld`,
// `cl` and `redraw`, and the three commit steps that make the back page the
// new fore page of the compile-time stage.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGTrackBuilder_local.h"

namespace mirel::app::krkrz {

using namespace trackstates;

namespace {

using LayerPtr = std::shared_ptr<KAGLayerStateBuilder>;
// By name in byte order, the first layer of a name in set order winning.
// A stage holds a handful of layers: a sorted vector, not a tree of nodes.
using LayerByName = std::vector<std::pair<std::string_view, KAGLayerStateBuilder*>>;

// The entries hold views of the layer names and bare pointers, so the caller must keep the layers
// alive and their names unchanged while it uses the result.
LayerByName sortedByName(LayerByName layers)
{
    // An insertion sort: stable like std::stable_sort, without the scratch
    // buffer that one asks the heap for on every commit.
    for (std::size_t at = 1; at < layers.size(); ++at) {
        // The strict comparison stops at an equal name, so layers of one name stay in set order:
        // "b", "a", "b" becomes "a", "b", "b" with the earlier "b" in front, and that is the one
        // unique keeps.
        for (std::size_t to = at; to > 0 && layers[to].first < layers[to - 1].first; --to) {
            std::swap(layers[to], layers[to - 1]);
        }
    }
    const auto sameName = [](const auto& a, const auto& b) { return a.first == b.first; };
    layers.erase(std::unique(layers.begin(), layers.end(), sameName), layers.end());
    return layers;
}

KAGLayerStateBuilder* findByName(const LayerByName& layers, std::string_view name)
{
    // Needs the order sortedByName makes. The search stops at the first name not below the wanted
    // one, hence the check for equality: looking for "1" among "0" and "2" stops at "2" and gives
    // null.
    const auto at = std::lower_bound(layers.begin(), layers.end(), name,
                                     [](const auto& entry, std::string_view wanted) { return entry.first < wanted; });
    return at != layers.end() && at->first == name ? at->second : nullptr;
}

// Made in the track's arena, where the state keeps it.
KAGAttributeMap withTransitionDefaults(const KAGAttributeMap& attributes, bool ignoreTextOff,
                                       const dravel::fw::timeline::TlRecordAllocator& allocator)
{
    KAGAttributeMap transition(attributes, allocator);
    // emplace leaves a key that is present, so a tag with time="500" keeps 500 and one without
    // gets 300. "ignoretextoff" is instead forced, replacing any value of the tag.
    transition.emplace("method", "crossfade");
    transition.emplace("time", "300");
    transition.emplace("vague", "128");
    if (ignoreTextOff) transition.insert_or_assign("ignoretextoff", "1");
    return transition;
}

// The letterbox bars of the running stage draw without the correction shift
// once a transition brings them on.
void markLetterboxMesh(KAGService& service, const std::string& name)
{
    if (name != KAGService::kCinescoUpName && name != KAGService::kCinescoDownName) return;
    const auto runtime = service.stateManager();
    // There may be no running stage, or it may not hold the bar yet; both simply leave nothing to
    // mark.
    if (!runtime) return;
    const std::shared_ptr<KAGLayer> live = runtime->findLayerByCharacter(name.c_str(), kForePage);
    if (live && !live->meshes().empty()) live->meshes().front()->noCorrection = 1;
}

} // namespace

// The two commits only mark replaced layers as dead. The purge has to come last, when nothing
// needs the old layers any more.
void TrackBuilder::tag_trans(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    if (!statemanager_) return;
    commitBaseLayer(span, attributes);
    commitPageLayers(span, attributes);
    purgeDeadLayers(span);
}

void TrackBuilder::tag_transex(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    if (!statemanager_) return;
    commitBaseLayer(span, attributes);
    commitPageLayers(span, attributes);
    // The delayed clear has to follow the commit, which still reads the back layers to build the
    // fore ones. It passes 0 for both pages, so the named clears leave the new fore contexts
    // alone, and the flag is reset so that it runs once.
    if (statemanager_->pendingclear_) {
        clearLayers(span, KAGAttributeMap{}, 1, 0);
        statemanager_->pendingclear_ = false;
    }
    purgeDeadLayers(span);
}

// Only the transition half: the pictures must already be on the back page. Flag 1 forces
// "ignoretextoff"; any other value leaves it to the tag.
void TrackBuilder::tag_ld(SpanBuilder& span, const KAGAttributeMap& attributes, int flag)
{
    tag_transex(span, derive(span, withTransitionDefaults(attributes, flag == 1, track()->allocator())));
}

void TrackBuilder::clearWithTransition(SpanBuilder& span, const KAGAttributeMap& attributes, int flag)
{
    // The clear runs first so that the commit finds the back page already emptied and carries that
    // to the fore page. The 0 spares the base in a clear of all layers.
    clearLayers(span, attributes, 0, 1);
    tag_transex(span, derive(span, withTransitionDefaults(attributes, flag == 1, track()->allocator())));
}

void TrackBuilder::tag_redraw(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    KAGAttributeMap redraw(attributes, track()->allocator());
    redraw.insert_or_assign("layer", "base");
    tag_transex(span, derive(span, std::move(redraw)));
}

// Makes a new fore base from the back base and retires the old one. The stage must have both
// bases, as neither pointer is tested.
void TrackBuilder::commitBaseLayer(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    StateManager& stage = *statemanager_;
    // Fetched before setForeBase, after which the stage would return the new base; the haze test
    // below still needs the old one.
    const LayerPtr old = stage.foreBase();
    const LayerPtr back = stage.backBase();
    const LayerPtr base = stage.layerSet()->createLayer(nullptr, kBaseLayerKind, "base");
    base->takeBaseFrom(*back);
    old->retireAsDeadBase(base);
    stage.setForeBase(base);
    setLayerParameter(span, kForeContextPage, "base", &attributes);

    // If the new base has a haze start above 0, it alone decides. Otherwise the old base does:
    // with starts 0 and 500 the haze ends if the old one is idle, and with both at 0 nothing is
    // cleared.
    const bool hazeEnds = base->hazeStart() > 0 ? base->isHazeIdle() : old->hazeStart() > 0 && old->isHazeIdle();
    if (hazeEnds) {
        clearState(span, serviceContext(KAGFixedContext::haze));
        clearState(span, serviceContext(KAGFixedContext::hzbk));
    }
}

// Matches the pages by layer name. A back layer becomes a new fore layer, replacing one of the
// same name; a fore layer without a back twin goes away.
void TrackBuilder::commitPageLayers(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    StateManager& stage = *statemanager_;
    // Held by the vectors while the maps point into them.
    const std::vector<LayerPtr> backLayers = stage.getBackLayers();
    // Taken before the loop below creates layers, so that the new fore layers aren't treated as
    // old ones.
    std::vector<LayerPtr> foreLayers = stage.getLiveLayers(kForePage, 0);
    LayerByName backByName;
    backByName.reserve(backLayers.size());
    for (const LayerPtr& layer : backLayers) backByName.emplace_back(layer->name(), layer.get());
    backByName = sortedByName(std::move(backByName));
    LayerByName foreByName;
    foreByName.reserve(foreLayers.size());
    for (const LayerPtr& layer : foreLayers) {
        // An exempt layer stays out of the match, so neither loop marks it dead or clears its
        // contexts.
        if (!layer->isTransExempt()) foreByName.emplace_back(layer->name(), layer.get());
    }
    foreByName = sortedByName(std::move(foreByName));

    for (const auto& [name, back] : backByName) {
        KAGLayerStateBuilder* old = findByName(foreByName, name);
        // Worked out before the old layer is marked, since the mark overwrites the storage
        // compared here. If layer "1" shows the same storage on both pages no parameter is
        // recorded; if it differs, or there is no old layer, one is.
        const bool needsParameter = !(old && old->storage() == back->storage());
        if (old) old->setStorageName(kDeadStorage);
        const LayerPtr layer = stage.layerSet()->createLayer(nullptr, kPictureLayerKind, back->name().c_str());
        markLetterboxMesh(service_, back->name());
        KAGImageLoadRequest request;
        request.storage = back->storage().c_str();
        request.flip = back->getMeshParam();
        request.nocondition = back->noCondition();
        request.optiontext1 = back->optionText1().c_str();
        request.optiontext2 = back->optionText2().c_str();
        layer->loadFromRequest(stage.layerSet().get(), request);
        if (needsParameter) setLayerParameter(span, kForeContextPage, layer->name().c_str(), &attributes);
    }

    for (const auto& [name, fore] : foreByName) {
        // The first loop has marked the layers it replaced, so those left have no back twin. With
        // fore "0" and "1" and back "1", only "0" is marked and cleared here.
        if (fore->isDead()) continue;
        fore->setStorageName(kDeadStorage);
        // The calls below take C strings, and a string_view doesn't promise a terminating null.
        const std::string layerName(name);
        setLayerStorage(span, layerName.c_str(), nullptr);
        setLayerParameter(span, kForeContextPage, layerName.c_str(), nullptr);
        cg_->getSet(layerName.c_str()).clearContexts(span);
        if (layerName == "superpose") clearState(span, serviceContext(KAGFixedContext::so));
    }
}

// Must follow commitPageLayers, whose marks decide which layers the set drops. The dash contexts
// are cleared on every commit, whether or not a layer died.
void TrackBuilder::purgeDeadLayers(SpanBuilder& span)
{
    dash_->clearContexts(span);
    statemanager_->layerSet()->removeDeadLayers();
}

} // namespace mirel::app::krkrz
