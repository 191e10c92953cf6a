#pragma once
// One track of a keyframe timeline: the keys of one kind in time order. The
// track finds the key that is current at a time and lets it apply its value;
// past the last key it gives that key once more, then nothing until a time
// inside the track comes again.
#include <cstdint>
#include <memory>

#include "orlet/OlMemory.h"
#include "AnimationKey.h"

namespace tvn::gui {

class GuiNode;
class GutElement;
class NodeTimeLine;

enum class AnimationTrackKind : std::int32_t {
    Label,
    Message,
    Transform,
    Color,
    Alpha,
    ChipIndex,
    TextColor,
    None, // a track not yet filled
};

class AnimationTrack : public orlet::OlMemoryObjectAttr<> {
public:
    virtual ~AnimationTrack() = default;

    // A track of `kind` holding one key per `AnimationKey` child of `keys`,
    // read in order; null for AnimationTrackKind::None.
    static std::unique_ptr<AnimationTrack> create(AnimationTrackKind kind, NodeTimeLine* owner, const GutElement& keys,
                                                  const KeyLoadContext& context);

    // Numbers the keys 0 … count − 1 (a label track also links end labels).
    virtual void reindex() = 0;
    // The current key at `time` applies its value (label and message tracks
    // only search).
    virtual void apply(GuiNode* node, float previousTime, float time) = 0;
    virtual const AnimationKey* keyAtTime(GuiNode* node, float previousTime, float time) = 0;
    // The search of the late pass: a message track's key also fires when
    // reached exactly, a transform track's key moves the timeline's effect.
    virtual const AnimationKey* keyAtTimeLate(GuiNode* node, float previousTime, float time) = 0;
    // Per-key pass after the late search; only message keys keep a mark and
    // note their running effects.
    virtual void settleKeys(GuiNode*) {}
    // The refresh pass; message keys stop the effects they keep running.
    virtual void setKeysState(GuiNode*, bool) {}
    // `index` from 0 to keyCount() − 1.
    virtual const AnimationKey& keyAt(std::int32_t index) const = 0;
    virtual std::int32_t keyCount() const = 0;
    // Becomes a copy of a track of the same class for `owner` (a source of
    // another class changes nothing). The past-end flag is not copied.
    virtual void copyFrom(const AnimationTrack& source, NodeTimeLine* owner) = 0;
    virtual std::unique_ptr<AnimationTrack> clone(NodeTimeLine* owner) const = 0;
    // Same kind, count and key times (label tracks: and labels); other values
    // are not compared.
    virtual bool equals(const AnimationTrack& other) const;

    AnimationTrackKind getKind() const { return kind_; }
    NodeTimeLine* getOwner() const { return owner_; }
    // The key after `key` in this track, or null for the last.
    const AnimationKey* getNextKey(const AnimationKey& key) const;
    // The eased fraction of `key`'s span at `time`: 0 before the key, 1 for
    // the last key.
    float getProgress(const AnimationKey& key, float time) const;

protected:
    AnimationTrack() = default;

    NodeTimeLine* owner_ = nullptr;
    AnimationTrackKind kind_ = AnimationTrackKind::None;
    bool pastEnd_ = false;
};

} // namespace tvn::gui
