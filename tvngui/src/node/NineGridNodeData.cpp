/*
 * Fills a nine-grid node's own fields from its layout elements: the base table finds the handler
 * for an element's name key, and the handler writes one value to the node and answers true, so
 * reading goes on to the next sibling.
 */
#include "NineGridNodeData.h"

#include "NineGridNode.h"

namespace tvn::gui {

const NineGridNodeData::Entry NineGridNodeData::kProperties[4] = {
    {"ImageAssetLabel", &NineGridNodeData::readImageAssetLabel},
    {"ChipIndex", &NineGridNodeData::readChipIndex},
    {"RectOffset", &NineGridNodeData::readRectOffset},
    {"ShearRange", &NineGridNodeData::readShearRange},
};

NineGridNodeData::NineGridNodeData() : NineGridNodeData(kProperties) {}

NineGridNodeData::NineGridNodeData(std::span<const Entry> entries)
    : NodePropertyTable(entries, "NineGridNode key already exits [%s]")
{
}

bool NineGridNodeData::readImageAssetLabel(NineGridNode& node, const GutElement& element)
{
    node.label_ = element.getQID(node.isHashLongNames(), orlet::OlQID());
    // A zero label asks for no asset, so nothing is resolved and the node's asset stays as it was.
    if (!isZeroId(node.label_)) {
        node.resolveAsset(true);
    }
    return true;
}

bool NineGridNodeData::readChipIndex(NineGridNode& node, const GutElement& element)
{
    // Narrowing keeps the low 16 bits: 65536 would arrive as 0.
    node.chipIndex_ = static_cast<std::int16_t>(element.getInt(0));
    return true;
}

bool NineGridNodeData::readRectOffset(NineGridNode& node, const GutElement& element)
{
    node.rectOffset_ = element.getShortRect();
    return true;
}

bool NineGridNodeData::readShearRange(NineGridNode& node, const GutElement& element)
{
    node.shearRange_ = static_cast<float>(element.getInt(0));
    return true;
}

} // namespace tvn::gui
