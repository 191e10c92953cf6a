// The application sub-frame's input hooks, which hand the window's input to
// the Flash-style runtime's stage (the game hears it through its own
// listeners on the root frame), and the hooks it passes to the game.
#include <cmath>

#include "dravel/game/IApplication.h"
#include "fw/frame/application/SubFrameFLApplication.h"
#include "fw/frame/application/fl_manager.h"

namespace dravel::fw::frame::application {
namespace {

using game::applicationInstance;

// The touch point the runtime's touch events carry: the hooks pass the
// points in order, so the first one is point 0.
constexpr std::int32_t kFirstTouchPoint = 0;

// Mouse events that carry no position put the pointer here.
constexpr int kNoPosition = -1;

void markHandled(bool dispatchedHandled, bool& handled)
{
    if (dispatchedHandled) {
        handled = true;
    }
}

} // namespace

// Touch begin and end reach the runtime as presses in either mode; touch mode
// adds the moves and cancels.
void SubFrameFLApplication::onTouchBegin(const int* xs, const int* ys, int count, bool& handled)
{
    fl_manager_impl* runtime = fl_manager::instance();
    if (runtime != nullptr && count > 0) {
        markHandled(runtime->onMouseDown(xs[0], ys[0]), handled);
    }
}

void SubFrameFLApplication::onTouchEnd(const int* xs, const int* ys, int count, bool& handled)
{
    fl_manager_impl* runtime = fl_manager::instance();
    if (runtime != nullptr && count > 0) {
        markHandled(runtime->onMouseUp(xs[0], ys[0]), handled);
    }
}

void SubFrameFLApplication::onTouchCancel(const int* xs, const int* ys, int count, bool& handled)
{
    fl_manager_impl* runtime = fl_manager::instance();
    if (runtime != nullptr && runtime->isTouchMode() && count > 0) {
        markHandled(runtime->dispatchTouch("touchEnd", kFirstTouchPoint, xs[0], ys[0], true), handled);
    }
}

void SubFrameFLApplication::onTouchMove(const int* xs, const int* ys, int count, bool& handled)
{
    fl_manager_impl* runtime = fl_manager::instance();
    if (runtime != nullptr && runtime->isTouchMode() && count > 0) {
        markHandled(runtime->dispatchTouch("touchMove", kFirstTouchPoint, xs[0], ys[0], false), handled);
    }
}

void SubFrameFLApplication::onCursorMove(int x, int y, int buttons, bool& handled)
{
    fl_manager_impl* runtime = fl_manager::instance();
    if (runtime != nullptr && runtime->acceptsMouse()) {
        markHandled(runtime->dispatchMouse("mouseMove", x, y, (buttons & 1) != 0, 0), handled);
    }
}

void SubFrameFLApplication::onScroll(double delta, bool& handled)
{
    fl_manager_impl* runtime = fl_manager::instance();
    if (runtime != nullptr && !runtime->isTouchMode()) {
        // The runtime's wheel counts whole steps; a fraction of one is lost.
        const auto steps = static_cast<std::int32_t>(std::trunc(delta));
        markHandled(runtime->dispatchMouse("mouseWheel", kNoPosition, kNoPosition, false, steps), handled);
    }
}

void SubFrameFLApplication::onCursorLeave(bool& handled)
{
    fl_manager_impl* runtime = fl_manager::instance();
    if (runtime != nullptr && !runtime->isTouchMode()) {
        markHandled(runtime->dispatchPrepared("mouseLeave"), handled);
    }
}

void SubFrameFLApplication::onKeyDown(int key, int modifiers, bool& handled)
{
    if (fl_manager_impl* runtime = fl_manager::instance()) {
        markHandled(runtime->dispatchKey("keyDown", key, modifiers), handled);
    }
}

void SubFrameFLApplication::onKeyUp(int key, int modifiers, bool& handled)
{
    if (fl_manager_impl* runtime = fl_manager::instance()) {
        markHandled(runtime->dispatchKey("keyUp", key, modifiers), handled);
    }
}

void SubFrameFLApplication::onConfigReloaded()
{
    if (fl_manager_impl* runtime = fl_manager::instance()) {
        runtime->reloadConfiguration();
    }
}

void SubFrameFLApplication::onSuspend()
{
    applicationInstance->onSuspend();
}

void SubFrameFLApplication::onResume()
{
    applicationInstance->onResume();
}

void SubFrameFLApplication::onRemoteCall(std::int32_t command, const void* arguments, std::size_t size)
{
    applicationInstance->onRemoteCall(command, arguments, size);
}

} // namespace dravel::fw::frame::application
