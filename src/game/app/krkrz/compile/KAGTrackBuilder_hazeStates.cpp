// The heat-haze states and the anti-quake mode. A haze lives in its layers'
// start and idle flags and in the contexts "haze" (fore stage) and "hzbk"
// (back page).
#include <string>
#include <string_view>

#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGTrackBuilder_local.h"

namespace mirel::app::krkrz {

using namespace trackstates;

namespace {

// Keeps heat haze in two places: flags on the layer states and the parameters held by the haze
// contexts. Starting a haze sets a layer's start flag and ends its idling; tag_haze picks the
// layers by name, while tag_haze_back carries the flag from a fore layer to its back twin ahead of
// a transition. Stopping idles the layers but keeps the start flag, which is what tag_haze_back
// searches for. Layer flags need a state manager; several handlers still write their contexts
// without one.
void startHaze(KAGLayerStateBuilder& layer)
{
    layer.setHazeStart(1);
    layer.setHazeIdle(false);
}

} // namespace

void TrackBuilder::tag_haze(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const char* storage = findAttribute(attributes, "storage");
    if (storage && hasValue(attributes, "layer", "base")) {
        KAGAttributeMap base{{"layer", "base"}, {"page", "back"}, {"storage", storage}};
        for (const char* key : {"page", "fliplr", "flipud"}) copyIfPresent(attributes, base, key);
        KAGService::copyImcondAttribute(attributes, base);
        KAGService::copyCondsyncAttribute(attributes, base);
        // The image goes first. When both steps address the same page, the base's parameter
        // context is then written last with the haze's own attributes, not with the derived
        // picture's.
        tag_image(span, derive(span, std::move(base)), true);
    }
    hazeLayerState(span, attributes);
}

void TrackBuilder::hazeLayerState(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    if (!statemanager_) return;
    StateManager& stage = *statemanager_;
    const bool timed = KAGService::getTimeAttribute(attributes) != -1;
    const bool back = isBackPage(attributes);
    const std::int32_t pageKey = back ? kBackPage : kForePage;
    const int contextPage = back ? kBackContextPage : kForeContextPage;
    const char* layerValue = findAttribute(attributes, "layer");
    // A missing layer counts as "all", so layerValue is not null in the branches below that pass
    // it on.
    const std::string_view name = layerValue != nullptr ? layerValue : "all";

    if (name == "all") {
        // The next transition clears every picture layer first.
        if (back) stage.pendingclear_ = true;
    } else if (name == "base") {
        setLayerParameter(span, contextPage, "base", &attributes);
        if (const auto& base = back ? stage.backBase() : stage.foreBase()) startHaze(*base);
    } else if (name == "&no") {
        // Before any `find` there is no remembered layer to address.
        const std::string found = stage.foundlayer_;
        if (!found.empty()) {
            setLayerParameter(span, contextPage, found.c_str(), &attributes);
            if (const auto layer = stage.getLayer(found.c_str(), pageKey)) startHaze(*layer);
        }
    } else if (const auto layer = stage.getLayer(layerValue, pageKey)) {
        // A layer found directly by name gets the flags alone; its parameter context is left as it
        // was.
        startHaze(*layer);
    } else if (const auto moved = stage.findMoveLayer(pageKey, layerValue)) {
        startHaze(*moved);
        // The context is named after the layer that was found, not after the value the command
        // used to look it up.
        setLayerParameter(span, contextPage, moved->name().c_str(), &attributes);
    }

    // A haze with a time leaves both haze contexts untouched; -1 means that no time was given.
    if (!timed) {
        const auto& parameters = span.span()->parameters();
        span.setState(serviceContext(KAGFixedContext::haze), parameters);
        span.setState(serviceContext(KAGFixedContext::hzbk), parameters);
    }
}

void TrackBuilder::tag_haze_back(SpanBuilder& span, const KAGAttributeMap& attributes, bool contextStep)
{
    if (statemanager_) {
        StateManager& stage = *statemanager_;
        for (const auto& layer : stage.layerSet()->layers()) {
            if (layer->isBack() || layer->hazeStart() <= 0) continue;
            if (const auto twin = stage.getLayer(layer->name().c_str(), kBackPage)) startHaze(*twin);
            // The search ends at the first fore layer with a haze, even if that layer has no back
            // twin to start.
            break;
        }
    }
    // Presence is what counts here, so even a time of 0 keeps the context unwritten.
    if (contextStep && findAttribute(attributes, "time") == nullptr) {
        span.setState(serviceContext(KAGFixedContext::hzbk), span.span()->parameters());
    }
}

void TrackBuilder::tag_hazeTrans(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    // The back twin is flagged before the transition runs. Passing false leaves "hzbk" alone,
    // whatever the attributes say.
    tag_haze_back(span, attributes, false);
    tag_transex(span, attributes);
}

void TrackBuilder::tag_retainHaze(SpanBuilder& span, const KAGAttributeMap&)
{
    // Renews both contexts with this command's own parameters; no layer flag changes.
    const auto& parameters = span.span()->parameters();
    span.setState(serviceContext(KAGFixedContext::haze), parameters);
    span.setState(serviceContext(KAGFixedContext::hzbk), parameters);
}

void TrackBuilder::tag_clearhaze(SpanBuilder& span, const KAGAttributeMap&)
{
    clearState(span, serviceContext(KAGFixedContext::haze));
    clearState(span, serviceContext(KAGFixedContext::hzbk));
}

void TrackBuilder::tag_stophaze(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    if (statemanager_) {
        // The hazes wind down; their start stays, so a later haze_back finds them.
        for (const auto& layer : statemanager_->layerSet()->layers()) {
            if (layer->hazeStart() > 0) layer->setHazeIdle(true);
        }
    }
    // Also runs without a state manager, so the contexts end even when there are no layers to
    // idle.
    tag_clearhaze(span, attributes);
}

void TrackBuilder::tag_setantiquakemode(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    // A missing enable, or a value other than these two, leaves the mode as it is.
    if (hasValue(attributes, "enable", "false")) {
        clearState(span, serviceContext(KAGFixedContext::antq));
    } else if (hasValue(attributes, "enable", "true")) {
        span.setState(serviceContext(KAGFixedContext::antq), span.span()->parameters());
    }
}

} // namespace mirel::app::krkrz
