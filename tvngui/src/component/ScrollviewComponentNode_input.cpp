// A scroll view's wheel, buttons and direction keys: the update step (wheel,
// R3 back to the top, the wheel zoom), the input listener the manager's
// input list 0 or 1 holds, and joining and leaving that list. Runs every
// frame for every scroll view, so nothing here allocates.
#include "ScrollviewComponentNode.h"

#include <algorithm>
#include <cmath>

#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiTouchManager.h"

namespace tvn::gui {
namespace {

// Key and stick steps move four wheel steps at a time.
constexpr std::int32_t kKeySteps = 4;

// The input bits of the four scroll directions.
struct ScrollDirectionBits {
    std::uint32_t down;
    std::uint32_t up;
    std::uint32_t right;
    std::uint32_t left;
};
// The right stick.
constexpr ScrollDirectionBits kRightStickDirections{0x8000000u, 0x4000000u, 0x2000000u, 0x1000000u};
// The direction keys with the left stick.
constexpr ScrollDirectionBits kLeftDirections{0x800004u, 0x400001u, 0x200002u, 0x100008u};

// Wheel steps from the frame's wheel amount (two a unit), truncated toward
// zero; an amount that is no number moves nothing and a huge one is held to
// what the step count can carry.
std::int32_t wheelSteps(float wheel)
{
    if (!std::isfinite(wheel)) {
        return 0;
    }
    constexpr float kLimit = 1.0e6f;
    return static_cast<std::int32_t>(std::clamp(2.0f * wheel, -kLimit, kLimit));
}

} // namespace

// --- Joining the manager's input list --------------------------------------------

void ScrollviewComponentNode::enableInput(std::uint32_t mode)
{
    leftDirectionSet_ = (mode & kLeftDirectionBit) != 0;
    inputListIndex_ = (mode & kInputListBit) != 0;
    // A second enable with the other list moves the listener there.
    inputHandler_.join(inputListIndex_ ? 1 : 0);
}

void ScrollviewComponentNode::disableInput()
{
    inputHandler_.leave();
}

void ScrollviewComponentNode::InputHandler::handleInput(GuiNode* node, std::uint32_t on, std::uint32_t trigger,
                                                        std::uint32_t repeat, std::uint32_t /*release*/, bool& handled)
{
    view_.onInput(node, on, trigger, repeat, handled);
}

// --- The update step: wheel, R3 and wheel zoom --------------------------------------

void ScrollviewComponentNode::onUpdate(float /*dt*/)
{
    wheelMoved_ = false;
    if (!isEnabled() || autoScrollHeld_) {
        return;
    }
    GuiServices* manager = getGuiManager();
    const GuiTouchManager* touches = manager != nullptr ? manager->getTouchManager() : nullptr;
    const float wheel = touches != nullptr ? touches->getWheel() : 0.0f;
    if ((horizontal_ || vertical_) && !inputDisabled_) {
        if (wheelEnabled_ && pointerOverWheel_ && scrollByStep(wheelSteps(wheel), wheelStep_[0], wheelStep_[1])) {
            wheelMoved_ = true;
        }
        const bool deviceHeld = manager != nullptr && manager->getInputDeviceType() != 0;
        if (deviceHeld && resetButtonEnabled_ && pointerOverReset_ && touches != nullptr &&
            (touches->getHeldMask() & kResetButtonBit) != 0) {
            scrollToTop();
        }
    }
    // An amount that is no number has no direction to step in.
    if (zoomMode_ && !std::isnan(wheel)) {
        stepZoomBy(wheel);
    }
}

// --- The input listener ---------------------------------------------------------------

void ScrollviewComponentNode::onInput(GuiNode* event, std::uint32_t word1, std::uint32_t word2, std::uint32_t word3,
                                      bool& handled)
{
    if (word1 != 0) {
        if (const GuiServices* manager = getGuiManager()) {
            const std::uint32_t confirm = manager->getDecideButtonBit();
            const std::uint32_t cancel = manager->getCancelButtonBit();
            for (std::uint32_t* word : {&word1, &word2, &word3}) {
                if ((*word & confirm) != 0) {
                    *word |= kConfirmMark;
                }
                if ((*word & cancel) != 0) {
                    *word |= kCancelMark;
                }
            }
        }
        if (hasInputFocus() && !inputTargets_.empty() && confirmFocusedTarget(word2)) {
            handled = true;
            return;
        }
        std::int32_t counter = 0;
        tellBehaviors([&](IGuiScrollviewBehavior& behavior) { behavior.onInput(event, word1, word2, word3, counter); });
        if (counter > 0) {
            handled = true;
        }
        if (counter != 0) {
            return;
        }
    }
    if (!hasInputFocus()) {
        return;
    }
    if (inputTargets_.size() >= 2 && navigateTargets(event, word3)) {
        return;
    }
    if (inputDisabled_ || !(vertical_ || horizontal_)) {
        return;
    }
    const ScrollDirectionBits& bits = leftDirectionSet_ ? kLeftDirections : kRightStickDirections;
    // Down and right are tested first.
    const std::uint32_t forward = vertical_ ? bits.down : bits.right;
    const std::uint32_t backward = vertical_ ? bits.up : bits.left;
    std::int32_t steps = 0;
    if ((word3 & forward) != 0) {
        steps = -kKeySteps;
    } else if ((word3 & backward) != 0) {
        steps = kKeySteps;
    }
    if (steps != 0) {
        handled = true;
        scrollByStep(steps, wheelStep_[0], wheelStep_[1]);
    }
}

} // namespace tvn::gui
