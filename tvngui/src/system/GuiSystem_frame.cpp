// GuiSystem: the per-frame work: the host's input handed to every manager's
// touch manager, the update pass with its input and focus-cursor
// arbitration, the task queues and the draw passes.
#include "tvn/gui/GuiSystem.h"

#include "GuiSystem_local.h"
#include "../base/GuiPendingTasks.h"
#include "../input/GuiFocusManager.h"
#include "tvn/gui/GuiManager.h"
#include "GuiTaskQueue.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/WebViewHost.h"

namespace tvn::gui {

// Runs the managers in list order, so an earlier one has priority for input and for the focus
// cursor. The host's input for the frame has to be set before this call, because the managers read
// it during their update and later ones may have it cleared.
void GuiSystem::update(float dt)
{
    bool inputTaken = false;
    // The first manager with a focus target owns the cursor; the later ones
    // are suspended for the frame.
    bool earlierHasTargets = false;
    // Set once a manager is in placed mode, and passed on to those after it.
    bool earlierPlacedMode = false;
    for (GuiManager* manager : managers_) {
        GuiTouchManager& touches = *manager->getTouchManager();
        if (inputTaken) {
            // An earlier manager took this frame's input: the later ones must
            // not act on the same keys, masks or sticks.
            touches.setKeyDown(-1);
            // With three managers where the second takes the input, the first has already run with
            // it and the third gets -1 for the keys and zeros for the masks and sticks. Touch
            // records and the wheel are not cleared.
            touches.setKeyUp(-1);
            touches.setHeldMask(*manager, 0);
            touches.setTriggerMask(*manager, 0);
            touches.setReleaseMask(*manager, 0);
            touches.setRepeatMask(*manager, 0);
            touches.setScroll(0, 0);
            touches.setAux(0, 0);
        }
        GuiFocusManager& focus = *manager->getFocusManager();
        // Must come before the manager's update, so that it runs with its cursor state settled.
        // The flags describe earlier managers alone, so the first one gets false twice. The call
        // stands in its own statement because inside the || below it would be skipped once the
        // flag is true.
        const bool hasTargets = focus.syncWithSystem(earlierHasTargets, earlierPlacedMode);
        earlierHasTargets = earlierHasTargets || hasTargets;
        earlierPlacedMode = earlierPlacedMode || focus.isPlacedMode();
        manager->update(dt);
        // Once taken, the input stays taken for the rest of the pass, whatever later managers
        // report.
        if (!inputTaken) {
            inputTaken = manager->isInputTaken();
        }
    }
    // Queue 1 runs after every manager has updated, so its tasks see the finished state of this
    // frame.
    lateTasks_->runPending();
    // The browser window's events reach their listener from here, on this
    // thread.
    if (WebViewHost* host = WebViewHost::getInstance()) {
        host->update();
    }
}

void GuiSystem::runPendingTasks()
{
    // Queue 0 is run from here and not from update, so the host decides when its tasks run.
    mainTasks_->runPending();
}

// Maps 0 to the main queue and 1 to the late one. Any other number gives null, which the callers
// treat as a queue without tasks.
GuiTaskQueue* GuiSystem::findQueue(std::int32_t queue) const
{
    if (queue == 0) {
        return mainTasks_.get();
    }
    if (queue == 1) {
        return lateTasks_.get();
    }
    return nullptr;
}

void GuiSystem::cancelTask(std::int32_t queue, std::uint32_t key)
{
    if (GuiTaskQueue* tasks = findQueue(queue)) {
        tasks->cancel(static_cast<int>(key));
    }
}

std::uint32_t GuiSystem::postTask(std::int32_t queue, Task task)
{
    GuiTaskQueue* tasks = findQueue(queue);
    if (tasks == nullptr) {
        // isTaskDone reads key 0 as done, so a caller waiting on a refused task does not wait
        // forever.
        return 0;
    }
    return static_cast<std::uint32_t>(tasks->post(std::move(task)));
}

bool GuiSystem::isTaskDone(std::int32_t queue, std::uint32_t key) const
{
    const GuiTaskQueue* tasks = findQueue(queue);
    // Done means no longer queued, which is also true of a cancelled task. The null test must stay
    // first, as the last term uses the pointer.
    return tasks == nullptr || key == 0 || !tasks->isQueued(static_cast<int>(key));
}

bool GuiSystem::hasPendingTasks(std::int32_t queue) const
{
    const GuiTaskQueue* tasks = findQueue(queue);
    return tasks != nullptr && tasks->hasPending();
}

bool detail::frameworkHasPendingTasks(std::int32_t queue)
{
    const GuiSystem* system = frameworkSystem();
    // Before a system exists and after it is gone the answer is false, so framework code may ask
    // at any time.
    return system != nullptr && system->hasPendingTasks(queue);
}

void GuiSystem::draw(const Matrix4* projection)
{
    // List order, so the newest manager issues its drawing last.
    for (GuiManager* manager : managers_) {
        manager->draw(projection);
    }
}

void GuiSystem::drawSection(std::int32_t section, const Matrix4* projection)
{
    for (GuiManager* manager : managers_) {
        manager->drawSection(section, projection);
    }
}

void GuiSystem::endFrame()
{
    const std::size_t count = managers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The letterbox belongs to the whole screen, so the last manager alone gets it, after the
        // others have ended their frames. With three managers, indexes 0 and 1 pass false and
        // index 2 passes the stored settings.
        if (i + 1 == count) {
            managers_[i]->endFrame(letterboxEnabled_, letterboxColor_[0], letterboxColor_[1], letterboxColor_[2],
                                   letterboxColor_[3]);
        } else {
            managers_[i]->endFrame(false, 0, 0, 0, 255);
        }
    }
}

