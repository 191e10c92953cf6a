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
namespace dravel::fw::platform {
class Host;
}

namespace dravel::fw::frame {

void setMainFrameJobManager(thread::JobManager* manager);
thread::JobManager* mainFrameJobManager();
// The host whose window the window jobs change; the root frame registers it
// beside its job manager.
void setMainFrameWindowHost(platform::Host* host);

// A window change; a field holding kUnchanged leaves that value as it is.
// `windowMode` 1 is full screen, 0 a window.
struct WindowChangeRequest {
    static constexpr int32_t kUnchanged = std::numeric_limits<int32_t>::max();
    int32_t x = kUnchanged;
    int32_t y = kUnchanged;
    int32_t width = kUnchanged;
    int32_t height = kUnchanged;
    int32_t windowMode = kUnchanged;
};

// The window as it is after a change. The current window's `tag` is
// kUnchanged.
struct WindowStateRecord {
    int32_t tag = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool fullscreen = false;
};

using WindowChangeCallback = std::function<void(const WindowStateRecord&)>;

// Posts a job that applies the change to the host's window on the main
// thread and then calls `callback` with the window as it is (also when the
// window system could not meet it). False (logged) without a job manager.
bool postWindowChange(const WindowChangeRequest& request, WindowChangeCallback callback);
// The window now, asked on the main thread and waited for; false (leaving
// `out` alone) without a job manager or a host.
bool queryWindowState(WindowStateRecord& out);
// The largest monitor's current video mode, asked the same way; false,
// leaving both alone, when the host cannot say.
bool largestMonitorVideoMode(int32_t& width, int32_t& height);

// Posts a job that opens `url` in the user's browser. Only https URLs are
// accepted; false (logged) for anything else or when there is no manager.
bool openWithShellAsync(std::string url);

} // namespace dravel::fw::frame
