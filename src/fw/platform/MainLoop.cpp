// One iteration of the main loop: update, render, swap, events, deferred
// tasks, geometry saving, frame limiter.
#include "fw/platform/MainLoop.h"

#include "dravel/fw/frame/MainFrame.h"
#include "orlet/OlDwQueue.h"

namespace dravel::fw::platform {
namespace {

float secondsSince(int64_t startNs, int64_t nowNs)
{
    // A clock that stood still or ran backwards gives 0, never a negative step. Fractions of a
    // microsecond are cut: 16,666,667 ns become 16,666 µs, about 0.016666 s.
    const int64_t micros = nowNs > startNs ? (nowNs - startNs) / 1000 : 0;
    return static_cast<float>(micros) * 0.000001f;
}

int finishUpdate(int result)
{
    // Each way out of update passes through here, so the flush count starts from zero before the
    // render that follows.
    orlet::dw::OlDwQueue::getInstance().resetFlushCount();
    return result;
}

} // namespace

int MainLoop::update()
{
    const int64_t now = host_.now();
    // Without this stamp the first step would be measured from 0.
    if (!previousUpdateStamped_) {
        previousUpdateStamped_ = true;
        previousUpdateNs_ = now;
    }
    if (stage_ == Stage::Initialising) {
        const int result = frame_.onInitialize();
        // 0 means start-up is still under way: the loop goes on rendering and asks again at the
        // next update.
        if (result == 0) {
            return finishUpdate(0);
        }
        int width = 0;
        int height = 0;
        host_.framebufferSize(width, height);
        frame_.onResolutionUpdated(width, height);
        // Stamped afresh so that the time spent on start-up does not land in the first dt.
        previousUpdateNs_ = host_.now();
        stage_ = Stage::Running;
        host_.onFrameStarted();
        // Only a negative start-up code ends the loop; a positive one means finished and becomes
        // 0.
        return finishUpdate(result < 0 ? result : 0);
    }
    const float dt = secondsSince(previousUpdateNs_, now);
    host_.beforeUpdate(frame_, dt);
    const int result = frame_.onUpdate(dt);
    previousUpdateNs_ = host_.now();
    return finishUpdate(result != 0 ? 1 : 0);
}

void MainLoop::render()
{
    host_.beginRender(frame_.clearColour());
    frame_.onDraw();
    host_.endDraw();
    frame_.onEndFrame();
    host_.endRender();
}

int MainLoop::run()
{
    for (;;) {
        if (host_.closeRequested()) {
            // Only a request: the loop runs on until update returns non-zero.
            frame_.requestExit();
        }
        if (const int result = update(); result != 0) {
            return result;
        }
        const int64_t drawStart = host_.now();
        render();
        host_.swapBuffers();
        host_.pollEvents();
        frame_.runMainLoopTasks();
        // Covers render, swap, event poll and tasks, but not the limiter's wait.
        frame_.recordDrawTime(secondsSince(drawStart, host_.now()));
        host_.saveGeometryIfDue();
        frame_.limitFrameRate();
    }
}

int MainLoop::shutDown()
{
    int result = 0;
    // 0 means the shutdown needs more time, so another picture is drawn. Events are not polled
    // here.
    while ((result = frame_.onTerminate()) == 0) {
        render();
        host_.swapBuffers();
    }
    return result;
}

} // namespace dravel::fw::platform
