// The public face's settings that pass through to the hit area (each does
// nothing, or answers 0 or false, while the button has none) and the draw.
#include "ButtonComponentNode.h"

#include "../collision/CollisionNode.h"
#include "../node/TextNode.h"
#include "../draw/GuiDrawAudit.h"

namespace tvn::gui {

void ButtonComponentNode::onDraw()
{
    ComponentNode::onDraw();
    if (!DrawAudit::enabled() || textNode_ == nullptr || textNode_->isHidden()) {
        return;
    }
    // A label slot names a text node; a button whose slot holds no words shows a blank where its label belongs.
    if (const TextNode* label = textNode_->asTextNode(); label != nullptr && label->getText().empty()) {
        DrawAudit::reportEmptyLabel(*this);
    }
}

void ButtonComponentNode::setIgnoreParentDisabled(bool ignore)
{
    if (collision_ != nullptr) {
        collision_->setIgnoreParentDisabled(ignore);
    }
}

std::int32_t ButtonComponentNode::getPriority() const
{
    return collision_ != nullptr ? collision_->getPriority() : 0;
}

void ButtonComponentNode::setPriority(std::int32_t priority)
{
    if (collision_ != nullptr) {
        collision_->setPriority(priority);
    }
}

void ButtonComponentNode::setFlickOption(bool on)
{
    if (collision_ != nullptr) {
        collision_->setFlickOption(on);
    }
}

void ButtonComponentNode::setCollisionOption(bool /*value*/)
{
    // The hit area has no use for this option; the face keeps the operation
    // for callers that set it.
}

void ButtonComponentNode::setLongPressSwallowsClick(bool on)
{
    if (collision_ != nullptr) {
        collision_->setLongPressSwallowsClick(on);
    }
}

bool ButtonComponentNode::isBackKey() const
{
    return collision_ != nullptr && collision_->isBackKey();
}

void ButtonComponentNode::setBackKey(bool backKey)
{
    if (collision_ != nullptr) {
        collision_->setBackKey(backKey);
    }
}

bool ButtonComponentNode::isCursorAnchorEnabled() const
{
    return collision_ != nullptr && !collision_->isCursorAnchorDisabled();
}

void ButtonComponentNode::setCursorAnchorEnabled(bool enabled)
{
    if (collision_ != nullptr) {
        collision_->setCursorAnchorDisabled(!enabled);
    }
}

void ButtonComponentNode::linkCollision(IGuiNode* other)
{
    GuiNode* node = other != nullptr ? other->getNode() : nullptr;
    ButtonComponentNode* button = node != nullptr ? node->asButtonComponent() : nullptr;
    if (button != nullptr && button->collision_ != nullptr && collision_ != nullptr) {
        collision_->setPartner(button->collision_);
    }
}

void ButtonComponentNode::setLongPressTime(float seconds)
{
    if (collision_ != nullptr) {
        collision_->setLongPressTime(seconds);
    }
}

void ButtonComponentNode::setTouchFilter(bool on)
{
    if (collision_ != nullptr) {
        collision_->setTouchFilter(on);
    }
}

void ButtonComponentNode::setPressOnHover(bool on)
{
    pressOnHover_ = on;
    setFlickOption(on);
    if (collision_ != nullptr) {
        collision_->setScaleLocked(on);
        collision_->setPressOnHover(on);
    }
}

IGuiCollisionNode* ButtonComponentNode::getCollision()
{
    return collision_ != nullptr ? collision_->asCollisionFace() : nullptr;
}

void ButtonComponentNode::setHoldOption(bool on)
{
    if (collision_ != nullptr) {
        collision_->setHoldWhenCovered(on);
    }
}

} // namespace tvn::gui
