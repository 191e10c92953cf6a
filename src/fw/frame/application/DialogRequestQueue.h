#pragma once
// The application sub-frame's queue of system dialogs asked for by any
// thread: one dialog shows at a time, only while no other system menu is
// open, and its answer reaches the request's callbacks as a small code on
// the main thread. Requests name their message by a system-string key, a
// literal text or an error code.
//
// The text openers of the system dialogs may point into a request's texts
// rather than copy them, so a finished request outlives its dialog: it waits
// in the closing list until its menu has left the list of system menus.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "orlet/OlQID.h"

namespace dravel::fw::frame::application {

// What a text-input dialog answers: 1 with the typed text for its first
// button, else 2 with an empty text.
struct DialogInputResult {
    std::int32_t code = 0;
    std::string text;
};

class DialogRequest {
public:
    // How the message is given; the lowest set bit decides.
    static constexpr std::int32_t kByKey = 0x1;
    static constexpr std::int32_t kByText = 0x2;
    static constexpr std::int32_t kByErrorCode = 0x4;

    enum Type : std::int32_t {
        kInformation = 1,
        kOkCancel = 2,
        kOk = 5,
        kRetry2 = 6,
        kRetry = 7,
        kErrorOk = 8,
        kInput = 9,
    };

    virtual ~DialogRequest() = default;

    std::int32_t type = 0;
    std::int32_t flags = 0;
    // Types 1 to 8.
    std::function<void(std::int32_t code)> onResult;
    std::function<void(std::int32_t type)> onOpened;
    // By key.
    orlet::OlQID key;
    // By text.
    std::string text;
    // Type 9, by key or by text.
    std::string defaultInput;
    std::function<void(const DialogInputResult&)> onInput;
    // By error code.
    std::int32_t errorCode = 0;
    std::int32_t number = 0;
};

class DialogRequestQueue {
public:
    // The one queue, made when none exists; null before and after.
    static DialogRequestQueue* instance();
    static void create();
    // Reports and closes the open dialog, drops the pending requests
    // without calling them, then frees the queue.
    static void destroy();

    // Any thread: the request goes to the back.
    void append(std::unique_ptr<DialogRequest> request);
    // Main thread, once a frame: when idle and no system menu is open, shows
    // the next request; one without a dialog is dropped uncalled.
    void update();
    // Main thread: reports the open dialog's answer and asks it to close.
    void finishCurrent();
    // The menu open for the current request; 0 for none.
    std::int64_t openMenu() const { return openMenu_; }

private:
    DialogRequestQueue() = default;

    // The opener the request's type and flags select; 0 when none applies
    // or it opened nothing.
    static std::int32_t open(const DialogRequest& request);
    static void report(const DialogRequest& request, std::int32_t menuResult, std::int32_t menu);
    void releaseClosed();

    std::deque<std::unique_ptr<DialogRequest>> pending_;
    std::mutex lock_;
    std::unique_ptr<DialogRequest> current_;
    std::int64_t openMenu_ = 0;
    // Answered requests whose dialogs are still closing, with their menus.
    std::vector<std::pair<std::int32_t, std::unique_ptr<DialogRequest>>> closing_;
};

} // namespace dravel::fw::frame::application
