#pragma once
// The engine root frame's job manager ("mth_invoke") as other code reaches it.
// This is where the root frame plugs in: it registers its manager here once it
// has made it and clears the registration before destroying it. Until then
// every operation below does nothing and reports failure.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace dravel::fw::thread {
class JobManager;
}

namespace dravel::fw::frame {

void setMainFrameJobManager(thread::JobManager* manager);
thread::JobManager* mainFrameJobManager();

// A window change; a field holding kUnchanged leaves that value as it is.
struct WindowChangeRequest {
    static constexpr int32_t kUnchanged = std::numeric_limits<int32_t>::max();
    int32_t x = kUnchanged;
    int32_t y = kUnchanged;
    int32_t width = kUnchanged;
    int32_t height = kUnchanged;
    int32_t windowMode = kUnchanged;
};

// The window as it is after a change.
struct WindowStateRecord {
    int32_t tag = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool fullscreen = false;
};

using WindowChangeCallback = std::function<void(const WindowStateRecord&)>;

// A window change asked for from a job. Not supported: the window belongs to
// the host, which takes no changes from jobs; this logs the refusal and
// returns false without calling `callback`.
bool postWindowChange(const WindowChangeRequest& request, WindowChangeCallback callback);

// Posts a job that opens `url` in the user's browser. Only https URLs are
// accepted; false (logged) for anything else or when there is no manager.
bool openWithShellAsync(std::string url);

} // namespace dravel::fw::frame
