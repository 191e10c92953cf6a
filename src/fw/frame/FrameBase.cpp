/*
 * Takes one hosted sub-frame through creation, start, updates, leaving and destruction, and walks
 * the chain that nested child_ pointers form. runSubFrame drives createSubFrame and
 * destroySubFrame; each of the three keeps its step in a member, so after answering 0 it resumes
 * there on the next call. In creation and destruction a negative answer aborts and a positive one
 * moves on.
 */
#include "dravel/fw/frame/FrameBase.h"

#include "tvn/gui/GuiMenu.h"

namespace dravel::fw::frame {
namespace {

// Runner steps.
enum RunStep : int {
    kRunEnter = 0,
    kRunCreate = 1,
    kRunUpdate = 2,
    kRunStop = 3,
    kRunLeave = 4,
    kRunDestroy = 5,
    kRunReport = 6,
};

// Creator steps.
enum CreateStep : int {
    kCreateAllocate = 0,
    kCreateInitialise = 1,
    kCreateDone = 2,
};

// Destroyer steps.
enum DestroyStep : int {
    kDestroyTerminate = 0,
    kDestroyDelete = 1,
    kDestroyDone = 2,
};

// Needs a non-null frame; one without a child is its own deepest.
FrameBase* deepestFrame(FrameBase* frame)
{
    while (frame->child_ != nullptr) {
        frame = frame->child_;
    }
    return frame;
}

} // namespace

FrameBase::FrameBase() = default;

// Out of line: the menu list's destructor needs the whole menu class.
FrameBase::~FrameBase() = default;

int FrameBase::runSubFrame(const SubFrameCreator& create, double dt)
{
    const auto step = static_cast<float>(dt);
    for (;;) {
        switch (runState_) {
        case kRunEnter:
            runState_ = kRunCreate;
            break;
        case kRunCreate: {
            const int result = createSubFrame(create);
            if (result < 0) {
                runState_ = kRunEnter;
                return result;
            }
            if (result == 0) {
                return 0;
            }
            // started_ is set only after both hooks, so during them the child still counts as not
            // started.
            child_->onStart();
            onChildStarted();
            child_->started_ = true;
            runState_ = kRunUpdate;
            break;
        }
        case kRunUpdate:
            if (exitRequested_) {
                // The root's flag stays set, so every update marks whichever frame is deepest by
                // then: with root, A and B, first B, then A once A has deleted B. An only child is
                // caught by the next check in this same call.
                if (parent_ == nullptr) {
                    // The root ends the whole hosted chain from its far end:
                    // each frame winds its own child down first.
                    deepestFrame(child_)->exitRequested_ = true;
                } else {
                    runState_ = kRunStop;
                    return 0;
                }
            }
            if (child_->exitRequested_) {
                runState_ = kRunStop;
                return 0;
            }
            if (paused_) {
                return 0;
            }
            // Either sign ends the child, and the value waits in exitCode_ through the teardown.
            // If onUpdate answers 5 and leaving and termination finish at once, this same call
            // returns 5.
            if (const int result = child_->onUpdate(step); result != 0) {
                exitCode_ = result;
                runState_ = kRunStop;
                break;
            }
            return 0;
        case kRunStop:
            child_->terminating_ = true;
            child_->onUpdateEnded();
            runState_ = kRunLeave;
            break;
        case kRunLeave:
            // Polled once per call until non-zero; the child gets no onUpdate meanwhile.
            if (child_->pollLeave(step) == 0) {
                return 0;
            }
            runState_ = kRunDestroy;
            break;
        case kRunDestroy: {
            const int result = destroySubFrame();
            if (result < 0) {
                runState_ = kRunEnter;
                return result;
            }
            if (result == 0) {
                return 0;
            }
            runState_ = kRunReport;
            break;
        }
        default: // kRunReport
            runState_ = kRunEnter;
            // An exit request outranks the child's result, and clearing it keeps the next run from
            // being cancelled. The plain 1 covers a child that ended through its own exit flag.
            if (exitRequested_) {
                exitRequested_ = false;
                return kCancelled;
            }
            if (exitCode_ != 0) {
                const int result = exitCode_;
                exitCode_ = 0;
                return result;
            }
            return 1;
        }
    }
}

int FrameBase::createSubFrame(const SubFrameCreator& create)
{
    for (;;) {
        switch (createState_) {
        case kCreateAllocate: {
            // Drops a code left by an earlier run. A null frame leaves the step unchanged, so the
            // creator is asked again next call.
            exitCode_ = 0;
            FrameBase* made = create ? create() : nullptr;
            if (made == nullptr) {
                return 0;
            }
            // Linked before onInitialize, which can therefore already walk up to the root.
            made->parent_ = this;
            child_ = made;
            createState_ = kCreateInitialise;
            break;
        }
        case kCreateInitialise: {
            const int result = child_->onInitialize();
            if (result == 0) {
                return 0;
            }
            if (result < 0) {
                // A child that failed to initialise is deleted without onTerminate.
                delete child_;
                child_ = nullptr;
                createState_ = kCreateAllocate;
                return result;
            }
            createState_ = kCreateDone;
            break;
        }
        default: // kCreateDone
            createState_ = kCreateAllocate;
            return 1;
        }
    }
}

int FrameBase::destroySubFrame()
{
    for (;;) {
        switch (terminateState_) {
        case kDestroyTerminate: {
            if (child_ == nullptr) {
                terminateState_ = kDestroyDone;
                break;
            }
            const int result = child_->onTerminate();
            if (result < 0) {
                terminateState_ = kDestroyTerminate;
                return result;
            }
            if (result == 0) {
                return 0;
            }
            terminateState_ = kDestroyDelete;
            break;
        }
        case kDestroyDelete:
            delete child_;
            // Chain walks stop at null, so the deleted child must not stay linked.
            child_ = nullptr;
            terminateState_ = kDestroyDone;
            break;
        default: // kDestroyDone
            terminateState_ = kDestroyTerminate;
            return 1;
        }
    }
}

void forEachBelow(FrameBase& root, const std::function<void(FrameBase&)>& visit)
{
    // child_ is read after the visit, so the visitor must not delete the frame it is given.
    for (FrameBase* frame = root.child_; frame != nullptr; frame = frame->child_) {
        visit(*frame);
    }
}

bool dispatchInput(FrameBase& root, const std::function<void(FrameBase&, bool& handled)>& deliver)
{
    // Goes from the outermost frame inwards, leaving out the root; a frame that handles the input
    // hides it from those deeper down.
    for (FrameBase* frame = root.child_; frame != nullptr; frame = frame->child_) {
        bool handled = false;
        deliver(*frame, handled);
        if (handled) {
            return true;
        }
    }
    return false;
}

} // namespace dravel::fw::frame
