#pragma once
// The layout-property table of the seven properties of an ImageNode, from "ImageAssetLabel" on.
#include "NodePropertyTable.h"

namespace tvn::gui {

class ImageNode;

class ImageNodeData : public NodePropertyTable<ImageNode> {
public:
    ImageNodeData();
};

} // namespace tvn::gui
