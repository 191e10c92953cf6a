/*
 * Drives a child frame through its life with resumable state machines: runStep_ holds the overall
 * stage, while createStep_ and termStep_ remember how far creation and termination got, so a
 * pending stage resumes on the next call. Each frame runs its child from its own update, which
 * makes the chain recursive from the root down. A quit travels the other way: the leaf is torn
 * down first, then its parent. The input hooks here answer "not consumed" and are meant for
 * overriding.
 */
#include "game/app/frame/FrameBase.h"

#include "orlet/OlLogger.h"
#include "tvn/gui/GuiMenu.h"

namespace mirel::app::frame {

FrameBase::FrameBase() = default;

// A frame deleted while its runner still holds a child takes the child
// along instead of leaking it.
FrameBase::~FrameBase()
{
    deleteChild();
}

void FrameBase::onAfterUpdate(float) {}

bool FrameBase::onAltTouchEnd(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t)
{
    return false;
}

bool FrameBase::onAltTouchBegin(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t)
{
    return false;
}

bool FrameBase::onTouchBegin(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t)
{
    return false;
}

bool FrameBase::onTouchEnd(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t)
{
    return false;
}

bool FrameBase::onTouchCancel(const std::int32_t*, const std::int32_t*, std::int32_t)
{
    return false;
}

bool FrameBase::onTouchMove(const std::int32_t*, const std::int32_t*, std::int32_t)
{
    return false;
}

bool FrameBase::onPointerMove(std::int32_t, std::int32_t, std::int32_t)
{
    return false;
}

bool FrameBase::onWheel(float)
{
    return false;
}

std::int32_t FrameBase::onResizeBegin(std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    // Non-zero means ready, so a frame with nothing to adapt reports ready at once.
    return 1;
}

std::int32_t FrameBase::onResizeEnd(std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    return 1;
}

void FrameBase::onHidEventA(std::int32_t p1, std::int32_t p2, std::int32_t p3)
{
    // Each frame hands the event one level down, so it travels the chain until a frame has no
    // child or overrides the hook.
    if (child_ != nullptr) {
        child_->onHidEventA(p1, p2, p3);
    }
}

void FrameBase::onHidEventB(std::int32_t p1, std::int32_t p2, std::int32_t p3)
{
    if (child_ != nullptr) {
        child_->onHidEventB(p1, p2, p3);
    }
}

std::int32_t FrameBase::runSubFrame(float dt, const ChildFactory& make)
{
    // A break leaves only the switch, so one call passes through several stages until one returns.
    // A child whose initialisation succeeds at once is made, initialised and updated for the first
    // time in the same call.
    for (;;) {
        switch (runStep_) {
        case RUN_IDLE:
            runStep_ = RUN_CREATE;
            break;
        case RUN_CREATE:
            if (const std::int32_t created = createStep(make); created <= 0) {
                return created;
            }
            break;
        case RUN_UPDATE: {
            // A quitting frame with a parent tears its child down from the
            // next call on; the child still updates in this one.
            propagateQuit();
            // Read after propagateQuit, which may just have marked this child. A marked child is
            // not updated again.
            const bool childQuits = child_->quitRequested_;
            const std::int32_t code = childQuits ? 0 : child_->onUpdate(dt);
            // Only a positive code is stored; a negative one also ends the child but leaves
            // childResult_ at 0. For example, an update answering 3 stores 3 and returns 0 here,
            // and a later call returns 1 once teardown is complete.
            if (code > 0) {
                childResult_ = code;
            }
            if (code != 0 || childQuits) {
                // The after-update hook never runs in the call whose update
                // finished the child.
                runStep_ = RUN_AFTER_UPDATE;
            }
            return 0;
        }
        case RUN_AFTER_UPDATE:
            if (child_ != nullptr) {
                child_->onAfterUpdate(dt);
            }
            runStep_ = RUN_AFTER_UPDATE_DONE;
            break;
        case RUN_AFTER_UPDATE_DONE:
            runStep_ = RUN_TERMINATE;
            break;
        case RUN_TERMINATE:
            if (const std::int32_t ended = terminateStep(); ended <= 0) {
                return ended;
            }
            runStep_ = RUN_FINISH;
            break;
        case RUN_FINISH:
            // Without a quit the runner goes back to idle, and the next call makes a new child.
            // With one it stays in RUN_QUIT, where the default case answers and no child is made
            // again.
            if (quitRequested_) {
                runStep_ = RUN_QUIT;
                return kRunQuit;
            }
            runStep_ = RUN_IDLE;
            return 1;
        default:
            return kRunAfterQuit;
        }
    }
}

std::int32_t FrameBase::createAndInitialize(const ChildFactory& make)
{
    if (runStep_ == RUN_IDLE) {
        runStep_ = RUN_CREATE;
    }
    // Past the creation stage this answers 1 without calling the factory, so repeated calls do not
    // make a second child.
    if (runStep_ != RUN_CREATE) {
        return 1;
    }
    return createStep(make);
}

std::int32_t FrameBase::createStep(const ChildFactory& make)
{
    for (;;) {
        switch (createStep_) {
        case 0: {
            // Cleared here and not at teardown, so the last child's exit code stays readable until
            // the next creation starts.
            childResult_ = 0;
            FrameBase* made = make();
            if (made == nullptr) {
                return 0;
            }
            // Set before onInitialize, which can therefore use parent(); the child's constructor
            // cannot.
            made->parent_ = this;
            child_ = made;
            createStep_ = 1;
            break;
        }
        case 1: {
            const std::int32_t result = child_->onInitialize();
            // createStep_ stays at 1, so the next call repeats onInitialize on the same child.
            if (result == 0) {
                return 0;
            }
            if (result < 0) {
                // A failed child is deleted without onTerminate. Both steps are reset, so another
                // call starts over with a new child.
                deleteChild();
                runStep_ = RUN_IDLE;
                createStep_ = 0;
                return result;
            }
            createStep_ = 2;
            break;
        }
        default:
            createStep_ = 0;
            onChildInitialized();
            runStep_ = RUN_UPDATE;
            return 1;
        }
    }
}

std::int32_t FrameBase::terminateStep()
{
    for (;;) {
        switch (termStep_) {
        case 0: {
            // A derived frame may have used deleteChild already; then there is nothing left to
            // terminate.
            if (child_ == nullptr) {
                termStep_ = 2;
                break;
            }
            const std::int32_t result = child_->onTerminate();
            if (result == 0) {
                return 0;
            }
            if (result < 0) {
                // Kept, the child would leak and block the next one.
                orlet::OlLogger::error("<FrameBase::runSubFrame> child termination failed (%d); deleted", result);
                deleteChild();
                termStep_ = 0;
                runStep_ = RUN_IDLE;
                return result;
            }
            termStep_ = 1;
            break;
        }
        case 1:
            deleteChild();
            termStep_ = 2;
            break;
        default:
            termStep_ = 0;
            return 1;
        }
    }
}

// The root marks the deepest frame, whose parent then skips its update and
// tears it down; on the following updates the root marks the next deepest,
// so the chain is dismantled leaf first.
void FrameBase::propagateQuit()
{
    if (!quitRequested_) {
        return;
    }
    // Only the root walks the chain; a marked frame below it just moves its own runner on to
    // teardown.
    if (parent_ != nullptr) {
        runStep_ = RUN_AFTER_UPDATE;
        return;
    }
    // With root, A and B in a chain, B is marked first; once A has deleted it, the walk ends at A.
    // A root without a child ends at itself.
    FrameBase* deepest = this;
    while (deepest->child_ != nullptr) {
        deepest = deepest->child_;
    }
    deepest->quitRequested_ = true;
}

void FrameBase::deleteChild()
{
    // The child's destructor deletes its own child in turn, so the whole chain below goes. The
    // null afterwards makes a second call do nothing.
    delete child_;
    child_ = nullptr;
}

} // namespace mirel::app::frame
