// Where a carousel list's items are and how they look: scrolling by slots,
// the refresh that places, scales, fades and tints the shown items and picks
// the selected one, and selecting an item from code.
#include <algorithm>
#include <cmath>

#include "AttachmentListComponentNode.h"
#include "tvn/gui/GuiServices.h"
#include "ListItemComponentNode.h"

namespace tvn::gui {
namespace {

// Keeps each item's place as a whole position plus a fraction toward the next one, and derives the
// look of the list from it. scroll() changes only these numbers; refresh() then rebuilds the
// container's children, places and styles the items, applies fading and tint, and reports the
// selection. Styles are computed from the template on each refresh, so nothing accumulates from
// frame to frame. A caller that scrolls therefore has to refresh before the change shows.
constexpr float kCarouselHalfPi = 1.5707964f;
// A scrolled fraction this little below a slot counts as on it.
constexpr float kCarouselSlotSnap = -0.0001f;

} // namespace

// --- Scrolling ---------------------------------------------------------------------

void AttachmentListComponentNode::scroll(float amount)
{
    // The amount is in slots, and a positive one moves items to higher positions. NaN and infinity
    // are dropped here because they would spoil every fraction for good.
    if (items_.empty() || !std::isfinite(amount)) {
        return;
    }
    if (!rotate_) {
        // The first item stops on the centre slot at one end and the last
        // at the other.
        const ItemRecord& lowest = items_[static_cast<std::size_t>(lowestItem_)];
        const ItemRecord& highest = items_[static_cast<std::size_t>(highestItem_)];
        // Limits are the distances left to travel. A lowest item at 3 with fraction 0.5 allows
        // -2.5; with lastPosition_ 8, a highest item at 7 with fraction 0.25 allows 0.75.
        const float lowLimit = 1.0f - (static_cast<float>(lowest.position) + lowest.fraction);
        const float highLimit =
            static_cast<float>(lastPosition_) - (static_cast<float>(highest.position) + highest.fraction);
        bool clamped = false;
        if (amount < 0.0f && amount < lowLimit) {
            amount = lowLimit;
            clamped = true;
        } else if (amount > 0.0f && amount > highLimit) {
            amount = highLimit;
            clamped = true;
        }
        if (clamped) {
            // Ends a flick: flickStep() sees a speed of 0 on its next frame and starts a snap.
            speed_ = 0.0f;
        }
    }
    // Positions run from 0 to lastPosition_, so lastPosition_ must not be negative while there are
    // items.
    const std::int32_t slots = lastPosition_ + 1;
    for (ItemRecord& record : items_) {
        float value = record.fraction + amount;
        // Rounding can leave a value such as -0.00005. Without this the item would drop to the
        // previous position with a fraction of almost 1.
        if (value > kCarouselSlotSnap && value < 0.0f) {
            value = 0.0f;
        }
        // With 5 slots, an item at 4 with fraction 0.5 scrolled by 1.75 has value 2.25 and lands
        // on position 6 % 5 = 1, fraction 0.25. The fmod keeps a huge amount within the range of
        // the integer cast.
        const float whole = std::trunc(value);
        std::int32_t position =
            record.position + static_cast<std::int32_t>(std::fmod(whole, static_cast<float>(slots)));
        float fraction = value - whole;
        // Fractions stay at 0 or above. Position 0 with a value of -0.25 becomes position -1,
        // fraction 0.75, and the wrap below makes it the last slot.
        if (fraction < 0.0f) {
            fraction += 1.0f;
            position -= 1;
        }
        position %= slots;
        record.position = position < 0 ? position + slots : position;
        record.fraction = fraction;
    }
    // Whole positions are enough to compare, because all items share one fraction.
    lowestItem_ = 0;
    highestItem_ = 0;
    for (std::int32_t i = 1; i < getItemCount(); ++i) {
        const std::int32_t position = items_[static_cast<std::size_t>(i)].position;
        if (position < items_[static_cast<std::size_t>(lowestItem_)].position) {
            lowestItem_ = i;
        }
        if (position > items_[static_cast<std::size_t>(highestItem_)].position) {
            highestItem_ = i;
        }
    }
}

// --- Refresh -----------------------------------------------------------------------

void AttachmentListComponentNode::refresh(bool updateNow, bool updateSelection)
{
    if (shownCount_ < 1) {
        return;
    }
    if (itemContainer_ != nullptr) {
        itemContainer_->clearChildren();
    }
    visibleItems_.clear();
    backItem_ = nullptr;
    // Halves round up, so 3 shown items give a half of 2 and a window of five positions around the
    // centre.
    const std::int32_t half = static_cast<std::int32_t>(std::lround(static_cast<double>(shownCount_) / 2.0));
    float largest = 0.0f;
    for (ItemRecord& record : items_) {
        record.shown = (record.position >= centerPosition_ - half && record.position <= centerPosition_ + half) ||
                       (rotate_ && record.position == lastPosition_);
        if (record.shown) {
            // With the centre at 2, an item at position 1 and fraction 0.25 is 0.75 slots away.
            record.distance = std::fabs(static_cast<float>(centerPosition_ - record.position) - record.fraction);
            largest = std::max(largest, record.distance);
        }
    }
    // These point into items_, so items_ must not grow or shrink until the placing loop is done.
    std::vector<const ItemRecord*> shown;
    for (const ItemRecord& record : items_) {
        if (record.shown) {
            shown.push_back(&record);
        }
    }
    if (shown.empty()) {
        return;
    }
    // Far to near, so the nearest is drawn last, on top.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const ItemRecord* a, const ItemRecord* b) { return a->distance > b->distance; });

    const bool vertical = isVertical();
    const Pair at = template_ != nullptr ? template_->getPosition() : Pair{0.0f, 0.0f};
    const Pair scale = template_ != nullptr ? template_->getScale() : Pair{1.0f, 1.0f};
    const float alpha = template_ != nullptr ? template_->getAlpha() : 1.0f;
    // The container was emptied above, so hidden items go back in too, closed and ahead of the
    // shown ones.
    for (const ItemRecord& record : items_) {
        if (!record.shown) {
            if (itemContainer_ != nullptr) {
                itemContainer_->appendChild(record.node, true);
            }
            record.node->close();
        }
    }
    ListItemComponentNode* candidate = nullptr;
    float bestWeight = 0.0f;
    for (const ItemRecord* record : shown) {
        ListItemComponentNode* item = record->node;
        if (itemContainer_ != nullptr) {
            itemContainer_->appendChild(item, true);
        }
        item->open();
        visibleItems_.push_back(item);
        // p is the item's own slot and q the next one. With origin 0 and pitch 100, position 2 at
        // fraction 0.25 lies at 225.
        const float p = origin_ + static_cast<float>(record->position) * pitch_;
        // The wrap-around item moves toward the front.
        const float q = record->position == lastPosition_ ? origin_ : p + pitch_;
        const float axis = p + (q - p) * record->fraction;
        // The weight is how far an item counts as selected. At fraction 0.25 the centre item has
        // 0.75 and the one a position before it 0.25, so size, offset and alpha pass smoothly from
        // one to the other.
        float weight = 0.0f;
        if (record->position == centerPosition_) {
            weight = 1.0f - record->fraction;
        } else if (record->position == centerPosition_ - 1) {
            weight = record->fraction;
        }
        if (rotate_ && !visibleBack_ && record->position == lastPosition_) {
            const bool crossing = record->fraction > 0.0f && record->fraction < 1.0f;
            if (crossing || (vertical && record->fraction == 0.0f)) {
                backItem_ = item;
            }
        }
        // Strictly greater: at fraction 0.5 both weights are equal and the item that comes first
        // in items_ wins, as the sort is stable.
        if (weight > bestWeight) {
            bestWeight = weight;
            candidate = item;
        }
        item->setScale(scale[0] + (scale[0] * selectedScale_[0] - scale[0]) * weight,
                       scale[1] + (scale[1] * selectedScale_[1] - scale[1]) * weight);
        if (vertical) {
            item->setPosition(at[0] + selectedOffset_[0] * weight, axis);
        } else {
            item->setPosition(axis, at[1] + selectedOffset_[1] * weight);
        }
        item->setAlpha(alpha + (alpha * unselectedAlpha_ - alpha) * (1.0f - weight));
    }
    applyEffects(largest);
    // Has to follow applyEffects(), which would otherwise give the hidden item a visible alpha
    // again.
    if (backItem_ != nullptr) {
        backItem_->setAlpha(0.0f);
    }
    if (updateSelection) {
        this->updateSelection(candidate);
    }
    if (updateNow) {
        updateRecursive(0.0f, false);
    }
}

// Fading replaces the alpha set by refresh(). The two counts only switch the effects on or off
// here.
void AttachmentListComponentNode::applyEffects(float largestDistance)
{
    const bool fading = fadeCount_ > 0 && fadeDistance_ > 0.0f;
    const bool tinting = gradation_ != Gradation::None && gradationCount_ > 0 && gradationDistance_ > 0.0f;
    if (!fading && !tinting) {
        return;
    }
    const bool vertical = isVertical();
    const float centre = along(templateCenter_, vertical);
    for (ListItemComponentNode* item : visibleItems_) {
        const float size = along(item->getSize(), vertical);
        // Measured between the middle of the item and the template's centre, along the scroll
        // axis.
        const float d = std::fabs(along(item->getPosition(), vertical) + size / 2.0f - centre);
        if (fading) {
            const float full = 1.0f - unselectedAlpha_;
            float value = 0.0f;
            if (d < size) {
                value = full;
            } else if (fadeDistance_ - d > 0.0f && size > 0.0f) {
                // With full 0.8, size 100 and fade distance 300, an item 200 away gets 0.8 * 100 /
                // 200 = 0.4.
                value = full * (fadeDistance_ - d) / (2.0f * size);
            }
            const auto record =
                std::find_if(items_.begin(), items_.end(), [item](const ItemRecord& r) { return r.node == item; });
            // The exact comparison works because largestDistance is a copy of one record's
            // distance.
            if (record != items_.end() && record->distance == largestDistance && d >= size) {
                value = 0.0f;
            }
            item->setAlpha(value);
        }
        if (tinting) {
            // k runs from the start colour at 0 to the end colour at 1. Halfway out it is 0.707,
            // or 0.293 for Center, which puts the end colour in the middle.
            float k = d < gradationDistance_ ? std::sin(d / gradationDistance_ * kCarouselHalfPi) : 1.0f;
            if (gradation_ == Gradation::Center) {
                k = 1.0f - k;
            }
            auto channel = [k](std::uint8_t from, std::uint8_t to) {
                return (static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * k) / 255.0f;
            };
            item->setMulColor(channel(startColor_[0], endColor_[0]), channel(startColor_[1], endColor_[1]),
                              channel(startColor_[2], endColor_[2]));
        }
    }
}

// The old item is told before the new one. A null candidate simply clears the selection, and an
// unchanged one tells nobody.
void AttachmentListComponentNode::updateSelection(ListItemComponentNode* candidate)
{
    if (candidate == currentItem_) {
        return;
    }
    ListItemComponentNode* old = currentItem_;
    // Current before the new item reports, so its listeners find it.
    currentItem_ = candidate;
    if (old != nullptr) {
        old->setSelected(false, false);
    }
    if (candidate != nullptr) {
        candidate->setSelected(true, false);
    }
}

// --- Selecting -------------------------------------------------------------------------

void AttachmentListComponentNode::selectItem(std::int32_t index)
{
    if (index < 0 || index >= getItemCount()) {
        return;
    }
    // A reference, so the second scroll below reads the position left by the first scroll and
    // refresh. Only whole slots are scrolled; a fraction the list already has is kept.
    const ItemRecord& record = items_[static_cast<std::size_t>(index)];
    scroll(static_cast<float>(centerPosition_ - record.position));
    const GuiServices* manager = getGuiManager();
    if (manager != nullptr && manager->isComponentLocked()) {
        refresh(true, true);
        return;
    }
    // The first pass places and updates the items without reporting a selection; only the last
    // refresh reports it, once the position has been corrected.
    refresh(true, false);
    scroll(static_cast<float>(centerPosition_ - record.position));
    refresh(true, true);
}

} // namespace tvn::gui
