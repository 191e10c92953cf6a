// The root frame's job manager as other code reaches it. The root frame plugs
// in here by registering its manager; the window work comes with the host.
#include "dravel/fw/thread/MainFrameJobs.h"

#include "dravel/fw/platform/ShellOpen.h"
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/util/LogOutput.h"

#include <atomic>

namespace dravel::fw::frame {

namespace {

std::atomic<thread::JobManager*> gMainFrameJobManager{nullptr};

} // namespace

void setMainFrameJobManager(thread::JobManager* manager)
{
    gMainFrameJobManager.store(manager, std::memory_order_release);
}

thread::JobManager* mainFrameJobManager()
{
    return gMainFrameJobManager.load(std::memory_order_acquire);
}

bool postWindowChange(const WindowChangeRequest& request, WindowChangeCallback callback)
{
    (void)request;
    (void)callback;
    debugPrint("<postWindowChange> not applied: window changes from jobs are not supported");
    return false;
}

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
