#pragma once
// Shared steps of the root frame's input dispatch (MainFrame_dispatch*.cpp).
#include <string_view>

#include "fw/frame/MainFrame_local.h"

namespace dravel::fw::frame::dispatch {

using Band = ListenerBand;

// Pause keys of "dravel.config": in debug mode they let an event kind through
// while the frame is paused.
inline constexpr std::string_view kTouchPauseKey = "enable_touch_event_in_pause";
inline constexpr std::string_view kMousePauseKey = "enable_mouse_event_in_pause";
inline constexpr std::string_view kKeyPauseKey = "enable_key_event_in_pause";

// The frame's pause flag, lifted in debug mode when `pauseKey` is true.
bool isPausedFor(MainFrameLocal& frame, std::string_view pauseKey);

// Waiting, networking or accessing requests pending, or a blocking operation.
inline bool isBlocked(const MainFrameLocal& frame)
{
    return frame.inputBlocked_ || frame.inputLockCount_ > 0;
}

// Sets the boot logo's skip request when it is the frame's child and accepts
// skipping.
void requestLogoSkip(MainFrameLocal& frame);

// Calls the listeners of one band in order until one sets `handled`; while
// paused only those registered whilePaused.
template <class Signature, class... Args>
void callListeners(const InputListeners<Signature>& map, Band band, bool paused, bool& handled, Args&&... args)
{
    if (handled) {
        return;
    }
    map.forEach(band, [&](const auto& entry) {
        if (!paused || entry.whilePaused) {
            entry.callable(args..., handled);
        }
        return handled;
    });
}

// Early listeners, sub-frames (unless paused), the GUI fallback when nobody
// handled the event (none when null) and late listeners.
template <class Signature, class Deliver, class... Args>
void runStages(MainFrameLocal& frame, const InputListeners<Signature>& map, bool paused, Deliver deliver,
               const GuiInputEvent* fallback, Args... args)
{
    bool handled = false;
    callListeners(map, Band::BeforeFrames, paused, handled, args...);
    if (!paused && !handled) {
        handled = dispatchInput(frame, deliver);
        if (!handled && fallback != nullptr) {
            frame.queueGuiInput(*fallback);
        }
    }
    callListeners(map, Band::AfterFrames, paused, handled, args...);
}

} // namespace dravel::fw::frame::dispatch
