#pragma once
// A noise overlay's settings: an image asset of the owner widget, a blend
// amount and a blend mode. It draws only what every node draws (the debug
// area). Element type "NoiseComponentNode", kind 33.
#include <cstdint>

#include "orlet/OlQID.h"
#include "ComponentNode.h"

namespace tvn::gui {

class ImageAsset;

class NoiseComponentNode : public ComponentNode {
public:
    // BlendFunc "ADD", "DEC", "ALPHA", "OVERLAY"; 0 when none was named.
    enum BlendMode : std::uint8_t { kBlendNone = 0, kBlendAdd = 1, kBlendDec = 2, kBlendAlpha = 3, kBlendOverlay = 4 };

    NoiseComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberNoise; }
    NoiseComponentNode* asNoiseComponent() override { return this; }

    // The component's load, then ImageAssetLabel (an asset the widget lacks
    // marks the widget), BlendValue and BlendFunc (another text leaves the
    // mode).
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // From a noise: blend mode and value, and the asset of the source's
    // label looked up again in this node's widget.
    void copyFrom(const GuiNode& source) override;

    const orlet::OlQID& getAssetLabel() const { return assetLabel_; }
    ImageAsset* getAsset() const { return asset_; }
    float getBlendValue() const { return blendValue_; }
    std::uint8_t getBlendMode() const { return blendMode_; }

private:
    orlet::OlQID assetLabel_;
    // The widget's, not owned.
    ImageAsset* asset_ = nullptr;
    float blendValue_ = 0.0f;
    std::uint8_t blendMode_ = kBlendNone;
};

} // namespace tvn::gui
