#pragma once
// An icon: a component that names two image nodes of its subtree, the inner
// picture (chosen by chip index) and its outer frame, and sets the inner
// image's chip from the layout.
#include "ComponentNode.h"

namespace tvn::gui {

class ImageNode;

class IconComponentNode : public ComponentNode {
public:
    IconComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberIcon; }
    IconComponentNode* asIconComponent() override { return this; }

    // The component's load, then InnerName and OuterName (the first image
    // node of that name, depth first) and InnerChipIndex (0 when missing).
    const GutElement* loadLayout(const GutElement& element) override;
    // The component's reload, then InnerChipIndex again (0 when missing).
    const GutElement* reloadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // From an icon the images are found again by the source's names, and
    // the inner one shows the chip the source's shows now.
    void copyFrom(const GuiNode& source) override;

    ImageNode* getInnerImage() const { return inner_; }
    ImageNode* getOuterImage() const { return outer_; }

private:
    void applyInnerChipIndex(const GutElement& element);

    // Descendants, destroyed with the subtree.
    ImageNode* inner_ = nullptr;
    ImageNode* outer_ = nullptr;
};

} // namespace tvn::gui
