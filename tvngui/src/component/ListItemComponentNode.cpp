// A list item outside its hit area's events: layout and copying, the face,
// the enabled and selected looks, the pending show and the slide.
#include "ListItemComponentNode.h"

#include <algorithm>
#include <cmath>

#include "orlet/OlLogger.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiLabelTable.h"
#include "tvn/gui/GuiServices.h"
#include "IGuiListItemBehavior.h"
#include "tvn/gui/NodeTimeLine.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {

namespace {

// A quarter turn: the slide eases out along sin over it.
constexpr float kSlideQuarterTurn = 1.5707964f;

} // namespace

ListItemComponentNode::~ListItemComponentNode()
{
    // The hit area keeps this item as a listener from onRelayoutDone() on and must not call it
    // once it is gone.
    if (collision_ != nullptr) {
        collision_->removeListener(this);
    }
}

// --- Layout and copying --------------------------------------------------------

const GutElement* ListItemComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    // Without the property collision_ stays as it was. With it, a name that matches no child, or a
    // child that is no collision node, leaves the item without a hit area.
    if (const orlet::OlQID name = readNameProperty(element, "CollisionName"); !isZeroId(name)) {
        GuiNode* child = findChildByKey(name);
        collision_ = child != nullptr ? child->asCollisionNode() : nullptr;
    }
    return stop;
}

