// A carousel list's life outside motion: destruction, layout and copying,
// the wiring of its named children at relayout, the public face and the
// building of its items.
#include "AttachmentListComponentNode.h"

#include <algorithm>

#include "orlet/OlLogger.h"
#include "AttachmentListComponentNodeData.h"
#include "ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "ListItemComponentNode.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {

AttachmentListComponentNode::~AttachmentListComponentNode()
{
    // onRelayoutDone took the template out of the children, so the list owns it and frees it
    // itself. The listeners are then withdrawn before the items go.
    delete template_;
    template_ = nullptr;
    unregister();
    clearItems();
    inputHandler_.leave();
}

// Undoes the addListener calls of onRelayoutDone, so that the area and the buttons keep no pointer
// to a list that is being destroyed.
void AttachmentListComponentNode::unregister()
{
    if (collisionArea_ != nullptr) {
        collisionArea_->removeListener(this);
    }
    if (prevButton_ != nullptr) {
        prevButton_->removeListener(this);
    }
    if (nextButton_ != nullptr) {
        nextButton_->removeListener(this);
    }
}

// --- Layout and copying --------------------------------------------------------

const GutElement* AttachmentListComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    // Runs after the base has read its part and before the vertical override below, so the fixed
    // values win over the element's. The last argument is false for a first load and true in
    // reloadLayout.
    if (const GuiServices* manager = getGuiManager(); manager != nullptr && manager->getAttachmentListNodeData()) {
        manager->getAttachmentListNodeData()->apply(element.getFirstChild(), *this, false);
    }
    // A vertical list moves with fixed values whatever the element says.
    if (isVertical()) {
        maxVelocity_ = kVerticalMaxVelocity;
        acceleration_ = kVerticalAcceleration;
        moveRate_ = 1.0f;
        visibleBack_ = false;
    }
    return stop;
}

const GutElement* AttachmentListComponentNode::reloadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::reloadLayout(element);
    if (const GuiServices* manager = getGuiManager(); manager != nullptr && manager->getAttachmentListNodeData()) {
        manager->getAttachmentListNodeData()->apply(element.getFirstChild(), *this, true);
    }
    return stop;
}

