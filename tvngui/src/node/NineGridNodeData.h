#pragma once
// The layout-property table of the four properties of a NineGridNode, from "ImageAssetLabel" on.
#include <span>

#include "NodePropertyTable.h"

namespace tvn::gui {

class NineGridNode;

class NineGridNodeData : public NodePropertyTable<NineGridNode> {
public:
    // The four properties.
    NineGridNodeData();
    // The given entries in order; a name whose key is taken already logs
    // "NineGridNode key already exits [%s]".
    explicit NineGridNodeData(std::span<const Entry> entries);

private:
    // The handlers write the node's layout fields, which NineGridNode opens
    // to this class only.
    static bool readImageAssetLabel(NineGridNode& node, const GutElement& element);
    static bool readChipIndex(NineGridNode& node, const GutElement& element);
    static bool readRectOffset(NineGridNode& node, const GutElement& element);
    static bool readShearRange(NineGridNode& node, const GutElement& element);

    static const Entry kProperties[4];
};

} // namespace tvn::gui
