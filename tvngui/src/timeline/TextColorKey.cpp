/*
 * Holds one keyframe of a text colour as three bytes and writes the blended colour to a text node.
 * The bytes come from a layout element, a template or another key; interpolate then blends them
 * through a KeySpan as floats and cuts each result back to a byte.
 */
#include "AnimationNodeKeys.h"
#include "tvn/gui/GuiNode.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/IGuiTextNode.h"

#include "KeySpan.h"
#include "TimeLineNames.h"

namespace tvn::gui {
namespace {

// Truncates towards zero into a byte; values outside 0 … 255 (and NaN from
// NaN key times) saturate instead of making the conversion undefined.
std::uint8_t truncateToByte(float value)
{
    if (!(value > 0.0f)) {
        return 0;
    }
    return value >= 255.0f ? 255 : static_cast<std::uint8_t>(value);
}

} // namespace

void TextColorKey::load(const GutElement& element, const KeyLoadContext& context)
{
    const GutElement* frame = AnimationKey::load(element, context);
    if (frame == nullptr) {
        return;
    }
    // The value is searched for among the siblings after the Frame element; without one the colour
    // stays as it was.
    if (const GutElement* value = frame->findNextSibling(timeline::kTextColorValue)) {
        color_ = value->getColor(color_);
    }
}

void TextColorKey::copy(const TextColorKey& source, AnimationTrack* owner)
{
    color_ = source.color_;
    AnimationKey::copy(source, owner);
}

void TextColorKey::initFrom(const Template& source, AnimationTrack* owner)
{
    AnimationKey::initFrom(source, owner);
    for (std::size_t c = 0; c < color_.size(); ++c) {
        // Template channels are fractions of full intensity: 0.5 gives 127.5, stored as 127.
        color_[c] = truncateToByte(static_cast<float>(source.channels[c]) * 255.0f);
    }
}

void TextColorKey::interpolate(GuiNode* node, float time) const
{
    // A node without a text face is left alone, so such a key on another kind of node has no
    // effect.
    IGuiTextNode* text = node != nullptr ? node->asTextFace() : nullptr;
    if (text == nullptr) {
        return;
    }
    const KeySpan span(*this, time);
    std::array<std::uint8_t, 3> blended{};
    for (std::size_t c = 0; c < blended.size(); ++c) {
        // The fraction is dropped only after blending: a blend of 12.5 is shown as 12.
        blended[c] = truncateToByte(span.blend([c](const TextColorKey& k) { return static_cast<float>(k.color_[c]); }));
    }
    text->setColorBytes(blended[0], blended[1], blended[2]);
}

} // namespace tvn::gui
