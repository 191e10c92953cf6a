#pragma once
// A plain component: what a layout file's "ComponentNode" element makes. The
// game gives it its behaviour through listeners; typed queries find it as
// the Custom kind.
//
// Stand-in: the custom component's focus group and mask plug in here; until
// then it is the component base with its own casts, and its mask behaves as
// one without a "mask_unit" child: nothing to set up or start, always
// finished.
#include "tvn/gui/ComponentNode.h"
#include "tvn/gui/GuiNodeFaces.h"

namespace tvn::gui {

class CustomComponentNode : public ComponentNode, public IGuiComponent {
public:
    CustomComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

    IGuiComponent* asComponentFace() override { return this; }
    CustomComponentNode* asCustomComponent() override { return this; }
    GuiNode* clone(GuiNode* parent) const override
    {
        auto* copy = new CustomComponentNode(getOwner(), parent);
        copy->copyFrom(*this);
        return copy;
    }

    void setupMask() override {}
    void startMask(float /*duration*/) override {}
    bool isMaskFinished() const override { return true; }
};

} // namespace tvn::gui
