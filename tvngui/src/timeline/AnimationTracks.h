#pragma once
// The seven track classes, one per kind, over one template that keeps the
// keys and does the search; each class adds what its kind applies.
#include <memory>
#include <vector>

#include "AnimationKeys.h"
#include "AnimationNodeKeys.h"
#include "AnimationTrack.h"
#include "../gut/GutDocument.h"

#include "TimeLineNames.h"

namespace tvn::gui {

template <class Derived, class Key, AnimationTrackKind Kind>
class KeyTrack : public AnimationTrack {
public:
    // Reads `count` keys from `first` and the `AnimationKey` siblings after it.
    void load(NodeTimeLine* owner, const GutElement* first, std::int32_t count, const KeyLoadContext& context);

    void reindex() override
    {
        for (std::int32_t i = keyCount() - 1; i >= 0; --i) {
            keys_[i].index = i;
        }
    }
    const AnimationKey* keyAtTime(GuiNode*, float, float time) override { return current(time); }
    const AnimationKey* keyAtTimeLate(GuiNode*, float, float time) override { return current(time); }
    const AnimationKey& keyAt(std::int32_t index) const override { return keys_[index]; }
    std::int32_t keyCount() const override { return static_cast<std::int32_t>(keys_.size()); }

    void copyFrom(const AnimationTrack& source, NodeTimeLine* owner) override
    {
        const auto* from = dynamic_cast<const KeyTrack*>(&source);
        if (from == nullptr) {
            return;
        }
        // The owner first: a message key binds its shared effect to the
        // owner's node while it is copied.
        owner_ = owner;
        kind_ = from->kind_;
        // Built aside: the source may be this track.
        std::vector<Key> keys(from->keys_.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            keys[i].copy(from->keys_[i], this);
        }
        keys_ = std::move(keys);
    }

    // One key per template, in order, for `owner`; the past-end flag stays.
    // The timeline numbers (and links) the keys when it prepares.
    void initFromTemplates(NodeTimeLine* owner, const std::vector<typename Key::Template>& templates)
    {
        // The owner first: a key's time is read at its timeline's rate.
        owner_ = owner;
        kind_ = Kind;
        std::vector<Key> keys(templates.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            keys[i].initFrom(templates[i], this);
        }
        keys_ = std::move(keys);
    }

    std::unique_ptr<AnimationTrack> clone(NodeTimeLine* owner) const override
    {
        auto track = std::make_unique<Derived>();
        track->copyFrom(*this, owner);
        return track;
    }

protected:
    // The current key at `time`: an exact match, else the key before the
    // first later one. Past the last key that key comes once, guarded by
    // the past-end flag; NaN matches nothing.
    Key* current(float time)
    {
        const std::size_t count = keys_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (keys_[i].time == time) {
                pastEnd_ = false;
                return &keys_[i];
            }
            if (keys_[i].time > time) {
                pastEnd_ = false;
                return i == 0 ? nullptr : &keys_[i - 1];
            }
        }
        if (count == 0 || pastEnd_ || !(time > keys_[count - 1].time)) {
            return nullptr;
        }
        pastEnd_ = true;
        return &keys_[count - 1];
    }

    std::vector<Key> keys_;
};

template <class Derived, class Key, AnimationTrackKind Kind>
void KeyTrack<Derived, Key, Kind>::load(NodeTimeLine* owner, const GutElement* first, std::int32_t count,
                                        const KeyLoadContext& context)
{
    owner_ = owner;
    kind_ = Kind;
    keys_.assign(static_cast<std::size_t>(count), Key{});
    const GutElement* element = first;
    for (std::int32_t i = 0; i < count && element != nullptr; ++i) {
        Key& key = keys_[i];
        key.track = this;
        key.index = i;
        key.load(*element, context);
        element = element->findNextSibling(timeline::kAnimationKey);
    }
}

class LabelTrack final : public KeyTrack<LabelTrack, LabelKey, AnimationTrackKind::Label> {
public:
    void reindex() override;
    void apply(GuiNode*, float, float time) override { current(time); }
    bool equals(const AnimationTrack& other) const override;
    // Also links each copied key to the copy of its source's end.
    void copyFrom(const AnimationTrack& source, NodeTimeLine* owner) override;
    // Every Trigger from key `first` on whose time t lies in (from, to] is
    // sent to the owner's listeners, in key order.
    void fireTriggers(GuiNode* node, std::int32_t first, float from, float to) const;

    const LabelKey& label(std::int32_t index) const { return keys_[index]; }
    // Index of the first key carrying `id`, or −1.
    std::int32_t find(const orlet::OlQID& id) const;
};

class MessageTrack final : public KeyTrack<MessageTrack, MessageKey, AnimationTrackKind::Message> {
public:
    void apply(GuiNode*, float, float time) override { current(time); }
    // The key reached exactly fires, once until the track settles.
    const AnimationKey* keyAtTimeLate(GuiNode* node, float previousTime, float time) override;
    // Clears the delivered marks and notes which effects are running.
    void settleKeys(GuiNode* node) override;
    // A refresh stops the effects its keys keep running.
    void setKeysState(GuiNode* node, bool state) override;
};

class TransformTrack final : public KeyTrack<TransformTrack, TransformKey, AnimationTrackKind::Transform> {
public:
    void apply(GuiNode* node, float previousTime, float time) override;
    // Moves the timeline's effect with the node.
    const AnimationKey* keyAtTimeLate(GuiNode* node, float previousTime, float time) override;
};

class ColorTrack final : public KeyTrack<ColorTrack, ColorKey, AnimationTrackKind::Color> {
public:
    void apply(GuiNode* node, float previousTime, float time) override;
};

class AlphaTrack final : public KeyTrack<AlphaTrack, AlphaKey, AnimationTrackKind::Alpha> {
public:
    void apply(GuiNode* node, float previousTime, float time) override;
};

class ChipIndexTrack final : public KeyTrack<ChipIndexTrack, ChipIndexKey, AnimationTrackKind::ChipIndex> {
public:
    void apply(GuiNode* node, float previousTime, float time) override;
};

class TextColorTrack final : public KeyTrack<TextColorTrack, TextColorKey, AnimationTrackKind::TextColor> {
public:
    void apply(GuiNode* node, float previousTime, float time) override;
};

} // namespace tvn::gui
