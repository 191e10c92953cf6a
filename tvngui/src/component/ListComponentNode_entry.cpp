// A list's entry animation: the items in the frame start entering one per
// delay time from the first visible one; the list stays switched off until
// the last has finished, unless the manager keeps menus enabled meanwhile.
#include "ListComponentNode.h"

#include <algorithm>

#include "tvn/gui/GuiServices.h"
#include "ListItemComponentNode.h"
#include "ListScrollViewComponentNode.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {

void ListComponentNode::setEntryPendingAll(bool pending)
{
    if (scrollView_ == nullptr) {
        return;
    }
    for (ListItemComponentNode* item : scrollView_->getItems()) {
        item->setHiddenByList(pending);
    }
}

bool ListComponentNode::firstItemHasEntryLabel() const
{
    // The first item answers for the whole list, as the items are cloned from one template.
    const ListItemComponentNode* first = itemAt(0);
    return first != nullptr && first->hasAnimationLabel(getLabel(GuiLabel::InItemStart));
}

void ListComponentNode::playEntryAnimation()
{
    if (!(delayTime_ > 0.0f || entryForced_)) {
        return;
    }
    // Hiding left by an interrupted run is undone first, so items stay visible if no new run
    // follows.
    setEntryPendingAll(false);
    entryState_ = kEntryIdle;
    // Without a forced entry the first item needs the label. A forced one also plays without it if
    // the delay is positive. The items are hidden now, but start only from onUpdate.
    if (getItemCount() > 0 && (firstItemHasEntryLabel() || (entryForced_ && delayTime_ > 0.0f))) {
        entryState_ = kEntryStarting;
        setEntryPendingAll(true);
    }
}

void ListComponentNode::noticeShowStyle(std::int32_t style)
{
    if (entryState_ == kEntryIdle && style != kNoShowStyle) {
        // Forcing opens the gate in playEntryAnimation even for a zero delay, though the first
        // item must then have the entry label.
        entryForced_ = true;
        playEntryAnimation();
    }
    ComponentNode::noticeShowStyle(style);
}

void ListComponentNode::onUpdate(float dt)
{
    if (viewElement_ != nullptr || scrollView_ == nullptr) {
        return;
    }
    // Each update handles one state, so a run passes from starting to running, waiting, finishing
    // and idle over several updates.
    switch (entryState_) {
    case kEntryStarting:
        startEntry();
        break;
    case kEntryRunning:
        runEntry(dt);
        break;
    case kEntryWaitingLast:
        if (const ListItemComponentNode* last = itemAt(entryLast_); last != nullptr && last->isIdle()) {
            entryState_ = kEntryFinishing;
        }
        break;
    case kEntryFinishing:
        finishEntry();
        break;
    default:
        break;
    }
}

void ListComponentNode::startEntry()
{
    const GuiServices* manager = getGuiManager();
    if (manager == nullptr || !manager->isAnimationInputEnabled()) {
        setFlag(false, kEntryDisabledFlag);
    }
    const std::int32_t count = getItemCount();
    const bool animated = entryForced_ || delayTime_ > 0.0f;
    // The items may have changed since playEntryAnimation. Going to finishing instead of idle
    // makes sure that they are shown, the list is switched on again and the behaviors are told.
    if (count == 0 || !animated || !(firstItemHasEntryLabel() || (entryForced_ && delayTime_ > 0.0f))) {
        entryState_ = kEntryFinishing;
        return;
    }
    const std::int32_t first = std::max(scrollView_->findFirstVisibleItem(), 0);
    // With first = 4, 6 fitting items and 20 in all, last is 10; with only 8 in all it is 7.
    const std::int32_t last = std::min(count - 1, first + scrollView_->countFittingItems());
    // Starting with a full delay lets the first item enter at the next update without waiting.
    entryElapsed_ = delayTime_;
    entryIndex_ = static_cast<std::int16_t>(first);
    entryLast_ = static_cast<std::int16_t>(last);
    if (first > last) {
        entryState_ = kEntryFinishing;
        return;
    }
    entryState_ = kEntryRunning;
    if (delayTime_ <= 0.0f) {
        // Without a delay every item but the last starts now; the last
        // follows in the next frame.
        for (std::int32_t index = first; index < last; ++index) {
            if (ListItemComponentNode* item = itemAt(index)) {
                item->setHiddenByList(false);
                item->startSlide(effectType_);
            }
        }
        entryIndex_ = static_cast<std::int16_t>(last);
    }
}

void ListComponentNode::runEntry(float dt)
{
    entryElapsed_ += dt;
    if (entryElapsed_ < delayTime_) {
        return;
    }
    // The surplus is dropped and one update starts at most one item: with a delay of 0.1 and steps
    // of 0.04, every third update starts one.
    entryElapsed_ = 0.0f;
    if (ListItemComponentNode* item = itemAt(entryIndex_)) {
        item->setHiddenByList(false);
        item->startSlide(effectType_);
    }
    ++entryIndex_;
    if (entryIndex_ > entryLast_) {
        entryState_ = kEntryWaitingLast;
    }
}

void ListComponentNode::finishEntry()
{
    // This also shows the items outside the animated range, which were hidden at the start and
    // never slid in.
    setEntryPendingAll(false);
    setFlag(true, kEntryDisabledFlag);
    entryState_ = kEntryIdle;
    // The behaviors are told last, so one that calls playEntryAnimation from here does not have
    // its new state overwritten.
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onEntryFinished(this); });
}

} // namespace tvn::gui
