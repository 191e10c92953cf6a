#pragma once
// Drives the text input dialog on the test display: finds its window by its
// caption, waits until it has the keyboard focus and types into it with
// xdotool, as a person would (GTK takes no keys sent to an unfocused window).
// Every wait pumps the caller's frame and gives up after a time-out, so a
// dialog that never shows or never closes fails the test instead of hanging.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace dravel::test::input_dialog {

// Generous: the X server and xdotool can be slow on a busy machine.
inline constexpr std::chrono::seconds kWaitLimit{10};

inline bool hasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// Call before the first dialog of the process opens: GTK then leaves out its
// accessibility bridge, whose D-Bus connection and thread outlive the test
// and show up in the leak check.
inline void leaveOutAccessibilityBus()
{
    setenv("NO_AT_BRIDGE", "1", 0);
}

inline bool hasXdotool()
{
    return std::system("command -v xdotool >/dev/null") == 0;
}

// The command's standard output without its trailing new lines.
inline std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

// Calls pump (one frame) until done() holds; false after the time-out.
inline bool pumpUntil(const std::function<void()>& pump, const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + kWaitLimit;
    while (std::chrono::steady_clock::now() < end) {
        pump();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// A caption no other test process on the display uses.
inline std::string uniqueCaption(const char* what)
{
    static int counter = 0;
    return std::string("input-dialog-") + what + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

// The X window titled `caption` once it is mapped, or "" when that does not
// happen in time.
inline std::string waitForWindow(const std::string& caption, const std::function<void()>& pump)
{
    std::string window;
    pumpUntil(pump, [&]() {
        window = commandOutput("xdotool search --onlyvisible --name '^" + caption + "$' 2>/dev/null | head -n1");
        return !window.empty();
    });
    return window;
}

inline bool hasFocus(const std::string& window)
{
    return commandOutput("xdotool getwindowfocus 2>/dev/null") == window;
}

// Waits until the window titled `caption` shows and has the keyboard focus;
// "" then, else what went wrong.
inline std::string waitForFocus(const std::string& caption, const std::function<void()>& pump)
{
    const std::string window = waitForWindow(caption, pump);
    if (window.empty()) {
        return "the dialog's window did not show";
    }
    if (!pumpUntil(pump, [&window]() { return hasFocus(window); })) {
        return "the dialog's window " + window + " did not take the keyboard focus from " +
               commandOutput("xdotool getwindowfocus getwindowname 2>&1");
    }
    return std::string();
}

// Runs each xdotool command once the window titled `caption` has the
// keyboard focus, pumping between them. Keys go to the window that has the
// focus, as a person's would; a window another test process opens on the
// shared display takes it for a moment (the dialog takes it back once
// pumped), and a key sent meanwhile would land there.
inline bool sendKeys(const std::string& caption, const std::function<void()>& pump,
                     const std::vector<std::string>& commands)
{
    const std::string window = waitForWindow(caption, pump);
    if (window.empty()) {
        return false;
    }
    for (const std::string& command : commands) {
        if (!pumpUntil(pump, [&window]() { return hasFocus(window); })) {
            return false;
        }
        if (std::system(("xdotool " + command).c_str()) != 0) {
            return false;
        }
        pump();
    }
    return true;
}

// Types `text` (plain characters) into the dialog titled `caption`.
inline bool typeText(const std::string& caption, const std::function<void()>& pump, const std::string& text)
{
    std::vector<std::string> commands;
    for (const char c : text) {
        commands.push_back(std::string("type '") + c + "'");
    }
    return sendKeys(caption, pump, commands);
}

// Presses `keys` (xdotool key names separated by spaces) one by one in the
// dialog titled `caption`.
inline bool pressKey(const std::string& caption, const std::function<void()>& pump, const std::string& keys)
{
    std::vector<std::string> commands;
    std::size_t at = 0;
    while (at < keys.size()) {
        const std::size_t end = std::min(keys.find(' ', at), keys.size());
        if (end > at) {
            commands.push_back("key " + keys.substr(at, end - at));
        }
        at = end + 1;
    }
    return sendKeys(caption, pump, commands);
}

// Keeps the dialog tests of all test processes on one display from typing at
// the same time: each holds the display's lock while a dialog is open.
class DisplayKeyboardLock {
public:
    DisplayKeyboardLock()
    {
        const char* display = std::getenv("DISPLAY");
        const std::string name =
            std::string("/tmp/dravel-input-dialog") + (display != nullptr ? display : "") + ".lock";
        fd_ = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        const auto end = std::chrono::steady_clock::now() + kLockLimit;
        while (fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (std::chrono::steady_clock::now() >= end) {
                close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~DisplayKeyboardLock()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    DisplayKeyboardLock(const DisplayKeyboardLock&) = delete;
    DisplayKeyboardLock& operator=(const DisplayKeyboardLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    // Enough for every dialog test of a parallel run to go first.
    static constexpr std::chrono::seconds kLockLimit{60};
    int fd_ = -1;
};

} // namespace dravel::test::input_dialog
