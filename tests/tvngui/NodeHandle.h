#pragma once
// A GuiInterface that names a node it does not own, as the objects scripts
// hold to address one node do; and the nodes behind typed faces.
#include <vector>

#include "tvn/gui/GuiInterface.h"
#include "tvn/gui/GuiNode.h"

namespace dravel::test {

class NodeHandle : public tvn::gui::GuiInterface {
public:
    explicit NodeHandle(tvn::gui::GuiNode* node) : node_(node) {}

    tvn::gui::GuiNode* getNode() override { return node_; }
    tvn::gui::IGuiNode* getNodeInterface() override { return node_; }

private:
    tvn::gui::GuiNode* node_;
};

template <class Face>
tvn::gui::GuiNode* nodeOf(Face* face)
{
    return face != nullptr ? face->getNode() : nullptr;
}

template <class Face>
std::vector<tvn::gui::GuiNode*> nodesOf(const std::vector<Face*>& faces)
{
    std::vector<tvn::gui::GuiNode*> nodes;
    for (Face* face : faces) {
        nodes.push_back(nodeOf(face));
    }
    return nodes;
}

} // namespace dravel::test
