#pragma once
// A blur of the component's screen rectangle at a level, handed to the draw
// layer's blur effector in the overlay pass; the effector is made at
// relayout when image nodes lie below. Element type "BlurComponentNode",
// kind 32.
#include <cstdint>

#include "orlet/OlDwResource.h"
#include "orlet/OlEffector.h"
#include "ComponentNode.h"

namespace tvn::gui {

class BlurComponentNode : public ComponentNode {
public:
    BlurComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberBlur; }
    BlurComponentNode* asBlurComponent() override { return this; }

    // The component's load, then BlurLevel.
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // From a blur: the level.
    void copyFrom(const GuiNode& source) override;

    std::int32_t getLevel() const { return level_; }
    // Null until a relayout found image nodes below.
    orlet::dw::OlBlur* getEffector() const { return effector_.get(); }

protected:
    void onRelayoutDone() override;
    void onDrawOverlay() override;

private:
    orlet::dw::OlRefPtr<orlet::dw::OlBlur> effector_;
    std::int32_t level_ = 30;
};

} // namespace tvn::gui
