#pragma once
// The common virtual base of every GUI object (nodes, components, widgets,
// menus, monitors, the elements scripts hold). Every typed face of a node
// shares it, so any face reaches its node through getNode and from there
// the node's casts; a language cast is never needed. Every operation answers
// null here; a node answers for itself.
namespace tvn::gui {

class GuiNode;
class IGuiNode;

class GuiInterface {
public:
    virtual ~GuiInterface() = default;

    // The node's public face, or null when this object is not a node nor
    // names one.
    virtual IGuiNode* getNodeInterface() { return nullptr; }
    // The node itself, or null.
    virtual GuiNode* getNode() { return nullptr; }

protected:
    GuiInterface() = default;
    GuiInterface(const GuiInterface&) = default;
    GuiInterface& operator=(const GuiInterface&) = default;
};

} // namespace tvn::gui
