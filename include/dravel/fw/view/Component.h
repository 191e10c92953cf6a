#pragma once
// A component of a view: matched to a GUI element inside its widget by name,
// with the components drawn inside it as its children.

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
    ConnectionObject* getFocusTarget() override;
    bool hasFocus() const override;
    void setHasFocus(bool on) override;
    // With the component's focus record: navigation, then bubbling from
    // the parent component or the widget.
    CommandResult handleFocusInput(Service& service, View& view, const FvInputValue& value) override;
    // The component's own input, then bubbling from the parent component
    // or the widget.
    CommandResult handleInput(Service& service, const FvInputValue& value, FvFocus* focus) override;
    // Navigation while bound and shown; empty otherwise.
    CommandResult dispatchInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus) override;
    // Among the objects connected to the component, by the command's
    // component name.
    Component* resolveTarget(Service& service, const Command& command, View& view) override;
    // ChangeSelectedIndex with an offset number changes the selection;
    // GetFocus moves the view's record of the component's group to it;
    // everything else is the common execution.
    CommandResult executeCommand(Service& service, View& view, const Command& command, FvFocus* focus) override;

    // Binds the element (nothing when null or already bound), shows the
    // focus on it when the component holds the mark, and binds the children
    // by name among its descendants (a list's item template included).
    void bindElement(Service& service, View& view, tvn::gui::IGuiElement* element);
    // Depth first: the highlight goes, the children are unbound and the GUI
    // requests released.
    void unbindElement(View& view);
    using ConnectionObject::bindElement;
    using ConnectionObject::unbindElement;
    // Moves the element's selection by `offset` by its kind; false when
    // unbound or the kind has no selection ("Unsupported ElementType %d").
    bool changeSelectedIndex(std::int32_t offset, bool loop);
    // A simulated press on the element through the GUI manager while the
    // element is ready for it and visible; empty otherwise.
    CommandResult click(Service& service, int button) override;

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

    // Itself when its flags let it take the cursor, else the first such
    // descendant, depth first; null when none.
    Component* findCursorTaker();

private:
    // A button (or a list pressed in a direction) holding this Service's
    // cursor handles its input in the GUI itself.
    bool isHeldBack(const Service& service, const FvInputValue& value) const;

    // Unless held back, the component's navigation; then the parent
    // component's, up to the widget, its layer and its frame.
    CommandResult bubbleInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus);
    CommandResult bubbleFromParent(Service& service, View& view, const FvInputValue& value, FvFocus* focus);
    // The view that owns the component's frame.
    View* owningView() const;

    std::uint8_t flags_ = 0;
    std::string name_;
    Widget* widget_ = nullptr;
    Component* parent_ = nullptr;
    std::vector<Component*> children_;
    std::shared_ptr<tvn::gui::GuiInterface> request_;
    std::shared_ptr<tvn::gui::GuiInterface> hoverRequest_;
    std::shared_ptr<tvn::gui::GuiInterface> leaveRequest_;
};

} // namespace dravel::fw::view
