#pragma once
// Element walks and number reading shared by the page reader's files. Every
// walk is a loop, so a deep document cannot exhaust the stack.
#include <optional>
#include <string_view>

namespace tinyxml2 {
class XMLElement;
}

namespace dravel::fw::diagram::xml {

// The element after `element` in a depth-first walk of `root`'s subtree
// (first child, else next sibling, else an ancestor's next sibling), never
// leaving the subtree; null at its end.
const tinyxml2::XMLElement* nextInSubtree(const tinyxml2::XMLElement* element, const tinyxml2::XMLElement* root);

// The first element named exactly `name` from `start` on (itself first) in a
// depth-first walk of `root`'s subtree, or null.
const tinyxml2::XMLElement* findNamed(const tinyxml2::XMLElement* start, const tinyxml2::XMLElement* root,
                                      std::string_view name);

// The leading decimal integer of an attribute ("12.5" is 12, clamped to the
// int range); nullopt when the attribute is missing, 0 when it holds no
// leading integer.
std::optional<int> leadingInt(const tinyxml2::XMLElement* element, const char* attribute);

} // namespace dravel::fw::diagram::xml
