#pragma once
// The keys that act on the node layer: label keys mark named ranges, jumps
// and triggers; message keys send messages to the timeline's listeners and
// start or stop effects; transform keys move, turn and scale a node; text
// colour keys colour a text node. Values are read from the elements after
// `Frame`, in any order.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "orlet/OlQID.h"
#include "AnimationKey.h"
#include "GuiEffect.h"

namespace tvn::gui {

class GuiServices;
class GuiNode;
class NodeTimeLine;

enum class LabelType : std::int32_t { Play = 0, Stop = 1, Jump = 2, Trigger = 3, Message = 4, None = 5 };

struct LabelKey : AnimationKey {
    struct Template : KeyTemplate {
        LabelType labelType = LabelType::None;
        orlet::OlQID label;
        orlet::OlQID jumpLabel;
    };

    LabelType labelType_ = LabelType::None;
    orlet::OlQID label_;
    orlet::OlQID jumpLabel_; // read for a Jump only
    // The Stop or Jump that ends the range this key starts, in the same track.
    const LabelKey* endKey_ = nullptr;

    void load(const GutElement& element, const KeyLoadContext& context);
    // Type and labels, then the base fields; the end link is the track's to make.
    void copy(const LabelKey& source, AnimationTrack* owner);
    void initFrom(const Template& source, AnimationTrack* owner);
    bool equals(const LabelKey& other) const;
    bool isEnd() const { return labelType_ == LabelType::Stop || labelType_ == LabelType::Jump; }
    // Links the first Stop or Jump from this key on in its track; logs when
    // the track has none.
    void findEndLabel();
};

enum class MessageCategory : std::int32_t { None = 0, System = 1, Anime = 2, Effect = 3, EffectStop = 4 };

struct MessageKey : AnimationKey {
    struct Template : KeyTemplate {
        orlet::OlQID messageType;
        std::string label;
        std::int32_t startTrigger = 0;
        std::int32_t endTrigger = 0;
    };

    MessageCategory category_ = MessageCategory::None;
    std::string label_;    // `Message`; the effect label of an effect key
    std::string filePath_; // the effect path used in preview mode
    orlet::OlQID messageType_;
    std::shared_ptr<GuiEffect> effect_;
    std::int32_t startTrigger_ = 0; // `ExtraData1` of an effect key
    std::int32_t endTrigger_ = 0;   // `ExtraData2` of an effect key
    bool effectPlaying_ = false;
    bool autoKill_ = true;
    // Set by the track when the message went out, cleared when it settles,
    // so a key is sent once per pass.
    bool delivered_ = false;

    // Reads the key and resolves its effect.
    void load(const GutElement& element, const KeyLoadContext& context);
    // Everything but the file path; a shared effect is bound to the copy's
    // timeline.
    void copy(const MessageKey& source, AnimationTrack* owner);
    // The category follows from the type and the start trigger, as when read.
    void initFrom(const Template& source, AnimationTrack* owner);
    // At exactly the key's time: the message to the listeners, then the
    // effect started (Effect) or stopped (EffectStop) unless the manager's
    // effect handler declines.
    void fire(GuiNode* node, float time);
    void stopEffect(GuiNode* node);
    void checkEffect(GuiNode* node);

private:
    void resolveEffect();
    NodeTimeLine* getTimeLine() const;
};

struct TransformKey : AnimationKey {
    using Pair = std::array<float, 2>;
    struct Template : KeyTemplate {
        Pair position{0.0f, 0.0f};
        Pair scale{1.0f, 1.0f};
        Pair rotation{0.0f, 0.0f};
    };

    Pair position_{0.0f, 0.0f};
    Pair scale_{1.0f, 1.0f};
    Pair rotation_{0.0f, 0.0f};

    void load(const GutElement& element, const KeyLoadContext& context);
    void copy(const TransformKey& source, AnimationTrack* owner);
    void initFrom(const Template& source, AnimationTrack* owner);
    // Position (plus a dialog's offset), rotation, then scale unless the node
    // locks it, each eased towards the next key.
    void apply(GuiNode* node, float time) const;
    // Moves the timeline's current effect along with the node.
    void placeEffect(GuiNode* node, float time) const;
};

struct TextColorKey : AnimationKey {
    // Each channel 0 or 1.
    struct Template : KeyTemplate {
        std::array<std::uint8_t, 3> channels{1, 1, 1};
    };

    // The `TextColorValue`'s lowest byte first.
    std::array<std::uint8_t, 3> color_{255, 255, 255};

    void load(const GutElement& element, const KeyLoadContext& context);
    void copy(const TextColorKey& source, AnimationTrack* owner);
    // The template gives each channel as 0 or 1, scaled to a byte.
    void initFrom(const Template& source, AnimationTrack* owner);
    // Each byte eased towards the next key's; text nodes only.
    void interpolate(GuiNode* node, float time) const;
};

// Where an effect shows for `node`; without a manager the screen counts as 0 × 0.
GuiEffectPlacement effectPlacement(const GuiNode& node, const GuiServices* manager);

} // namespace tvn::gui
