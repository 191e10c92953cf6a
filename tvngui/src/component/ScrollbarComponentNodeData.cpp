/*
 * Maps the scroll bar's layout properties to handlers that write into the bar they are given. The
 * bar's loadLayout() passes in the elements from "CollisionName" on; the handlers keep no state,
 * and they only pick the track and knob, while listening to them starts at the bar's relayout.
 */
#include "ScrollbarComponentNodeData.h"

#include <array>

#include "ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "ScrollbarComponentNode.h"

namespace tvn::gui {
namespace {

orlet::OlQID readBarId(const ScrollbarComponentNode& bar, const GutElement& element)
{
    return element.getQID(bar.isHashLongNames(), orlet::OlQID());
}

} // namespace

// The entry count is spelled out, so a new property needs its handler, its entry and a higher
// count.
ScrollbarComponentNodeData::ScrollbarComponentNodeData()
    : NodePropertyTable<ScrollbarComponentNode>(std::array<Entry, 4>{{
                                                    {"CollisionName", &collisionName},
                                                    {"ButtonName", &buttonName},
                                                    {"IsAlwaysVisible", &isAlwaysVisible},
                                                    {"Reference", &reference},
                                                }},
                                                "ScrollbarComponentNode key already exits [%s]")
{
}

bool ScrollbarComponentNodeData::collisionName(ScrollbarComponentNode& bar, const GutElement& element)
{
    // Looked up even for an empty name, which finds an unnamed child.
    GuiNode* child = bar.findChildByKey(readBarId(bar, element));
    // A child of another kind counts as none: setTrack(nullptr) also leaves the old track's
    // listeners.
    bar.setTrack(child != nullptr ? child->asCollisionNode() : nullptr);
    return true;
}

bool ScrollbarComponentNodeData::buttonName(ScrollbarComponentNode& bar, const GutElement& element)
{
    const orlet::OlQID name = readBarId(bar, element);
    // Unlike the track, a knob already set stays when the id is zero.
    if (isZeroId(name)) {
        return true;
    }
    GuiNode* child = bar.findChildByKey(name);
    bar.setKnob(child != nullptr ? child->asButtonComponent() : nullptr);
    return true;
}

bool ScrollbarComponentNodeData::isAlwaysVisible(ScrollbarComponentNode& bar, const GutElement& element)
{
    // The current value is passed as the fallback. The manager's flags can still change the result
    // at relayout.
    bar.alwaysVisible_ = element.getBool(bar.alwaysVisible_);
    return true;
}

bool ScrollbarComponentNodeData::reference(ScrollbarComponentNode& /*bar*/, const GutElement& /*element*/)
{
    // The element factory reads it.
    return true;
}

} // namespace tvn::gui
