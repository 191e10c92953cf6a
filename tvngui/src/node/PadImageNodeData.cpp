/*
 * Connects the layout keys Define, Arrow and ShearRange to small reader functions, each of which
 * takes one value from the element, hands it to the matching PadImageNode setter and reports true
 * whatever the value was.
 */
#include "PadImageNodeData.h"

#include <array>

#include "PadImageNode.h"

namespace tvn::gui {
namespace {

bool readDefine(PadImageNode& node, const GutElement& element)
{
    node.setDefine(element.getInt(0));
    return true;
}

bool readArrow(PadImageNode& node, const GutElement& element)
{
    node.setArrowText(element.getString());
    return true;
}

bool readShearRange(PadImageNode& node, const GutElement& element)
{
    // The layout holds a whole number; the node keeps it as a float.
    node.setShearRange(static_cast<float>(element.getInt(0)));
    return true;
}

constexpr std::array<PadImageNodeData::Entry, 3> kPadImageEntries = {{
    {"Define", readDefine},
    {"Arrow", readArrow},
    {"ShearRange", readShearRange},
}};

} // namespace

// The pad table logs its duplicates with the image table's words.
PadImageNodeData::PadImageNodeData() : NodePropertyTable(kPadImageEntries, "ImageNode key already exits [%s]") {}

} // namespace tvn::gui
