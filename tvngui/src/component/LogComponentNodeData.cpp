/*
 * Maps a log's layout properties to static handlers that write straight into the LogComponentNode
 * held by the target. The two name handlers search the log's children, so the base layout must
 * have loaded those first.
 */
#include "LogComponentNodeData.h"

#include <array>

#include "LogComponentNode.h"

namespace tvn::gui {

LogComponentNodeData::LogComponentNodeData()
    : NodePropertyTable<LogProperty>(std::array<Entry, 5>{{
                                         {"ItemName", &itemName},
                                         {"ViewName", &viewName},
                                         {"AddInterval", &addInterval},
                                         {"AddAnim", &addAnim},
                                         {"Reference", &reference},
                                     }},
                                     "LogComponentNode key already exits [%s]")
{
}

bool LogComponentNodeData::itemName(LogProperty& target, const GutElement& element)
{
    // A copy skips this because copyFrom has already found or cloned its template.
    if (target.firstLoad) {
        const orlet::OlQID name = element.getQID(target.log.isHashLongNames(), orlet::OlQID());
        // A zero name leaves the current template in place.
        if (!isZeroId(name)) {
            target.log.takeTemplate(name);
        }
    }
    return true;
}

bool LogComponentNodeData::viewName(LogProperty& target, const GutElement& element)
{
    if (target.firstLoad) {
        // A failed lookup stores null; onRelayoutDone then builds no list scroll view, and without
        // one addLog returns null.
        target.log.viewElement_ =
            target.log.findChildByKey(element.getQID(target.log.isHashLongNames(), orlet::OlQID()));
    }
    return true;
}

bool LogComponentNodeData::addInterval(LogProperty& target, const GutElement& element)
{
    // With 0.5 and updates of 0.2, a pending line appears on every third update: elapsed_ reaches
    // 0.6, then restarts from 0.
    target.log.addInterval_ = element.getFloat(0.0f);
    return true;
}

bool LogComponentNodeData::addAnim(LogProperty& target, const GutElement& element)
{
    // The fallback is false although the field starts as true, so omitting the property keeps
    // scrolling animated.
    target.log.addAnimated_ = element.getBool(false);
    return true;
}

bool LogComponentNodeData::reference(LogProperty& /*target*/, const GutElement& /*element*/)
{
    // The element factory reads it.
    return true;
}

} // namespace tvn::gui
