// What moves a carousel list from outside and what its items report: the
// hit area's touches, the wheel over it, the previous and next buttons, the
// keys of event list 7 and the items' events passed on to the listeners and
// the monitors.
#include <algorithm>
#include <cmath>

#include "AttachmentListComponentNode.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiMonitor.h"
#include "ListItemComponentNode.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {

// A list without a hit area has nothing to focus, so the call then does nothing.
void AttachmentListComponentNode::setCollisionFocus(bool on)
{
    if (collisionArea_ != nullptr) {
        collisionArea_->setFocus(on, true);
    }
}

// --- The hit area ------------------------------------------------------------------

void AttachmentListComponentNode::onDown(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/)
{
    // Forgets any focus taken by an earlier drag, so that the first real movement of this touch
    // takes it anew in onMove().
    dragFocus_ = false;
    // A horizontal list keeps flicking under a touch; a vertical one stops.
    if (isVertical()) {
        // A zero vector also makes the direction test in onMove() come out as 0, so the first move
        // after this touch does not end the flick series.
        motionVector_ = {0.0f, 0.0f, 0.0f, 0.0f};
        speed_ = 0.0f;
    }
    stepCount_ = 0;
    // Read after the vertical stop above, so it can be true only for a horizontal list that was
    // still moving when touched.
    movingAtTouch_ = speed_ > 0.0f;
}

void AttachmentListComponentNode::onMove(CollisionNode* node, std::int32_t /*x*/, std::int32_t /*y*/)
{
    if (node == nullptr || node->getTouch() == nullptr) {
        return;
    }
    // Direction and distance cover the last frame, not the whole touch; their product is the
    // movement to add now.
    const std::array<float, 2> direction = node->getFrameDirection();
    const float speed = node->getFrameDistance();
    if (speed > 0.0f) {
        motion_ = Motion::Drag;
        // Focus is requested once per drag, at the first frame with movement, and the flag tells
        // onEnd() that there is focus to give back.
        if (!dragFocus_) {
            dragFocus_ = true;
            node->setFocus(true, true);
        }
    } else {
        // A finger held still pauses the motion but keeps the focus, so the drag goes on with the
        // next movement.
        motion_ = Motion::None;
    }
    const std::array<float, 3> local = toLocal(speed * direction[0], speed * direction[1]);
    // The fourth element is the length after the move rate. With a distance of 8 along x, a rate
    // of 0.5 and a local space that equals world space, the result is {4, 0, 0, 4}.
    const std::array<float, 4> moved{local[0] * moveRate_, local[1] * moveRate_, local[2] * moveRate_,
                                     speed * moveRate_};
    // A drag against the last motion starts the flick series anew.
    if (moved[0] * motionVector_[0] + moved[1] * motionVector_[1] + moved[2] * motionVector_[2] < 0.0f) {
        // The test is a dot product over x, y and z without the amount: a move of 4 against a last
        // one of -3 gives -12 and resets the count.
        flickCount_ = 0;
    }
    // Stored last, because the test above needs the previous motion.
    motionVector_ = moved;
}

void AttachmentListComponentNode::onEnd(CollisionNode* node)
{
    if (node == nullptr || node->getTouch() == nullptr) {
        return;
    }
    const std::int32_t flick = node->getFlickDirection();
    const std::array<float, 2> vector = node->getFlickVector();
    const std::array<float, 3> local = toLocal(vector[0], vector[1]);
    // Here the vector gives the direction and the amount is just 1; the speed of the flick is kept
    // apart in speed_.
    motionVector_ = {local[0], local[1], local[2], 1.0f};
    float limit = getSpeedScale() * maxVelocity_;
    const bool alongAxis = isVertical() ? (flick == TouchRecord::kFlickDown || flick == TouchRecord::kFlickUp)
                                        : (flick == TouchRecord::kFlickRight || flick == TouchRecord::kFlickLeft);
    if (alongAxis) {
        // flickCount_ still holds the earlier flicks, as it is raised only below. From a limit of
        // 1200, the first flick keeps 1200, the second may reach 1800 and later ones 2700.
        for (std::int32_t i = 0; i < flickCount_; ++i) {
            limit *= kFlickBoost;
        }
    }
    speed_ = std::min(limit, node->getSpeed());
    // Judged on the capped speed, so a limit at or below the threshold rules out a fast flick
    // however quick the finger was.
    fastFlick_ = speed_ > flickThreshold_;
    // Flicks across the axis count as well, though they get no higher limit themselves.
    flickCount_ = std::min(flickCount_ + 1, kMaxFlickCount);
    motion_ = Motion::Flick;
    if (dragFocus_) {
        dragFocus_ = false;
        node->setFocus(false, true);
    }
}

void AttachmentListComponentNode::onIn(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/)
{
    // Lets onUpdate() take the wheel; leaving or cancelling shuts it off again.
    pointerInside_ = true;
}

void AttachmentListComponentNode::onLeave(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/)
{
    pointerInside_ = false;
}

void AttachmentListComponentNode::onCancel(CollisionNode* /*node*/)
{
    pointerInside_ = false;
}

// --- Wheel, buttons and keys --------------------------------------------------------------

