#pragma once
// A component of a view: matched to a GUI element inside its widget by name,
// with the components drawn inside it as its children.
//
// Stand-in: binding to the GUI element, input bubbling, commands, clicks and
// focus marks come with the views' input layer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/view/ConnectionObject.h"

namespace tvn::gui {
class GuiInterface;
}

namespace dravel::fw::view {

class ComponentData;

class Component : public ConnectionObject {
public:
    // `parent` is null for a top-level component of `widget`.
    void build(LoadContext& context, Widget& widget, Component* parent, const ComponentData& data);

    const std::string& getName() const override { return name_; }
    Object* getParent() const override;
    std::size_t getChildCount() const override { return children_.size(); }
    ConnectionObject* getChild(std::size_t index) const override;
    ConnectionObject* getParentConnection() const override;
    Widget* getWidget() override { return widget_; }
    bool isComponent() const override { return true; }

    Widget* widget() const { return widget_; }
    Component* parent() const { return parent_; }
    // The child components (owned by the view).
    const std::vector<Component*>& children() const { return children_; }
    // The first child of that exact name, or null.
    Component* findChild(std::string_view name) const;

    // A new pointer-over (pointer-out) request for the bound element, kept
    // by the component so that the GUI manager's weak reference lives as
    // long as the component; it replaces the previous one.
    std::weak_ptr<tvn::gui::GuiInterface> renewHoverRequest();
    std::weak_ptr<tvn::gui::GuiInterface> renewLeaveRequest();

private:
    std::string name_;
    Widget* widget_ = nullptr;
    Component* parent_ = nullptr;
    std::vector<Component*> children_;
    std::shared_ptr<tvn::gui::GuiInterface> hoverRequest_;
    std::shared_ptr<tvn::gui::GuiInterface> leaveRequest_;
};

} // namespace dravel::fw::view
