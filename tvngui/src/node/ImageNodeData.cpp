/*
 * Ties seven layout keys to small reader functions, each of which takes one typed value from a
 * layout element and hands it to an ImageNode setter. The constructor passes the key table to the
 * NodePropertyTable base along with the message for a repeated key. The readers hold no state,
 * supply 0, false or an empty QID as the default, and return true whatever the value was.
 */
#include "ImageNodeData.h"

#include <array>

#include "ImageNode.h"

namespace tvn::gui {
namespace {

bool readAssetLabel(ImageNode& node, const GutElement& element)
{
    node.setLayoutAssetLabel(element.getQID(node.isHashLongNames(), orlet::OlQID()));
    return true;
}

bool readChipIndex(ImageNode& node, const GutElement& element)
{
    node.setLayoutChipIndex(element.getInt(0));
    return true;
}

bool readFlipH(ImageNode& node, const GutElement& element)
{
    node.setFlipH(element.getBool(false));
    return true;
}

bool readFlipV(ImageNode& node, const GutElement& element)
{
    node.setFlipV(element.getBool(false));
    return true;
}

bool readNoTexture(ImageNode& node, const GutElement& element)
{
    node.setNoTexture(element.getBool(false));
    return true;
}

bool readImageAspect(ImageNode& node, const GutElement& element)
{
    node.setImageAspect(element.getBool(false));
    return true;
}

bool readShearRange(ImageNode& node, const GutElement& element)
{
    // Read as an integer and then converted, so 12 in the layout reaches the node as 12.0f.
    node.setShearRange(static_cast<float>(element.getInt(0)));
    return true;
}

constexpr std::array<ImageNodeData::Entry, 7> kEntries = {{
    {"ImageAssetLabel", readAssetLabel},
    {"ChipIndex", readChipIndex},
    {"FlipH", readFlipH},
    {"FlipV", readFlipV},
    {"NoTexture", readNoTexture},
    {"ImageAspect", readImageAspect},
    {"ShearRange", readShearRange},
}};

} // namespace

ImageNodeData::ImageNodeData() : NodePropertyTable(kEntries, "ImageNode key already exits [%s]") {}

} // namespace tvn::gui
