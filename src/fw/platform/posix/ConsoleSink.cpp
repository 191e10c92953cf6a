/*
 * Writes each enabled log line to standard error behind a frame number, then offers the text, with
 * secrets masked, to an optional bridge. Settings are atomics, so they can change while other
 * threads log; a mutex guards only the terminal write.
 */
#include "dravel/fw/platform/ConsoleSink.h"

#include "dravel/fw/util/StringUtil.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

namespace dravel::fw::platform {
namespace {

std::atomic<bool> g_enabled{false};
std::atomic<LogBridgeSender> g_bridge{nullptr};
std::atomic<std::uint32_t> g_frameCounter{0};

std::mutex& outputMutex()
{
    static std::mutex mutex;
    return mutex;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A write may take only part of the text, so the loop goes on with the rest. An interrupted call
// is repeated; after another error the remainder is dropped, since the log has nowhere to report
// it.
void writeAll(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

const char* bridgeTag(orlet::OlLogLevel level)
{
    switch (level) {
    case orlet::OlLogLevel::Error:
        return "[ERR]";
    case orlet::OlLogLevel::Warn:
        return "[WRN]";
    default:
        return "";
    }
}

} // namespace

void consoleLogSink(orlet::OlLogLevel level, const char* text)
{
    if (!g_enabled.load(std::memory_order_relaxed)) {
        return;
    }
    // The level filter covers standard error alone; the bridge below receives lines of every level
    // while the sink is enabled.
    if (orlet::OlLogger::isEnabled(level)) {
        std::string_view body(text);
        bool isAscii = false;
        // Text is UTF-8 on this platform already; only the byte-order mark of
        // a (valid, non-ASCII) UTF-8 text is dropped.
        if (StringUtil::isUtf8(body, isAscii) && !isAscii && body.substr(0, 3) == kByteOrderMark) {
            body.remove_prefix(kByteOrderMark.size());
        }
        char prefix[16];
        // The counter is cut to 16 bits, so frame 65537 prints as "<000001> " and the prefix fits
        // its buffer.
        std::snprintf(prefix, sizeof prefix, "<%06d> ",
                      static_cast<int>(static_cast<std::uint16_t>(rootFrameCounter())));
        std::string line = prefix;
        line += body;
        if (body.empty() || body.back() != '\n') {
            line += '\n';
        }
        // One write per line, under the mutex, so lines of threads never mix.
        std::lock_guard lock(outputMutex());
        writeAll(line);
    }
    // Loaded once, so the null test and the call use the same pointer even if setLogBridge runs in
    // between. The string passed on lives only until send returns.
    if (const LogBridgeSender send = g_bridge.load(std::memory_order_acquire)) {
        send(bridgeTag(level), redactSecrets(text).c_str());
    }
}

void setConsoleSinkEnabled(bool enabled)
{
    g_enabled.store(enabled, std::memory_order_relaxed);
}
bool isConsoleSinkEnabled()
{
    return g_enabled.load(std::memory_order_relaxed);
}

void setLogBridge(LogBridgeSender sender)
{
    g_bridge.store(sender, std::memory_order_release);
}
LogBridgeSender logBridge()
{
    return g_bridge.load(std::memory_order_acquire);
}

void setRootFrameCounter(std::uint32_t counter)
{
    g_frameCounter.store(counter, std::memory_order_relaxed);
}
std::uint32_t rootFrameCounter()
{
    return g_frameCounter.load(std::memory_order_relaxed);
}

} // namespace dravel::fw::platform
