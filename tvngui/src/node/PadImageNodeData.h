#pragma once
// The layout-property table of the three properties of a PadImageNode (Define, Arrow, ShearRange), from "Define" on.
#include "NodePropertyTable.h"

namespace tvn::gui {

class PadImageNode;

class PadImageNodeData : public NodePropertyTable<PadImageNode> {
public:
    PadImageNodeData();
};

} // namespace tvn::gui
