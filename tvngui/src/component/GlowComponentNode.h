#pragma once
// A glow around every image node below the component: it hands the images
// and a coloured glow of a pulsing size to the draw layer's glow effector,
// which it makes at relayout when there are images. Element type
// "GlowComponentNode", kind 31.
#include <cstdint>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlEffector.h"
#include "ComponentNode.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {

class GlowComponentNode : public ComponentNode {
public:
    // Added to the pulsing size: the smallest glow there is.
    static constexpr std::int32_t kSizeMargin = 4;

    GlowComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberGlow; }
    GlowComponentNode* asGlowComponent() override { return this; }

    // The component's load, then GlowColorValue, GlowAlpha (outside 0 < a ≤ 1
    // it is 1), PixcelSize, GlowAnimation and PeriodSec (not above 0 stops
    // the pulse).
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // From a glow: colour, alpha, pixel size, period and the pulse switch.
    void copyFrom(const GuiNode& source) override;

    const GutColorBytes& getGlowColor() const { return color_; }
    float getGlowAlpha() const { return alpha_; }
    float getPeriod() const { return period_; }
    std::int32_t getPixelSize() const { return pixelSize_; }
    bool isAnimated() const { return animated_; }
    // The size the next glow is drawn with.
    std::int32_t getCurrentSize() const { return currentSize_; }
    // Null until a relayout found image nodes below.
    orlet::dw::OlGlow* getEffector() const { return effector_.get(); }

protected:
    // A new effector when the subtree holds image nodes; the pulse restarts.
    void onRelayoutDone() override;
    // The size runs as a triangle wave from 0 to half the pixel size once a
    // period, then the margin is added.
    void onUpdate(float dt) override;
    void onDrawAfterChildren() override;

private:
    GutColorBytes color_{0xFF, 0xFF, 0xFF};
    orlet::dw::OlRefPtr<orlet::dw::OlGlow> effector_;
    float alpha_ = 1.0f;
    float period_ = 3.0f;
    float phase_ = 0.0f;
    std::int32_t pixelSize_ = 30;
    std::int32_t currentSize_ = 0;
    bool animated_ = true;
    // The image nodes of the subtree, refilled for every use.
    std::vector<IGuiNode*> images_;
};

} // namespace tvn::gui
