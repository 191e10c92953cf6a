#pragma once
// A plain component: what a layout file's "ComponentNode" element makes. The
// game gives it its behaviour through listeners; typed queries find it as
// the Custom kind.
#include "tvn/gui/ComponentNode.h"

namespace tvn::gui {

class CustomComponentNode : public ComponentNode {
public:
    CustomComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

    void* queryKind(GuiNodeKind kind) override
    {
        return kind == GuiNodeKind::Custom ? this : ComponentNode::queryKind(kind);
    }
};

} // namespace tvn::gui
