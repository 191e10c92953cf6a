#pragma once
// What the view layer asks of a GUI element (every node is one): its kind
// code, the element that encloses it, its press readiness, its node
// (GuiInterface::getNodeInterface) and the faces of the two kinds whose pages
// and scrolling decide whether an element is seen.
#include <cstdint>

#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiScrollviewComponent;
class IGuiTabComponent;

class IGuiElement : public virtual GuiInterface {
public:
    // The kind number (GuiNodeKind.h).
    virtual std::int32_t getKind() const = 0;
    // The enclosing element (for a widget, the widget that owns it in
    // turn); null at the top.
    virtual IGuiElement* getOwnerWidget() const = 0;
    // Whether a simulated press would be taken now.
    virtual bool isPressReady() const = 0;
    // The element as a tab or a scroll view; null for other kinds.
    virtual IGuiTabComponent* asTabFace() = 0;
    virtual IGuiScrollviewComponent* asScrollviewFace() = 0;
};

} // namespace tvn::gui
