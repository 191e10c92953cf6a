#include "dravel/fw/frame/FrameBase.h"

namespace dravel::fw::frame {
namespace {

// Runner states of the parent that drives a child.
enum RunState : int {
    kCreate = 0,
    kInitialise = 1,
    kUpdate = 2,
    kLeave = 3,
    kTerminate = 4,
};

// Sub-states of creating and of terminating the child.
constexpr int kCreating = 0;
constexpr int kInitialising = 1;
constexpr int kCreated = 2;
constexpr int kTerminating = 0;
constexpr int kDeleting = 1;
constexpr int kTerminated = 2;

// A factory that could not make the child.
constexpr int kChildNotCreated = -1;

} // namespace

void FrameBase::resetRunner()
{
    runState_ = kCreate;
    createState_ = kCreating;
    terminateState_ = kTerminating;
}

void FrameBase::dropChild()
{
    delete child_;
    child_ = nullptr;
}

int FrameBase::runChild(const ChildFactory& create, float dt)
{
    switch (runState_) {
    case kCreate: {
        exitCode_ = 0;
        FrameBase* made = create ? create() : nullptr;
        if (made == nullptr) {
            resetRunner();
            return kChildNotCreated;
        }
        made->parent_ = this;
        child_ = made;
        createState_ = kInitialising;
        runState_ = kInitialise;
        [[fallthrough]];
    }
    case kInitialise: {
        const int result = child_->onInitialize();
        if (result < 0) {
            dropChild();
            resetRunner();
            return result;
        }
        if (result == 0) {
            return 0;
        }
        child_->onStart();
        onChildStarted();
        child_->started_ = true;
        createState_ = kCreated;
        runState_ = kUpdate;
        return 0;
    }
    case kUpdate: {
        if (!child_->exitRequested_) {
            if (paused_) {
                return 0;
            }
            const int result = child_->onUpdate(dt);
            if (result == 0) {
                return 0;
            }
            exitCode_ = result;
        }
        // An exit request keeps the code its requester stored in exitCode_.
        child_->terminating_ = true;
        child_->onUpdateEnded();
        runState_ = kLeave;
        return 0;
    }
    case kLeave:
        if (child_->pollLeave(dt) != 0) {
            terminateState_ = kTerminating;
            runState_ = kTerminate;
        }
        return 0;
    case kTerminate: {
        const int result = child_->onTerminate();
        if (result == 0) {
            return 0;
        }
        // A failed termination still deletes the child: leaving it linked
        // would leak it and drive a dead frame again on the next call.
        terminateState_ = kDeleting;
        dropChild();
        terminateState_ = kTerminated;
        resetRunner();
        return result < 0 ? result : exitCode_;
    }
    default:
        return 0;
    }
}

void forEachBelow(FrameBase& root, const std::function<void(FrameBase&)>& visit)
{
    for (FrameBase* frame = root.child_; frame != nullptr; frame = frame->child_) {
        visit(*frame);
    }
}

bool dispatchInput(FrameBase& root, const std::function<void(FrameBase&, bool& handled)>& deliver)
{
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
