// GuiTouchManager: taking the host's events, the per-frame update of the
// tracked touches (hover touch, histories, matching, retiring, taking new
// touches, motion figures via the records), and the frame's keys and masks.
#include "tvn/gui/GuiTouchManager.h"

#include <algorithm>
#include <cfloat>

#include "orlet/OlLogger.h"
#include "tvn/gui/GuiServices.h"

namespace tvn::gui {

namespace {

// Both types are final: matchIncoming merges no more events into such a touch, and retireStale
// removes it.
bool isOver(TouchType type)
{
    return type == TouchType::Cancelled || type == TouchType::Ended;
}

// The coordinates are widened to 64 bits before the subtraction, so distant points don't overflow.
// The square is enough because distances are only compared: (0, 0) and (3, 4) give 25.
std::int64_t squaredDistance(const TouchRecord& a, const TouchRecord& b)
{
    const std::int64_t dx = static_cast<std::int64_t>(a.x) - b.x;
    const std::int64_t dy = static_cast<std::int64_t>(a.y) - b.y;
    return dx * dx + dy * dy;
}

// The nearest of `candidates` to `to` (the first of equal distances), or
// null when `accept` takes none of them.
template <class Accept>
TouchRecord* nearest(TouchRecord* const* candidates, std::int32_t count, const TouchRecord& to, Accept accept)
{
    TouchRecord* best = nullptr;
    std::int64_t bestDistance = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        TouchRecord* candidate = candidates[i];
        if (!accept(*candidate)) {
            continue;
        }
        const std::int64_t distance = squaredDistance(*candidate, to);
        // bestDistance means nothing until a candidate has been accepted, hence the null test
        // before the comparison.
        if (best == nullptr || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

GuiTouchManager::GuiTouchManager(GuiServices& manager) : manager_(manager)
{
    // A record's id is the index of its slot. freeRecord finds the slot by it, so it must never
    // change.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].record.id = static_cast<std::int32_t>(i);
    }
}

GuiTouchManager::~GuiTouchManager() = default;

// --- Taking events -----------------------------------------------------------------

void GuiTouchManager::setTouch(const TouchEvent* events, std::int32_t count)
{
    // touchCount_ is what setTouchCount last stored, not the count of events passed here. In
    // single-touch mode a second finger drops all touches, and the events of this call with them.
    if (!manager_.isMultiTouch() && manager_.isCancelOnSecondTouch() && touchCount_ >= 2) {
        manager_.cancelCapturedTouches();
        // Every record is freed, so both lists go too: a list naming a free
        // record would let the next event track one touch twice.
        freeEverything();
        return;
    }
    // While locked, pointer moves and resets are ignored as well as touches.
    if (touchLocked_) {
        return;
    }
    // With the focus shown, counts going from 1 to 2 or from 2 to 1 drop the events. From 1 to 1,
    // from 0 to 2 and from 2 to 0 they are taken.
    if (focusShown_ && previousTouchCount_ > 0 && (touchCount_ > 1 || (previousTouchCount_ > 1 && touchCount_ > 0))) {
        return;
    }
    // The reset waits until the loop is done, so it also discards touches that follow it in the
    // same batch. A pointer position from the batch is kept.
    bool resetAsked = false;
    for (std::int32_t i = 0; i < count; ++i) {
        const TouchEvent& event = events[i];
        // Pointer events take no record. Their position is stored without the offset, which is
        // added when a touch uses it.
        if (event.type == TouchType::Pointer) {
            pointerX_ = event.x;
            pointerY_ = event.y;
            pointerMoved_ = true;
        } else if (event.type == TouchType::Reset) {
            resetAsked = true;
        } else if (TouchRecord* record = takeRecord(event)) {
            // takeRecord returns null once the list is full, so this index stays in range.
            incomingTouches_[static_cast<std::size_t>(incomingCount_++)] = record;
        }
    }
    if (resetAsked) {
        freeEverything();
    }
}

TouchRecord* GuiTouchManager::takeRecord(const TouchEvent& event)
{
    auto slot = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.free; });
    // The incoming list holds 30: more new touches in one frame are dropped
    // like those that find no record.
    if (slot == slots_.end() || incomingCount_ >= kMaxTouches) {
        orlet::OlLogger::error("GuiTouchManager::setTouch() ワークが足りない");
        return nullptr;
    }
    slot->free = false;
    TouchRecord& record = slot->record;
    // The id has to survive the wipe of the record, since it ties the record to its slot.
    const std::int32_t id = record.id;
    record = TouchRecord{};
    record.id = id;
    record.type = event.type;
    record.startX = record.x = event.x + offsetX_;
    record.startY = record.y = event.y + offsetY_;
    record.flags = event.flags;
    // Filling the whole history with the start position keeps the slot's previous touch out of the
    // new one's motion.
    record.xHistory.fill(record.x);
    record.yHistory.fill(record.y);
    return &record;
}

// Only marks the slot as free. The caller must take the pointer off its list, or a later touch
// would share the record.
void GuiTouchManager::freeRecord(TouchRecord* record)
{
    slots_[static_cast<std::size_t>(record->id)].free = true;
}

void GuiTouchManager::freeEverything()
{
    // Slots and both counts are cleared together. The pointer position and hoverReady_ stay, so a
    // hover touch can still come back.
    for (Slot& slot : slots_) {
        slot.free = true;
    }
    activeCount_ = 0;
    incomingCount_ = 0;
}

void GuiTouchManager::releaseAll()
{
    // Both lists go with the records, for the reason setTouch gives.
    freeEverything();
}

void GuiTouchManager::clearAll()
{
    freeEverything();
}

// The index must be below activeCount_. Later touches move down by one and keep their order, so a
// loop that removes must not step forward.
void GuiTouchManager::removeActiveAt(std::int32_t index)
{
    freeRecord(activeTouches_[static_cast<std::size_t>(index)]);
    std::copy(activeTouches_.begin() + index + 1, activeTouches_.begin() + activeCount_,
              activeTouches_.begin() + index);
    --activeCount_;
}

// The pointer leads to the live record, whose slot may serve another touch once this one is
// removed.
const TouchRecord* GuiTouchManager::getTouch(std::int32_t index) const
{
    if (index < 0 || index >= activeCount_) {
        return nullptr;
    }
    return activeTouches_[static_cast<std::size_t>(index)];
}

// Writes a Began and an Ended record at the same point, for a complete tap. The output needs room
// for two; with less nothing is written and 0 is returned. Coordinates are cut towards zero, so
// 12.9 becomes 12, and the touch offset is not added.
std::int32_t GuiTouchManager::makeTapPair(float x, float y, TouchRecord* out, std::int32_t capacity)
{
    if (capacity < 2) {
        return 0;
    }
    const auto ix = static_cast<std::int32_t>(x);
    const auto iy = static_cast<std::int32_t>(y);
    for (std::int32_t i = 0; i < 2; ++i) {
        TouchRecord& record = out[i];
        record = TouchRecord{};
        record.type = i == 0 ? TouchType::Began : TouchType::Ended;
        record.down = i == 0 ? 1 : 0;
        record.startX = record.x = ix;
        record.startY = record.y = iy;
    }
    return 2;
}

// --- The update ---------------------------------------------------------------------

void GuiTouchManager::update(float dt)
{
    // A zero or negative step leaves everything as it is, so touches already taken wait for the
    // next update with a real time step.
    if (dt < FLT_MIN) {
        return;
    }
    // This comes first so that a hover touch queued here can be adopted within the same update.
    updateHoverTouch();
    for (std::int32_t i = 0; i < activeCount_; ++i) {
        TouchRecord& touch = *activeTouches_[static_cast<std::size_t>(i)];
        // The history moves on before matchIncoming writes the new position over the old one.
        touch.shiftHistory();
        // Each touch starts out stale unless the pointer moved it. A matching event clears the
        // mark, and retireStale deals with those still marked.
        touch.stale = touch.pointerDriven != 0 ? 0 : 1;
    }
    matchIncoming();
    retireStale();
    // takeIncoming is skipped after an adoption, because it would free the hover record for not
    // being a Began.
    if (!adoptHover()) {
        takeIncoming();
    }
    // By now each incoming record has either been freed or moved to the active list, so resetting
    // the count loses no slot.
    incomingCount_ = 0;
    for (std::int32_t i = 0; i < activeCount_; ++i) {
        activeTouches_[static_cast<std::size_t>(i)]->updateMotion(dt);
    }
    pointerMoved_ = false;
}

void GuiTouchManager::updateHoverTouch()
{
    if (hoverReady_ && activeCount_ == 0) {
        // A full incoming list holds new touches that would replace the hover
        // touch at once; it is not made, so the host's overflow is logged once.
        if (incomingCount_ == kMaxTouches) {
            return;
        }
        const TouchEvent hover{pointerX_, pointerY_, 0, TouchType::Hover};
        // Going through setTouch applies the lock and focus rules to the hover touch too.
        // takeRecord adds the offset, so the raw pointer position is passed.
        setTouch(&hover, 1);
    } else if (activeCount_ == 1) {
        TouchRecord& touch = *activeTouches_[0];
        if (pointerMoved_) {
            // The start moves along with the position, so following the pointer never counts as a
            // drag away from the start.
            touch.startX = touch.x = pointerX_ + offsetX_;
            touch.startY = touch.y = pointerY_ + offsetY_;
            touch.pointerDriven = 1;
            touch.flags = 0;
            // A hover touch needs two moves to become Moved: the first makes it Stationary, the
            // second Moved. An update without a move lets retireStale turn it back to Stationary.
            if (touch.type == TouchType::Stationary) {
                touch.type = TouchType::Moved;
            } else if (touch.type == TouchType::Hover) {
                touch.type = TouchType::Stationary;
            }
        } else {
            touch.pointerDriven = 0;
        }
    }
}

void GuiTouchManager::matchIncoming()
{
    // A Began always stands for a new touch, so it is left for takeIncoming and never merged.
    const auto notBegan = [](const TouchRecord& r) { return r.type != TouchType::Began; };
    const auto tracked = [](const TouchRecord& r) { return !isOver(r.type); };
    const auto merge = [](TouchRecord& into, const TouchRecord& from) {
        into.type = from.type;
        into.x = from.x;
        into.y = from.y;
        // Only Ended clears down here; a Cancelled event leaves it as it was.
        if (from.type == TouchType::Ended) {
            into.down = 0;
        }
        into.stale = 0;
    };
    // The two modes search in opposite directions. With a touch at x 0 and moves to 10 and then
    // 40, single-touch mode takes the nearest event and ends at 10; multi-touch mode merges both
    // in turn and ends at 40.
    if (!manager_.isMultiTouch()) {
        // One event may serve several fingers.
        for (std::int32_t i = 0; i < activeCount_; ++i) {
            TouchRecord& touch = *activeTouches_[static_cast<std::size_t>(i)];
            if (!tracked(touch)) {
                continue;
            }
            if (const TouchRecord* from = nearest(incomingTouches_.data(), incomingCount_, touch, notBegan)) {
                merge(touch, *from);
            }
        }
        return;
    }
    for (std::int32_t i = 0; i < incomingCount_; ++i) {
        const TouchRecord& from = *incomingTouches_[static_cast<std::size_t>(i)];
        if (from.type == TouchType::Began) {
            continue;
        }
        if (TouchRecord* touch = nearest(activeTouches_.data(), activeCount_, from, tracked)) {
            merge(*touch, from);
        }
    }
}

void GuiTouchManager::retireStale()
{
    // An ended or cancelled touch was dispatched in the frame of its event;
    // it goes in the update after that.
    for (std::int32_t i = 0; i < activeCount_;) {
        TouchRecord& touch = *activeTouches_[static_cast<std::size_t>(i)];
        // A touch that just received its Ended event is not stale, so it survives this update and
        // is removed by a later one.
        if (touch.stale == 0) {
            ++i;
            continue;
        }
        touch.stale = 0;
        if (isOver(touch.type)) {
            // The next touch has moved into index i, so i must not advance.
            removeActiveAt(i);
            continue;
        }
        // A touch without an event is taken to be resting and becomes Stationary. A type outside
        // these four becomes Cancelled and, being final, is removed once it is found stale again.
        const bool keeps = touch.type == TouchType::Began || touch.type == TouchType::Stationary ||
                           touch.type == TouchType::Moved || touch.type == TouchType::Hover;
        touch.type = keeps ? TouchType::Stationary : TouchType::Cancelled;
        ++i;
    }
}

// Returns true only when the hover record has moved to the active list. hoverReady_ is then
// cleared, so no second hover touch is made until a touch ends or an update finds nothing active
// or incoming.
bool GuiTouchManager::adoptHover()
{
    if (activeCount_ == 0 && incomingCount_ == 1 && incomingTouches_[0]->type == TouchType::Hover && hoverReady_) {
        activeTouches_[static_cast<std::size_t>(activeCount_++)] = incomingTouches_[0];
        hoverReady_ = false;
        return true;
    }
    if (activeCount_ == 1 && incomingCount_ == 1 && incomingTouches_[0]->type == TouchType::Ended) {
        // The next hover touch starts where the finger was lifted. The offset comes off because
        // takeRecord adds it again: an event at 50 with an offset of 10 has a record at 60, is
        // stored as 50 and hovers at 60.
        pointerX_ = incomingTouches_[0]->startX - offsetX_;
        pointerY_ = incomingTouches_[0]->startY - offsetY_;
        hoverReady_ = true;
    }
    if (!hoverReady_ && activeCount_ == 0 && incomingCount_ == 0) {
        hoverReady_ = true;
    }
    return false;
}

void GuiTouchManager::takeIncoming()
{
    for (std::int32_t i = 0; i < incomingCount_; ++i) {
        TouchRecord* record = incomingTouches_[static_cast<std::size_t>(i)];
        // Other types have already handed their data over in matchIncoming, so their records can
        // go back.
        if (record->type != TouchType::Began) {
            freeRecord(record);
            continue;
        }
        // The hover touch is always on, so a new touch replaces the one
        // before it.
        if (activeCount_ == 1) {
            removeActiveAt(0);
        }
        record->down = 1;
        if (activeCount_ == kMaxTouches) {
            removeActiveAt(0);
        }
        activeTouches_[static_cast<std::size_t>(activeCount_++)] = record;
    }
}

// --- Keys, masks and amounts --------------------------------------------------------

void GuiTouchManager::setKeyDown(std::int32_t code)
{
    // endFrame doesn't clear this, so the key counts as held until setKeyUp.
    heldKey_ = code;
}

void GuiTouchManager::setKeyUp(std::int32_t code)
{
    keyUp_ = code;
    // Any key going up clears the held key, whichever code it has. -1 stands for no key.
    heldKey_ = -1;
}

void GuiTouchManager::setTouchCount(std::int32_t count)
{
    // The old count must be saved before it is overwritten, since setTouch compares the two. Calls
    // with 1 and then 2 leave previous 1 and current 2.
    previousTouchCount_ = touchCount_;
    touchCount_ = count;
}

// Keeps the mask twice: as given, and with the logical decide and cancel bits added to the
// physical ones. If the decide button is bit 0x10, a mask of 0x10 is stored raw as 0x10 and
// logically as 0x10 plus kLogicalDecideBit. Each call replaces the earlier mask.
void GuiTouchManager::setMask(MaskIndex index, const IGuiManager& manager, std::uint32_t mask)
{
    std::uint32_t logical = mask;
    if ((mask & manager.getDecideButtonBit()) != 0) {
        logical |= kLogicalDecideBit;
    }
    if ((mask & manager.getCancelButtonBit()) != 0) {
        logical |= kLogicalCancelBit;
    }
    masks_[index] = mask;
    logicalMasks_[index] = logical;
}

void GuiTouchManager::setHeldMask(const IGuiManager& manager, std::uint32_t mask)
{
    setMask(kHeld, manager, mask);
}

void GuiTouchManager::setTriggerMask(const IGuiManager& manager, std::uint32_t mask)
{
    setMask(kTrigger, manager, mask);
}

void GuiTouchManager::setReleaseMask(const IGuiManager& manager, std::uint32_t mask)
{
    setMask(kRelease, manager, mask);
}

void GuiTouchManager::setRepeatMask(const IGuiManager& manager, std::uint32_t mask)
{
    setMask(kRepeat, manager, mask);
}

void GuiTouchManager::setFifthMask(const IGuiManager& manager, std::uint32_t mask)
{
    setMask(kFifth, manager, mask);
}

// Replaces the amounts rather than adding to them, so the last call before a read counts.
void GuiTouchManager::setScroll(std::int32_t x, std::int32_t y)
{
    scrollX_ = x;
    scrollY_ = y;
}

void GuiTouchManager::setAux(std::int32_t x, std::int32_t y)
{
    auxX_ = x;
    auxY_ = y;
}

// The getters ask this on each read. Values are stored even while input is off and show up again
// if it is turned on before endFrame clears them.
bool GuiTouchManager::inputEnabled() const
{
    return manager_.isInputEnabled();
}

std::uint32_t GuiTouchManager::rawMask(MaskIndex index) const
{
    return inputEnabled() ? masks_[index] : 0u;
}

std::uint32_t GuiTouchManager::logicalMask(MaskIndex index) const
{
    return inputEnabled() ? logicalMasks_[index] : 0u;
}

std::uint32_t GuiTouchManager::getHeldMask() const
{
    return rawMask(kHeld);
}

std::uint32_t GuiTouchManager::getTriggerMask() const
{
    return rawMask(kTrigger);
}

std::uint32_t GuiTouchManager::getReleaseMask() const
{
    return rawMask(kRelease);
}

std::uint32_t GuiTouchManager::getRepeatMask() const
{
    return rawMask(kRepeat);
}

std::uint32_t GuiTouchManager::getFifthMask() const
{
    return rawMask(kFifth);
}

std::uint32_t GuiTouchManager::getLogicalHeldMask() const
{
    return logicalMask(kHeld);
}

std::uint32_t GuiTouchManager::getLogicalTriggerMask() const
{
    return logicalMask(kTrigger);
}

std::uint32_t GuiTouchManager::getLogicalReleaseMask() const
{
    return logicalMask(kRelease);
}

std::uint32_t GuiTouchManager::getLogicalRepeatMask() const
{
    return logicalMask(kRepeat);
}

std::uint32_t GuiTouchManager::getLogicalFifthMask() const
{
    return logicalMask(kFifth);
}

std::int32_t GuiTouchManager::getScrollX() const
{
    return inputEnabled() ? scrollX_ : 0;
}

std::int32_t GuiTouchManager::getScrollY() const
{
    return inputEnabled() ? scrollY_ : 0;
}

std::int32_t GuiTouchManager::getAuxX() const
{
    return inputEnabled() ? auxX_ : 0;
}

std::int32_t GuiTouchManager::getAuxY() const
{
    return inputEnabled() ? auxY_ : 0;
}

// With input off the key getters return -1, the same as for no key, where masks and amounts return
// 0.
std::int32_t GuiTouchManager::getKeyUp() const
{
    return inputEnabled() ? keyUp_ : -1;
}

std::int32_t GuiTouchManager::getHeldKey() const
{
    return inputEnabled() ? heldKey_ : -1;
}

float GuiTouchManager::getWheel() const
{
    return inputEnabled() ? wheel_ : 0.0f;
}

// Call this once the frame's input has been read, as it clears what lasts one frame. Tracked
// touches are not affected.
void GuiTouchManager::endFrame()
{
    keyUp_ = -1;
    wheel_ = 0.0f;
    // The held key and the raw fifth mask last beyond the frame.
    for (std::size_t i = 0; i < kMaskCount; ++i) {
        if (i != kFifth) {
            masks_[i] = 0;
        }
        // The logical copy of the fifth mask is cleared although the raw one stays, so until the
        // next setFifthMask the two getters can differ.
        logicalMasks_[i] = 0;
    }
    scrollX_ = scrollY_ = 0;
    auxX_ = auxY_ = 0;
}

} // namespace tvn::gui