void GuiSystem::drawBlackout()
{
    // The empty test also protects the back() call below.
    if (!blackoutActive_ || managers_.empty()) {
        return;
    }
    GuiManager* last = managers_.back();
    if (last->isDrawSuppressed(true)) {
        last->drawBlackout();
    }
}

// Sets the settle flag on the managers; blackoutActive_, which drawBlackout tests, is left as it
// is.
void GuiSystem::startBlackout()
{
    for (GuiManager* manager : managers_) {
        manager->setSettle(true);
    }
}

bool GuiSystem::isTransitionRunning() const
{
    // One busy transition manager is enough; with no managers the answer is false.
    for (GuiManager* manager : managers_) {
        if (manager->getTransitionManager()->isBusy()) {
            return true;
        }
    }
    return false;
}

void GuiSystem::setScreenSize(std::int32_t width, std::int32_t height, std::int32_t offsetX, std::int32_t offsetY)
{
    // Reaches the managers that exist now and stores nothing: one created later starts from
    // windowWidth_ and windowHeight_ instead.
    for (GuiManager* manager : managers_) {
        manager->setScreenSize(width, height, offsetX, offsetY);
    }
}

void GuiSystem::setViewportOrigin(std::int32_t x, std::int32_t y)
{
    for (GuiManager* manager : managers_) {
        manager->setDrawOrigin(x, y);
    }
}

// Every manager gets the same records, and update does not withdraw them from later managers when
// an earlier one takes the input.
void GuiSystem::setTouch(const TouchEvent* records, std::int32_t count)
{
    for (GuiManager* manager : managers_) {
        manager->getTouchManager()->setTouch(records, count);
    }
}

void GuiSystem::setTouchValue(float value)
{
    // The value goes in as the wheel amount.
    for (GuiManager* manager : managers_) {
        manager->getTouchManager()->setWheel(value);
    }
}

void GuiSystem::setTouchCodeA(std::int32_t code)
{
    // Goes in as the key-down code, where update uses -1 to clear it.
    for (GuiManager* manager : managers_) {
        manager->getTouchManager()->setKeyDown(code);
    }
}

void GuiSystem::setTouchCodeB(std::int32_t code)
{
    // The key-up counterpart, cleared the same way.
    for (GuiManager* manager : managers_) {
        manager->getTouchManager()->setKeyUp(code);
    }
}

void GuiSystem::setTouchCodeC(std::int32_t code)
{
    // Not among the values that update clears once input is taken, so later managers still see
    // this code.
    for (GuiManager* manager : managers_) {
        manager->getTouchManager()->setKeyThird(code);
    }
}

void GuiSystem::setTouchCodeD(std::int32_t code)
{
    // Here the code is a touch count, not a key.
    for (GuiManager* manager : managers_) {
        manager->getTouchManager()->setTouchCount(code);
    }
}

// The masks are set per manager, and the touch manager is given its owner along with the bits.
// update clears held, trigger, release and repeat with 0 for managers after the one that took the
// input.
void GuiSystem::setKeyOn(std::uint32_t mask)
{
    for (GuiManager* manager : managers_) {
        manager->getTouchManager()->setHeldMask(*manager, mask);
    }
}

void GuiSystem::setKeyTrigger(std::uint32_t mask)
{
    for (GuiManager* manager : managers_) {
        manager->getTouchManager()->setTriggerMask(*manager, mask);
    }
}

void GuiSystem::setKeyRelease(std::uint32_t mask)
{
    for (GuiManager* manager : managers_) {
        manager->getTouchManager()->setReleaseMask(*manager, mask);
    }
}

void GuiSystem::setKeyRepeat(std::uint32_t mask)
{
    for (GuiManager* manager : managers_) {
        manager->getTouchManager()->setRepeatMask(*manager, mask);
    }
}

void GuiSystem::setKeyExtra(std::uint32_t mask)
{
    for (GuiManager* manager : managers_) {
        // This fifth mask is not cleared by update, unlike the other four.
        manager->getTouchManager()->setFifthMask(*manager, mask);
    }
}

void GuiSystem::setStickA(std::int32_t x, std::int32_t y)
{
    for (GuiManager* manager : managers_) {
        // The first stick is fed in as scroll; update resets it to 0, 0 once input is taken.
        manager->getTouchManager()->setScroll(x, y);
    }
}

void GuiSystem::setStickB(std::int32_t x, std::int32_t y)
{
    for (GuiManager* manager : managers_) {
        // The second stick travels as the auxiliary pair and is reset together with the scroll.
        manager->getTouchManager()->setAux(x, y);
    }
}

} // namespace tvn::gui
