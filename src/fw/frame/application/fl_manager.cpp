/*
 * Keeps at most one manager object and a log of text lines. The manager's event and step methods
 * each append one line, and those that answer report the event as not handled. fl_manager creates,
 * hands out and drops the object, while the log lives apart from it, so lines outlast a disposal
 * until clearCalls empties them. Nothing here takes a lock, so the calls belong on one thread.
 */
#include "fw/frame/application/fl_manager.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

namespace dravel::fw::frame::application {
namespace {

std::unique_ptr<fl_manager_impl>& flLiveManager()
{
    // Built on first use, so the start-up order of other statics does not matter; null until
    // createInstance.
    static std::unique_ptr<fl_manager_impl> manager;
    return manager;
}

std::vector<std::string>& flCallLog()
{
    static std::vector<std::string> lines;
    return lines;
}

__attribute__((format(printf, 1, 2))) void recordFlCall(const char* format, ...)
{
    // vsnprintf cuts a longer line to 127 characters plus the terminator, so a long event type is
    // shortened in the log.
    char line[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    flCallLog().emplace_back(line);
}

} // namespace

bool fl_manager_impl::onMouseDown(int x, int y)
{
    recordFlCall("mouseDown %d %d", x, y);
    return false;
}

bool fl_manager_impl::onMouseUp(int x, int y)
{
    recordFlCall("mouseUp %d %d", x, y);
    return false;
}

bool fl_manager_impl::dispatchTouch(const char* type, std::int32_t touchId, int x, int y, bool cancelled)
{
    recordFlCall("%s id=%d %d %d%s", type, touchId, x, y, cancelled ? " cancelled" : "");
    return false;
}

bool fl_manager_impl::dispatchMouse(const char* type, int x, int y, bool buttonDown, std::int32_t wheelDelta)
{
    recordFlCall("%s %d %d down=%d delta=%d", type, x, y, buttonDown ? 1 : 0, wheelDelta);
    return false;
}

bool fl_manager_impl::dispatchPrepared(const char* type)
{
    recordFlCall("%s", type);
    return false;
}

bool fl_manager_impl::dispatchKey(const char* type, int key, int modifiers)
{
    recordFlCall("%s %d %d", type, key, modifiers);
    return false;
}

void fl_manager_impl::onResize(int width, int height)
{
    recordFlCall("resize %d %d", width, height);
}

void fl_manager_impl::reloadConfiguration()
{
    recordFlCall("reloadConfiguration");
}

void fl_manager_impl::setFrameTime(float dt)
{
    recordFlCall("frameTime %g", static_cast<double>(dt));
}

void fl_manager_impl::dispatchFrameEvent(const char* type)
{
    recordFlCall("%s", type);
}

void fl_manager_impl::updateTimers()
{
    recordFlCall("timers");
}

void fl_manager_impl::updateUrlLoaders()
{
    recordFlCall("urlLoaders");
}

void fl_manager_impl::updateSound()
{
    recordFlCall("sound");
}

void fl_manager_impl::dispatchMainJobs()
{
    recordFlCall("mainJobs");
}

void fl_manager_impl::runMainThreadTasks()
{
    recordFlCall("mainThreadTasks");
}

fl_manager_impl* fl_manager::instance()
{
    return flLiveManager().get();
}

void fl_manager::createInstance(int width, int height)
{
    recordFlCall("create %d %d", width, height);
    // Assigning over a live manager destroys it: pointers to it dangle and the touch mode settings
    // start again at false.
    flLiveManager() = std::make_unique<fl_manager_impl>();
}

int fl_manager::onDisposeInstance()
{
    // A second call finds null, logs nothing and still answers 1.
    if (flLiveManager()) {
        recordFlCall("dispose");
        flLiveManager().reset();
    }
    return 1;
}

const std::vector<std::string>& fl_manager::calls()
{
    return flCallLog();
}

void fl_manager::clearCalls()
{
    flCallLog().clear();
}

} // namespace dravel::fw::frame::application
