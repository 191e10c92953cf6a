// The focus group's pad input, in the order the listeners may take it: the
// raw hook, the decide key, then a step by screen geometry or in list order.
// A current index that names no item clicks nothing and moves nowhere.
#include "CustomComponentNode.h"

#include <cmath>

#include "ButtonComponentNode.h"
#include "tvn/gui/GuiServices.h"

namespace tvn::gui {
namespace {

// Geometry navigation keys: bit 1 of the input mask asks for the sticks
// only, bit 0 for the d-pad only, bit 19 adds the right stick.
constexpr std::uint32_t kMaskSticksOnly = 1u << 1;
constexpr std::uint32_t kMaskDpadOnly = 1u << 0;
// This is 0x80000, a bit apart from the kInput bits in the header, so it combines freely with
// them.
constexpr std::uint32_t kMaskRightStick = 1u << 19;
// Larger than any distance on a screen: no limit.
constexpr float kUnlimited = 1000000.0f;

// Navigation compares centres, so items of different sizes line up by their middles: origin (100,
// 40) with extent (60, 20) gives (130, 50).
IGuiNode::Pair centreOf(const GuiNode& node)
{
    const IGuiNode::Pair origin = node.getScreenOrigin();
    const IGuiNode::Pair extent = node.getScreenExtent();
    return {origin[0] + extent[0] * 0.5f, origin[1] + extent[1] * 0.5f};
}

} // namespace

void CustomComponentNode::enableInput(std::uint32_t mask)
{
    // An empty group returns before the mask is stored, so the mask of an earlier call stays.
    if (items_.empty()) {
        return;
    }
    inputHandler_.join(kInputList);
    inputMask_ = mask;
}

// Leaving is safe when not joined, so a group emptied since enableInput
// leaves too.
void CustomComponentNode::disableInput()
{
    inputHandler_.leave();
}

bool CustomComponentNode::handleInput(GuiNode* element, std::uint32_t held, std::uint32_t pressed,
                                      std::uint32_t repeated, std::uint32_t /*released*/)
{
    return onInput(element, held, pressed, repeated);
}

template <class Call>
bool CustomComponentNode::askListeners(Call call) const
{
    // The loop runs over a copy, so a listener that adds or removes listeners during its call does
    // not disturb the walk.
    const std::vector<IGuiCustomComponentBehavior*> snapshot = listeners_.get();
    for (IGuiCustomComponentBehavior* listener : snapshot) {
        bool consumed = false;
        call(*listener, consumed);
        if (consumed) {
            return true;
        }
    }
    return false;
}

// The fourth button is tested before the third, so a mask with both bits (0x300) clicks on the
// fourth. Without a manager the result is 0, which matches no pressed key in onInput.
std::uint32_t CustomComponentNode::decideBit() const
{
    const GuiServices* manager = getGuiManager();
    if (manager == nullptr) {
        return 0;
    }
    if ((inputMask_ & kInputFourthButton) != 0) {
        return manager->getFourthButtonBit();
    }
    if ((inputMask_ & kInputThirdButton) != 0) {
        return manager->getThirdButtonBit();
    }
    return manager->getDecideButtonBit();
}

bool CustomComponentNode::onInput(GuiNode* element, std::uint32_t held, std::uint32_t pressed, std::uint32_t repeated)
{
    const std::uint32_t raw = (inputMask_ & kInputRawHeld) != 0 ? held : repeated;
    if (raw != 0 && askListeners([&](IGuiCustomComponentBehavior& listener, bool& consumed) {
            listener.onRawInput(element, raw, consumed);
        })) {
        return true;
    }
    // Tests the newly pressed keys and not the repeated ones, so holding the decide key does not
    // click again and again.
    if ((inputMask_ & kInputNoDecide) == 0 && (pressed & decideBit()) != 0) {
        // With the flag off the key is reported as not taken, and the early return also keeps it
        // from being read as navigation.
        if (!getSpareFlag2()) {
            return false;
        }
        clickItem(currentIndex_);
        return true;
    }
    bool taken = false;
    const std::int32_t index = (inputMask_ & kInputGeometry) != 0 ? navigateByGeometry(element, repeated, taken)
                                                                  : navigateInOrder(element, repeated, taken);
    // Both navigation methods return the current index when nothing moves, so a difference means a
    // new focus. It marks the input as taken even if the method did not.
    if (index != currentIndex_) {
        taken = true;
        changeFocus(element, index);
    }
    return taken;
}

std::int32_t CustomComponentNode::navigateByGeometry(GuiNode* element, std::uint32_t repeated, bool& taken) const
{
    const Item* current = itemAt(currentIndex_);
    const GuiServices* manager = getGuiManager();
    if (current == nullptr || manager == nullptr) {
        return currentIndex_;
    }
    const bool sticksOnly = (inputMask_ & kMaskSticksOnly) != 0;
    const bool dpadOnly = (inputMask_ & kMaskDpadOnly) != 0;
    const bool rightStick = (inputMask_ & kMaskRightStick) != 0;
    const std::uint32_t left = manager->getLeftInputMask(sticksOnly, dpadOnly, rightStick);
    const std::uint32_t right = manager->getRightInputMask(sticksOnly, dpadOnly, rightStick);
    const std::uint32_t up = manager->getUpInputMask(sticksOnly, dpadOnly, rightStick);
    const std::uint32_t down = manager->getDownInputMask(sticksOnly, dpadOnly, rightStick);
    if ((repeated & (left | right | up | down)) == 0) {
        return currentIndex_;
    }
    if (askListeners([&](IGuiCustomComponentBehavior& l, bool& consumed) { l.onNavigate(element, consumed); })) {
        taken = true;
        return currentIndex_;
    }
    // This test comes after onNavigate, so listeners hear of the key even while the flag is off.
    // taken is still false here, unlike in navigateInOrder, which sets it before asking.
    if (!getSpareFlag2()) {
        return currentIndex_;
    }

    std::int32_t direction = 0;
    // One direction is chosen per call, with left before right before up before down: left and up
    // together count as left.
    if ((repeated & left) != 0) {
        direction = IGuiCustomComponentBehavior::kLeft;
    } else if ((repeated & right) != 0) {
        direction = IGuiCustomComponentBehavior::kRight;
    } else if ((repeated & up) != 0) {
        direction = IGuiCustomComponentBehavior::kUp;
    } else {
        direction = IGuiCustomComponentBehavior::kDown;
    }
    std::int32_t chosen = currentIndex_;
    // Set before the search, so a direction key with no item on its side is still consumed.
    taken = true;
    if (askListeners([&](IGuiCustomComponentBehavior& l, bool& consumed) {
            l.onDirection(element, direction, chosen, consumed);
        })) {
        return chosen;
    }

    const float scale = getWidgetScale();
    const bool limited = (inputMask_ & kInputDistanceLimits) != 0;
    // The limits grow with the widget scale: at scale 2 an item must be nearer than 820 overall,
    // 280 straight up or down, and within 180 of the row for a sideways step.
    float best = limited ? kLimitOverall * scale : kUnlimited;
    float columnBest = limited ? kLimitColumn * scale : kUnlimited;
    const float lateral = limited ? kLimitLateral * scale : kUnlimited;
    const IGuiNode::Pair from = centreOf(*current->element);
    const bool horizontal =
        direction == IGuiCustomComponentBehavior::kLeft || direction == IGuiCustomComponentBehavior::kRight;
    // Multiplying an offset by the sign makes the pressed side positive. For left, an item at dx
    // -50 gives 50 and stays, while one at dx 50 gives -50 and is skipped, as is an offset of
    // exactly 0.
    const float sign =
        direction == IGuiCustomComponentBehavior::kLeft || direction == IGuiCustomComponentBehavior::kUp ? -1.0f : 1.0f;

    // One walk over the other visible items on the pressed side; `pick`
    // decides on each from its offset and distance.
    auto walk = [&](auto pick) {
        for (std::int32_t i = 0; i < getItemCount(); ++i) {
            const GuiNode& candidate = *items_[static_cast<std::size_t>(i)].element;
            if (i == currentIndex_ || !candidate.isVisibleInTree()) {
                continue;
            }
            const IGuiNode::Pair to = centreOf(candidate);
            const float dx = to[0] - from[0];
            const float dy = to[1] - from[1];
            if ((horizontal ? dx : dy) * sign <= 0.0f) {
                continue;
            }
            pick(i, dx, dy, std::sqrt(dx * dx + dy * dy));
        }
    };
    // Remembers the value before the search; if chosen still equals it after the same-row pass,
    // that pass found nothing and the wider one runs.
    const std::int32_t none = chosen;
    if (horizontal) {
        // With limits, an item on the very same row wins over any nearer
        // one off it.
        if (limited) {
            walk([&](std::int32_t i, float /*dx*/, float dy, float distance) {
                if (dy == 0.0f && distance < best) {
                    best = distance;
                    chosen = i;
                }
            });
        }
        if (chosen == none) {
            // best still holds its starting value here, since the first pass lowers it only
            // together with a choice. Without limits this is the only sideways pass, and the
            // nearest item on that side wins however far it lies off the row.
            walk([&](std::int32_t i, float /*dx*/, float dy, float distance) {
                if (std::fabs(dy) < lateral && distance < best) {
                    best = distance;
                    chosen = i;
                }
            });
        }
    } else {
        walk([&](std::int32_t i, float dx, float /*dy*/, float distance) {
            // An item exactly in the column is measured against columnBest alone, so it can
            // replace a nearer one off the column. With limits at scale 1, an off-column item at
            // 60 followed by a column item at 100 gives the column item, because 100 is below 140.
            // best then becomes 100, which a later off-column item must beat.
            if (dx == 0.0f) {
                if (distance < columnBest) {
                    columnBest = distance;
                    best = distance;
                    chosen = i;
                }
            } else if (distance < best) {
                best = distance;
                chosen = i;
            }
        });
    }
    return chosen;
}

std::int32_t CustomComponentNode::navigateInOrder(GuiNode* element, std::uint32_t repeated, bool& taken) const
{
    const GuiServices* manager = getGuiManager();
    if (manager == nullptr) {
        return currentIndex_;
    }
    const std::uint32_t previous = manager->getPrevInputMask(inputMask_);
    const std::uint32_t next = manager->getNextInputMask(inputMask_);
    if ((repeated & (previous | next)) == 0) {
        return currentIndex_;
    }
    // From here the key belongs to the group, even if the flag is off or no visible item lies
    // further on.
    taken = true;
    if (askListeners([&](IGuiCustomComponentBehavior& l, bool& consumed) { l.onNavigate(element, consumed); })) {
        return currentIndex_;
    }
    if (!getSpareFlag2() || itemAt(currentIndex_) == nullptr) {
        return currentIndex_;
    }
    // The previous key wins when both are down.
    return nextVisible((repeated & previous) != 0 ? -1 : 1);
}

std::int32_t CustomComponentNode::nextVisible(std::int32_t step) const
{
    // Hidden items are stepped over and the ends do not wrap. With four items, current 1 and item
    // 2 hidden, a step of 1 gives 3; from 3 the loop ends at once and the index stays 3.
    for (std::int32_t i = currentIndex_ + step; i >= 0 && i < getItemCount(); i += step) {
        if (items_[static_cast<std::size_t>(i)].element->isVisibleInTree()) {
            return i;
        }
    }
    return currentIndex_;
}

void CustomComponentNode::changeFocus(GuiNode* element, std::int32_t index)
{
    // Stored before the listeners are called, so getCurrentIndex already gives them the new index.
    // A listener may have chosen an index that names no item, in which case node is null.
    currentIndex_ = index;
    const Item* item = itemAt(index);
    GuiNode* node = item != nullptr ? item->element : nullptr;
    listeners_.forEach([&](IGuiCustomComponentBehavior& listener) { listener.onFocusChanged(element, index, node); });
}

} // namespace tvn::gui
