#pragma once
// The one node factory of the process: makes widgets for the menu loader and
// the nodes widgets build at set-up and for components. Every new node has
// its widget as owner and is not yet a child of the parent it is made for;
// the caller appends it.
//
// Stand-in: the node layer plugs in here. The factory makes the node kinds
// the framework has (widget nodes, buttons, hit areas, plain components);
// the menu operation comes with the menus.
#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"

namespace tvn::gui {

class ButtonComponentNode;
class CollisionNode;
class ComponentNode;
class GuiNode;
class GuiWidget;
class WidgetNode;

class GuiNodeFactory : public orlet::OlMemoryObjectAttr<> {
public:
    // Makes the global factory once; later calls keep it.
    static void createInstance();
    // Deletes it; nothing when there is none.
    static void releaseInstance();
    // The global factory, made on first use when createInstance was not
    // called.
    static GuiNodeFactory& getInstance();

    virtual ~GuiNodeFactory() = default;

    // `name` is the layer's id, `layerName` its full base name.
    virtual GuiWidget* createWidget(const orlet::OlQID& name, const char* layerName);
    virtual WidgetNode* createWidgetNode(GuiWidget* widget, GuiNode* parent);
    virtual ButtonComponentNode* createButton(GuiWidget* widget, GuiNode* parent);
    virtual CollisionNode* createCollision(GuiWidget* widget, GuiNode* parent);
    // A plain component, found by the Custom kind.
    virtual ComponentNode* createComponent(GuiWidget* widget, GuiNode* parent);
};

} // namespace tvn::gui
