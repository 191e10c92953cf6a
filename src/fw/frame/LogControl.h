#pragma once
// The log file writer: every engine log line is copied into a text file by a
// thread of its own, so that no logging thread ever waits for the disk.
//
// While an instance exists it is the engine print path's console-out target
// (LogOutput::setConsoleOut). The file is removed when the writer is created,
// so each run starts a new log, and it is created with mode 0600. Secrets in
// the lines (tokens, passwords, cookies, authorisation values) are masked
// before they are written. Lines still queued when the writer is destroyed are
// written before the destructor returns.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <semaphore>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::frame {

class LogControl final : public debug::IConsoleOut {
public:
    static constexpr std::uint32_t kFileMode = 0600;
    // How long the destructor waits for the writer before it says so in the
    // log (it goes on waiting: the writer still uses this object).
    static constexpr std::uint32_t kStopWarningMilliseconds = 2000;

    // Removes any file at `path`, starts the writer thread and then becomes
    // the console-out target. Throws std::system_error when the thread cannot
    // be started; nothing is registered then.
    explicit LogControl(std::string path);
    // Stops taking lines, writes what is queued, and stops the thread.
    ~LogControl() override;

    LogControl(const LogControl&) = delete;
    LogControl& operator=(const LogControl&) = delete;

    // Queues one line (without its line feed) and wakes the writer once.
    void write(std::string_view text);
    // The console-out face: the engine print path's lines.
    void print(const char* text) override { write(text); }

    const std::string& path() const { return path_; }

private:
    void run();
    // Takes every queued line and appends them, one per line, to the file.
    void writeQueuedLines();
    void waitUntilWriterStopped();

    std::string path_;
    std::mutex linesMutex_;
    std::counting_semaphore<> wakeup_{0}; // one count per queued line, one to stop
    std::atomic<bool> stop_{false};
    std::atomic<bool> stopped_{false};
    std::vector<std::string> lines_; // guarded by linesMutex_
    std::thread thread_;             // last: starts once everything above exists
};

// Decodes the base64 (RFC 4648 alphabet) text at the start of `text` into
// bytes; decoding stops at the first character outside the alphabet, '='
// included. Empty when there is nothing to decode.
std::vector<std::uint8_t> decodeBase64(const std::string& text);

} // namespace dravel::fw::frame
