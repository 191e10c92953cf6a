/*
 * Fills label keys from a layout element or a template, copies and compares them, and links each
 * to the key that ends its range. The link is a separate step, because findEndLabel() reads the
 * type of later keys in the same track. LabelTrack::reindex() therefore runs it once the keys are
 * filled, after giving each key its index.
 */
#include "orlet/OlLogger.h"
#include "AnimationNodeKeys.h"
#include "AnimationTrack.h"
#include "../gut/GutDocument.h"

#include "TimeLineNames.h"

namespace tvn::gui {

void LabelKey::load(const GutElement& element, const KeyLoadContext& context)
{
    const GutElement* frame = AnimationKey::load(element, context);
    if (frame == nullptr) {
        return;
    }
    // Each search starts again at the frame element, so the fields may follow it in any order.
    if (const GutElement* value = frame->findNextSibling(timeline::kLabelType)) {
        switch (value->getValueKey()) {
        case timeline::kPlay:
            labelType_ = LabelType::Play;
            break;
        case timeline::kStop:
            labelType_ = LabelType::Stop;
            break;
        case timeline::kJump:
            labelType_ = LabelType::Jump;
            break;
        case timeline::kTrigger:
            labelType_ = LabelType::Trigger;
            break;
        case timeline::kMessage:
            labelType_ = LabelType::Message;
            break;
        // An unknown type leaves labelType_ as it was.
        default:
            break;
        }
    }
    if (const GutElement* value = frame->findNextSibling(timeline::kLabel)) {
        label_ = value->getQID(context.hashLongNames, orlet::OlQID());
    }
    // Depends on the type read above; other types leave jumpLabel_ untouched.
    if (labelType_ == LabelType::Jump) {
        if (const GutElement* value = frame->findNextSibling(timeline::kJumpLabel)) {
            jumpLabel_ = value->getQID(context.hashLongNames, orlet::OlQID());
        }
    }
}

// The end link is not taken over, as it points into the source's key array; LabelTrack::copyFrom()
// sets it to the matching copy.
void LabelKey::copy(const LabelKey& source, AnimationTrack* owner)
{
    labelType_ = source.labelType_;
    label_ = source.label_;
    jumpLabel_ = source.jumpLabel_;
    AnimationKey::copy(source, owner);
}

void LabelKey::initFrom(const Template& source, AnimationTrack* owner)
{
    AnimationKey::initFrom(source, owner);
    labelType_ = source.labelType;
    label_ = source.label;
    jumpLabel_ = source.jumpLabel;
}

// Times are left out, since AnimationTrack::equals() has compared them before the labels are
// looked at.
bool LabelKey::equals(const LabelKey& other) const
{
    return labelType_ == other.labelType_ && label_ == other.label_ && jumpLabel_ == other.jumpLabel_;
}

// The link points into the track's key array and holds only until that array is replaced.
void LabelKey::findEndLabel()
{
    endKey_ = nullptr;
    if (isEnd()) {
        endKey_ = this;
        return;
    }
    // The search begins behind the key's own index: from key 2, with the next end at 5, it links
    // key 5. Without a track the count is 0 and the search fails.
    const std::int32_t count = track != nullptr ? track->keyCount() : 0;
    for (std::int32_t i = index + 1; i < count; ++i) {
        // A label track holds label keys only.
        const auto& key = static_cast<const LabelKey&>(track->keyAt(i));
        if (key.isEnd()) {
            endKey_ = &key;
            return;
        }
    }
    orlet::OlLogger::error("未解決： 終了ラベルのないデータ");
}

} // namespace tvn::gui
