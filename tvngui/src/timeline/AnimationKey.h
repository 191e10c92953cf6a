#pragma once
// The part every keyframe key starts with: its track, easing, time and place
// in the track. Each kind adds its value fields (AnimationKeys.h,
// AnimationNodeKeys.h) and reads them from the elements after `Frame`.
#include <cstdint>

namespace tvn::gui {

class AnimationTrack;
class GuiServices;
class GutElement;

// What reading a key needs besides its element.
struct KeyLoadContext {
    float fps = 30.0f;
    // The manager's long-name hashing, for label ids.
    bool hashLongNames = false;
};

// What every key given in code (rather than read from a layout) starts
// with: its easing and its frame. Each kind's `Template` adds its values.
struct KeyTemplate {
    std::int32_t interpolation = 0;
    float frame = 0.0f;
};

struct AnimationKey {
    AnimationTrack* track = nullptr;
    std::int32_t interpolation = 0; // Interpolation (Easing.h)
    float time = 0.0f;              // seconds: Frame / fps
    std::int32_t index = 0;

    // Reads `Frame` and `InterpolationType` (an unknown word is logged and
    // leaves "None"). Returns the `Frame` element, after which the kind's
    // value elements are looked for; null when there is none and nothing
    // was read.
    const GutElement* load(const GutElement& element, const KeyLoadContext& context);
    // Interpolation, time and index of `source`; the key then belongs to `owner`.
    void copy(const AnimationKey& source, AnimationTrack* owner);
    // The template's easing, and its frame over the owner's timeline's
    // frames per second (the default rate without one) as the time; the key
    // then belongs to `owner`.
    void initFrom(const KeyTemplate& source, AnimationTrack* owner);
    // The manager of the node whose timeline holds the key; null without one.
    GuiServices* getGuiManager() const;
};

} // namespace tvn::gui