void AttachmentListComponentNode::onUpdate(float /*dt*/)
{
    GuiServices* manager = getGuiManager();
    // The wheel is ignored while any motion runs, so it cannot break into a drag, flick or step.
    if (!pointerInside_ || motion_ != Motion::None || !isEnabled() || manager == nullptr ||
        manager->getTouchManager() == nullptr) {
        return;
    }
    const float wheel = manager->getTouchManager()->getWheel();
    if (wheel == 0.0f) {
        return;
    }
    // One notch is one whole slot, done within this frame.
    stepCount_ = wheel > 0.0f ? 1 : -1;
    // The step count has to be set before this call. Only the wheel's sign is used, so a reading
    // of 3 still moves one slot.
    startEasedStep();
    motion_ = Motion::Step;
    // A time of 1 second is well beyond the 0.3 of a one-slot step, which finishes it at once. As
    // this bypasses onPreUpdate(), the refresh must be called here too.
    easedStep(1.0f);
    refresh(false, true);
}

void AttachmentListComponentNode::onButtonClicked(IGuiButtonComponent* button, const orlet::OlQID& /*param*/,
                                                  std::int32_t /*x*/, std::int32_t /*y*/)
{
    const GuiNode* node = button != nullptr ? button->getNode() : nullptr;
    if (node == nullptr) {
        return;
    }
    // The previous name is tested first, so if both names were equal the button would step back.
    if (!isZeroId(prevButtonName_) && node->getName() == prevButtonName_) {
        // Without a current item the index is -1, which blocks this step just as item 0 does. A
        // rotating list skips the test.
        if (!rotate_ && currentIndex(-1) < 1) {
            return;
        }
        quickStep_ = true;
        moveStep(false);
    } else if (!isZeroId(nextButtonName_) && node->getName() == nextButtonName_) {
        // With no current item, an empty list gives -1 >= -1 and stops, while five items give -1
        // >= 4 and the step goes ahead.
        if (!rotate_ && currentIndex(-1) >= getItemCount() - 1) {
            return;
        }
        // Marks the coming step as a quick one, 0.3 / 3 = 0.1 seconds per slot, and so is set
        // before moveStep().
        quickStep_ = true;
        moveStep(true);
    }
}

bool AttachmentListComponentNode::onKeyInput(GuiNode* /*element*/, std::uint32_t /*on*/, std::uint32_t trigger,
                                             std::uint32_t repeat, std::uint32_t /*release*/)
{
    const GuiServices* manager = getGuiManager();
    if (!getSpareFlag2() || manager == nullptr) {
        return false;
    }
    // Decide comes before stepping, so pressing both only decides. It counts as consumed even when
    // there is no item to click.
    if ((trigger & manager->getDecideButtonBit()) != 0) {
        if (currentItem_ != nullptr && currentItem_->getCollisionNode() != nullptr) {
            currentItem_->getCollisionNode()->click();
        }
        return true;
    }
    // Keys never wrap, even around a rotating list.
    const std::int32_t index = currentIndex(-1);
    // Stepping reads the repeat bits where decide reads the trigger bits. At item 0 the previous
    // key falls through and is left unconsumed unless the next key applies too.
    if ((repeat & manager->getPrevInputMask(inputFlags_)) != 0 && index >= 1) {
        quickStep_ = true;
        moveStep(false);
        return true;
    }
    if ((repeat & manager->getNextInputMask(inputFlags_)) != 0 && index < getItemCount() - 1) {
        quickStep_ = true;
        moveStep(true);
        return true;
    }
    return false;
}

// --- The items' events ------------------------------------------------------------------------

void AttachmentListComponentNode::onItemLoaded(ListItemComponentNode* item)
{
    // Setup goes to the listeners alone; the monitors are not told.
    tellListeners([item](IGuiAttachmentListBehavior& listener) { listener.onListItemSetup(item); });
}

void AttachmentListComponentNode::onItemCancel(ListItemComponentNode* item)
{
    // Ends the pressed look by returning the item to the label that fits its selection at this
    // moment.
    item->playAnimation(getLabel(item->isSelected() ? GuiLabel::OnStart : GuiLabel::Off));
}

void AttachmentListComponentNode::onItemClicked(ListItemComponentNode* item, std::int32_t x, std::int32_t y)
{
    // A click while the list moves decides nothing.
    if (motion_ != Motion::None) {
        return;
    }
    // Only the selected item can be decided. The listeners hear of it before the monitors, and
    // only the monitors get the position.
    if (item->isSelected()) {
        item->playAnimation(getLabel(GuiLabel::OnStart));
        tellListeners([item](IGuiAttachmentListBehavior& listener) { listener.onListItemDecided(item); });
        notifyMonitors([this, item, x, y](IGuiMonitor& monitor) { monitor.onListItemDecided(this, item, x, y); });
        return;
    }
    // A click on an unselected item does not select it here. The item may have no timeline, and
    // the label is switched only while DownStart is still playing.
    const NodeTimeLine* timeLine = item->getTimeLine();
    if (timeLine != nullptr && timeLine->isPlaying() && timeLine->getCurrentLabel() == getLabel(GuiLabel::DownStart)) {
        item->playAnimation(getLabel(GuiLabel::OnStart));
    }
}

void AttachmentListComponentNode::onItemDown(ListItemComponentNode* item, std::int32_t x, std::int32_t y)
{
    if (item->isSelected()) {
        item->playAnimation(getLabel(GuiLabel::DownStart));
    }
    // Monitors hear of every press, including one on an unselected item that shows no animation.
    notifyMonitors([this, item, x, y](IGuiMonitor& monitor) { monitor.onListItemPressed(this, item, x, y); });
}

void AttachmentListComponentNode::onItemSelected(ListItemComponentNode* item)
{
    tellListeners([item](IGuiAttachmentListBehavior& listener) { listener.onListItemSelected(item); });
    notifyMonitors([this, item](IGuiMonitor& monitor) { monitor.onListItemSelected(this, item); });
}

} // namespace tvn::gui
