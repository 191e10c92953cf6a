#pragma once
// The layout-property table of the ten properties of a NumericalNode, from "ImageAssetLabel" on.
#include <span>

#include "NodePropertyTable.h"

namespace tvn::gui {

class NumericalNode;

class NumericalNodeData : public NodePropertyTable<NumericalNode> {
public:
    // The ten properties.
    NumericalNodeData();
    // The given entries in order; a name whose key is taken already logs
    // "NumericalNode key already exits [%s]".
    explicit NumericalNodeData(std::span<const Entry> entries);

private:
    static bool readImageAssetLabel(NumericalNode& node, const GutElement& element);
    static bool readNumFigure(NumericalNode& node, const GutElement& element);
    static bool readNumWidth(NumericalNode& node, const GutElement& element);
    static bool readSendWidth(NumericalNode& node, const GutElement& element);
    static bool readZeroPadding(NumericalNode& node, const GutElement& element);
    static bool readSkipHalftone(NumericalNode& node, const GutElement& element);
    static bool readIsUsePrice(NumericalNode& node, const GutElement& element);
    static bool readAlignment(NumericalNode& node, const GutElement& element);
    static bool readShearRange(NumericalNode& node, const GutElement& element);
    static bool readDummyValue(NumericalNode& node, const GutElement& element);

    static const Entry kProperties[10];
};

} // namespace tvn::gui
