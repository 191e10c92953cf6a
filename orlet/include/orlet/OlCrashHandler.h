#pragma once
// The crash handler: when the process dies of a fatal signal it writes a dump
// file (signal, registers, backtrace and the module map; no memory contents)
// into "<data directory>/crash" and logs "crash!!" and the backtrace to
// stderr. Everything the handler needs (folder, executable name, user part,
// time-zone offset, buffers, an alternate signal stack) is prepared by
// `install`, so the handler itself only makes system calls: it never takes a
// lock, never allocates and never goes through the logger, which may be the
// very thing that crashed.
#include <cstddef>
#include <cstdint>

namespace orlet {

class OlCrashHandler {
public:
    static constexpr int kMaxFrames = 64;
    // The handler's own frames and the signal trampoline, skipped when the
    // faulting instruction cannot be found on the stack (the backtrace
    // normally starts right at it).
    static constexpr int kSkippedFrames = 5;
    static constexpr std::size_t kBacktraceBufferSize = 8192;
    // Older dumps of the same extension kept before a new one is written.
    static constexpr int kKeptDumps = 19;

    // Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT.
    // `developer` names the dump after the user (".dmp"); otherwise after the
    // CRC-32 of the user name's UTF-16LE bytes (".dat"). The folder is
    // `directory` + "/crash" when `directory` names an existing folder, else
    // the executable's folder + "/crash". `debuggerAttached` comes from the
    // engine's platform layer (this library sits below it): with a debugger
    // attached nothing is installed, so the debugger sees the fault. The
    // alternate signal stack (for stack overflows) serves the calling thread.
    // True when the handler is installed.
    static bool install(bool developer, const char* directory, bool debuggerAttached);

    // Faults on purpose, for checking the handler end to end (the host's
    // smoke test). Never returns.
    [[noreturn]] static void triggerCrash();

    // The crash folder chosen by `install`; empty before.
    static const char* crashFolder();

    // --- building blocks, exposed for the handler's callers and tests ---

    // One resolved return address. `symbol` and `file` may be null.
    struct Frame {
        std::uintptr_t address;
        const char* symbol;
        std::uintptr_t displacement;
        const char* file;
        int line;
    };

    // Appends one line per frame to `buffer` (NUL-terminated, at most `size`
    // bytes) and returns the length: "%s(%d) : 0x%08zx %s + 0x%zx\n" with a
    // source line, "0x%08zx %s + 0x%zx\n" with a symbol, "0x%08zx\n" without.
    // Stops at the first zero address. Until a line has been written, frames
    // whose symbol contains "egMemory", "egSystemMemory" or "alloc" are
    // skipped, so the backtrace starts above the allocator. A line that does
    // not fit becomes "...\n" (when that fits) and ends the text.
    // Async-signal-safe.
    static std::size_t formatBacktrace(char* buffer, std::size_t size, const Frame* frames, int count);

    // The crash folder for `directory` (see install) or, when that is null,
    // empty or not an existing folder, for `executableDirectory`. False when
    // the result does not fit in `size` bytes.
    static bool resolveCrashFolder(char* buffer, std::size_t size, const char* directory,
                                   const char* executableDirectory);

    // Broken-down local time of a crash.
    struct LocalTime {
        int year;
        int month; // 1..12
        int day;   // 1..31
        int hour;
        int minute;
        int second;
    };
    // Local time of `unixSeconds` at `utcOffsetSeconds` east of UTC, without
    // the C library's time-zone lock. Async-signal-safe.
    static LocalTime toLocalTime(std::int64_t unixSeconds, std::int64_t utcOffsetSeconds);

    // "<folder>/<stem>-%Y%m%d_%H%M%S-<user part><extension>", where the stem
    // is `executableName` up to its last '.' (all of it when there is none),
    // and the extension is ".dmp" for a developer run, else ".dat". False
    // when it does not fit in `size` bytes. Async-signal-safe.
    static bool makeDumpFileName(char* buffer, std::size_t size, const char* folder, const char* executableName,
                                 const LocalTime& time, const char* userPart, bool developer);

    // The user part of a dump name: `userName` itself for a developer run,
    // else "%08X" of the CRC-32 of its UTF-16LE bytes. Empty when it does not
    // fit.
    static void makeUserPart(char* buffer, std::size_t size, const char* userName, bool developer);

    // Deletes the oldest regular files named "*<extension>" in `folder` until
    // at most kKeptDumps remain; other files are untouched. Async-signal-safe.
    static void pruneDumps(const char* folder, const char* extension);
};

} // namespace orlet
