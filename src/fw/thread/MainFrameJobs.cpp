// The root frame's job manager as other code reaches it. The root frame plugs
// in here by registering its manager and its host, whose window the window
// jobs change on the main thread.
#include "dravel/fw/thread/MainFrameJobs.h"

#include "dravel/fw/platform/Host.h"
#include "dravel/fw/platform/ShellOpen.h"
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/util/LogOutput.h"

#include <atomic>

namespace dravel::fw::frame {

namespace {

// Neither pointer is owned here. The release store paired with the acquire load lets a reader on
// another thread see the object as it was when it was registered.
std::atomic<thread::JobManager*> gMainFrameJobManager{nullptr};
std::atomic<platform::Host*> gMainFrameWindowHost{nullptr};

platform::Host* windowHost()
{
    return gMainFrameWindowHost.load(std::memory_order_acquire);
}

} // namespace

void setMainFrameJobManager(thread::JobManager* manager)
{
    gMainFrameJobManager.store(manager, std::memory_order_release);
}

thread::JobManager* mainFrameJobManager()
{
    return gMainFrameJobManager.load(std::memory_order_acquire);
}

void setMainFrameWindowHost(platform::Host* host)
{
    gMainFrameWindowHost.store(host, std::memory_order_release);
}

// True means only that the change was posted. The callback runs later, inside the job, and not at
// all if no host is registered by then.
bool postWindowChange(const WindowChangeRequest& request, WindowChangeCallback callback)
{
    thread::JobManager* manager = mainFrameJobManager();
    if (manager == nullptr) {
        debugPrint("<postWindowChange> not applied: the root frame has no job manager");
        return false;
    }
    // The request is copied into the job because the caller's reference may be gone when it runs.
    // The host, by contrast, is looked up at that moment, so one unregistered in between is seen
    // as null.
    const uint64_t id =
        manager->addJob([request, callback = std::move(callback)](const thread::JobManager::JobStartInfo&) {
            platform::Host* host = windowHost();
            if (host == nullptr) {
                return;
            }
            const WindowStateRecord state = host->applyWindowChange(request);
            if (callback) {
                callback(state);
            }
        });
    if (id == 0) {
        debugPrint("<postWindowChange> not posted: the job manager is closed");
    }
    return id != 0;
}

// Returns false and leaves out untouched when there is no manager, no host, or the call did not
// run in time.
bool queryWindowState(WindowStateRecord& out)
{
    bool known = false;
    // The captured references outlive the call: invokeAndWait runs a posted callable with the
    // handoff mutex held, and a waiter that times out must take that mutex again before it can
    // return, so it cannot leave halfway through.
    thread::JobManager::postAndWait([&out, &known] {
        if (platform::Host* host = windowHost()) {
            out = host->currentWindowState();
            known = true;
        }
    });
    return known;
}

bool largestMonitorVideoMode(int32_t& width, int32_t& height)
{
    bool known = false;
    thread::JobManager::postAndWait([&width, &height, &known] {
        platform::Host* host = windowHost();
        // Local values receive the size first, so width and height change only when the host
        // reports success.
        int w = 0;
        int h = 0;
        if (host != nullptr && host->largestVideoMode(w, h)) {
            width = w;
            height = h;
            known = true;
        }
    });
    return known;
}

// True means the URL passed the check and was posted. Whether it could be opened is not reported
// back.
bool openWithShellAsync(std::string url)
{
    thread::JobManager* manager = mainFrameJobManager();
    if (manager == nullptr) {
        debugPrint("<openWithShellAsync> the root frame has no job manager");
        return false;
    }
    // The text itself is not logged: a URL may carry a token.
    if (!platform::isOpenableUrl(url)) {
        debugPrint("<openWithShellAsync> refused: only https URLs are opened");
        return false;
    }
    const uint64_t id =
        manager->addJob([url = std::move(url)](const thread::JobManager::JobStartInfo&) { platform::openUrl(url); });
    if (id == 0) {
        debugPrint("<openWithShellAsync> not posted: the job manager is closed");
    }
    return id != 0;
}

} // namespace dravel::fw::frame
