/*
 * Builds the track class that fits a kind and gives all track classes their common comparison and
 * timing. create() hands the kind to makeTrack(), which counts the key elements and lets the new
 * track load them. getProgress() turns a time into an eased fraction with the help of
 * getNextKey(). That step trusts key.index, so the keys must be numbered, as load() and reindex()
 * do.
 */
#include "AnimationTrack.h"

#include "Easing.h"

#include "AnimationTracks.h"
#include "TimeLineNames.h"

namespace tvn::gui {
namespace {

// `Track` has to be the concrete class, since load() is not part of the AnimationTrack interface.
// Without any key element the result is an empty track, not null.
template <class Track>
std::unique_ptr<AnimationTrack> makeTrack(NodeTimeLine* owner, const GutElement& keys, const KeyLoadContext& context)
{
    // The key array is sized from the elements actually there.
    const GutElement* first = keys.findChild(timeline::kAnimationKey);
    std::int32_t count = 0;
    for (const GutElement* e = first; e != nullptr; e = e->findNextSibling(timeline::kAnimationKey)) {
        ++count;
    }
    auto track = std::make_unique<Track>();
    track->load(owner, first, count, context);
    return track;
}

} // namespace

std::unique_ptr<AnimationTrack> AnimationTrack::create(AnimationTrackKind kind, NodeTimeLine* owner,
                                                       const GutElement& keys, const KeyLoadContext& context)
{
    switch (kind) {
    case AnimationTrackKind::Label:
        return makeTrack<LabelTrack>(owner, keys, context);
    case AnimationTrackKind::Message:
        return makeTrack<MessageTrack>(owner, keys, context);
    case AnimationTrackKind::Transform:
        return makeTrack<TransformTrack>(owner, keys, context);
    case AnimationTrackKind::Color:
        return makeTrack<ColorTrack>(owner, keys, context);
    case AnimationTrackKind::Alpha:
        return makeTrack<AlphaTrack>(owner, keys, context);
    case AnimationTrackKind::ChipIndex:
        return makeTrack<ChipIndexTrack>(owner, keys, context);
    case AnimationTrackKind::TextColor:
        return makeTrack<TextColorTrack>(owner, keys, context);
    case AnimationTrackKind::None:
        break;
    }
    return nullptr;
}

bool AnimationTrack::equals(const AnimationTrack& other) const
{
    const std::int32_t count = keyCount();
    // Kind and count are compared before any key: keyAt() checks no range, and
    // LabelTrack::equals() casts `other` on the strength of this answer.
    if (kind_ != other.kind_ || count != other.keyCount()) {
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (!(keyAt(i).time == other.keyAt(i).time)) {
            return false;
        }
    }
    return true;
}

const AnimationKey* AnimationTrack::getNextKey(const AnimationKey& key) const
{
    const std::int32_t next = key.index + 1;
    // An index of −1 gives 0 here and is refused, so such a key does not get the first key as its
    // successor.
    return next > 0 && next < keyCount() ? &keyAt(next) : nullptr;
}

float AnimationTrack::getProgress(const AnimationKey& key, float time) const
{
    if (time < key.time) {
        return 0.0f;
    }
    const AnimationKey* next = getNextKey(key);
    if (next == nullptr) {
        return 1.0f;
    }
    const float span = next->time - key.time;
    // Two keys on one frame: the span is already over (0/0 would give NaN).
    const float x = span > 0.0f ? (time - key.time) / span : 1.0f;
    // With keys at 10 and 30, time 15 gives x = 5 / 20 = 0.25, which EasingIn turns into 0.015625.
    return easeProgress(key.interpolation, x);
}

} // namespace tvn::gui