GuiNode* ListItemComponentNode::clone(GuiNode* parent) const
{
    // The copy has no behavior yet; copyFrom() does not hand over the source's, so whoever creates
    // the item attaches one.
    auto* copy = new ListItemComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void ListItemComponentNode::copyFrom(const GuiNode& source)
{
    // Needed for more than speed: clearing collision_ below would also clear the source's, and the
    // hit area could not be found again.
    if (&source == this) {
        return;
    }
    // Comes first, because the search by name below has to run over the new children.
    ComponentNode::copyFrom(source);
    // The cast is a query; it changes nothing.
    const ListItemComponentNode* item = const_cast<GuiNode&>(source).asListItemComponent();
    // The children were rebuilt as clones: the hit area is found again.
    collision_ = nullptr;
    if (item != nullptr && item->collision_ != nullptr) {
        GuiNode* child = findChildByKey(item->collision_->getName());
        collision_ = child != nullptr ? child->asCollisionNode() : nullptr;
    }
    // A copy is a new entry: the list gives it its place and data.
    setGridPlace(0, 0, 0);
    userData_ = nullptr;
}

void ListItemComponentNode::onRelayoutDone()
{
    // The hit area is listened to before the behavior hears of the item, so the behavior can
    // already use it in onItemLoaded().
    if (collision_ != nullptr) {
        collision_->setInListItem(true);
        collision_->addListener(this);
    }
    if (behavior_ != nullptr) {
        behavior_->onItemLoaded(this);
    }
    ComponentNode::onRelayoutDone();
}

// --- The face -------------------------------------------------------------------

void ListItemComponentNode::addBehavior(IGuiListItemBehavior* behavior)
{
    // The first behavior stays and a second is refused with a warning. To change it, remove the
    // old one first.
    if (behavior_ != nullptr) {
        orlet::OlLogger::warn("ListItemComponentNode::addBehavior - over 1");
        return;
    }
    behavior_ = behavior;
}

void ListItemComponentNode::removeBehavior(IGuiListItemBehavior* behavior)
{
    // Ignores a behavior that is not the current one, so a stale owner cannot detach the new one.
    if (behavior_ == behavior) {
        behavior_ = nullptr;
    }
}

void ListItemComponentNode::setCollisionEnabled(bool on, std::int32_t first, std::int32_t second)
{
    if (collision_ != nullptr) {
        collision_->setEnableSwitch(on, first, second);
    }
}

std::int32_t ListItemComponentNode::getCollisionState() const
{
    // No hit area reads the same as an idle one.
    if (collision_ == nullptr) {
        return 0;
    }
    // 0 idle, 1 pressed here, 2 entered.
    switch (collision_->getState()) {
    case CollisionNode::kStatePressed:
        return 1;
    case CollisionNode::kStateEntered:
        return 2;
    default:
        return 0;
    }
}

void ListItemComponentNode::setCollisionPriority(std::int32_t priority)
{
    if (collision_ != nullptr) {
        collision_->setPriority(priority);
    }
}

bool ListItemComponentNode::isCollisionEnabled() const
{
    return collision_ != nullptr && collision_->isEnableSwitchOn();
}

// --- Looks ----------------------------------------------------------------------

void ListItemComponentNode::playEnabledLook(bool enabled)
{
    // Besides the look, this flag silences the item: activeBehavior() gives null while it is off.
    // The list's cursor walk also skips such an item when checkSelectable_ is set.
    enabled_ = enabled;
    playAnimation(getLabel(enabled ? GuiLabel::Off : GuiLabel::Disable));
}

void ListItemComponentNode::setItemEnabled(bool enabled)
{
    playEnabledLook(enabled);
}

void ListItemComponentNode::setEnabled(bool enabled)
{
    playEnabledLook(enabled);
    ComponentNode::setEnabled(enabled);
}

void ListItemComponentNode::setSelected(bool selected, bool immediate)
{
    // Selecting a selected item again neither restarts the animation nor tells the behavior.
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    if (NodeTimeLine* timeLine = getTimeLine()) {
        const GuiLabel label = immediate ? (selected ? GuiLabel::Select : GuiLabel::Off)
                                         : (selected ? GuiLabel::SelectStart : GuiLabel::OffStart);
        timeLine->play(getLabel(label));
    }
    const GuiServices* manager = getGuiManager();
    const bool locked = manager != nullptr && manager->isComponentLocked();
    // Losing the selection is told only while the manager is locked. Both changes arrive as the
    // same call, so the behavior has to ask isSelected().
    if (behavior_ != nullptr && (locked || selected_)) {
        behavior_->onItemSelected(this);
    }
}

void ListItemComponentNode::onEndAnimation(IGuiNode* /*node*/, const orlet::OlQID& label)
{
    // Ends the click look that the list starts in onItemClicked(); without this the item would
    // stay on its last frame.
    if (label == getLabel(GuiLabel::OnStart)) {
        playAnimation(getLabel(GuiLabel::Off));
    }
}

// --- Pending show ---------------------------------------------------------------

void ListItemComponentNode::prepareShow()
{
    if (isVisible()) {
        return;
    }
    // Brought up to date now so that its first drawn frame is already right.
    markTransformDirty();
    // A step of 0 seconds brings the item up to date without moving its animations on. The pending
    // flag is set afterwards, since an onUpdate() that finds it set would use it up.
    updateRecursive(0.0f, true);
    showPending_ = true;
}

void ListItemComponentNode::hide(bool immediate)
{
    // Drops a pending show too; otherwise the next onUpdate() would bring the item back.
    showPending_ = false;
    ComponentNode::hide(immediate);
}

bool ListItemComponentNode::isHidden() const
{
    return showPending_ || hiddenByList_ || ComponentNode::isHidden();
}

bool ListItemComponentNode::isUpdateSkipped() const
{
    // The pending show is finished in onUpdate(), so skipping the update would leave the item
    // hidden for good.
    return !showPending_ && ComponentNode::isUpdateSkipped();
}

void ListItemComponentNode::onUpdate(float /*dt*/)
{
    if (!showPending_) {
        return;
    }
    // Cleared before the change is announced, because isHidden() answers true as long as it is
    // set.
    showPending_ = false;
    keepVisible();
    onVisibilityChanged(isVisible());
}

// --- Slide ------------------------------------------------------------------------

void ListItemComponentNode::startSlide(std::uint8_t direction)
{
    // When the item has the label, the animation does the whole move and the slide fields stay
    // untouched.
    if (playAnimation(getLabel(GuiLabel::InItemStart))) {
        return;
    }
    slideDirection_ = direction;
    slideElapsed_ = 0.0f;
    slideActive_ = true;
    slideDone_ = false;
    switch (direction) {
    case kSlideFromLeft:
    case kSlideFromRight:
        // Left and top start at -400, right and bottom at 400. The offset is set at once, so the
        // item does not show at its final place before the first step.
        slideDistance_ = direction == kSlideFromLeft ? -kSlideDistance : kSlideDistance;
        slideOffset_[0] = slideDistance_;
        markTransformDirty();
        break;
    case kSlideFromTop:
    case kSlideFromBottom:
        slideDistance_ = direction == kSlideFromTop ? -kSlideDistance : kSlideDistance;
        slideOffset_[1] = slideDistance_;
        markTransformDirty();
        break;
    // Another direction moves nothing, but the slide still counts as active and is done after its
    // 0.2 seconds.
    default:
        break;
    }
}

void ListItemComponentNode::onTimeLineAdvanced(float dt)
{
    if (!slideActive_ || slideDone_) {
        return;
    }
    // Capped at the full time, since past a quarter turn the sine would fall and the item would
    // move back out.
    slideElapsed_ = std::min(slideElapsed_ + dt, kSlideDuration);
    // Fast first, then slowing. From the left after 0.1 of 0.2 seconds, progress is sin(pi / 4),
    // about 0.71, and the offset about 0.29 * -400 = -117.
    const float progress = std::clamp(std::sin(slideElapsed_ / kSlideDuration * kSlideQuarterTurn), 0.0f, 1.0f);
    const bool horizontal = slideDirection_ == kSlideFromLeft || slideDirection_ == kSlideFromRight;
    const bool vertical = slideDirection_ == kSlideFromTop || slideDirection_ == kSlideFromBottom;
    if (horizontal || vertical) {
        slideOffset_[horizontal ? 0 : 1] = (1.0f - progress) * slideDistance_;
        markTransformDirty();
    }
    // Reached at the full time, when the ratio is 1. slideActive_ stays set, so slideDone_ is what
    // stops further steps until startSlide() clears it.
    if (progress >= 1.0f) {
        slideDone_ = true;
        slideOffset_ = {0.0f, 0.0f};
        markTransformDirty();
    }
}

bool ListItemComponentNode::isIdle() const
{
    // With a timeline the slide is not looked at. Without one, an item that never slid counts as
    // idle too.
    if (const NodeTimeLine* timeLine = getTimeLine()) {
        return !timeLine->isPlaying();
    }
    return !slideActive_ || slideDone_;
}

} // namespace tvn::gui

namespace tvn::gui {

IGuiListItemComponent* listItemFace(ListItemComponentNode* item)
{
    // The conversion to the interface needs the full class, so code that only has it declared can
    // call this. A null item gives a null face.
    return item;
}

} // namespace tvn::gui
