#include "tvn/gui/GuiNode.h"

#include <cstring>

#include "tvn/gui/ButtonComponentNode.h"
#include "tvn/gui/CollisionNode.h"
#include "tvn/gui/GuiWidget.h"

namespace tvn::gui {

bool isZeroId(const orlet::OlQID& id)
{
    static const orlet::OlQID kZero;
    return std::memcmp(id.data(), kZero.data(), orlet::OlQID::kSize) == 0;
}

bool matchesTag(const orlet::OlQID& id, const orlet::OlQID& tag)
{
    return isZeroId(tag) || std::memcmp(id.data(), tag.data(), orlet::OlQID::kSize) == 0;
}

GuiNode::~GuiNode()
{
    GuiNode* child = firstChild_;
    while (child != nullptr) {
        GuiNode* next = child->nextSibling_;
        delete child;
        child = next;
    }
}

GuiNode* GuiNode::clone(GuiNode* parent) const
{
    auto* copy = new GuiNode(owner_, parent);
    copy->copyFrom(*this);
    return copy;
}

void GuiNode::copyFrom(const GuiNode& source)
{
    // The children are rebuilt from the source's, which would be gone.
    if (&source == this) {
        return;
    }
    owner_ = source.owner_;
    name_ = source.name_;
    tag_ = source.tag_;
    position_ = source.position_;
    size_ = source.size_;
    layoutSize_ = source.layoutSize_;
    center_ = source.center_;
    holdLayout_ = source.holdLayout_;
    rotation_ = source.rotation_;
    scale_ = source.scale_;
    alpha_ = source.alpha_;
    addColor_ = source.addColor_;
    mulColor_ = source.mulColor_;
    visible_ = source.visible_;
    open_ = source.open_;
    colorDefine_ = source.colorDefine_;
    dirty_ = true;
    while (firstChild_ != nullptr) {
        GuiNode* next = firstChild_->nextSibling_;
        delete firstChild_;
        firstChild_ = next;
    }
    for (const GuiNode* child = source.firstChild_; child != nullptr; child = child->nextSibling_) {
        appendChild(child->clone(this));
    }
}

void GuiNode::appendChild(GuiNode* child)
{
    child->parent_ = this;
    child->nextSibling_ = nullptr;
    GuiNode** slot = &firstChild_;
    while (*slot != nullptr) {
        slot = &(*slot)->nextSibling_;
    }
    *slot = child;
}

GuiNode* GuiNode::findChildByKey(const orlet::OlQID& name) const
{
    for (GuiNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

ButtonComponentNode* GuiNode::addButtonChild(bool passThrough, float x, float y, float w, float h)
{
    ButtonComponentNode* button = owner_->createButtonNode(this, passThrough, x, y, w, h);
    appendChild(button);
    return button;
}

CollisionNode* GuiNode::addCollisionChild(float x, float y, float w, float h)
{
    CollisionNode* collision = owner_->createCollisionNode(this, x, y, w, h);
    appendChild(collision);
    return collision;
}

void GuiNode::setOwnerRecursive(GuiWidget* owner)
{
    owner_ = owner;
    eachChild([owner](GuiNode& child) { child.setOwnerRecursive(owner); });
}

void GuiNode::onOwnerChanged(GuiWidget* widget)
{
    ownerChanged(widget);
    eachChild([widget](GuiNode& child) { child.onOwnerChanged(widget); });
}

std::uint32_t GuiNode::getInheritedFlags() const
{
    if (parent_ != nullptr) {
        return flags_ | parent_->getInheritedFlags();
    }
    return flags_ | (owner_ != nullptr ? owner_->getFlags() : 0u);
}

void GuiNode::show(bool updateOnce)
{
    if (visible_) {
        return;
    }
    visible_ = true;
    dirty_ = true;
    onVisibilityChanged(true);
    if (updateOnce) {
        updateRecursive(0.0f, true);
    }
}

void GuiNode::hide(bool /*updateOnce*/)
{
    if (!visible_) {
        return;
    }
    visible_ = false;
    onVisibilityChanged(false);
}

void GuiNode::open()
{
    if (!open_) {
        open_ = true;
        onVisibilityChanged(visible_);
    }
}

void GuiNode::close()
{
    if (open_) {
        open_ = false;
        onVisibilityChanged(false);
    }
}

void GuiNode::setPosition(float x, float y)
{
    if (position_[0] != x || position_[1] != y) {
        position_ = {x, y};
        dirty_ = true;
    }
}

void GuiNode::setSize(float w, float h)
{
    if (size_[0] != w || size_[1] != h) {
        size_ = {w, h};
        dirty_ = true;
    }
}

void GuiNode::broadcastLoaded()
{
    onLoaded();
    eachChild([](GuiNode& child) { child.broadcastLoaded(); });
}

void GuiNode::broadcastOpenStart()
{
    eachChild([](GuiNode& child) { child.broadcastOpenStart(); });
    onOpenStart();
}

void GuiNode::broadcastCloseStart()
{
    onCloseStartFirst();
    eachChild([](GuiNode& child) { child.broadcastCloseStart(); });
    onCloseStartSecond();
}

void GuiNode::broadcastOpened()
{
    eachChild([](GuiNode& child) { child.broadcastOpened(); });
    onOpened();
}

void GuiNode::broadcastClosed()
{
    eachChild([](GuiNode& child) { child.broadcastClosed(); });
    onClosed();
}

void GuiNode::refreshRecursive(bool flag)
{
    onRefresh(flag);
    eachChild([flag](GuiNode& child) { child.refreshRecursive(flag); });
}

void GuiNode::refreshTextRecursive()
{
    onRefreshText();
    eachChild([](GuiNode& child) { child.refreshTextRecursive(); });
}

void GuiNode::enableInputRegistration()
{
    onEnableInputRegistration();
    eachChild([](GuiNode& child) { child.enableInputRegistration(); });
}

void GuiNode::disableInputRegistration()
{
    onDisableInputRegistration();
    eachChild([](GuiNode& child) { child.disableInputRegistration(); });
}

void GuiNode::setTimeLinesPaused(bool paused)
{
    if (timeLine_ != nullptr) {
        timeLine_->setPaused(paused);
    }
    eachChild([paused](GuiNode& child) { child.setTimeLinesPaused(paused); });
}

} // namespace tvn::gui
