#pragma once
// Makes the node a layout element describes from its type name; one factory
// per GUI manager. It knows 83 type names, keyed by their CRC-32: the node
// types, the 24 component types, and for each component type (and for none)
// a reference to a component of the same widget and one to a general
// component file, which copy that component and apply the referring
// element's own values over the copy.
#include <cstdint>
#include <map>
#include <span>
#include <string_view>

namespace tvn::gui {

class ComponentNode;
class GuiNode;
class GuiServices;
class GuiWidget;
class GutElement;

class ComponentNodeFactory {
public:
    // Elements nested deeper than this (counted across referenced component
    // files) are refused, so no layout can exhaust the call stack.
    static constexpr std::int32_t kMaxElementDepth = 256;

    struct ElementGenerator;

    explicit ComponentNodeFactory(GuiServices& manager);
    ~ComponentNodeFactory();
    ComponentNodeFactory(const ComponentNodeFactory&) = delete;
    ComponentNodeFactory& operator=(const ComponentNodeFactory&) = delete;

    // Every type name the factory knows, in registration order.
    static std::span<const std::string_view> getTypeNames();

    // A new node for `element` under `parent` (not appended), or null: an
    // unknown type name (logged), a creator that failed (logged by it) or an
    // element nested too deep (logged).
    GuiNode* generateElement(const char* typeName, const GutElement& element, GuiWidget* widget, GuiNode* parent);
    // A node for every child element of `element` (the parent's "Children"),
    // typed by the child's name, appended to `parent` in document order;
    // unknown names are logged and skipped.
    void generateChildren(const GutElement& element, GuiNode& parent);
    // The root component of the general component file the element's
    // Reference/FilePath names (extension ignored), loaded once per manager;
    // null when it is missing or does not load.
    ComponentNode* findRefComponentNodeFromFile(const GutElement& element, GuiWidget* widget);
    // The component of the widget node `parent` whose label hash matches the
    // element's Reference/Label; null when there is none registered so far.
    ComponentNode* findRefComponentNodeFromWidget(const GutElement& element, GuiNode* parent, bool hashLongNames);

    GuiServices& getOwner() const { return owner_; }

private:
    void registerGenerators();

    GuiServices& owner_;
    // By the CRC-32 of the type name; the entries are static.
    std::map<std::uint32_t, const ElementGenerator*> generators_;
    // Creators running now; layouts load on the GUI thread only.
    std::int32_t depth_ = 0;
};

} // namespace tvn::gui
