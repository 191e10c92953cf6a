#pragma once
// A window frame: a component that names two of its direct children, a
// background and a button (typically the close button), so that code can
// reach them through the window.
#include "ComponentNode.h"

namespace tvn::gui {

class WindowComponentNode : public ComponentNode {
public:
    WindowComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberWindow; }
    WindowComponentNode* asWindowComponent() override { return this; }

    // The component's load, then BackName and ButtonName among the direct
    // children; an empty name leaves its reference.
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // From a window the two references are found again among this node's
    // direct children by the names of the source's.
    void copyFrom(const GuiNode& source) override;

    GuiNode* getBackNode() const { return back_; }
    GuiNode* getButtonNode() const { return button_; }

private:
    // Direct children, destroyed with the child list.
    GuiNode* back_ = nullptr;
    GuiNode* button_ = nullptr;
};

} // namespace tvn::gui
