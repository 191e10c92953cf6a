#pragma once
// A widget of a view: matched to a GUI widget of its layer by name, holding
// the components drawn inside it.

#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/view/ConnectionObject.h"

namespace dravel::fw::view {

class Component;
class Layer;
class WidgetData;

class Widget : public ConnectionObject {
public:
    void build(LoadContext& context, Layer& layer, const WidgetData& data);

    const std::string& getName() const override { return name_; }
    Object* getParent() const override;
    std::size_t getChildCount() const override { return components_.size(); }
    ConnectionObject* getChild(std::size_t index) const override;
    ConnectionObject* getParentConnection() const override { return nullptr; }
    Widget* getWidget() override { return this; }
    bool isComponent() const override { return false; }
    ConnectionObject* getFocusTarget() override;
    bool hasFocus() const override;
    void setHasFocus(bool on) override;
    // Also recomputes the has-focus bits of the layer, frame and view.
    void setFocusedDescendant(ConnectionObject* object) override;
    // Navigation when the widget holds a record itself; no bubbling.
    CommandResult handleFocusInput(Service& service, View& view, const FvInputValue& value) override;
    // The widget's own input commands.
    CommandResult handleInput(Service& service, const FvInputValue& value, FvFocus* focus) override;
    // The widget's own input, then its layer's, then its frame's.
    CommandResult bubbleInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus);
    // Navigation with the bound GUI widget; empty while unbound.
    CommandResult dispatchInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus) override;
    // Among the top-level components, by the command's component name.
    Component* resolveTarget(Service& service, const Command& command, View& view) override;

    // Binds the GUI widget node and, by name, the components to the
    // elements of its tree (the walk ends once every component was bound);
    // the focus records inside a tab's pages stay enabled only on the
    // selected page.
    void bindElement(Service& service, View& view, tvn::gui::IGuiElement* widgetNode);
    // Every bound component unbound, the widget node forgotten.
    void unbindElement(View& view);
    using ConnectionObject::bindElement;
    using ConnectionObject::unbindElement;

    Layer* layer() const { return layer_; }
    // The top-level components (owned by the view).
    const std::vector<Component*>& components() const { return components_; }
    // The first top-level component of that exact name, or null.
    Component* findComponent(std::string_view name) const;

private:
    Layer* layer_ = nullptr;
    std::string name_;
    std::vector<Component*> components_;
    std::uint8_t flags_ = 0;
};

} // namespace dravel::fw::view
