#include "CrashBacktrace.h"

#include "orlet/OlCrashHandler.h"

#include "BacktraceLines.h"
#include "CrashText.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace orlet::crash {
namespace {

constexpr const char* kHeader = ">>> BACKTRACE >>>\n";
constexpr const char* kFooter = "<<< BACKTRACE <<<\n";
// Symbol names up to this length are kept whole.
constexpr std::size_t kMaxSymbolLength = 4064;

int g_pipe[2] = {-1, -1};
// One line of backtrace_symbols_fd: module path, symbol, offset, address.
char g_line[4096 + kMaxSymbolLength + 128];
char g_symbol[kMaxSymbolLength + 1];

// Reads what backtrace_symbols_fd wrote for one address, up to its line feed.
std::size_t readSymbolLine()
{
    std::size_t filled = 0;
    for (;;) {
        char chunk[512];
        const ssize_t got = ::read(g_pipe[0], chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        for (ssize_t i = 0; i < got; ++i) {
            if (filled < sizeof g_line - 1) {
                g_line[filled++] = chunk[i];
            }
        }
        if (chunk[got - 1] == '\n') {
            break;
        }
    }
    g_line[filled] = '\0';
    return filled;
}

std::uintptr_t parseHex(const char* text, const char* end)
{
    std::uintptr_t value = 0;
    for (; text < end; ++text) {
        const char c = *text;
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            break;
        }
        value = value * 16 + static_cast<std::uintptr_t>(digit);
    }
    return value;
}

// Fills in the symbol and displacement from "module(symbol+0xoff)[0xaddr]".
// Lines without a symbol ("module(+0xoff)[0xaddr]", "[0xaddr]") leave it
// null.
void resolve(OlCrashHandler::Frame& frame)
{
    frame.symbol = nullptr;
    frame.displacement = 0;
    frame.file = nullptr;
    frame.line = 0;
    if (g_pipe[1] < 0) {
        return;
    }
    void* address = reinterpret_cast<void*>(frame.address);
    ::backtrace_symbols_fd(&address, 1, g_pipe[1]);
    const std::size_t length = readSymbolLine();
    // "module(symbol+0xoff)[0xaddr]": the symbol part ends at the last ')'
    // before the last '['.
    const char* bracket = nullptr;
    for (std::size_t i = 0; i < length; ++i) {
        if (g_line[i] == '[') {
            bracket = g_line + i;
        }
    }
    const char* close = bracket;
    while (close != nullptr && close > g_line && *close != ')') {
        --close;
    }
    if (close == nullptr || *close != ')') {
        return;
    }
    const char* open = close;
    while (open > g_line && *open != '(') {
        --open;
    }
    const char* sign = close;
    while (sign > open && *sign != '+' && *sign != '-') {
        --sign;
    }
    if (*open != '(' || sign <= open + 1 || *sign != '+' || sign + 3 > close || sign[1] != '0' || sign[2] != 'x') {
        return;
    }
    CrashText symbol(g_symbol, sizeof g_symbol);
    const auto symbolLength = static_cast<std::size_t>(sign - open - 1);
    symbol.append(open + 1, symbolLength < kMaxSymbolLength ? symbolLength : kMaxSymbolLength);
    frame.symbol = g_symbol;
    frame.displacement = parseHex(sign + 3, close);
}

} // namespace

bool prepareBacktrace()
{
    // The first backtrace() loads the unwinder, which allocates: do it now.
    void* warmUp[2];
    ::backtrace(warmUp, 2);
    if (g_pipe[0] >= 0) {
        return true;
    }
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }
    // A read never waits for a line that was not written.
    ::fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);
    return true;
}

std::size_t captureBacktrace(char* buffer, std::size_t size, std::uintptr_t interruptedAt)
{
    // Room for the handler's frames and for a sanitizer's interposed one.
    constexpr int kCapacity = OlCrashHandler::kMaxFrames + OlCrashHandler::kSkippedFrames + 4;
    void* addresses[kCapacity];
    const int captured = ::backtrace(addresses, kCapacity);
    // The handler's own frames and the signal trampoline come first. The
    // interrupted instruction marks where the crashed code begins; without
    // it, the usual number of frames is skipped.
    int first = OlCrashHandler::kSkippedFrames;
    for (int i = 0; i < captured && interruptedAt != 0; ++i) {
        if (reinterpret_cast<std::uintptr_t>(addresses[i]) == interruptedAt) {
            first = i;
            break;
        }
    }
    const int last = first + OlCrashHandler::kMaxFrames < captured ? first + OlCrashHandler::kMaxFrames : captured;

    // The frames may fill the buffer only up to the room the footer needs.
    const std::size_t footerLength = textLength(kFooter);
    if (size <= footerLength + textLength(kHeader)) {
        return 0;
    }
    CrashText frameText(buffer, size - footerLength);
    frameText.append(kHeader);
    BacktraceLines lines(frameText);
    for (int i = first; i < last && addresses[i] != nullptr; ++i) {
        OlCrashHandler::Frame frame{reinterpret_cast<std::uintptr_t>(addresses[i]), nullptr, 0, nullptr, 0};
        resolve(frame);
        if (!lines.add(frame)) {
            break;
        }
    }
    CrashText text(buffer, size, frameText.length());
    text.append(kFooter);
    return text.length();
}

} // namespace orlet::crash
