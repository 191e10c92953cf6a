#pragma once
// Stand-in: the node layer's label, message, transform and text-colour keys
// plug in here. They load, copy and compare as keyframe timelines need, find
// their end labels, deliver messages reached exactly and interpolate
// transforms and text colours onto a node; nothing beyond that.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "orlet/OlQID.h"
#include "tvn/gui/AnimationKey.h"
#include "tvn/gui/GutDocument.h"

namespace tvn::gui {

class GuiNode;

enum class LabelType : std::int32_t { Play, Stop, Jump, Trigger, Message };

struct LabelKey : AnimationKey {
    static constexpr std::int32_t kNoEnd = -1;

    LabelType type = LabelType::Play;
    orlet::OlQID label;
    orlet::OlQID jumpLabel; // only a "Jump" reads it
    // Index of the end label in the same track; an index rather than an
    // address, so a copied track keeps its links.
    std::int32_t endLabel = kNoEnd;

    void load(const GutElement& element, const KeyLoadContext& context);
    void copy(const LabelKey& source, AnimationTrack* owner);
    // A "Stop" or "Jump" ends its own range.
    bool isEnd() const { return type == LabelType::Stop || type == LabelType::Jump; }
    // Links the first "Stop" or "Jump" from this key on (itself included) in
    // `keys`, the keys of this key's track; logs when there is none. The
    // following key must be linked first, as the track's downward reindex does.
    void findEndLabel(std::span<const LabelKey> keys);
    // Same label type, label and jump label.
    bool equals(const LabelKey& other) const;
};

enum class MessageType : std::int32_t { Anime, System, Effect };

struct MessageKey : AnimationKey {
    MessageType type = MessageType::Anime;
    std::string message;
    std::string filePath;
    bool autoKill = false;
    std::string extraData1;
    std::string extraData2;
    // Set when the message went out; cleared when the track settles, so a key
    // is sent once per pass.
    bool delivered = false;

    void load(const GutElement& element, const KeyLoadContext& context);
    void copy(const MessageKey& source, AnimationTrack* owner);
    // Sends the message to the node when `time` is exactly the key's time.
    void deliver(GuiNode* node, float time);
    void settle() { delivered = false; }
};

struct TransformKey : AnimationKey {
    using Pair = std::array<float, 2>;

    Pair position{0.0f, 0.0f};
    Pair rotate{0.0f, 0.0f};
    Pair scale{1.0f, 1.0f};

    void load(const GutElement& element, const KeyLoadContext& context);
    void copy(const TransformKey& source, AnimationTrack* owner);
    // Position, rotation and scale eased towards the next key.
    void apply(GuiNode* node, float time) const;
    void applyPosition(GuiNode* node, float time) const;
};

struct TextColorKey : AnimationKey {
    GutColorBytes color{0, 0, 0};

    void load(const GutElement& element, const KeyLoadContext& context);
    void copy(const TextColorKey& source, AnimationTrack* owner);
    // Each byte eased towards the next key's.
    void interpolate(GuiNode* node, float time) const;
};

} // namespace tvn::gui
