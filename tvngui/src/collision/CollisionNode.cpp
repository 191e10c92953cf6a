// The collision node's construction, copying, layout properties and the
// parts of its collision interface that read the current touch.
#include "CollisionNode.h"

#include <string>

#include "../input/GuiCollisionList.h"
#include "../input/GuiFocusManager.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {
namespace {

// A property of the node's own after the base's stop, or among the
// children when the base read nothing.
const GutElement* findOwnProperty(const GutElement& element, const GutElement* stop, const char* name)
{
    const std::uint32_t key = gutKey(name);
    return stop != nullptr ? stop->findNextSibling(key) : element.findChild(key);
}

// Key codes of the windowing library.
constexpr std::int32_t kKeyLeftShift = 340;
constexpr std::int32_t kKeyLeftControl = 341;
constexpr std::int32_t kKeyLeftAlt = 342;
constexpr std::int32_t kKeyRightShift = 344;
constexpr std::int32_t kKeyRightControl = 345;
constexpr std::int32_t kKeyRightAlt = 346;

} // namespace

CollisionNode::CollisionNode(GuiWidget* owner, GuiNode* parent) : GuiNode(owner, parent)
{
    // 0 without owner, as the field starts.
    priority_ = getOwnerPriority();
}

CollisionNode::~CollisionNode()
{
    // The focus lists may hold the node without the collision lists knowing
    // it (a decide entry, a user collision, the focus itself).
    if (GuiServices* manager = getGuiManager()) {
        if (GuiFocusManager* focus = manager->getFocusManager()) {
            focus->removeSystemCollision(this);
            focus->removeCollision(this);
        }
    }
    // Spares both lists the search for a node they cannot name; the focus manager is dealt with
    // before this return because it does not depend on the flag.
    if (!knownToLists_) {
        return;
    }
    // The lists forget every place that names the node, so no later pass or
    // setExclusive reaches freed memory.
    if (GuiCollisionList* list = getSystemList()) {
        list->forgetNode(this);
    }
    if (GuiCollisionList* list = getUserList()) {
        list->forgetNode(this);
    }
}

// The copy gets this node's owner, and only the parent comes from the caller.
GuiNode* CollisionNode::clone(GuiNode* parent) const
{
    auto* copy = new CollisionNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void CollisionNode::copyFrom(const GuiNode& source)
{
    GuiNode::copyFrom(source);
    // The priority comes from this node's own widget and not from the source; without an owner the
    // present value stays.
    if (getOwner() != nullptr) {
        priority_ = getOwnerPriority();
    }
    // asCollisionNode is not const, hence the cast; nothing is written through the result. When it
    // gives null, only the base state and the priority have been taken over.
    const CollisionNode* from = const_cast<GuiNode&>(source).asCollisionNode();
    if (from == nullptr) {
        return;
    }
    backKey_ = from->backKey_;
    componentFlags_ = from->componentFlags_;
    autoClick_ = from->autoClick_;
    inputMask_ = from->inputMask_;
    shape_ = from->shape_;
}

// The match is exact, so "circle" in small letters gives false. A rectangle has no word of its
// own: it is what stays when no word fits a node that still has the default shape.
bool CollisionNode::shapeFromWord(const char* word, Shape& shape)
{
    // Null becomes an empty text first, because a std::string must not be built from a null
    // pointer.
    const std::string text = word != nullptr ? word : "";
    if (text == "CIRCLE") {
        shape = Shape::Circle;
    } else if (text == "HEXAGON") {
        shape = Shape::Hexagon;
    } else if (text == "TRIANGLE") {
        shape = Shape::Triangle;
    } else {
        return false;
    }
    return true;
}

// Returns the base's stop and not the place of its own properties, so a derived class that reads
// further starts from the same point as this one.
const GutElement* CollisionNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = GuiNode::loadLayout(element);
    // This search and the one for "Shape" both start from the same stop, so the two properties may
    // stand in either order.
    if (const GutElement* shortcut = findOwnProperty(element, stop, "Shortcut")) {
        setInputMask(static_cast<std::uint32_t>(shortcut->getInt(0)));
    }
    if (const GutElement* shape = findOwnProperty(element, stop, "Shape")) {
        shapeFromWord(shape->getString(), shape_);
    }
    if (const GuiServices* manager = getGuiManager()) {
        // Overwrites whatever auto-click setting the node had, so a different choice must be made
        // after the layout is loaded.
        setAutoClick(manager->getAutoClickDefault());
    }
    return stop;
}

std::uint32_t CollisionNode::getInheritedFlags() const
{
    const std::uint32_t flags = GuiNode::getInheritedFlags();
    // Only the disabled bit is masked out; the other inherited flags still apply.
    return ignoreFlag40_ ? flags & ~static_cast<std::uint32_t>(kFlagDisabled) : flags;
}

// --- The collision interface ----------------------------------------------------

CollisionNode::IntPoint CollisionNode::getTouchPosition() const
{
    return hasTouch() ? IntPoint{touch_->x, touch_->y} : IntPoint{0, 0};
}

TouchRecord::Vector CollisionNode::getFrameDirection() const
{
    return hasTouch() ? TouchRecord::Vector{touch_->frameDirX, touch_->frameDirY} : TouchRecord::Vector{};
}

TouchRecord::Vector CollisionNode::getFlickVector() const
{
    return hasTouch() ? TouchRecord::Vector{touch_->flickDirX, touch_->flickDirY} : TouchRecord::Vector{};
}

