/*
 * Turns layout properties into setter calls on a node that draws text with digit images. A table
 * pairs each property name with a static reader, which fetches the element's value, falling back
 * to a default, and hands it to the node. The readers keep no state of their own. The dummy value
 * is the one property that stores a text, and it does so only when the node's manager asks for it.
 */
#include "NumericalNodeData.h"

#include <cstdint>

#include "tvn/gui/GuiServices.h"
#include "NumericalNode.h"

namespace tvn::gui {

const NumericalNodeData::Entry NumericalNodeData::kProperties[10] = {
    {"ImageAssetLabel", &NumericalNodeData::readImageAssetLabel},
    {"NumFigure", &NumericalNodeData::readNumFigure},
    {"NumWidth", &NumericalNodeData::readNumWidth},
    {"SendWidth", &NumericalNodeData::readSendWidth},
    {"ZeroPadding", &NumericalNodeData::readZeroPadding},
    {"SkipHalftone", &NumericalNodeData::readSkipHalftone},
    {"IsUsePrice", &NumericalNodeData::readIsUsePrice},
    {"Alignment", &NumericalNodeData::readAlignment},
    {"ShearRange", &NumericalNodeData::readShearRange},
    {"DummyValue", &NumericalNodeData::readDummyValue},
};

NumericalNodeData::NumericalNodeData() : NumericalNodeData(kProperties) {}

NumericalNodeData::NumericalNodeData(std::span<const Entry> entries)
    : NodePropertyTable(entries, "NumericalNode key already exits [%s]")
{
}

bool NumericalNodeData::readImageAssetLabel(NumericalNode& node, const GutElement& element)
{
    node.readImageAssetLabel(element.getQID(node.isHashLongNames(), orlet::OlQID()));
    return true;
}

// The three widths are kept in 8 bits, as the layout's integers are cut.
bool NumericalNodeData::readNumFigure(NumericalNode& node, const GutElement& element)
{
    // Only the low 8 bits survive, so 256 becomes 0 and -1 becomes 255. With zero padding on, 5
    // figures and the value 42 give the text ppp42.
    node.setNumFigure(static_cast<std::uint8_t>(element.getInt(0)));
    return true;
}

bool NumericalNodeData::readNumWidth(NumericalNode& node, const GutElement& element)
{
    node.setNumWidth(static_cast<std::uint8_t>(element.getInt(0)));
    return true;
}

bool NumericalNodeData::readSendWidth(NumericalNode& node, const GutElement& element)
{
    // The step from one figure's start to the next, apart from the figure width: three figures 20
    // wide with a step of 18 span 20 + 2 * 18 = 56 at resolution level 1.
    node.setSendWidth(static_cast<std::uint8_t>(element.getInt(0)));
    return true;
}

bool NumericalNodeData::readZeroPadding(NumericalNode& node, const GutElement& element)
{
    // The number setters read this flag when they run, so a later change does not rebuild a stored
    // text.
    node.setZeroPadding(element.getBool(false));
    return true;
}

bool NumericalNodeData::readSkipHalftone(NumericalNode& node, const GutElement& element)
{
    node.setSkipHalftone(element.getBool(false));
    return true;
}

bool NumericalNodeData::readIsUsePrice(NumericalNode& node, const GutElement& element)
{
    node.setUsePrice(element.getBool(false));
    return true;
}

bool NumericalNodeData::readAlignment(NumericalNode& node, const GutElement& element)
{
    node.setAlignment(element.getAnchor(NumericalNode::kLeftTop));
    return true;
}

bool NumericalNodeData::readShearRange(NumericalNode& node, const GutElement& element)
{
    node.setShearRange(static_cast<float>(element.getInt(0)));
    return true;
}

// A value to show while a layout is previewed or dummy values are asked for
// (the manager's host byte B); otherwise the game sets the text.
bool NumericalNodeData::readDummyValue(NumericalNode& node, const GutElement& element)
{
    const GuiServices* manager = node.getGuiManager();
    if (manager == nullptr || !(manager->isPreviewMode() || manager->getHostByteB())) {
        return true;
    }
    const char* text = element.getString();
    // Stored as it stands, without padding to NumFigure; more than 19 characters are refused and
    // the earlier text stays.
    node.setNumber(*text != '\0' ? text : "0");
    return true;
}

} // namespace tvn::gui
