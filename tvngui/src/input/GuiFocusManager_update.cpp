// GuiFocusManager: the frame step (keeping or finding the focus, the state
// handler) and the handlers of the Normal and Decide states.
#include <algorithm>

#include "../base/GuiFrameSteps.h"

#include "../collision/CollisionNode.h"
#include "GuiFocusManager.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiTouchManager.h"
#include "../component/ListComponentNode.h"
#include "tvn/gui/TouchRecord.h"

namespace tvn::gui {
namespace {

// Runs one frame of pad focus. update() first settles whether the focused element can stay, must
// be replaced or is still being waited for, and only then passes control to the handler of the
// current state. In Normal, held directions move the focus and fresh presses of decide or cancel
// act on it or switch state; in Decide, those buttons act on the node from getDecideTop() or lead
// back. Both sides share focus_, state_ and flags_, so a change of focus or state made here is
// what the next frame starts from.
constexpr std::uint32_t kUp = 0x1;
constexpr std::uint32_t kRight = 0x2;
constexpr std::uint32_t kDown = 0x4;
constexpr std::uint32_t kLeft = 0x8;

bool contains(const std::vector<CollisionNode*>& list, const GuiNode* node)
{
    return std::find(list.begin(), list.end(), node) != list.end();
}

} // namespace

std::uint32_t GuiFocusManager::triggerMask() const
{
    return manager_.getTouchManager()->getTriggerMask();
}

std::uint32_t GuiFocusManager::releaseMask() const
{
    return manager_.getTouchManager()->getReleaseMask();
}

std::uint32_t GuiFocusManager::repeatMask() const
{
    return manager_.getTouchManager()->getRepeatMask();
}

void GuiFocusManager::update(float dt)
{
    noteFrameStep("focus.update");
    // Ends an interrupted drag with a click on the slider. This has to come before the early
    // returns below, which would otherwise leave the state at SliderDrag.
    if (state_ == GuiFocusState::SliderDrag && focus_.element != nullptr &&
        (flags_.cursorActive == 0 || flags_.inputWasEnabled == 0 || flags_.placedMode != 0)) {
        sendClick({focus_.element, focus_.scope});
        state_ = GuiFocusState::Normal;
    }
    if (flags_.suspended != 0 || !hasCursor() || flags_.cursorActive == 0) {
        return;
    }
    if (flags_.placedMode != 0) {
        snapCursorToPlace();
        return;
    }
    // focusChanged works once: the frame that sees it clears it, drops a pending refocus delay and
    // skips the focus search. With reserved widgets neither branch runs, but the state handler
    // still does.
    if (flags_.focusChanged != 0) {
        refocusDelay_ = 0.0f;
        flags_.focusChanged = 0;
        startCursorTravel();
    } else if (reservedWidgets_.empty()) {
        bool wait = false;
        keepOrFindFocus(dt, wait);
        if (wait) {
            return;
        }
    }
    runStateHandler(dt);
    // Written after the handler, which therefore tests the value of an earlier frame. When
    // navigation becomes enabled, the handler first reacts one full update later.
    flags_.inputWasEnabled = hasCursor() && manager_.getPadFocusNavigation() ? 1 : 0;
}

// Works in two ways, chosen by refocusDelay_. Without a delay, a bad focus is replaced at once;
// with one, the widgets in focusWidgets_ are tried first and then time is given for the focus to
// become valid. wait is only ever set to true, so the caller must pass it in as false.
void GuiFocusManager::keepOrFindFocus(float dt, bool& wait)
{
    if (refocusDelay_ <= 0.0f) {
        const CollisionNode* node = focus_.node != nullptr ? focus_.node->asCollisionNode() : nullptr;
        if (isFocusTarget(node) && isUnobstructed()) {
            return;
        }
        const CollisionNode* top = getDecideTop();
        if (!candidateList().empty() && top == nullptr) {
            restoreFocus();
        }
        return;
    }
    copyCandidates(candidateCopy_);
    // Tries the most recently added widget first and stops once the focus is a candidate. Each
    // pass removes one widget, so the loop ends even if none of them helps.
    while (!focusWidgets_.empty() && !contains(candidateCopy_, focus_.node)) {
        setFocusQuiet({defaultFocusOfWidget(focusWidgets_.back()), 0});
        focusWidgets_.pop_back();
    }
    const bool stays = contains(candidateCopy_, focus_.node) &&
                       isFocusTarget(focus_.node != nullptr ? focus_.node->asCollisionNode() : nullptr);
    if (!stays) {
        // With a delay of 0.25 and a dt of 0.1, two frames wait at 0.15 and 0.05; the third
        // reaches -0.05 and restores the focus. A waiting frame also skips the state handler.
        refocusDelay_ -= dt;
        if (refocusDelay_ > 0.0f) {
            wait = true;
            return;
        }
        restoreFocus();
    }
    refocusDelay_ = 0.0f;
    focusWidgets_.clear();
}

void GuiFocusManager::runStateHandler(float dt)
{
    if (flags_.inputWasEnabled == 0 || manager_.isInputTaken()) {
        return;
    }
    switch (state_) {
    case GuiFocusState::Normal:
        navigateNormal(dt);
        break;
    case GuiFocusState::List:
        navigateList(dt);
        break;
    case GuiFocusState::AttachmentList:
        adjustAttachmentList(dt);
        break;
    case GuiFocusState::SliderDrag:
        dragSlider(dt);
        break;
    case GuiFocusState::Decide:
        navigateDecide(dt);
        break;
    }
}

// At most one action is taken per frame. Directions are tested in the order up, down, left, right,
// so a repeat mask of 0x3 (up and right) moves up only.
void GuiFocusManager::navigateNormal(float dt)
{
    if (candidateList().empty() || focus_.node == nullptr) {
        return;
    }
    // The list handler runs in the same frame, so input that arrives with the switch is not lost.
    if (focus_.mode == 4) {
        state_ = GuiFocusState::List;
        navigateList(dt);
        return;
    }
    const std::uint32_t repeat = repeatMask();
    if ((repeat & kUp) != 0) {
        moveUp();
        return;
    }
    if ((repeat & kDown) != 0) {
        moveDown();
        return;
    }
    if ((repeat & kLeft) != 0) {
        moveLeft();
        return;
    }
    if ((repeat & kRight) != 0) {
        moveRight();
        return;
    }
    // Blocks decide and cancel while the cursor travels. Directions were tested above and still
    // work during the travel.
    if (flags_.cursorMoving != 0) {
        return;
    }
    const std::uint32_t trigger = triggerMask();
    if ((trigger & manager_.getDecideButtonBit()) != 0) {
        CollisionNode* node = focus_.node->asCollisionNode();
        if (!isFocusTarget(node)) {
            return;
        }
        userCollisions_.clear();
        switch (focus_.mode) {
        case 2: {
            // Only x is filled in, from the thumb; the other fields stay zero-initialised.
            TouchRecord touch{};
            touch.x = static_cast<std::int32_t>(sliderThumbX());
            node->pressAt(touch);
            state_ = GuiFocusState::SliderDrag;
            break;
        }
        case 3:
            // An empty list leaves the state at Normal, since there would be no item to move to.
            if (focus_.list != nullptr && focus_.list->getItemCount() > 0) {
                enterScrollList();
                state_ = GuiFocusState::List;
            }
            break;
        case 5:
            state_ = GuiFocusState::AttachmentList;
            break;
        default:
            sendDown({focus_.element, focus_.scope});
            sendClick({focus_.element, focus_.scope});
            break;
        }
    } else if ((trigger & manager_.getCancelButtonBit()) != 0) {
        const CollisionNode* top = getDecideTop();
        if (top == nullptr || top->isCursorAnchorDisabled()) {
            return;
        }
        userCollisions_.clear();
        state_ = GuiFocusState::Decide;
    }
}

// A decide press keeps this state, so it can be repeated. Only cancel leads back to Normal, and
// only if there are candidates to return to.
void GuiFocusManager::navigateDecide(float /*dt*/)
{
    const std::uint32_t trigger = triggerMask();
    if ((trigger & manager_.getDecideButtonBit()) != 0) {
        CollisionNode* top = getDecideTop();
        if (top != nullptr && isFocusTarget(top)) {
            sendDown({top->getNodeInterface(), 0});
            sendClick({top->getNodeInterface(), 0});
        }
        return;
    }
    if ((trigger & manager_.getCancelButtonBit()) == 0) {
        return;
    }
    const std::vector<CollisionNode*> candidates = collectMoveCandidates();
    if (candidates.empty()) {
        return;
    }
    // The current element is kept if it is among the candidates; otherwise the first valid focus
    // target takes over. If none is valid, the focus stays as it is and the state still changes.
    const bool keep = std::any_of(candidates.begin(), candidates.end(),
                                  [this](CollisionNode* node) { return node->getNodeInterface() == focus_.element; });
    if (!keep) {
        auto first = std::find_if(candidates.begin(), candidates.end(),
                                  [this](CollisionNode* node) { return isFocusTarget(node); });
        if (first != candidates.end()) {
            setFocusQuiet({(*first)->getNodeInterface(), 0});
        }
    }
    setCursorTarget(cursorScale());
    // Copying the target makes the cursor jump instead of travel. With cursorMoving cleared,
    // navigateNormal accepts buttons on its next run.
    cursorCurrent_ = cursorTarget_;
    flags_.cursorMoving = 0;
    state_ = GuiFocusState::Normal;
}

} // namespace tvn::gui
