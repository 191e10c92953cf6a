#pragma once
// The base of widgets and components: the focus moves drawn from them (their
// connections to other widgets and components of the same view) and the
// object the focus returns to inside them.
//
// Stand-in: input-type flags, command maps, focus marks and navigation along
// the connections join here with the views' input layer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dravel/fw/view/Object.h"

namespace dravel::fw::diagram {
class Object;
}

namespace tvn::gui {
class IGuiElement;
}

namespace dravel::fw::view {

class ConnectionObject;
class ViewBuilder;
class Widget;

// One focus move: the object it leads to and its unit direction on screen.
struct Connection {
    ConnectionObject* target;
    float dx;
    float dy;
    bool allowRepeat;
};

class ConnectionObject : public Object {
public:
    // Input-type flag: the object's "visible" input type was 0, so the
    // cursor is released rather than shown on its own element.
    static constexpr std::uint16_t kInputFlagHidden = 0x40;

    // The GUI element the object is bound to; null while unbound.
    tvn::gui::IGuiElement* getElement() const { return element_; }
    void bindElement(tvn::gui::IGuiElement* element) { element_ = element; }
    void unbindElement() { element_ = nullptr; }
    // The element the cursor points at for a cursor index. Staged: with the
    // views' input layer list items, sliders and attachment lists choose by
    // index; until then the bound element.
    tvn::gui::IGuiElement* getCursorTarget(std::int32_t index) const;
    // The element the drawn cursor is placed on for a cursor target. Staged:
    // with the views' input layer a button's cursor node and a magnetic
    // slider's item at its position; until then the target itself.
    static tvn::gui::IGuiElement* narrowCursorElement(tvn::gui::IGuiElement* target);
    // The input-type flags read from the definition (filled with the views'
    // input layer; 0 until then).
    std::uint16_t inputFlags() const { return inputFlags_; }

    const std::vector<Connection>& connections() const { return connections_; }
    // Where the focus goes inside this object: the deepest connected object
    // found while it was built, or null.
    ConnectionObject* focusMemory() const { return focusMemory_; }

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

protected:
    // Reads the object's connections and, when it has some, reports it to
    // the context at the context's level.
    void load(LoadContext& context, const diagram::Object& data);

    ConnectionObject* focusMemory_ = nullptr;
    std::uint16_t inputFlags_ = 0;

private:
    std::vector<Connection> connections_;
    tvn::gui::IGuiElement* element_ = nullptr;
};

} // namespace dravel::fw::view
