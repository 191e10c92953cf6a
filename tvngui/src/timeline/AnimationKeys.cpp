/*
 * Loads, copies and applies the keys that drive a node's alpha, chip index and colours. Each load
 * lets the base read the frame first, then looks for its values among the siblings after it. On
 * apply, alpha and colour build a KeySpan from the key and the time and blend their components
 * through it, while the chip index is set as it stands.
 */
#include "AnimationKeys.h"

#include <cstddef>

#include "tvn/gui/GuiNode.h"
#include "../gut/GutDocument.h"

#include "KeySpan.h"
#include "TimeLineNames.h"

namespace tvn::gui {

void AlphaKey::load(const GutElement& element, const KeyLoadContext& context)
{
    const GutElement* frame = AnimationKey::load(element, context);
    // Without a frame there is no element to search onwards from, so the key keeps its values.
    if (frame == nullptr) {
        return;
    }
    if (const GutElement* value = frame->findNextSibling(timeline::kAlpha)) {
        alpha = value->getFloat(0.0f);
    }
}

void AlphaKey::copy(const AlphaKey& source, AnimationTrack* owner)
{
    alpha = source.alpha;
    AnimationKey::copy(source, owner);
}

void AlphaKey::initFrom(const Template& source, AnimationTrack* owner)
{
    AnimationKey::initFrom(source, owner);
    alpha = source.alpha;
}

void AlphaKey::apply(GuiNode* node, float time) const
{
    if (node == nullptr) {
        return;
    }
    // The lambda tells the span which field of a key to blend.
    node->setAlpha(KeySpan(*this, time).blend([](const AlphaKey& k) { return k.alpha; }));
}

void ChipIndexKey::load(const GutElement& element, const KeyLoadContext& context)
{
    const GutElement* frame = AnimationKey::load(element, context);
    if (frame == nullptr) {
        return;
    }
    if (const GutElement* value = frame->findNextSibling(timeline::kChipIndex)) {
        chipIndex = value->getInt(0);
    }
}

void ChipIndexKey::copy(const ChipIndexKey& source, AnimationTrack* owner)
{
    chipIndex = source.chipIndex;
    AnimationKey::copy(source, owner);
}

void ChipIndexKey::initFrom(const Template& source, AnimationTrack* owner)
{
    AnimationKey::initFrom(source, owner);
    chipIndex = source.chipIndex;
}

void ChipIndexKey::apply(GuiNode* node, float) const
{
    if (node != nullptr) {
        // Set without blending, as a value between two indices would name an unrelated chip.
        node->setChipIndex(chipIndex);
    }
}

void ColorKey::load(const GutElement& element, const KeyLoadContext& context)
{
    const GutElement* frame = AnimationKey::load(element, context);
    if (frame == nullptr) {
        return;
    }
    if (const GutElement* value = frame->findNextSibling(timeline::kAddColor)) {
        // Replaces all four components, w included, whereas a template leaves w alone.
        addColor = value->getVector3();
    }
    if (const GutElement* value = frame->findNextSibling(timeline::kMulColor)) {
        mulColor = value->getVector3();
    }
}

void ColorKey::copy(const ColorKey& source, AnimationTrack* owner)
{
    addColor = source.addColor;
    mulColor = source.mulColor;
    AnimationKey::copy(source, owner);
}

void ColorKey::initFrom(const Template& source, AnimationTrack* owner)
{
    AnimationKey::initFrom(source, owner);
    // The bound is the template's three components. The key's arrays hold four, so looping over
    // their size would read past the template's end.
    for (std::size_t c = 0; c < source.addColor.size(); ++c) {
        addColor[c] = source.addColor[c];
        mulColor[c] = source.mulColor[c];
    }
}

void ColorKey::apply(GuiNode* node, float time) const
{
    if (node == nullptr) {
        return;
    }
    // One span serves all six components, so both colours are blended for the same moment.
    const KeySpan span(*this, time);
    const auto add = [&span](int c) { return span.blend([c](const ColorKey& k) { return k.addColor[c]; }); };
    const auto mul = [&span](int c) { return span.blend([c](const ColorKey& k) { return k.mulColor[c]; }); };
    node->setAddColor(add(0), add(1), add(2));
    // Suppression covers the multiply colour only; the add colour above has been set either way.
    if (!node->isMulColorSuppressed()) {
        node->setMulColor(mul(0), mul(1), mul(2));
    }
}

} // namespace tvn::gui
