// The full-screen effect states: dash combos, blackout, the end of the
// letterbox, the slide-open combo and the approach of the bonus corner.
#include <string_view>

#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGTrackBuilder_local.h"

namespace mirel::app::krkrz {

using namespace trackstates;

// Turns full-screen effect commands into base pictures and context states. tag_dash may first send
// a derived picture through tag_image, then writes the base contexts by way of dashBaseState and
// adds one state to dash_, whose contexts pile up until a new picture clears them. The other
// handlers lean on shared steps: blackout on tag_bg, the slide-open combo on tag_image and
// renewForeBase, the corner approach on tag_superpose. Maps built here go through derive first, so
// parameterSetOf can find them by address instead of copying them.
void TrackBuilder::tag_dash(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    applyTextWindowRule(span, attributes, serviceContext(KAGFixedContext::txvi));
    const char* storage = findAttribute(attributes, "storage");
    if (storage && KAGColorCondition::isColorConditionTarget(storage)) {
        KAGAttributeMap base{{"page", "back"}, {"layer", "base"}, {"storage", storage}};
        const std::string_view name(storage);
        // Names such as "b12" or "fd3" get nocondition without the script asking for it; "fa3"
        // does not.
        if (name[0] == 'a' || name[0] == 'b' || name[0] == 'c' || name.substr(0, 2) == "fd") {
            base.emplace("nocondition", "1");
        }
        for (const char* key : {"nocondition", "fliplr", "flipud"}) copyIfPresent(attributes, base, key);
        KAGService::copyImcondAttribute(attributes, base);
        KAGService::copyCondsyncAttribute(attributes, base);
        tag_image(span, derive(span, std::move(base)), true);
    }
    dashBaseState(span, attributes);
    // A new picture starts a new dash sequence unless it builds on the
    // frame buffer of the last one.
    if (storage && !getBoolAttribute(attributes, "copyframebuf", nullptr, false)) dash_->clearContexts(span);
    // clearContexts empties the list, so a new picture's state starts again at index 0. With two
    // contexts in use and copyframebuf true, this state takes index 2 instead.
    span.setState(dash_->addContext(), parameterSetOf(span, attributes));
}

void TrackBuilder::dashBaseState(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const int page = hasValue(attributes, "page", "back") ? kBackContextPage : kForeContextPage;
    applyTextWindowRule(span, attributes, serviceContext(KAGFixedContext::txvi));
    setLayerParameter(span, page, "base", &attributes);
    setLayerStorage(span, "base", &attributes);
    if (statemanager_ && hideForeground(attributes)) statemanager_->layerSet()->clearPageLayers(kForePage);
}

void TrackBuilder::tag_blackout(SpanBuilder& span, const KAGAttributeMap& attributes, int flag)
{
    KAGAttributeMap black = attributes;
    // Replaces a file the command may carry. setLayerStorage tries file before storage, so a
    // storage left in the copy does not win there.
    black.insert_or_assign("file", "black");
    tag_bg(span, derive(span, std::move(black)), flag);
}

void TrackBuilder::tag_cinesco_off(SpanBuilder& span, const KAGAttributeMap&)
{
    clearState(span, serviceContext(KAGFixedContext::cine));
}

void TrackBuilder::tag_slideopencombo(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    if (const char* next = findAttribute(attributes, "nextimage")) {
        KAGAttributeMap image{{"layer", "base"}, {"page", "back"}, {"storage", next}};
        KAGService::copyImcondAttribute(attributes, image);
        KAGService::copyCondsyncAttribute(attributes, image);
        tag_image(span, derive(span, std::move(image)), true);
    }
    // Runs with or without nextimage; only the back page's picture is optional.
    renewForeBase(span, attributes);
}

void TrackBuilder::renewForeBase(SpanBuilder&, const KAGAttributeMap&)
{
    if (!statemanager_) return;
    const std::shared_ptr<KAGLayerStateBuilder> base =
        statemanager_->layerSet()->createLayer(nullptr, kBaseLayerKind, "base");
    // Stays in the set as a dead base until the next transition purges it.
    statemanager_->foreBase()->retireAsDeadBase(base);
    // Must come after the retirement above: foreBase() would otherwise return the new layer, and
    // that one would be retired in place of the old.
    statemanager_->setForeBase(base);
}

void TrackBuilder::tag_approachBrummelCorner(SpanBuilder& span, const KAGAttributeMap&)
{
    // The reference outlives the derive call inside tag_superpose, because derived_ holds pointers
    // to the sets and not the maps themselves.
    const KAGAttributeMap& marker = derive(span, KAGAttributeMap{{"__brummel__", ""}});
    for (const int page : {kBackContextPage, kForeContextPage}) {
        setLayerParameter(span, page, "base", &marker);
        setLayerStorage(span, "base", &marker);
    }
    span.setState(serviceContext(KAGFixedContext::cine), parameterSetOf(span, marker));
    tag_superpose(span, marker);
}

} // namespace mirel::app::krkrz