GuiNode* AttachmentListComponentNode::clone(GuiNode* parent) const
{
    // The copy gets its settings here but no items; its wiring comes with its own relayout, and
    // the items with setupItems.
    auto* copy = new AttachmentListComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void AttachmentListComponentNode::copyFrom(const GuiNode& source)
{
    if (&source == this) {
        return;
    }
    ComponentNode::copyFrom(source);
    // The cast is a query; it changes nothing.
    const AttachmentListComponentNode* other = const_cast<GuiNode&>(source).asAttachmentListComponent();
    // A source of another kind has given its base part by now, and the list settings stay as they
    // are.
    if (other == nullptr) {
        return;
    }
    // Only settings are taken over. Pointers to buttons, containers and items belong to the source
    // and must not be shared, since both lists would then use or free the same nodes.
    itemName_ = other->itemName_;
    collisionName_ = other->collisionName_;
    prevButtonName_ = other->prevButtonName_;
    nextButtonName_ = other->nextButtonName_;
    direction_ = other->direction_;
    attachPoint_ = other->attachPoint_;
    unselectedAlpha_ = other->unselectedAlpha_;
    fadeCount_ = other->fadeCount_;
    selectedScale_ = other->selectedScale_;
    selectedOffset_ = other->selectedOffset_;
    rotate_ = other->rotate_;
    visibleBack_ = other->visibleBack_;
    defaultCount_ = other->defaultCount_;
    moveRate_ = other->moveRate_;
    maxVelocity_ = other->maxVelocity_;
    acceleration_ = other->acceleration_;
    gradation_ = other->gradation_;
    startColor_ = other->startColor_;
    endColor_ = other->endColor_;
    gradationCount_ = other->gradationCount_;
    // A wired source's two containers came along as clones (the item one
    // with clones of its items): this list's own relayout makes its own.
    const auto dropClone = [this](GuiLabel label) {
        if (GuiNode* stale = findChildByKey(getLabel(label))) {
            removeChild(stale);
            delete stale;
        }
    };
    // The source's pointer is tested, not just the label, so a child that merely bears the label
    // in an unwired source is not thrown away.
    if (other->itemContainer_ != nullptr) {
        dropClone(GuiLabel::ItemView);
    }
    if (other->frontContainer_ != nullptr) {
        dropClone(GuiLabel::CursorAnchor);
    }
    // A wired source keeps its template out of its children: the copy gets
    // a child clone of it, which its own relayout takes as template.
    if (other->template_ != nullptr && findChildByKey(itemName_) == nullptr) {
        appendChild(other->template_->clone(this), true);
    }
}

// --- Relayout wiring -----------------------------------------------------------

void AttachmentListComponentNode::onRelayoutDone()
{
    // Most steps below run only while their pointer is null, so a repeated relayout keeps the
    // template, buttons and containers it already found or made.
    GuiWidget* owner = getOwner();
    if (owner != nullptr) {
        owner->setHasAttachmentList(true);
    }
    if (template_ == nullptr) {
        template_ = findChildByKey(itemName_);
        if (template_ != nullptr) {
            const GuiServices* manager = getGuiManager();
            if (manager == nullptr || !manager->isComponentLocked()) {
                // The threshold grows with the template's extent along the list's axis, so larger
                // items need a longer flick. It is left alone while components are locked.
                flickThreshold_ = kFlickThresholdFactor * along(template_->getSize(), isVertical());
            }
            // Out of the children the template is no longer an item of its own, only the pattern
            // that layoutItems clones.
            removeChild(template_);
        }
    }
    // A zero name means that the list has no such button. A child that is found but is not a
    // button leaves the pointer null, and no listener is added.
    if (prevButton_ == nullptr && !isZeroId(prevButtonName_)) {
        GuiNode* child = findChildByKey(prevButtonName_);
        prevButton_ = child != nullptr ? child->asButtonComponent() : nullptr;
        if (prevButton_ != nullptr) {
            prevButton_->addListener(this);
        }
    }
    if (nextButton_ == nullptr && !isZeroId(nextButtonName_)) {
        GuiNode* child = findChildByKey(nextButtonName_);
        nextButton_ = child != nullptr ? child->asButtonComponent() : nullptr;
        if (nextButton_ != nullptr) {
            nextButton_->addListener(this);
        }
    }
    if (collisionArea_ == nullptr) {
        GuiNode* child = findChildByKey(collisionName_);
        collisionArea_ = child != nullptr ? child->asCollisionNode() : nullptr;
    }
    // The item container starts at the list's own origin and takes its full size.
    if (itemContainer_ == nullptr && owner != nullptr) {
        const Pair& size = getSize();
        itemContainer_ = owner->createComponentNode(this, 0.0f, 0.0f, size[0], size[1]);
        if (itemContainer_ != nullptr) {
            itemContainer_->setName(getLabel(GuiLabel::ItemView));
            appendChild(itemContainer_, true);
            itemContainer_->relayoutRecursive();
        }
    }
    // Needs the template, so it must come after the step that finds it. The container takes the
    // template's place and size, which stay readable after its removal from the children.
    if (frontContainer_ == nullptr && template_ != nullptr && owner != nullptr) {
        const Pair& at = template_->getPosition();
        const Pair& size = template_->getSize();
        frontContainer_ = owner->createComponentNode(this, at[0], at[1], size[0], size[1]);
        if (frontContainer_ != nullptr) {
            frontContainer_->setName(getLabel(GuiLabel::CursorAnchor));
            appendChild(frontContainer_, true);
            frontContainer_->relayoutRecursive();
        }
    }
    if (collisionArea_ != nullptr) {
        collisionArea_->setScrollSurface(true, true);
        collisionArea_->addListener(this);
        // Above the items, the area is where the key pass finds the list.
        collisionArea_->setComponentFlag(CollisionNode::ComponentFlag::InAttachmentList, true);
        // Last, so that it is drawn and hit above the items.
        removeChild(collisionArea_);
        appendChild(collisionArea_, true);
    }
    // The base part runs last, when the children are complete and in their final order.
    ComponentNode::onRelayoutDone();
}

// --- Public face -----------------------------------------------------------------

void AttachmentListComponentNode::setItemsCollisionValue(std::int32_t value)
{
    for (const ItemRecord& record : items_) {
        // Items without a collision node are passed over.
        if (CollisionNode* hit = record.node->getCollisionNode()) {
            hit->setItemValue(value);
        }
    }
}

GuiNode* AttachmentListComponentNode::getSelectedNode()
{
    return currentItem_;
}

IGuiListItemComponent* AttachmentListComponentNode::getSelectedItem()
{
    return currentItem_ != nullptr ? currentItem_->asListItemFace() : nullptr;
}

IGuiListItemComponent* AttachmentListComponentNode::getItem(std::int32_t index)
{
    ListItemComponentNode* node = getItemNode(index);
    return node != nullptr ? node->asListItemFace() : nullptr;
}

IGuiListItemComponent* AttachmentListComponentNode::getTemplate()
{
    return template_ != nullptr ? template_->asListItemFace() : nullptr;
}

ListItemComponentNode* AttachmentListComponentNode::getItemNode(std::int32_t index) const
{
    // An index out of range gives null, which getItem hands on to its caller.
    return index >= 0 && index < getItemCount() ? items_[static_cast<std::size_t>(index)].node : nullptr;
}

// Gives an item's place as one number: position 7 with fraction 0.25 is 7.25. An unknown index
// gives -1.
float AttachmentListComponentNode::getItemSlot(std::int32_t index) const
{
    if (index < 0 || index >= getItemCount()) {
        return -1.0f;
    }
    const ItemRecord& record = items_[static_cast<std::size_t>(index)];
    return static_cast<float>(record.position) + record.fraction;
}

// The caller picks the value that stands for no selection.
std::int32_t AttachmentListComponentNode::currentIndex(std::int32_t none) const
{
    return currentItem_ != nullptr ? currentItem_->getIndex() : none;
}

void AttachmentListComponentNode::enableInput(std::uint32_t flags)
{
    // A horizontal list adds bit 3 to whatever is asked for, so flags 1 become 9; a vertical one
    // takes the flags unchanged.
    inputFlags_ = isVertical() ? flags : (flags | 8u);
    inputHandler_.join(kEventList);
}

void AttachmentListComponentNode::disableInput()
{
    inputHandler_.leave();
}

// --- Items -------------------------------------------------------------------------

void AttachmentListComponentNode::clearItems()
{
    // The container lets go of its children first, so that it holds no pointer to a node deleted
    // in the loop below.
    if (itemContainer_ != nullptr) {
        itemContainer_->clearChildren();
    }
    for (ItemRecord& record : items_) {
        delete record.node;
    }
    items_.clear();
    visibleItems_.clear();
    // Both may point to an item that was just deleted.
    currentItem_ = nullptr;
    backItem_ = nullptr;
}

// Ends any running movement and drops the collision focus, so that new items do not inherit speed
// or drag state from the old ones.
void AttachmentListComponentNode::resetMotion()
{
    flickCount_ = 0;
    speed_ = 0.0f;
    previousValue_ = 0.0f;
    animationDuration_ = 0.0f;
    startValue_ = 0.0f;
    dragFocus_ = false;
    movingAtTouch_ = false;
    fastFlick_ = false;
    setCollisionFocus(false);
    motion_ = Motion::None;
}

void AttachmentListComponentNode::setupItems(std::int32_t count)
{
    // Clearing comes before the checks, so a refused count leaves an empty list and not the old
    // items.
    clearItems();
    resetMotion();
    if (rotate_ && count < 3) {
        items_.shrink_to_fit();
        orlet::OlLogger::warn("AttachmentListComponentNode: リスト数は3以上を指定");
        return;
    }
    // Without a list-item template nothing can be cloned.
    ListItemComponentNode* itemTemplate = template_ != nullptr ? template_->asListItemComponent() : nullptr;
    // A bad count or template becomes 0 and still goes through the layout, which then runs no turn
    // of the clone loop and so never touches a null template_.
    if (itemTemplate == nullptr || count < 0 || count > kMaxItemCount) {
        count = 0;
    }
    // A rotating list of 5 has last position 4 and centre 2; one of 6 has 5 and 2. Without
    // rotation 5 items have last position 9 and centre 5, so they start at 5 to 9 and the
    // positions 0 to 4 lie free before them.
    lastPosition_ = rotate_ ? count - 1 : 2 * count - 1;
    centerPosition_ = rotate_ ? count / 2 - (count % 2 == 0 ? 1 : 0) : count;
    layoutItems(count);
    // Must follow layoutItems, which makes the items whose hit nodes are collected here. With the
    // hold switched off, a touch that is down no longer keeps such a node by itself in
    // CollisionNode::onCovered.
    if (const GuiServices* manager = getGuiManager(); manager != nullptr && manager->isSliderHold()) {
        std::vector<IGuiCollisionNode*> hits;
        collectByTag(hits, orlet::OlQID());
        for (IGuiCollisionNode* hit : hits) {
            if (CollisionNode* node = hit->getNode() != nullptr ? hit->getNode()->asCollisionNode() : nullptr) {
                node->setHoldWhenCovered(false);
            }
        }
    }
}

// Takes all measures from the template, then clones it count times into the item container.
// setupItems must have set centerPosition_ first, because the origin and each item's position
// build on it.
void AttachmentListComponentNode::layoutItems(std::int32_t count)
{
    const bool vertical = isVertical();
    const Pair at = template_ != nullptr ? template_->getPosition() : Pair{0.0f, 0.0f};
    const Pair size = template_ != nullptr ? template_->getSize() : Pair{0.0f, 0.0f};
    templateCenter_ = {at[0] + size[0] / 2.0f, at[1] + size[1] / 2.0f};
    // Left and right margins when horizontal, top and bottom when vertical.
    const float marginBefore = vertical ? margins_[1] : margins_[0];
    const float marginAfter = vertical ? margins_[3] : margins_[2];
    // The distance from one item to the next: a width of 100 with margins of 10 and 10 gives 120.
    pitch_ = along(size, vertical) + marginBefore + marginAfter;
    // A pitch of 0 (a template with no extent and no margins) shows
    // nothing rather than dividing by it.
    std::int32_t shown = 0;
    if (pitch_ > 0.0f) {
        const float fits = along(getSize(), vertical) / pitch_;
        // The comparison comes before the cast, so a tiny pitch with a huge quotient never reaches
        // the integer conversion.
        shown = fits >= static_cast<float>(count) ? count : static_cast<std::int32_t>(fits);
    }
    // Two more than the whole items that fit, but no more than exist. A list 500 wide with pitch
    // 120 fits 4, so 10 items give 6 and 5 items give 5. If not even one whole item fits, the
    // count is 0.
    shownCount_ = shown > 0 ? std::min(shown + 2, count) : 0;
    // Puts the centre position on the template's place: with the template at 200, centre 5 and
    // pitch 120 the origin is -400, and -400 plus 5 times 120 is 200 again.
    origin_ = along(at, vertical) - static_cast<float>(centerPosition_) * pitch_;

    items_.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        GuiNode* copy = template_->clone(this);
        ListItemComponentNode* item = copy != nullptr ? copy->asListItemComponent() : nullptr;
        // A clone that is not a list item is deleted, and the records are cut to those already
        // filled, so no record is left with a null node.
        if (item == nullptr) {
            delete copy;
            items_.resize(static_cast<std::size_t>(i));
            break;
        }
        // Passes the running index on the list's axis, 0 on the other, and then the plain index.
        item->setGridPlace(vertical ? 0 : i, vertical ? i : 0, i);
        // Item 0 stands at the template's place plus the leading margin. With the template at 200,
        // margin 10 and pitch 120, item 2 starts at 450.
        const float place = along(at, vertical) + marginBefore + static_cast<float>(i) * pitch_;
        item->setPosition(vertical ? at[0] : place, vertical ? place : at[1]);
        item->setSelected(false, true);
        item->addBehavior(this);
        if (itemContainer_ != nullptr) {
            itemContainer_->appendChild(item, true);
        }
        // items_ is what clearItems deletes from, so the record is filled even when there is no
        // container to append the item to.
        ItemRecord& record = items_[static_cast<std::size_t>(i)];
        record.node = item;
        record.position = centerPosition_ + i;
    }
    // Both settings count items and are turned into distances here: a fade count of 2 with pitch
    // 120 gives 240. They depend on the pitch, so they are worked out anew with each setup.
    fadeDistance_ = static_cast<float>(fadeCount_) * pitch_;
    gradationDistance_ = static_cast<float>(gradationCount_) * pitch_;
    // Run once after the loop, when the records and distances are complete. The relayout comes
    // first, so that scroll and refresh meet items that have been laid out.
    relayoutRecursive();
    scroll(0.0f);
    refresh(true, true);
}

} // namespace tvn::gui
