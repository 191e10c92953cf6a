#pragma once
// The reference to one cell of a page: the `object` element (or null for a
// bare `mxCell`), its `mxCell`, and the id and parent texts. Texts point into
// the parsed document and live as long as the page holding it.
#include <memory>
#include <string_view>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace dravel::fw::diagram {

class RegexCache;

// One attribute of an `object` element other than `label` and `id`.
struct Property {
    const char* name;
    const char* value;
};

class CellRef {
public:
    const tinyxml2::XMLElement* objectElement = nullptr;
    const tinyxml2::XMLElement* cellElement = nullptr;
    const char* id = nullptr; // null: the element is not a cell
    const char* parent = nullptr;

    // Reads `element` as a cell: an `mxCell`, or an `object` with an `mxCell`
    // in its subtree, either with an `id`. Anything else gives an empty ref.
    static CellRef read(RegexCache& regexCache, const tinyxml2::XMLElement* element);

    explicit operator bool() const { return id != nullptr; }

    // The `object` element's attributes but `label` and `id`, in attribute
    // order; built on the first call and shared by copies made after it.
    const std::vector<Property>& getProperties() const;
    // The value of the first property named exactly `name`, or null.
    const char* findProperty(std::string_view name) const;

private:
    mutable std::shared_ptr<const std::vector<Property>> properties_;
};

} // namespace dravel::fw::diagram
