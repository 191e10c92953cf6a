#pragma once
// What the flowchart's split files share: finding nodes below a node and
// the status limit of the scene icons.
#include <cstdint>

#include "game/app/view/LayoutNodes.h"
#include "tvn/gui/GuiNode.h"

namespace mirel::app::menu::flowchartlocal {

// A scene of TIMELINE_DATA status below this has a status icon.
constexpr std::int32_t kIconStatusLimit = 23;

inline tvn::gui::GuiNode* below(tvn::gui::GuiNode* parent, const char* name)
{
    return parent != nullptr ? view::layoutnodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
}

// visit(node) for every node below `parent`, not `parent` itself.
template <class Visit>
void forEachBelow(tvn::gui::GuiNode& parent, Visit&& visit)
{
    for (tvn::gui::GuiNode* child = parent.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        view::layoutnodes::forEachInSubtreeOrAll(*child, orlet::OlQID(), visit);
    }
}

} // namespace mirel::app::menu::flowchartlocal
