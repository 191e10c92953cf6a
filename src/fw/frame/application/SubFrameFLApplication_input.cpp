// The application sub-frame's input hooks, which hand the window's input to
// the Flash-style runtime's stage (the game hears it through its own
// listeners on the root frame), and the hooks it passes to the game.
#include "dravel/fw/frame/FlRuntime.h"
#include "dravel/game/IApplication.h"
#include "fw/frame/application/SubFrameFLApplication.h"

namespace dravel::fw::frame::application {
namespace {

using game::applicationInstance;

// The runtime while an instance exists; touch-style input reaches it only
// with a first point, which its events carry.
FlRuntime* liveRuntime()
{
    FlRuntime* runtime = FlRuntime::installed();
    return runtime != nullptr && runtime->exists() ? runtime : nullptr;
}

} // namespace

void SubFrameFLApplication::onTouchBegin(const int* xs, const int* ys, int count, bool& handled)
{
    if (FlRuntime* runtime = liveRuntime(); runtime != nullptr && count > 0) {
        runtime->onMouseDown(xs[0], ys[0], &handled);
    }
}

void SubFrameFLApplication::onTouchEnd(const int* xs, const int* ys, int count, bool& handled)
{
    if (FlRuntime* runtime = liveRuntime(); runtime != nullptr && count > 0) {
        runtime->onMouseUp(xs[0], ys[0], &handled);
    }
}

void SubFrameFLApplication::onTouchCancel(const int* xs, const int* ys, int count, bool& handled)
{
    if (FlRuntime* runtime = liveRuntime(); runtime != nullptr && count > 0) {
        runtime->onTouchCancel(xs[0], ys[0], &handled);
    }
}

void SubFrameFLApplication::onTouchMove(const int* xs, const int* ys, int count, bool& handled)
{
    if (FlRuntime* runtime = liveRuntime(); runtime != nullptr && count > 0) {
        runtime->onTouchMove(xs[0], ys[0], &handled);
    }
}

void SubFrameFLApplication::onCursorMove(int x, int y, int buttons, bool& handled)
{
    if (FlRuntime* runtime = liveRuntime()) {
        runtime->onMouseMove(x, y, buttons, &handled);
    }
}

void SubFrameFLApplication::onScroll(double delta, bool& handled)
{
    if (FlRuntime* runtime = liveRuntime()) {
        runtime->onMouseWheel(static_cast<float>(delta), &handled);
    }
}

void SubFrameFLApplication::onCursorLeave(bool& handled)
{
    if (FlRuntime* runtime = liveRuntime()) {
        runtime->onMouseLeave(&handled);
    }
}

void SubFrameFLApplication::onKeyDown(int key, int modifiers, bool& handled)
{
    if (FlRuntime* runtime = liveRuntime()) {
        runtime->onKeyDown(key, modifiers, &handled);
    }
}

void SubFrameFLApplication::onKeyUp(int key, int modifiers, bool& handled)
{
    if (FlRuntime* runtime = liveRuntime()) {
        runtime->onKeyUp(key, modifiers, &handled);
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
