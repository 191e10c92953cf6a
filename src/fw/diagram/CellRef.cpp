/*
 * Reads one XML element as a diagram cell, either a bare mxCell or an object element wrapped
 * around one. The result points into the XML document, which must therefore outlive it. An element
 * of another name, an object without an mxCell, or a cell without an id gives an empty CellRef.
 */
#include "dravel/fw/diagram/CellRef.h"

#include <cstring>

#include <re2/re2.h>
#include <tinyxml2.h>

#include "dravel/fw/diagram/RegexCache.h"
#include "fw/diagram/XmlWalk.h"

namespace dravel::fw::diagram {

CellRef CellRef::read(RegexCache& regexCache, const tinyxml2::XMLElement* element)
{
    CellRef cell;
    const re2::RE2* cellName = regexCache.get("object|mxCell");
    const char* name = element->Name();
    if (cellName == nullptr || !re2::RE2::FullMatch(name, *cellName)) return cell;
    if (std::strcmp(name, "object") == 0) {
        const tinyxml2::XMLElement* cellElement = xml::findNamed(element, element, "mxCell");
        if (cellElement == nullptr) return cell;
        cell.objectElement = element;
        cell.cellElement = cellElement;
    } else {
        cell.cellElement = element;
    }
    // A wrapped cell takes its id from the object element, but its parent from the mxCell inside.
    cell.id = element->Attribute("id");
    // The element pointers are already set here, so a fresh CellRef is returned to count as empty.
    if (cell.id == nullptr) return CellRef{};
    cell.parent = cell.cellElement->Attribute("parent");
    return cell;
}

const std::vector<Property>& CellRef::getProperties() const
{
    // The list is built on first use and then kept. A bare mxCell gets an empty list.
    if (!properties_) {
        auto list = std::make_shared<std::vector<Property>>();
        if (objectElement != nullptr) {
            for (const tinyxml2::XMLAttribute* at = objectElement->FirstAttribute(); at != nullptr; at = at->Next()) {
                if (std::strcmp(at->Name(), "label") != 0 && std::strcmp(at->Name(), "id") != 0) {
                    list->push_back(Property{at->Name(), at->Value()});
                }
            }
        }
        properties_ = std::move(list);
    }
    return *properties_;
}

const char* CellRef::findProperty(std::string_view name) const
{
    for (const Property& property : getProperties()) {
        if (name == property.name) return property.value;
    }
    return nullptr;
}

} // namespace dravel::fw::diagram
