// A view's per-frame input: the queued tasks, the input value from the GUI
// manager's touch manager, the focus records' components, the view's own
// commands, the listen-always objects and the pending focus moves.
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/IGuiManager.h"

namespace dravel::fw::view {
namespace {

// The GUI's scroll amounts are hundredths.
constexpr float kScrollScale = 100.0f;

// Fills the view's input for one frame. Without a touch manager, or while the system locks input,
// every mask and scroll value is zeroed, so nothing from the previous frame stays in input_ for
// update or lateUpdate to act on.
void readInput(Service& service, FvInputValue& input)
{
    tvn::gui::IGuiManager* manager = service.guiManager();
    const tvn::gui::GuiTouchManager* touch = manager != nullptr ? manager->getTouchManager() : nullptr;
    if (touch == nullptr || service.system().inputLocked()) {
        input.mask1 = input.mask2 = input.mask3 = input.mask4 = 0;
        input.value1 = input.value2 = 0.0f;
        return;
    }
    input.mask1 = touch->getLogicalHeldMask();
    input.mask2 = touch->getLogicalTriggerMask();
    input.mask3 = touch->getLogicalReleaseMask();
    input.mask4 = touch->getLogicalRepeatMask();
    // A scroll amount of 250 becomes 2.5 here.
    input.value1 = static_cast<float>(touch->getScrollX()) / kScrollScale;
    input.value2 = static_cast<float>(touch->getScrollY()) / kScrollScale;
}

} // namespace

void View::update(Service& service)
{
    if (!tasks_.empty()) {
        // A task may queue another; that one waits for the next update.
        std::list<std::function<void(Service&)>> tasks;
        // The swap empties tasks_ before the first task runs, so a task that queues another
        // changes tasks_ and not the list being walked.
        tasks.swap(tasks_);
        for (const auto& task : tasks) {
            task(service);
        }
    }
    // Read after the tasks, so a task that changes the input lock already affects this frame.
    readInput(service, input_);
    const System& system = service.system();
    if (input_.mask4 != 0) {
        for (const auto& record : focusRecords_) {
            // A record is passed over when it is disabled, has no component, or its component is
            // what this service's cursor already targets.
            if ((record->flags & FvFocus::kEnabled) == 0 || record->current == nullptr ||
                (system.cursorService() == &service &&
                 system.cursorTarget() == static_cast<ConnectionObject*>(record->current))) {
                continue;
            }
            const CommandResult result = record->current->handleInput(service, input_, record.get());
            // A finished result of type None does not end the search; the next record still gets
            // the input.
            if (result.done() && result.type != CommandType::None) {
                onCommandDone(service, input_, result);
                return;
            }
        }
    }
    // Scroll values alone do not reach the view's own commands; a held, release or repeat bit must
    // be set.
    if (input_.mask4 == 0 && input_.mask3 == 0 && input_.mask1 == 0) {
        return;
    }
    // Here a finished result is reported even when its type is None, unlike in the loops over
    // records and levels.
    const CommandResult result = dispatchInput(service, *this, input_, nullptr);
    if (result.done()) {
        onCommandDone(service, input_, result);
    }
}

// Works on the input_ that update stored, so it has to follow update within the frame. Focus moves
// come last, which lets a move left pending by input handling earlier in the frame finish in this
// call.
void View::lateUpdate(Service& service)
{
    if (input_.mask4 != 0) {
        bool handled = false;
        // Levels are tried from the last to the first and objects within a level from front to
        // back. The first finished result with a real type stops both loops.
        for (auto level = inputLevels_.rbegin(); level != inputLevels_.rend() && !handled; ++level) {
            for (Object* object : *level) {
                const CommandResult result = object->dispatchInput(service, *this, input_, nullptr);
                if (result.done() && result.type != CommandType::None) {
                    onCommandDone(service, input_, result);
                    handled = true;
                    break;
                }
            }
        }
    }
    for (const auto& record : focusRecords_) {
        if (record->pending != nullptr) {
            completeFocusMove(service, *record);
        }
    }
}

// Moves a record's focus from its current component to the pending one. The old side is cleared
// before the new side is marked, so when both are the same component it ends up marked.
void View::completeFocusMove(Service& service, FvFocus& record)
{
    Component* old = record.current;
    tvn::gui::IGuiElement* oldTarget = record.currentTarget;
    if (old != nullptr) {
        old->setFocusMark(false);
        old->setFocusedDescendant(nullptr);
        old->validateCursorTarget(service, oldTarget);
    }
    Component* next = record.pending;
    next->setFocusMark(true);
    next->setFocusedDescendant(next);
    // A target requested with the move wins; otherwise the component picks one for the record's
    // index.
    tvn::gui::IGuiElement* nextTarget =
        record.pendingTarget != nullptr ? record.pendingTarget : next->getCursorTarget(record.index);
    next->validateCursorTarget(service, nextTarget);
    // The record still holds the old component as current and the new one as pending during this
    // call; it is brought up to date afterwards.
    focusChanged(service, old, oldTarget, next, nextTarget, (record.flags & FvFocus::kImmediate) != 0);
    record.current = next;
    record.currentTarget = nextTarget;
    // Clearing pending keeps the next lateUpdate from making the same move again.
    record.pending = nullptr;
    record.pendingTarget = nullptr;
}

void View::onCommandDone(Service& /*service*/, const FvInputValue& /*value*/, const CommandResult& /*result*/) {}

} // namespace dravel::fw::view
