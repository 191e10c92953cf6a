/*
 * Loads and copies the settings of a noise node. Both paths store the asset label first and then
 * resolve the asset from it for this node, so asset_ always follows from assetLabel_ and is not
 * set by any other route here.
 */
#include "NoiseComponentNode.h"

#include <array>
#include <cstring>

#include "../node/DrawingNodeSupport.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {
namespace {

struct NoiseBlendName {
    const char* text;
    std::uint8_t mode;
};

constexpr std::array<NoiseBlendName, 4> kNoiseBlendNames{{
    {"ADD", NoiseComponentNode::kBlendAdd},
    {"DEC", NoiseComponentNode::kBlendDec},
    {"ALPHA", NoiseComponentNode::kBlendAlpha},
    {"OVERLAY", NoiseComponentNode::kBlendOverlay},
}};

} // namespace

const GutElement* NoiseComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    assetLabel_ = readNameProperty(element, "ImageAssetLabel");
    asset_ = drawing::findAsset(*this, assetLabel_, true);
    if (const GutElement* value = element.findChild(gutKey("BlendValue"))) {
        blendValue_ = value->getFloat(0.0f);
    }
    if (const GutElement* func = element.findChild(gutKey("BlendFunc"))) {
        const char* text = func->getString();
        // The comparison is exact and case-sensitive, so "add" does not match "ADD". The names
        // differ from one another, so running on after a match cannot change the result.
        for (const NoiseBlendName& name : kNoiseBlendNames) {
            if (std::strcmp(text, name.text) == 0) {
                blendMode_ = name.mode;
            }
        }
    }
    return stop;
}

GuiNode* NoiseComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new NoiseComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void NoiseComponentNode::copyFrom(const GuiNode& source)
{
    ComponentNode::copyFrom(source);
    // The cast is a query.
    const NoiseComponentNode* noise = const_cast<GuiNode&>(source).asNoiseComponent();
    if (noise == nullptr || noise == this) {
        return;
    }
    blendMode_ = noise->blendMode_;
    blendValue_ = noise->blendValue_;
    assetLabel_ = noise->assetLabel_;
    // The asset belongs to a widget, so the source's pointer is not taken over; the lookup gives
    // this node its own widget's asset.
    asset_ = drawing::findAsset(*this, assetLabel_, true);
}

} // namespace tvn::gui
