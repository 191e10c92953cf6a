/*
 * Holds one keyframe of a node's position, rotation and scale, and puts the blended values on the
 * node. load, copy and initFrom fill the three pairs; apply blends them through a KeySpan for the
 * given time. placeEffect leaves the node alone and moves the current effect of the owning
 * timeline to it.
 */
#include "AnimationNodeKeys.h"
#include "tvn/gui/GuiNode.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"

#include "KeySpan.h"
#include "TimeLineNames.h"

namespace tvn::gui {

void TransformKey::load(const GutElement& element, const KeyLoadContext& context)
{
    const GutElement* frame = AnimationKey::load(element, context);
    if (frame == nullptr) {
        return;
    }
    // A missing element leaves its pair unchanged. Each search starts again from the Frame
    // element, so the three values must follow it but may come in any order among themselves.
    const auto read = [frame](std::uint32_t key, Pair& pair) {
        if (const GutElement* value = frame->findNextSibling(key)) {
            const Vector4 v = value->getVector2();
            pair = {v[0], v[1]};
        }
    };
    read(timeline::kPosition, position_);
    read(timeline::kRotate, rotation_);
    read(timeline::kScale, scale_);
}

void TransformKey::copy(const TransformKey& source, AnimationTrack* owner)
{
    position_ = source.position_;
    rotation_ = source.rotation_;
    scale_ = source.scale_;
    AnimationKey::copy(source, owner);
}

void TransformKey::initFrom(const Template& source, AnimationTrack* owner)
{
    position_ = source.position;
    rotation_ = source.rotation;
    scale_ = source.scale;
    AnimationKey::initFrom(source, owner);
}

void TransformKey::apply(GuiNode* node, float time) const
{
    if (node == nullptr) {
        return;
    }
    const KeySpan span(*this, time);
    // The member pointer picks the pair and i the component, so one lambda serves all six values.
    const auto blend = [&span](Pair TransformKey::*field, int i) {
        return span.blend([field, i](const TransformKey& k) { return (k.*field)[i]; });
    };
    float x = blend(&TransformKey::position_, 0);
    float y = blend(&TransformKey::position_, 1);
    // The offset is added after the blend, so it applies in full at any time: a blended x of 10
    // with an offset of 3 gives 13.
    const IGuiNode::Pair offset = node->getKeyPositionOffset();
    x += offset[0];
    y += offset[1];
    node->setPosition(x, y);
    node->setRotation(blend(&TransformKey::rotation_, 0), blend(&TransformKey::rotation_, 1));
    // A locked node keeps its scale, while position and rotation still follow the key.
    if (!node->isScaleLocked()) {
        node->setScale(blend(&TransformKey::scale_, 0), blend(&TransformKey::scale_, 1));
    }
}

// The placement is worked out from the node itself, which is why the time is unused. Without a
// track, an owner or a current effect there is nothing to move.
void TransformKey::placeEffect(GuiNode* node, float /*time*/) const
{
    const NodeTimeLine* timeLine = track != nullptr ? track->getOwner() : nullptr;
    if (node == nullptr || timeLine == nullptr || timeLine->getCurrentEffect() == nullptr) {
        return;
    }
    timeLine->getCurrentEffect()->place(effectPlacement(*node, getGuiManager()));
}

} // namespace tvn::gui
