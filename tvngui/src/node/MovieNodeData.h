#pragma once
// The layout-property table of a MovieNode: its one property, "URL".
#include "NodePropertyTable.h"

namespace tvn::gui {

class MovieNode;

class MovieNodeData : public NodePropertyTable<MovieNode> {
public:
    MovieNodeData();
};

} // namespace tvn::gui
