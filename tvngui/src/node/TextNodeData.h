#pragma once
// The layout-property table of the 39 properties of a TextNode, from
// "FontName" on. A name given twice keeps its first handler.
#include <span>

#include "NodePropertyTable.h"

namespace tvn::gui {

class TextNode;

class TextNodeData : public NodePropertyTable<TextNode> {
public:
    TextNodeData();
    // The property names in table order.
    static std::span<const Entry> entries();
};

} // namespace tvn::gui
