#include "tvn/gui/CollisionNode.h"

#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiWidget.h"

namespace tvn::gui {

CollisionNode::~CollisionNode()
{
    leaveTouchedList();
}

GuiNode* CollisionNode::clone(GuiNode* parent) const
{
    auto* copy = new CollisionNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void CollisionNode::copyFrom(const GuiNode& source)
{
    GuiNode::copyFrom(source);
    const CollisionNode* from = const_cast<GuiNode&>(source).asCollisionNode();
    if (from == nullptr) {
        return;
    }
    priority_ = from->priority_;
    shortcutBits_ = from->shortcutBits_;
    longPressTime_ = from->longPressTime_;
    passThrough_ = from->passThrough_;
    backKey_ = from->backKey_;
    buttonHitArea_ = from->buttonHitArea_;
    groupMemberOption_ = from->groupMemberOption_;
    holdOption_ = from->holdOption_;
    ignoreParentDisabled_ = from->ignoreParentDisabled_;
    flickOption_ = from->flickOption_;
    moveCancel_ = from->moveCancel_;
    touchFilter_ = from->touchFilter_;
    pressOnHover_ = from->pressOnHover_;
    longPressSwallowsClick_ = from->longPressSwallowsClick_;
    areaFlag_ = from->areaFlag_;
    enableSwitch_ = from->enableSwitch_;
    enableValues_ = from->enableValues_;
}

std::uint32_t CollisionNode::getInheritedFlags() const
{
    const std::uint32_t flags = GuiNode::getInheritedFlags();
    return ignoreParentDisabled_ ? flags & ~static_cast<std::uint32_t>(kFlagDisabled) : flags;
}

float CollisionNode::getEffectiveLongPressTime() const
{
    return longPressTime_ != 0.0f ? longPressTime_ : getDefaultLongPressTime();
}

IGuiNode::Rect CollisionNode::getHitRect() const
{
    if (placed_) {
        return getScreenBounds();
    }
    const Pair& position = getPosition();
    const Pair& size = getSize();
    return {position[0], position[1], position[0] + size[0], position[1] + size[1]};
}

std::array<std::int32_t, 2> CollisionNode::getHitCenter() const
{
    const Rect rect = getHitRect();
    return {static_cast<std::int32_t>((rect[0] + rect[2]) * 0.5f),
            static_cast<std::int32_t>((rect[1] + rect[3]) * 0.5f)};
}

bool CollisionNode::isInside(std::int32_t x, std::int32_t y) const
{
    const Rect rect = getHitRect();
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    return px >= rect[0] && px < rect[2] && py >= rect[1] && py < rect[3];
}

bool CollisionNode::isClickBeforeRelease() const
{
    const GuiManager* manager = getGuiManager();
    return manager != nullptr && manager->isClickBeforeRelease();
}

void CollisionNode::onEnableInputRegistration()
{
    GuiWidget* owner = getOwner();
    if (owner == nullptr || !owner->isOpened() || !owner->isInputRegistrationOn() || !owner->isShown()) {
        return;
    }
    for (const GuiNode* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return;
        }
    }
    inputRegistered_ = true;
}

void CollisionNode::onUpdate(float dt)
{
    // A held decide key has no touch to time it; the frame does.
    if (keyHeld_ && state_ == State::Idle) {
        holdTime_ += dt;
    }
}

void CollisionNode::updateScreenQuad()
{
    GuiNode::updateScreenQuad();
    placed_ = true;
}

} // namespace tvn::gui
