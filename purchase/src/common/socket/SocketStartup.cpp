#include "purchase/SocketStartup.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

namespace tvnsock {

namespace {

constexpr std::size_t kLogBufferSize = 1024;

struct StartupRecord {
    int referenceCount = 0;
    LogCallback logCallback;
};

// Socket calls log from worker threads while the main thread takes and
// releases references, so the record is only touched under this lock.
std::mutex gRecordMutex;
std::unique_ptr<StartupRecord> gRecord;

} // namespace

void startup(LogCallback callback)
{
    std::lock_guard lock(gRecordMutex);
    // BSD sockets need no library start; the record still carries the
    // callback and counts its users.
    if (!gRecord) {
        gRecord = std::make_unique<StartupRecord>();
        gRecord->logCallback = std::move(callback);
    }
    ++gRecord->referenceCount;
}

void cleanup()
{
    std::lock_guard lock(gRecordMutex);
    if (!gRecord) {
        return;
    }
    if (--gRecord->referenceCount <= 0) {
        gRecord.reset();
    }
}

int logf(const char* format, ...)
{
    char buffer[kLogBufferSize];
    va_list arguments;
    va_start(arguments, format);
    const int formatted = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    const int length = std::clamp(formatted, 0, static_cast<int>(kLogBufferSize - 1));
    if (formatted < 0) {
        buffer[0] = '\0';
    }

    LogCallback callback;
    {
        std::lock_guard lock(gRecordMutex);
        if (gRecord) {
            callback = gRecord->logCallback;
        }
    }
    return callback ? callback(buffer) : length;
}

} // namespace tvnsock
