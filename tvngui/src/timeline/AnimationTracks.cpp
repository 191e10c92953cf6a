#include "AnimationTracks.h"

namespace tvn::gui {

// Downward: each label takes its end from the key after it, which is then
// already numbered and linked.
void LabelTrack::reindex()
{
    for (std::int32_t i = keyCount() - 1; i >= 0; --i) {
        keys_[i].index = i;
        keys_[i].findEndLabel(keys_);
    }
}

bool LabelTrack::equals(const AnimationTrack& other) const
{
    if (!AnimationTrack::equals(other)) {
        return false;
    }
    const auto& labels = static_cast<const LabelTrack&>(other);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (!keys_[i].equals(labels.keys_[i])) {
            return false;
        }
    }
    return true;
}

std::int32_t LabelTrack::find(const orlet::OlQID& id) const
{
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i].label == id) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

const AnimationKey* MessageTrack::keyAtTimeLate(GuiNode* node, float, float time)
{
    MessageKey* key = current(time);
    if (key != nullptr) {
        key->deliver(node, time);
    }
    return key;
}

void MessageTrack::settleKeys(GuiNode*)
{
    for (MessageKey& key : keys_) {
        if (key.delivered) {
            key.settle();
        }
    }
}

void TransformTrack::apply(GuiNode* node, float, float time)
{
    if (const TransformKey* key = current(time)) {
        key->apply(node, time);
    }
}

const AnimationKey* TransformTrack::keyAtTimeLate(GuiNode* node, float, float time)
{
    const TransformKey* key = current(time);
    if (key != nullptr) {
        key->applyPosition(node, time);
    }
    return key;
}

void ColorTrack::apply(GuiNode* node, float, float time)
{
    if (const ColorKey* key = current(time)) {
        key->apply(node, time);
    }
}

void AlphaTrack::apply(GuiNode* node, float, float time)
{
    if (const AlphaKey* key = current(time)) {
        key->apply(node, time);
    }
}

void ChipIndexTrack::apply(GuiNode* node, float, float time)
{
    if (const ChipIndexKey* key = current(time)) {
        key->apply(node, time);
    }
}

void TextColorTrack::apply(GuiNode* node, float, float time)
{
    if (const TextColorKey* key = current(time)) {
        key->interpolate(node, time);
    }
}

} // namespace tvn::gui
