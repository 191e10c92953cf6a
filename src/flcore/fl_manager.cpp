// The runtime root: start-up and shut-down in their fixed order, the
// singleton's create and dispose steps, the frame step and the input paths.
#include "dravel/flcore/fl_manager.h"

#include <cmath>
#include <utility>

#include "dravel/flcore/FLResizeEvent_impl.h"
#include "dravel/flcore/fl_constants.h"
#include "dravel/flcore/fl_construction_stack.h"
#include "dravel/flcore/fl_ctor_dtor.h"
#include "dravel/flcore/fl_font_manager.h"
#include "dravel/flcore/fl_net_controller.h"
#include "dravel/flcore/fl_shared_ptr.h"
#include "dravel/flcore/fl_sound_manager.h"
#include "dravel/flcore/fl_timer_manager.h"
#include "dravel/flcore/fl_trace.h"
#include "dravel/flcore/fl_url_loader_manager.h"
#include "dravel/fw/platform/Host.h"
#include "dravel/fw/platform/ProcessEntry.h"
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/util/Assert.h"

namespace dravel::flcore {
namespace {

using fl::FLString;
using fl::flash::events::FLEvent_impl;
using fl::flash::events::FLKeyboardEvent_impl;
using fl::flash::events::FLMouseEvent_impl;
using fl::flash::events::FLTouchEvent_impl;

bool sTouchInput = false;
bool sTouchMappedToMouse = true;

// Registered with fl_ctor_dtor so that runConstructors(), called while a runtime is being made,
// puts both settings back to their defaults. Without it a second runtime in the same process would
// start with what the first one left.
const fl_ctor_dtor::registration inputSettingsReset(
    [] {
        sTouchInput = false;
        sTouchMappedToMouse = true;
    },
    nullptr);

// False only when touch input is on and is not mapped to the mouse; the mouse handlers then send
// no mouse event.
bool mousePathRuns()
{
    return sTouchMappedToMouse || !sTouchInput;
}

// The two flags say that the event neither bubbles nor can be cancelled.
fl_shared_ptr<FLEvent_impl> makeEvent(const FLString& type)
{
    return fl_make_shared<FLEvent_impl>(type, false, false);
}

fl_shared_ptr<FLTouchEvent_impl> makeTouchEvent(const FLString& type)
{
    return fl_make_shared<FLTouchEvent_impl>(type, false, false, 0, false, 0.0, 0.0, 0.0, 0.0, 0.0,
                                             fl_shared_ptr<fl_object>(), false, false, false, false, false, 0.0,
                                             FLString(), fl_shared_ptr<fl_object>(), false);
}

// Makes a blank event to be kept and reused; the handlers fill in position, button or wheel delta
// before they dispatch it.
fl_shared_ptr<FLMouseEvent_impl> makeMouseEvent(const FLString& type)
{
    return fl_make_shared<FLMouseEvent_impl>(type, false, false, 0.0, 0.0, fl_shared_ptr<fl_object>(), false, false,
                                             false, false, 0, false, false, 0);
}

// Names the runtime knows of the standard cursors; any other leaves the
// cursor as it is.
void applyStandardCursor(const FLString& name)
{
    fw::platform::Host* host = fw::platform::activeHost();
    if (host == nullptr) return;
    // A null name is tested first and counts as the arrow, as does the automatic cursor.
    if (name.isNull() || name.text() == fl::kMouseCursorArrow.text() || name.text() == fl::kMouseCursorAuto.text()) {
        host->setCursorShape(fw::platform::CursorShape::Arrow);
    } else if (name.text() == fl::kMouseCursorButton.text() || name.text() == fl::kMouseCursorHand.text()) {
        host->setCursorShape(fw::platform::CursorShape::Hand);
    } else if (name.text() == fl::kMouseCursorIbeam.text()) {
        host->setCursorShape(fw::platform::CursorShape::IBeam);
    }
}

} // namespace

// Brings the runtime up in dependency order: fonts, network tables and registered constructors
// first, then the stage, the managers, the job manager and the input events. The destructor takes
// the managers and the stage down in the opposite order, so a new part needs its place in both.
fl_manager_impl::fl_manager_impl(std::int32_t width, std::int32_t height)
{
    fl::traceLine("Initialized fl_manager");
    fl::traceLine("fl_font_manager::initialize()");
    fl_font_manager::initialize();
    // The runtime keeps no regular expressions of its own: the line is all
    // there is of its controller.
    fl::traceLine("Initialized fl_regex_controller: RE2");
    fl_net_controller::initialize();
    fl_ctor_dtor::runConstructors();
    // The queue is made live before the stage and the managers exist, so it can already be found
    // while they are being made.
    fl_main_thread_tasks::setLive(&tasks_);
    stage_ = fl_make_shared<fl::flash::display::FLStage_impl>(width, height);
    // Both frame events are made once and sent again for each broadcast, so a listener that keeps
    // one holds the same object as the next frame.
    enterFrameEvent_ = makeEvent(FLEvent_impl::kEnterFrame);
    renderEvent_ = makeEvent(FLEvent_impl::kRender);
    timerManager_ = std::make_unique<fl_timer_manager_impl>();
    urlLoaderManager_ = std::make_unique<fl_url_loader_manager_impl>();
    soundManager_ = std::make_unique<fl_sound_manager_impl>();
    fl::traceLine("Initialized fl_sound_manager");
    // The job manager hangs on fl_manager and not on this object, so one left over from an earlier
    // runtime would be overwritten below.
    DRAVEL_ASSERT(!fl_manager::sBgJobMan);
    fl_manager::sBgJobMan = fw::thread::JobManager::createAndStart("fl_bg_job", 1);
    touchBeginEvent_ = makeTouchEvent(FLTouchEvent_impl::kTouchBegin);
    touchEndEvent_ = makeTouchEvent(FLTouchEvent_impl::kTouchEnd);
    touchMoveEvent_ = makeTouchEvent(FLTouchEvent_impl::kTouchMove);
    // The input events are also made once and refilled by their handlers. A listener that keeps
    // one will see its values change with the next input of that kind.
    mouseDownEvent_ = makeMouseEvent(FLMouseEvent_impl::kMouseDown);
    mouseUpEvent_ = makeMouseEvent(FLMouseEvent_impl::kMouseUp);
    mouseMoveEvent_ = makeMouseEvent(FLMouseEvent_impl::kMouseMove);
    mouseWheelEvent_ = makeMouseEvent(FLMouseEvent_impl::kMouseWheel);
    mouseLeaveEvent_ = makeEvent(FLEvent_impl::kMouseLeave);
    keyDownEvent_ = fl_make_shared<FLKeyboardEvent_impl>(FLKeyboardEvent_impl::kKeyDown, false, false);
    keyUpEvent_ = fl_make_shared<FLKeyboardEvent_impl>(FLKeyboardEvent_impl::kKeyUp, false, false);
    // The shape is set on the host only when the last applied name is not already the automatic
    // cursor.
    if (fl::cursorNamesDiffer(fl::appliedCursorName(), fl::kMouseCursorAuto)) {
        fl::setAppliedCursorName(fl::kMouseCursorAuto);
        applyStandardCursor(fl::kMouseCursorAuto);
    }
    // A cursor hidden or captured by the content before stays usable.
    if (fw::platform::Host* host = fw::platform::activeHost()) host->setCursorVisible(true);
}

fl_manager_impl::~fl_manager_impl()
{
    DRAVEL_ASSERT(fl_manager::sBgJobMan);
    // The job manager goes first, while the sound, loader and timer managers and the stage are all
    // still there.
    fw::thread::JobManager::destroyInstance(fl_manager::sBgJobMan);
    soundManager_.reset();
    urlLoaderManager_.reset();
    timerManager_.reset();
    stage_.reset();
    // The registered destructors run after the stage is gone but before the network tables and the
    // fonts are released.
    fl_ctor_dtor::runDestructors();
    fl_net_controller::finalize();
    fl::traceLine("Finalized fl_regex_controller");
    fl_font_manager::finalize();
    fl::traceLine("Finalized fl_manager");
    fl_main_thread_tasks* self = &tasks_;
    // Cleared only if the live queue is still this one, so that a queue set by someone else is
    // left in place.
    if (fl_main_thread_tasks::live() == self) fl_main_thread_tasks::setLive(nullptr);
}

// Advances one frame in a fixed order, with the listeners of the enter-frame event first. Queued
// tasks come last, so one posted by a listener, a timer or a job update still runs in this frame.
// One posted while the tasks themselves run waits for the next, because the queue is taken over
// once at the start. The return value is the exit code as it stands after all of this.
std::int32_t fl_manager_impl::runFrame()
{
    stage_->broadcastEvent(enterFrameEvent_);
    timerManager_->update();
    urlLoaderManager_->onFrame();
    soundManager_->update();
    if (fl_manager::sBgJobMan != nullptr) fl_manager::sBgJobMan->update();
    runMainThreadTasks();
    return exitCode_;
}

// Not part of runFrame(): the caller chooses when the render event goes out.
void fl_manager_impl::broadcastRender()
{
    stage_->broadcastEvent(renderEvent_);
}

void fl_manager_impl::onResize(std::int32_t width, std::int32_t height)
{
    // A resize with a zero side is ignored, so the stage keeps its last size and no event is sent.
    if (width == 0 || height == 0) return;
    // Built before the stage changes, because it takes the old size from it. The sizes are cut
    // toward zero, so a width of 799.6 is reported as 799.
    auto event =
        fl_make_shared<fl::mx::events::FLResizeEvent_impl>(fl::mx::events::FLResizeEvent_impl::kResize, false, false,
                                                           static_cast<std::int32_t>(std::trunc(stage_->width())),
                                                           static_cast<std::int32_t>(std::trunc(stage_->height())));
    stage_->setWidth(width);
    stage_->setHeight(height);
    // Sent after both sides are set, so a listener finds the new size on the stage and the old one
    // in the event.
    stage_->dispatchEvent(std::move(event));
}

// Goes through the queue's own lock; the event is dispatched later, from runMainThreadTasks().
void fl_manager_impl::postMainThreadTask(fl_shared_ptr<fl::flash::events::FLEventDispatcher_impl> target,
                                         fl_shared_ptr<FLEvent_impl> event)
{
    tasks_.postMainThreadTask(std::move(target), std::move(event));
}

void fl_manager_impl::runMainThreadTasks()
{
    tasks_.runMainThreadTasks();
}

// The flag is only ever raised, when a listener stopped the propagation, and never cleared. The
// caller must therefore set it to false beforehand, and may pass null if it does not care.
void fl_manager_impl::dispatchInput(const fl_shared_ptr<FLEvent_impl>& event, bool* handled)
{
    stage_->dispatchEvent(event);
    if (event->isPropagationStopped() && handled != nullptr) *handled = true;
}

void fl_manager_impl::onMouseDown(std::int32_t x, std::int32_t y, bool* handled)
{
    if (mousePathRuns()) {
        mouseDownEvent_->setStagePosition(x, y);
        // The button state is set by hand because a press or release carries no button mask,
        // unlike a move.
        mouseDownEvent_->buttonDown = true;
        dispatchInput(mouseDownEvent_, handled);
    }
    if (sTouchInput) {
        touchBeginEvent_->setTouchPoint(0, x, y);
        touchBeginEvent_->pressure = 1.0;
        dispatchInput(touchBeginEvent_, handled);
    }
}

void fl_manager_impl::onMouseUp(std::int32_t x, std::int32_t y, bool* handled)
{
    if (mousePathRuns()) {
        mouseUpEvent_->setStagePosition(x, y);
        mouseUpEvent_->buttonDown = false;
        dispatchInput(mouseUpEvent_, handled);
    }
    if (sTouchInput) {
        touchEndEvent_->setTouchPoint(0, x, y);
        dispatchInput(touchEndEvent_, handled);
    }
}

void fl_manager_impl::onMouseMove(std::int32_t x, std::int32_t y, std::int32_t buttons, bool* handled)
{
    if (!mousePathRuns()) return;
    mouseMoveEvent_->setStagePosition(x, y);
    // Only the lowest bit of the mask counts: 3 means down, 2 means up.
    mouseMoveEvent_->buttonDown = (buttons & 1) != 0;
    dispatchInput(mouseMoveEvent_, handled);
}

void fl_manager_impl::onMouseWheel(float delta, bool* handled)
{
    if (!mousePathRuns()) return;
    // The wheel carries no position.
    mouseWheelEvent_->setStagePosition(-1, -1);
    // The fraction is dropped toward zero: 1.7 becomes 1 and -0.5 becomes 0, and the event is sent
    // even then.
    mouseWheelEvent_->delta = static_cast<std::int32_t>(std::trunc(delta));
    dispatchInput(mouseWheelEvent_, handled);
}

void fl_manager_impl::onMouseLeave(bool* handled)
{
    // A plain event without a position, so there is nothing to fill in before the dispatch.
    if (mousePathRuns()) dispatchInput(mouseLeaveEvent_, handled);
}

void fl_manager_impl::onTouchMove(std::int32_t x, std::int32_t y, bool* handled)
{
    if (!sTouchInput) return;
    touchMoveEvent_->setTouchPoint(0, x, y);
    dispatchInput(touchMoveEvent_, handled);
}

void fl_manager_impl::onTouchCancel(std::int32_t x, std::int32_t y, bool* handled)
{
    if (!sTouchInput) return;
    touchMoveEvent_->setTouchPoint(0, x, y);
    touchMoveEvent_->isTouchPointCanceled = true;
    dispatchInput(touchMoveEvent_, handled);
}

// Key events do not depend on the touch settings; the shared event only needs its key and
// modifiers set first.
void fl_manager_impl::onKeyDown(std::int32_t key, std::int32_t modifiers, bool* handled)
{
    keyDownEvent_->setKey(key, modifiers);
    dispatchInput(keyDownEvent_, handled);
}

void fl_manager_impl::onKeyUp(std::int32_t key, std::int32_t modifiers, bool* handled)
{
    keyUpEvent_->setKey(key, modifiers);
    dispatchInput(keyUpEvent_, handled);
}

bool fl_manager::touchInput()
{
    return sTouchInput;
}

bool fl_manager::touchMappedToMouse()
{
    return sTouchMappedToMouse;
}

// Returns 1 when the runtime is complete, 0 when a part of it is missing and -1 while the previous
// one is still being disposed of. A call with a runtime already there makes nothing new and
// ignores the size; it just checks the parts again.
std::int32_t fl_manager::createInstance(std::int32_t width, std::int32_t height)
{
    if (instanceStatus_ == InstanceStatus::DISPOSING) {
        DRAVEL_ASSERT(false);
        return -1;
    }
    if (!instance_) {
        instanceStatus_ = InstanceStatus::INSTANCING;
        // The construction stack and the trace streams come before the runtime, whose constructor
        // writes trace lines from its first statement and makes objects.
        fl_construction_stack::createInstance();
        fl::createTraceStreams();
        instance_ = std::make_unique<fl_manager_impl>(width, height);
        DRAVEL_ASSERT(instance_);
    }
    if (!instance_ || !instance_->stage() || instance_->timerManager() == nullptr ||
        instance_->urlLoaderManager() == nullptr || instance_->soundManager() == nullptr) {
        return 0;
    }
    instanceStatus_ = InstanceStatus::INSTANCED;
    return 1;
}

// Stops the activity of the managers but destroys nothing. It uses the instance unchecked, so it
// needs a complete runtime.
void fl_manager::dispose()
{
    fl::traceLine("fl_manager::dispose()");
    fl::traceLine("fl_timer_manager_impl::dispose()");
    instance_->timerManager()->clearTimers();
    fl::traceLine("fl_url_loader_manager_impl::dispose()");
    instance_->urlLoaderManager()->dispose();
    fl::traceLine("fl_sound_manager_impl::dispose()");
    instance_->soundManager()->stopAll();
}

// One step of the shut-down, to be called again for as long as it returns 0. It returns 1 when the
// runtime is gone or was never made, and -1 while one is being made. The status stays DISPOSING
// between the calls, which makes createInstance() refuse in the meantime.
std::int32_t fl_manager::onDisposeInstance()
{
    if (instanceStatus_ == InstanceStatus::INSTANCING) {
        DRAVEL_ASSERT(false);
        return -1;
    }
    if (!instance_) {
        DRAVEL_ASSERT(instanceStatus_ == InstanceStatus::NOT_INSTANCED);
        return 1;
    }
    // Only the first call gets in here, since the status changes at once; later calls go straight
    // to the checks below.
    if (instanceStatus_ == InstanceStatus::INSTANCED) {
        instanceStatus_ = InstanceStatus::DISPOSING;
        dispose();
    }
    fl_manager_impl& runtime = *instance_;
    // Repeated on every call, because timers may have been started since the last one.
    runtime.timerManager()->clearTimers();
    // Both results are stored before they are tested, so that sounds take their step even while
    // loads are still pending.
    const bool loadsDone = runtime.urlLoaderManager()->collectForShutdown();
    const bool soundsDone = runtime.soundManager()->disposeStep();
    if (!runtime.timerManager()->isIdle() || !loadsDone || !soundsDone) return 0;
    fl::traceLine("fl_manager::onDisposeInstance()");
    fl::traceLine("fl_timer_manager_impl::onDisposeInstance()");
    fl::traceLine("fl_url_loader_manager_impl::onDisposeInstance()");
    fl::traceLine("fl_sound_manager_impl::onDisposeInstance()");
    // The destructor still writes trace lines, so the streams may be destroyed only after it.
    instance_.reset();
    fl::destroyTraceStreams();
    fl_construction_stack::onDisposeInstance();
    DRAVEL_ASSERT(!instance_);
    instanceStatus_ = InstanceStatus::NOT_INSTANCED;
    return 1;
}

} // namespace dravel::flcore
