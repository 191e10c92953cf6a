#pragma once
// What a script holds to name one node of a layout; the manager's request
// lists keep it weakly and reach the node through it.
//
// Stand-in: the node layer's common interface plugs in here. Until then it
// only names its node (or none), which must outlive it; the faces it gives
// of that node come with the node layer.
namespace tvn::gui {

class GuiNode;

class GuiInterface {
public:
    explicit GuiInterface(GuiNode* node) : node_(node) {}

    // The node this object names, or null.
    GuiNode* getNode() const { return node_; }

private:
    GuiNode* node_;
};

} // namespace tvn::gui
