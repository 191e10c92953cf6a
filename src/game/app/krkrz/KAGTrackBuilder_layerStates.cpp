// Stand-in: the layer-state handlers plug in here. The image, load, clear,
// backlay, replace, dash, slide, haze, transition, preset, move and context
// tag states record their layers' contexts through the writers of
// KAGTrackBuilder_contexts.cpp; until they exist these commands get their
// span and "__line__" but record no state.
#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/krkrz/KAGTrackBuilder.h"
#include "game/app/krkrz/ScenarioSpan.h"

namespace mirel::app::krkrz {

void TrackBuilder::runLayerStateHandler(std::uint8_t, SpanBuilder&, const KAGAttributeMap&) {}

void TrackBuilder::tag_ld_notrans(SpanBuilder&, const KAGAttributeMap&) {}

void TrackBuilder::tag_transex(SpanBuilder&, const KAGAttributeMap&) {}

// Reports whether a layer was cleared: none is while the clear state is
// missing.
bool TrackBuilder::clearLayers(SpanBuilder&, const KAGAttributeMap&, int, int)
{
    return false;
}

} // namespace mirel::app::krkrz
