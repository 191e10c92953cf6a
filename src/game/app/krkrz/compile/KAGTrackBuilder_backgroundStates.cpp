// The background and preset transition states (`bg` and its kin, the
// presets, `white`, `black`, `pasttime`) and `ldall`, which loads up to five
// standing pictures before its transition.
#include <array>
#include <cstdlib>
#include <string>

#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/stage/KAGLayerHelpers.h"
#include "game/app/krkrz/compile/KAGTrackBuilder_local.h"

namespace mirel::app::krkrz {

using namespace trackstates;

namespace {

struct LdallPosition {
    const char* key;
    const char* code;
    const char* indexAttribute;
};

constexpr std::array<LdallPosition, 5> kLdallPositions{{
    {"l", "0", "il"},
    {"r", "1", "ir"},
    {"lc", "2", "ilc"},
    {"rc", "3", "irc"},
    {"c", "4", "ic"},
}};

// The reload of a live back picture in place under a new colour condition.
KAGAttributeMap reloadAttributes(const KAGLayerStateBuilder& layer)
{
    KAGAttributeMap reload{{"layer", layer.name()}, {"storage", layer.storage()}, {"page", "back"}, {"replace", "1"}};
    if (layer.getMeshParam() & 1) reload.emplace("fliplr", "1");
    if (layer.getMeshParam() & 2) reload.emplace("flipud", "1");
    if (layer.noCondition()) reload.emplace("nocondition", "1");
    return reload;
}

// Made in the track's arena: the copy is derived and kept by the states.
KAGAttributeMap withEntry(const KAGAttributeMap& attributes, const char* key, const char* value,
                          const dravel::fw::timeline::TlRecordAllocator& allocator)
{
    KAGAttributeMap copy(attributes, allocator);
    copy.insert_or_assign(key, value);
    return copy;
}

} // namespace

void TrackBuilder::tag_bg(SpanBuilder& span, const KAGAttributeMap& attributes, int imageFlag)
{
    if (!statemanager_) return;
    // In the track's arena: it becomes the derived image state.
    KAGAttributeMap e(attributes, track()->allocator());
    // The image and the colour context wait at least a frame (33 ms); the
    // transition keeps the time as written.
    if (const auto time = e.find("time"); time != e.end() && std::atoi(time->second.c_str()) == 0) {
        time->second = "33";
    }
    const bool noclear = hasValue(e, "noclear", "true") || hasValue(e, "noclear", "1");
    const bool conditioned = KAGColorCondition::evaluateForTag(statemanager_->colorCondition(), e);
    span.setState(serviceContext(KAGFixedContext::gamm), span.makeParameterSet(e));

    if (!noclear) {
        tag_cl_notrans(span, KAGAttributeMap{});
    } else if (conditioned) {
        for (const std::shared_ptr<KAGLayerStateBuilder>& layer : statemanager_->getLiveLayers(kBackPage, 0)) {
            tag_ld_notrans(span, reloadAttributes(*layer));
        }
    }

    KAGAttributeMap image = std::move(e);
    image.insert_or_assign("page", "back");
    image.insert_or_assign("layer", "base");
    image.insert_or_assign("isbg", "true");
    tag_image(span, derive(span, std::move(image)), imageFlag != 0);
    tag_transex(span, attributes);
}

void TrackBuilder::clearExtraContexts(SpanBuilder& span)
{
    for (const TlContext* context : extracontexts_) {
        if (context) clearState(span, context);
    }
}

void TrackBuilder::tag_a2aT(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    tag_bg(span, derive(span, withEntry(attributes, "texton", "false", track()->allocator())), 1);
}

void TrackBuilder::tag_white(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    tag_bg(span, derive(span, withEntry(attributes, "file", "white", track()->allocator())), 1);
}

void TrackBuilder::tag_black(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    tag_bg(span, derive(span, withEntry(attributes, "file", "black", track()->allocator())), 1);
}

void TrackBuilder::tag_pasttime(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    tag_blackout(span, attributes, 0);
    tag_bg(span, attributes, 0);
}

void TrackBuilder::tag_ldall(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    if (!statemanager_) return;
    const auto runtime = service_.stateManager();
    for (const LdallPosition& position : kLdallPositions) {
        const char* storage = findAttribute(attributes, position.key);
        if (!storage) {
            setLayerState(span, kForeContextPage, position.code, nullptr);
            setLayerState(span, kBackContextPage, position.code, nullptr);
            continue;
        }
        KAGAttributeMap load = withEntry(attributes, "storage", storage, {});
        // A character already standing at this position on the running
        // stage keeps its layer, now under the position's code.
        const std::shared_ptr<KAGLayer> live = runtime ? runtime->findLayerByCharacter(storage, kForePage) : nullptr;
        if (live && isLayerAtPosCode(position.key, *live)) {
            live->setName(position.code);
            load.insert_or_assign("layer", position.code);
        }
        load.insert_or_assign("pos", position.key);
        if (const char* index = findAttribute(attributes, position.indexAttribute)) {
            load.insert_or_assign("index", index);
        }
        tag_ld_notrans(span, load);
    }
    KAGAttributeMap transition(attributes, track()->allocator());
    transition.emplace("method", "crossfade");
    transition.emplace("time", "300");
    transition.emplace("vague", "128");
    tag_transex(span, derive(span, std::move(transition)));
}

} // namespace mirel::app::krkrz
