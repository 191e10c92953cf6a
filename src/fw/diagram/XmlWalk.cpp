/*
 * Steps through XML elements depth-first by following parent pointers instead of recursing, and
 * reads integers from attributes. findNamed() is built on nextInSubtree().
 */
#include "fw/diagram/XmlWalk.h"

#include <climits>
#include <cstdlib>

#include <tinyxml2.h>

namespace dravel::fw::diagram::xml {

const tinyxml2::XMLElement* nextInSubtree(const tinyxml2::XMLElement* element, const tinyxml2::XMLElement* root)
{
    if (const tinyxml2::XMLElement* child = element->FirstChildElement()) return child;
    // root is tested before its siblings, so the walk ends there. With a null root the climb goes
    // on to the document, where ToElement() gives null.
    for (const tinyxml2::XMLElement* at = element; at != nullptr && at != root;) {
        if (const tinyxml2::XMLElement* sibling = at->NextSiblingElement()) return sibling;
        const tinyxml2::XMLNode* parent = at->Parent();
        at = parent != nullptr ? parent->ToElement() : nullptr;
    }
    return nullptr;
}

const tinyxml2::XMLElement* findNamed(const tinyxml2::XMLElement* start, const tinyxml2::XMLElement* root,
                                      std::string_view name)
{
    for (const tinyxml2::XMLElement* at = start; at != nullptr; at = nextInSubtree(at, root)) {
        if (name == at->Name()) return at;
    }
    return nullptr;
}

std::optional<int> leadingInt(const tinyxml2::XMLElement* element, const char* attribute)
{
    const char* text = element->Attribute(attribute);
    if (text == nullptr) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text) return 0;
    // strtol itself stops at the limits of long. Where long is no wider than int, these two tests
    // never hold and its result is already in range.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace dravel::fw::diagram::xml
