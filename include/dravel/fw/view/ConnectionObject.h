#pragma once
// The base of widgets and components: the focus moves drawn from them (their
// connections to other widgets and components of the same view), their
// input-type flags, the object the focus returns to inside them, and the pad
// navigation along the connections.
//
// Sections: loading and reachability (ConnectionObject.cpp), navigation
// (ConnectionObject_navigate.cpp).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "dravel/fw/view/Object.h"

namespace dravel::fw::diagram {
class Object;
}

namespace tvn::gui {
class IGuiElement;
}

namespace dravel::fw::view {

class Component;
class ConnectionObject;
class ViewBuilder;
class Widget;
struct DirectionalMove;
struct FvFocus;

// One focus move: the object it leads to and its unit direction on screen.
struct Connection {
    ConnectionObject* target;
    float dx;
    float dy;
    bool allowRepeat;
};

class ConnectionObject : public Object {
public:
    // Input-type flags: the highlight style (long press, repeat), can take
    // the cursor (has connections, "cursor"), "focus", the focus mark, and
    // "visible" 0 (the cursor is released rather than shown on the object's
    // own element).
    static constexpr std::uint16_t kInputFlagLongPress = 0x01;
    static constexpr std::uint16_t kInputFlagRepeat = 0x02;
    static constexpr std::uint16_t kInputFlagConnected = 0x04;
    static constexpr std::uint16_t kInputFlagCursor = 0x08;
    static constexpr std::uint16_t kInputFlagFocus = 0x10;
    static constexpr std::uint16_t kInputFlagFocusMark = 0x20;
    static constexpr std::uint16_t kInputFlagHidden = 0x40;
    static constexpr std::uint16_t kHighlightStyleMask = 0x03;

    // The GUI element the object is bound to; null while unbound.
    tvn::gui::IGuiElement* getElement() const { return element_; }
    void bindElement(tvn::gui::IGuiElement* element) { element_ = element; }
    void unbindElement() { element_ = nullptr; }
    // The element the cursor points at for a cursor index (0, or the
    // command type of the move bringing the focus): a list's selected item,
    // entered from the side of the move; an attachment list's current item;
    // a button's anchor; else the bound element.
    tvn::gui::IGuiElement* getCursorTarget(std::int32_t index) const;
    // The element the drawn cursor is placed on for a cursor target: a
    // button's cursor node, a magnetic slider's stop at its position, else
    // the target itself.
    static tvn::gui::IGuiElement* narrowCursorElement(tvn::gui::IGuiElement* target);
    // The input-type flags read from the definition, and the focus mark.
    std::uint16_t inputFlags() const { return inputFlags_; }
    // The object's element when the object can take the cursor (flags, or
    // a list, slider or attachment list) and its owner widget is shown;
    // else null.
    tvn::gui::IGuiElement* getCursorElement() const;
    void setFocusMark(bool on)
    {
        inputFlags_ = on ? inputFlags_ | kInputFlagFocusMark : inputFlags_ & ~kInputFlagFocusMark;
    }

    // One frame's input with a focus record (or null), at most once per
    // input serial: the direction commands, the move along the connections
    // when `focus` holds the System's cursor target of `service`, the button
    // commands, then the command map.
    CommandResult navigate(Service& service, View& view, const FvInputValue& value, FvFocus* focus);
    // The search along the connections for the pressed direction and the
    // focus move it leads to; false when nothing was chosen.
    bool moveInDirection(const DirectionalMove& move, FvFocus& focus);

    // Breadth first over connections, the parent and the children; `start`
    // itself first. Null when no object passes.
    static ConnectionObject* findConnected(ConnectionObject* start, const std::function<bool(ConnectionObject*)>& test);
    // `target` when it can be reached from `start`, else null.
    static ConnectionObject* reaches(ConnectionObject* start, ConnectionObject* target);
    // The nearest ancestor that one of `view`'s focus records reaches.
    ConnectionObject* findGroupedAncestor(const View& view) const;

    const std::vector<Connection>& connections() const { return connections_; }
    // Where the focus goes inside this object: the deepest connected object
    // found while it was built, or null.
    ConnectionObject* focusMemory() const { return focusMemory_; }
    // A counterpart's memory carried into this view.
    void setFocusMemory(ConnectionObject* object) { focusMemory_ = object; }

    // Appends one connection per link of `diagramObject` that leads to a
    // widget or component of the view being built; other links are skipped.
    void resolveConnections(const ViewBuilder& builder, const diagram::Object& diagramObject);

    virtual std::size_t getChildCount() const = 0;
    // Null outside the range.
    virtual ConnectionObject* getChild(std::size_t index) const = 0;
    // The parent component, else the widget; null for a widget.
    virtual ConnectionObject* getParentConnection() const = 0;
    // A widget is its own widget.
    virtual Widget* getWidget() = 0;
    virtual bool isComponent() const = 0;
    // Where the focus goes inside the object: the remembered focus, else the
    // first object (itself, then depth first) that can take the cursor by
    // its flags; null when none.
    virtual ConnectionObject* getFocusTarget() = 0;
    // The focus mark, or some descendant holding one.
    virtual bool hasFocus() const = 0;
    // On: some descendant holds the focus; off: recomputed from below.
    virtual void setHasFocus(bool on) = 0;
    // Remembers a non-null `object` as where the focus returns to and tells
    // the ancestors whether a focus sits below them.
    virtual void setFocusedDescendant(ConnectionObject* object);
    // Per frame: the input of a component holding one of `view`'s records
    // (navigation, then bubbling up), and the input a view's update hands
    // to every enabled record's component.
    virtual CommandResult handleFocusInput(Service& service, View& view, const FvInputValue& value) = 0;
    virtual CommandResult handleInput(Service& service, const FvInputValue& value, FvFocus* focus) = 0;

    // Highlights the element and makes the object the System's cursor
    // target (on), or takes both back (off); false unless the object holds
    // the focus mark and can take the cursor by its flags.
    bool setHighlighted(Service& service, bool on);
    // Off: the element's highlight goes. On: a button is highlighted by
    // style (plain, long press, repeat; style 3 not at all), other kinds
    // alike. False without an element.
    static bool setElementHighlight(bool on, tvn::gui::IGuiElement* element, std::uint16_t style);
    // Keeps a remembered cursor target only while it still belongs to the
    // object: one of a list's items (selected then; never with the
    // Service's navigation option), of an attachment list's items, or the
    // element or its anchor.
    void validateCursorTarget(Service& service, tvn::gui::IGuiElement*& target) const;

protected:
    // Reads the object's commands, input-type flags and connections and,
    // when it has connections, reports it to the context at its level.
    void load(LoadContext& context, const diagram::Object& data);
    // The component `lookUp` gives for the command's component name; the
    // not-found lines are logged for this object.
    Component* findNamedTarget(const Command& command,
                               const std::function<Component*(const std::string& name)>& lookUp) const;

    ConnectionObject* focusMemory_ = nullptr;
    std::uint16_t inputFlags_ = 0;

private:
    struct Search;
    void readInputTypes(const ViewBuilder& builder, const diagram::Object& data);
    void search(Search& state, float ux, float uy);

    std::vector<Connection> connections_;
    tvn::gui::IGuiElement* element_ = nullptr;
    std::uint32_t lastInputSerial_ = 0;
};

} // namespace dravel::fw::view
