/*
 * Loads and copies the keys for labels, messages, transforms and text colours, and acts on a node
 * with the last three. Values are looked up among the siblings after the frame element that the
 * base load returns, and a missing one leaves its field alone. Transform and text colour keys
 * blend through a KeySpan for a given time, whereas a message goes out once, when the time equals
 * the key's own. Label keys refer to the end of their range by index, and those links have to be
 * made from the last key to the first.
 */
#include "tvn/gui/AnimationNodeKeys.h"

#include <cstdint>

#include "orlet/OlLogger.h"
#include "tvn/gui/GuiNode.h"

#include "KeySpan.h"
#include "TimeLineNames.h"

namespace tvn::gui {
namespace {

void readText(const GutElement* frame, std::uint32_t key, std::string& text)
{
    if (const GutElement* value = frame->findNextSibling(key)) {
        text = value->getString();
    }
}

// A blended byte; NaN (from NaN key times) gives 0 rather than an undefined cast.
std::uint8_t toByte(float value)
{
    // Written as a negation because a comparison with NaN is false, so NaN takes this branch
    // together with 0 and negative values.
    if (!(value > 0.0f)) {
        return 0;
    }
    // The fraction is cut off, so 127.9 gives 127. Capping at 255 keeps the cast within the range
    // of a byte.
    return value >= 255.0f ? 255 : static_cast<std::uint8_t>(value);
}

} // namespace

void LabelKey::load(const GutElement& element, const KeyLoadContext& context)
{
    const GutElement* frame = AnimationKey::load(element, context);
    if (frame == nullptr) {
        return;
    }
    if (const GutElement* value = frame->findNextSibling(timeline::kLabelType)) {
        // The word is compared by its key; an unknown word leaves the type as it was.
        switch (value->getValueKey()) {
        case timeline::kPlay:
            type = LabelType::Play;
            break;
        case timeline::kStop:
            type = LabelType::Stop;
            break;
        case timeline::kJump:
            type = LabelType::Jump;
            break;
        case timeline::kTrigger:
            type = LabelType::Trigger;
            break;
        case timeline::kMessage:
            type = LabelType::Message;
            break;
        default:
            break;
        }
    }
    if (const GutElement* value = frame->findNextSibling(timeline::kLabel)) {
        label = value->getQID(context.hashLongNames, orlet::OlQID());
    }
    // This depends on the type read above, so the type has to be settled first. Other kinds of
    // label keep their jump label unchanged.
    if (type == LabelType::Jump) {
        if (const GutElement* value = frame->findNextSibling(timeline::kJumpLabel)) {
            jumpLabel = value->getQID(context.hashLongNames, orlet::OlQID());
        }
    }
}

void LabelKey::copy(const LabelKey& source, AnimationTrack* owner)
{
    type = source.type;
    label = source.label;
    jumpLabel = source.jumpLabel;
    // The end link is an index, so it holds for the copy only while its track has the same keys in
    // the same order.
    endLabel = source.endLabel;
    AnimationKey::copy(source, owner);
}

// Finds the first Stop or Jump from this key on. It takes over the link of the following key, so
// the caller must go from the last key to the first, and index must be this key's place in keys.
// For Play, Play, Stop at 0, 1, 2: key 2 links to itself, key 1 takes 2 from key 2, and key 0
// takes 2 from key 1.
void LabelKey::findEndLabel(std::span<const LabelKey> keys)
{
    // An index of -1 wraps round to 0 here, which is why the branch below also tests that index is
    // not negative.
    const auto next = static_cast<std::size_t>(index) + 1;
    if (isEnd()) {
        endLabel = index;
    } else if (index >= 0 && next < keys.size()) {
        // The following key already holds the first end from it on, so a
        // long track links in one pass instead of a search per label.
        endLabel = keys[next].endLabel;
    } else {
        endLabel = kNoEnd;
    }
    if (endLabel == kNoEnd) {
        orlet::OlLogger::error("[tvngui] 未解決： 終了ラベルのないデータ");
    }
}

bool LabelKey::equals(const LabelKey& other) const
{
    // Time, easing and end link do not count, so labels at different frames can be equal.
    return type == other.type && label == other.label && jumpLabel == other.jumpLabel;
}

void MessageKey::load(const GutElement& element, const KeyLoadContext& context)
{
    const GutElement* frame = AnimationKey::load(element, context);
    if (frame == nullptr) {
        return;
    }
    if (const GutElement* value = frame->findNextSibling(timeline::kMessageType)) {
        switch (value->getValueKey()) {
        case timeline::kAnime:
            type = MessageType::Anime;
            break;
        case timeline::kSystem:
            type = MessageType::System;
            break;
        case timeline::kEffect:
            type = MessageType::Effect;
            break;
        default:
            break;
        }
    }
    readText(frame, timeline::kMessage, message);
    readText(frame, timeline::kFilePath, filePath);
    if (const GutElement* value = frame->findNextSibling(timeline::kAutoKill)) {
        autoKill = value->getBool(false);
    }
    readText(frame, timeline::kExtraData1, extraData1);
    readText(frame, timeline::kExtraData2, extraData2);
}

// The delivered flag is not copied, so the target keeps its own.
void MessageKey::copy(const MessageKey& source, AnimationTrack* owner)
{
    type = source.type;
    message = source.message;
    filePath = source.filePath;
    autoKill = source.autoKill;
    extraData1 = source.extraData1;
    extraData2 = source.extraData2;
    AnimationKey::copy(source, owner);
}

void MessageKey::deliver(GuiNode* node, float now)
{
    // The comparison is exact, so a caller that steps past the key has to pass the key's own time
    // for the message to go out. With NaN on either side nothing is sent.
    if (node == nullptr || delivered || !(now == time)) {
        return;
    }
    // Set before the call, so that a nested deliver of this key while the node handles the message
    // does nothing.
    delivered = true;
    node->receiveMessage(*this);
}

void TransformKey::load(const GutElement& element, const KeyLoadContext& context)
{
    const GutElement* frame = AnimationKey::load(element, context);
    if (frame == nullptr) {
        return;
    }
    const auto read = [frame](std::uint32_t key, Pair& pair) {
        if (const GutElement* value = frame->findNextSibling(key)) {
            const Vector4 v = value->getVector2();
            // Only the first two of the vector's components are kept.
            pair = {v[0], v[1]};
        }
    };
    read(timeline::kPosition, position);
    read(timeline::kRotate, rotate);
    read(timeline::kScale, scale);
}

void TransformKey::copy(const TransformKey& source, AnimationTrack* owner)
{
    position = source.position;
    rotate = source.rotate;
    scale = source.scale;
    AnimationKey::copy(source, owner);
}

void TransformKey::apply(GuiNode* node, float time) const
{
    if (node == nullptr) {
        return;
    }
    const KeySpan span(*this, time);
    // A member pointer and a component number select one float, so the six blends below share this
    // lambda: rotate with 1 blends the second rotate value.
    const auto blend = [&span](Pair TransformKey::*field, int i) {
        return span.blend([field, i](const TransformKey& k) { return (k.*field)[i]; });
    };
    node->setPosition(blend(&TransformKey::position, 0), blend(&TransformKey::position, 1));
    node->setRotation(blend(&TransformKey::rotate, 0), blend(&TransformKey::rotate, 1));
    node->setScale(blend(&TransformKey::scale, 0), blend(&TransformKey::scale, 1));
}

// Blends the position exactly as apply does, but leaves the node's rotation and scale untouched.
void TransformKey::applyPosition(GuiNode* node, float time) const
{
    if (node == nullptr) {
        return;
    }
    const KeySpan span(*this, time);
    node->setPosition(span.blend([](const TransformKey& k) { return k.position[0]; }),
                      span.blend([](const TransformKey& k) { return k.position[1]; }));
}

void TextColorKey::load(const GutElement& element, const KeyLoadContext& context)
{
    const GutElement* frame = AnimationKey::load(element, context);
    if (frame == nullptr) {
        return;
    }
    if (const GutElement* value = frame->findNextSibling(timeline::kTextColorValue)) {
        // The present colour is passed in as the fallback value.
        color = value->getColor(color);
    }
}

void TextColorKey::copy(const TextColorKey& source, AnimationTrack* owner)
{
    color = source.color;
    AnimationKey::copy(source, owner);
}

void TextColorKey::interpolate(GuiNode* node, float time) const
{
    if (node == nullptr) {
        return;
    }
    const KeySpan span(*this, time);
    GutColorBytes blended{};
    for (std::size_t c = 0; c < blended.size(); ++c) {
        // Channels are blended as floats and cut back to bytes at the end: a blend of 127.5 is
        // stored as 127.
        blended[c] = toByte(span.blend([c](const TextColorKey& k) { return static_cast<float>(k.color[c]); }));
    }
    node->setTextColor(blended);
}

} // namespace tvn::gui
