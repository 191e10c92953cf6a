#pragma once
// A view: one screen state of the view tree, owning the frames, widgets and
// components its detail page describes, its focus records (one per focus
// group) and its per-frame input. Game views derive from it.
//
// Sections: building and look-ups (View.cpp), per-frame input
// (View_input.cpp), focus (View_focus.cpp).
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "dravel/fw/view/Object.h"

namespace tvn::gui {
class GuiMenu;
class IGuiElement;
class IGuiEventListener;
} // namespace tvn::gui

namespace dravel::fw::view {

class Component;
class ElementLookup;
class Service;
class Frame;
class ViewDetailData;
class ViewNodeData;
class Widget;
struct FvFocus;

class View : public Object {
public:
    View() = default;

    // Called by the view builder for every node with this view's name:
    // takes the name, makes one widget and one component per description of
    // `detail` (may be null) and builds the frames, then adds the node's
    // children (views made before the build).
    void build(LoadContext& context, const ViewNodeData& node, const ViewDetailData* detail);

    const std::string& getName() const override { return name_; }
    // A view's path starts at itself.
    Object* getParent() const override { return nullptr; }
    // The view's own command map; when it gives nothing, onUserInput
    // answering true gives {view, UserImplemented}.
    CommandResult dispatchInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus) override;

    View* parent() const { return parent_; }
    const std::vector<View*>& children() const { return children_; }
    const std::vector<std::shared_ptr<Frame>>& frames() const { return frames_; }
    // Every component and widget of the view, flat, in description order.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    const std::vector<std::shared_ptr<Widget>>& widgets() const { return widgets_; }
    // The first frame of that exact name, or null.
    Frame* findFrame(std::string_view name) const;
    // The first component of that exact name, or null.
    Component* findComponentByName(std::string_view name) const;

    // --- Focus records ---------------------------------------------------
    // The records in creation order.
    const std::list<FvFocus*>& focusOrder() const { return focusOrder_; }
    // A new record held by `component`, which gets the focus mark.
    std::shared_ptr<FvFocus> addFocus(Component& component);
    // The first record whose component reaches `component` through
    // connections, parents and children; null when none.
    FvFocus* findFocusOf(Component* component) const;
    // The record of `component`'s group made to move to it at the next late
    // update (refused with a line when it cannot take the cursor); null
    // when no record reaches it.
    FvFocus* moveFocus(Component* component, tvn::gui::IGuiElement* target);

    // Objects whose commands answer pad events take part in every frame's
    // input, by nesting level (0 the view, 1 frames and layers, 2 widgets,
    // 3 components, deeper for child components).
    void addInputLevel(Object& object, std::uint16_t level);

    // Some component of the view holds the focus mark; refreshFocus
    // recomputes it from the frames.
    bool hasFocus() const { return (flags_ & 0x01) != 0; }
    void refreshFocus();
    const std::vector<std::list<Object*>>& inputLevels() const { return inputLevels_; }

    // --- What the Service asks of its views ------------------------------
    // The first frame whose name pattern matches the whole menu name binds
    // it; the other frames are not asked.
    void bindMenu(Service& service, tvn::gui::GuiMenu* menu);
    // Every bound frame forgets its menu (all of them, or those bound to
    // `menu`).
    void unbindMenus();
    void unbindMenu(tvn::gui::GuiMenu* menu);
    // The view is being entered from `previous` / left for `next`.
    virtual void onEnter(Service& service, View* previous);
    virtual void onLeave(Service& service, View* next);
    // A game view's own input hook: true when it took the input.
    virtual bool onUserInput(Service& service, const FvInputValue& value);

