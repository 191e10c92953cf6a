#include "AnimationTracks.h"

#include "tvn/gui/NodeTimeLine.h"
#include "NodeTimeLineListeners.h"

namespace tvn::gui {

// Downward, so that every later key has its index when an earlier one
// looks for its end.
void LabelTrack::reindex()
{
    for (std::int32_t i = keyCount() - 1; i >= 0; --i) {
        keys_[i].index = i;
        keys_[i].findEndLabel();
    }
}

void LabelTrack::copyFrom(const AnimationTrack& source, NodeTimeLine* owner)
{
    KeyTrack::copyFrom(source, owner);
    const auto* from = dynamic_cast<const LabelTrack*>(&source);
    if (from == nullptr || from == this) {
        return;
    }
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const LabelKey* end = from->keys_[i].endKey_;
        keys_[i].endKey_ = end != nullptr ? &keys_[static_cast<std::size_t>(end - from->keys_.data())] : nullptr;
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
        if (keys_[i].label_ == id) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Open at `from`, so a trigger on the first frame of a range is not sent by
// the step that starts there, and a step landing on it sends it once.
void LabelTrack::fireTriggers(GuiNode* node, std::int32_t first, float from, float to) const
{
    const TimeLineListeners* listeners = owner_ != nullptr ? owner_->getListeners() : nullptr;
    if (listeners == nullptr || first < 0) {
        return;
    }
    // A listener may replace the owner's label track, and with it this one,
    // from within its call; the owner is kept aside to notice that. The new
    // track is made before the old one goes, so it never has this address.
    NodeTimeLine* owner = owner_;
    const std::size_t count = keys_.size();
    for (std::size_t i = static_cast<std::size_t>(first); i < count; ++i) {
        const LabelKey& key = keys_[i];
        if (key.labelType_ == LabelType::Trigger && from < key.time && key.time <= to) {
            const orlet::OlQID label = key.label_;
            listeners->sendTrigger(node, label);
            if (owner->getLabelTrack() != this) {
                return;
            }
        }
    }
}

const AnimationKey* MessageTrack::keyAtTimeLate(GuiNode* node, float, float time)
{
    MessageKey* key = current(time);
    if (key != nullptr && !key->delivered_ && key->time == time) {
        key->delivered_ = true;
        key->fire(node, time);
    }
    return key;
}

void MessageTrack::settleKeys(GuiNode* node)
{
    for (MessageKey& key : keys_) {
        key.delivered_ = false;
        key.checkEffect(node);
    }
}

void MessageTrack::setKeysState(GuiNode* node, bool)
{
    for (MessageKey& key : keys_) {
        key.stopEffect(node);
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
        key->placeEffect(node, time);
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