float CollisionNode::getSpeed() const
{
    return hasTouch() ? touch_->speed : 0.0f;
}

float CollisionNode::getFrameDistance() const
{
    return hasTouch() ? touch_->frameDistance : 0.0f;
}

float CollisionNode::getFrameDx() const
{
    return hasTouch() ? touch_->frameDx : 0.0f;
}

float CollisionNode::getFrameDy() const
{
    return hasTouch() ? touch_->frameDy : 0.0f;
}

std::int32_t CollisionNode::getFlickDirection() const
{
    return hasTouch() ? touch_->getFlickDirection(getWidgetScaleOrOne()) : TouchRecord::kFlickNone;
}

// A record of type Reset counts as no touch although the pointer is still set. The getters above
// rely on this check before they read touch_.
bool CollisionNode::hasTouch() const
{
    return touch_ != nullptr && touch_->type != TouchType::Reset;
}

bool CollisionNode::isDragged() const
{
    if (!hasTouch()) {
        return false;
    }
    // The threshold grows with the widget: at scale 2 the path must be longer than 40.
    return touch_->isPathLongerThan(kDragThreshold * getWidgetScaleOrOne());
}

void CollisionNode::setExclusive()
{
    if (GuiCollisionList* list = getSystemList()) {
        // Set before the list takes the node, so the destructor makes the lists forget it even if
        // it never registered.
        knownToLists_ = true;
        list->setExclusive(this);
    }
}

void CollisionNode::setInputMask(std::uint32_t mask)
{
    inputMask_ = mask;
    // The ancestors are looked at now, so the node must already hang below its list item. The flag
    // is only switched on here; a later mask of 0 leaves it set.
    if (mask != 0 && findListItemAncestor() != nullptr) {
        setComponentFlag(ComponentFlag::InListItemWithShortcut, true);
    }
}

void CollisionNode::setPartner(GuiNode* node)
{
    if (node == nullptr) {
        return;
    }
    CollisionNode* other = node->asCollisionNode();
    // A node cannot be its own partner: passing itself clears the partner, and getLink then gives
    // null.
    partner_ = other != this ? other : nullptr;
    followPartner_ = true;
}

std::int32_t CollisionNode::getInputDevice() const
{
    if (!hasTouch()) {
        return 0;
    }
    // The first class wins when bits of both are set: with the masks named in the header, flags
    // 0x5 give 1 and 0x4 gives 2.
    if ((touch_->flags & TouchRecord::kDeviceClassOne) != 0) {
        return 1;
    }
    return (touch_->flags & TouchRecord::kDeviceClassTwo) != 0 ? 2 : 0;
}

std::int32_t CollisionNode::getModifierKey() const
{
    GuiServices* manager = getGuiManager();
    const GuiTouchManager* touches = manager != nullptr ? manager->getTouchManager() : nullptr;
    // Without a manager or a touch manager the key is -1, which matches no case and ends as 0.
    const std::int32_t key = touches != nullptr ? touches->getHeldKey() : -1;
    switch (key) {
    case kKeyLeftShift:
    case kKeyRightShift:
        return 1;
    case kKeyLeftControl:
    case kKeyRightControl:
        return 2;
    case kKeyLeftAlt:
    case kKeyRightAlt:
        return 3;
    default:
        return 0;
    }
}

CollisionNode::Rect CollisionNode::getHitRect() const
{
    // Asked first, so in a perspective widget the projected screen box is the answer whether or
    // not the node has been placed.
    if (isInPerspectiveWidget()) {
        return screenRect_;
    }
    if (placed_) {
        return getScreenBounds();
    }
    // Until the shape step has placed the node, the rectangle comes from position and size: (10,
    // 20) with size (30, 40) gives {10, 20, 40, 60}.
    const Pair& position = getPosition();
    const Pair& size = getSize();
    return {position[0], position[1], position[0] + size[0], position[1] + size[1]};
}

// --- Shared helpers ---------------------------------------------------------------

float CollisionNode::getWidgetScaleOrOne() const
{
    // A node without an owner has no widget to ask; 1 leaves the thresholds at their plain values.
    return getOwner() != nullptr ? getWidgetScale() : 1.0f;
}

bool CollisionNode::isUpWithClick() const
{
    const GuiServices* manager = getGuiManager();
    return manager != nullptr && manager->isClickBeforeRelease();
}

// Null when there is no manager, and whatever the manager holds otherwise, so the callers here
// test the result before using it.
GuiCollisionList* CollisionNode::getSystemList() const
{
    const GuiServices* manager = getGuiManager();
    return manager != nullptr ? manager->getSystemCollisions() : nullptr;
}

GuiCollisionList* CollisionNode::getUserList() const
{
    const GuiServices* manager = getGuiManager();
    return manager != nullptr ? manager->getUserCollisions() : nullptr;
}

float CollisionNode::getEffectiveLongPressTime() const
{
    // Exactly 0 selects the default, so setting 0 does not ask for an immediate long press.
    return longPressTime_ != 0.0f ? longPressTime_ : getDefaultLongPressTime();
}

bool CollisionNode::isLongPressDue() const
{
    // Reaching the limit is enough: with 0.5 seconds set, a press time of exactly 0.5 is due.
    return getEffectiveLongPressTime() <= pressTime_;
}

// The conversion to the base needs the full class definition, so code that has only a forward
// declaration can call this instead. Null stays null.
GuiNode* collisionAsNode(CollisionNode* node)
{
    return node;
}

} // namespace tvn::gui
