#pragma once
// The base of widgets and components: the focus moves drawn from them (their
// connections to other widgets and components of the same view) and the
// object the focus returns to inside them.
//
// Stand-in: input-type flags, command maps, focus marks and navigation along
// the connections join here with the views' input layer.
#include <cstddef>
#include <vector>

#include "dravel/fw/view/Object.h"

namespace dravel::fw::diagram {
class Object;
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

private:
    std::vector<Connection> connections_;
};

} // namespace dravel::fw::view
