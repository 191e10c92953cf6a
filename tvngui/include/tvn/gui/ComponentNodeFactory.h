#pragma once
// Makes component nodes from layout elements by their type names; one
// factory per GUI manager.
//
// Stand-in: the component types' creators plug in here. Until then it knows
// the kinds the node layer has: "ComponentNode" (a plain component) and
// "ButtonComponentNode", made by the node factory, and the dialog
// ("DialogComponentNode") and input-text ("InputTextComponentNode")
// components; each reads its layout element. Every other type name is
// unsupported.
#include <cstdint>
#include <map>

namespace tvn::gui {

class ComponentNode;
class GuiNode;
class GuiManager;
class GuiWidget;
class GutElement;

class ComponentNodeFactory {
public:
    explicit ComponentNodeFactory(GuiManager& manager);
    ~ComponentNodeFactory();
    ComponentNodeFactory(const ComponentNodeFactory&) = delete;
    ComponentNodeFactory& operator=(const ComponentNodeFactory&) = delete;

    // A new component for the element under `parent` (not yet appended), or
    // null (logged) when no creator knows the type name.
    ComponentNode* generateElement(const char* typeName, const GutElement& element, GuiWidget* widget, GuiNode* parent);

private:
    using Creator = ComponentNode* (*)(const GutElement& element, GuiWidget* widget, GuiNode* parent);

    // By the CRC-32 of the type name.
    std::map<std::uint32_t, Creator> creators_;
};

} // namespace tvn::gui