    // --- GUI events (View_events.cpp) --------------------------------------
    // Each runs the event's command of the component bound to the element
    // (nothing without one). A click or long press that runs nothing moves
    // the focus to the component.
    virtual void onFocusRequest(Service& service, tvn::gui::IGuiElement* element);
    virtual void onButtonClicked(Service& service, tvn::gui::IGuiElement* element);
    virtual void onButtonLongPressed(Service& service, tvn::gui::IGuiElement* element);
    virtual void onCollisionClicked(Service& service, tvn::gui::IGuiElement* element);
    virtual void onFocusRequestKeep(Service& service, tvn::gui::IGuiElement* element);
    // A list consumes every input: its handler first, then its record's
    // component; a button set likewise without the handler; other elements
    // only when their record's component produced a command.
    virtual bool onTvnguiInput(Service& service, tvn::gui::IGuiEventListener* handler, tvn::gui::IGuiElement* element,
                               const FvInputValue& value);
    // onListItemClicked on the element's record's component, else on its
    // bound component.
    virtual void onListItemClicked(Service& service, tvn::gui::IGuiElement* element);
    // The list's cursor ran past an edge: at the next update the list's
    // record's component is sent `direction`, unless the record's cursor
    // target changed meanwhile. Nothing without a record on the list.
    void queueListOverflow(tvn::gui::IGuiElement* list, std::uint32_t direction);
    // The list's cursor moved to item `index`: the component named like the
    // item template binds to that item, and the list's record moves to the
    // list with the item as its cursor target.
    void onListSelectionChanged(Service& service, tvn::gui::IGuiElement* list, std::int32_t index);
    // A scroll of (dx, dy) inside the element's container: the opposite
    // directions are sent to the records' components the element contains.
    virtual void onDirectionalMove(Service& service, tvn::gui::IGuiElement* element, float dx, float dy);
    // The widget events of the widget bound to that GUI widget node.
    virtual void onWidgetOpen(Service& service, tvn::gui::IGuiElement* widget);
    virtual void onWidgetOpened(Service& service, tvn::gui::IGuiElement* widget);
    virtual void onWidgetClosed(Service& service, tvn::gui::IGuiElement* widget);
    // Every component bound inside the item highlighted (or not), every
    // record on such a component enabled (or not).
    void setItemHighlighted(Service& service, tvn::gui::IGuiElement* item, bool on);
    void setItemFocusEnabled(tvn::gui::IGuiElement* item, bool on);
    // A pointer press and release of `button` at (0, 0) over three frames
    // through the engine main frame; empty without one.
    CommandResult click(Service& service, int button) override;

    // The first component bound to the element, or null.
    Component* findComponentBoundTo(const tvn::gui::IGuiElement* element) const;
    // The first record whose component is bound to the element, or null.
    FvFocus* findFocusByElement(const tvn::gui::IGuiElement* element) const;
    // The component that stands for the element and the cursor target in it:
    // a list item gives the component of its nearest enclosing list that has
    // one (and the item); other elements their own component (a list only
    // without `keep`), else their owner's.
    std::pair<Component*, tvn::gui::IGuiElement*> findComponentOfElement(tvn::gui::IGuiElement* element,
                                                                         bool keep) const;
    // The focus of the element's component group moved to it.
    FvFocus* focusElement(tvn::gui::IGuiElement* element, bool keep);

    // A game view's hooks: a command came out of the input, the focus of a
    // group moved.
    virtual void onCommandDone(Service& service, const FvInputValue& value, const CommandResult& result);
    virtual void onFocusChanged(Service& service, Component* oldComponent, tvn::gui::IGuiElement* oldTarget,
                                Component* newComponent, tvn::gui::IGuiElement* newTarget);

    // --- Per frame (View_input.cpp) --------------------------------------
    // Runs the queued tasks, reads the frame's input (zero under the
    // System's input lock) and hands it to the focus records' components
    // and to the view's own commands.
    void update(Service& service);
    // The listen-always objects, deepest level first, then the pending
    // focus moves.
    void lateUpdate(Service& service);
    // Runs at the start of the next update.
    void addTask(std::function<void(Service&)> task) { tasks_.push_back(std::move(task)); }
    const FvInputValue& input() const { return input_; }
    void clearInput() { input_ = {}; }

    // --- Focus (View_focus.cpp) ------------------------------------------
    // The old component's highlight goes; the new one, when it can take the
    // cursor, becomes the System's cursor target, is highlighted and is
    // revealed in its scroll view (unless the Service's option says no).
    void focusChanged(Service& service, Component* oldComponent, tvn::gui::IGuiElement* oldTarget,
                      Component* newComponent, tvn::gui::IGuiElement* newTarget, bool immediate);
    // Every record goes, its component told that it lost the focus.
    void clearFocus(Service& service);
    // The onViewEntered ChangeFocus: a new record on every component of the
    // named name; false (with two lines) without a component parameter.
    bool runEnterCommand(Service& service, const Command& command);
    // The remembered focus of every widget and component with a namesake in
    // the passage's previous view becomes the counterpart of the namesake's.
    void takeOverFocusMemory(ElementLookup& transition);

private:
    // One focus record per focus group: every component asking for focus
    // that is not below or connected to one that has a record already.
    void formFocusGroups();
    void completeFocusMove(Service& service, FvFocus& record);

    std::string name_;
    View* parent_ = nullptr;
    std::vector<View*> children_;
    std::vector<std::shared_ptr<Frame>> frames_;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<std::shared_ptr<Widget>> widgets_;
    std::list<std::shared_ptr<FvFocus>> focusRecords_;
    std::list<FvFocus*> focusOrder_;
    std::vector<std::list<Object*>> inputLevels_;
    std::list<std::function<void(Service&)>> tasks_;
    FvInputValue input_;
    std::uint8_t flags_ = 0;
};

} // namespace dravel::fw::view
