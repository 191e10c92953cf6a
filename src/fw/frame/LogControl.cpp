#include "fw/frame/LogControl.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "dravel/fw/platform/ConsoleSink.h"
#include "dravel/fw/time/ThreadUtil.h"
#include "dravel/fw/util/FileControl.h"

namespace dravel::fw::frame {
namespace {

namespace FileControl = util::FileControl;

constexpr std::uint32_t kStopPollMilliseconds = 10;

// The file is opened for each batch so that it can be read, moved or deleted
// between batches. It is never followed through a symbolic link: a link put
// in its place between batches would otherwise redirect the log into any
// file the player may write. A batch that cannot be written is lost without a
// report: reporting would come back here through the log.
void appendToFile(const std::string& path, const std::string& text)
{
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, LogControl::kFileMode);
    if (descriptor < 0) {
        return;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    ::close(descriptor);
}

} // namespace

LogControl::LogControl(std::string path) : path_(std::move(path))
{
    FileControl::unlink(path_);
    thread_ = std::thread([this] { run(); });
    LogOutput::setConsoleOut(this);
}

LogControl::~LogControl()
{
    // Once this returns the print path never calls us again, so the writer
    // sees every line there will be.
    LogOutput::setConsoleOut(nullptr);
    stop_.store(true, std::memory_order_release);
    wakeup_.release();
    waitUntilWriterStopped();
    thread_.join();
}

void LogControl::write(std::string_view text)
{
    {
        std::lock_guard lock(linesMutex_);
        lines_.emplace_back(text);
    }
    wakeup_.release();
}

void LogControl::run()
{
    for (;;) {
        wakeup_.acquire();
        // Read before taking the lines: a stop seen here means no line can
        // arrive after this batch.
        const bool stopping = stop_.load(std::memory_order_acquire);
        writeQueuedLines();
        if (stopping) {
            stopped_.store(true, std::memory_order_release);
            return;
        }
    }
}

void LogControl::writeQueuedLines()
{
    std::vector<std::string> lines;
    {
        std::lock_guard lock(linesMutex_);
        lines.swap(lines_);
    }
    std::string text;
    for (const std::string& line : lines) {
        text += platform::redactSecrets(line);
        text += '\n';
    }
    appendToFile(path_, text);
}

void LogControl::waitUntilWriterStopped()
{
    std::uint32_t waited = 0;
    bool warned = false;
    while (!stopped_.load(std::memory_order_acquire)) {
        time::ThreadUtil::sleepMilliseconds(kStopPollMilliseconds);
        waited += kStopPollMilliseconds;
        if (!warned && waited >= kStopWarningMilliseconds) {
            // This writer is no longer the console-out target, so the line
            // goes to the other sinks only.
            debugPrint("LogControl: the log file writer has not stopped after %u ms (%s)\n", waited, path_.c_str());
            warned = true;
        }
    }
}

} // namespace dravel::fw::frame
