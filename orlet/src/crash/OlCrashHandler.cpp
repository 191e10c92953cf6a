// Installing the crash handler and the handler itself. Everything the handler
// touches lives in static storage filled by install(); in the handler only
// system calls and this library's own fixed-buffer text code run.
#include "orlet/OlCrashHandler.h"

#include "CrashBacktrace.h"
#include "CrashDumpFile.h"
#include "CrashSetup.h"
#include "CrashText.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orlet {
namespace {

constexpr int kHandledSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Room for the handler, the unwinder and the symbol lookup; a stack overflow
// leaves the thread's own stack unusable.
constexpr std::size_t kAlternateStackSize = 256 * 1024;

constexpr const char* kCrashLine = "crash!!\n";
constexpr const char* kWrittenLine = "想定外のエラーを検出しダンプファイルを出力しました。\n";
constexpr const char* kNotWrittenLine = "想定外のエラーを検出しましたがダンプファイルは出力できませんでした。\n";

char g_folder[PATH_MAX];
char g_executableName[NAME_MAX + 1];
char g_userPart[NAME_MAX + 1];
bool g_developer = false;
std::int64_t g_utcOffset = 0;
char g_dumpPath[PATH_MAX];
char g_backtrace[OlCrashHandler::kBacktraceBufferSize];
alignas(16) char g_alternateStack[kAlternateStackSize];

// The thread writing a dump (0 when none): crashes are written one at a time.
std::atomic<pid_t> g_crashingThread{0};

// makeDumpPath: prunes or creates the folder, then names the dump after the
// time of the crash.
bool makeDumpPath()
{
    const char* extension = g_developer ? ".dmp" : ".dat";
    if (crash::isDirectory(g_folder)) {
        OlCrashHandler::pruneDumps(g_folder, extension);
    } else if ((::mkdir(g_folder, 0700) != 0 && errno != EEXIST) || !crash::isDirectory(g_folder)) {
        return false;
    }
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const OlCrashHandler::LocalTime time = OlCrashHandler::toLocalTime(now.tv_sec, g_utcOffset);
    return OlCrashHandler::makeDumpFileName(g_dumpPath, sizeof g_dumpPath, g_folder, g_executableName, time, g_userPart,
                                            g_developer);
}

// Kept out of line so that the handler's frames above the fault are as
// many as the backtrace skips when it cannot find the faulting instruction.
__attribute__((noinline)) std::size_t logBacktrace(const void* context)
{
    const std::size_t length =
        crash::captureBacktrace(g_backtrace, sizeof g_backtrace, crash::interruptedAddress(context));
    crash::writeAll(STDERR_FILENO, g_backtrace, length);
    return length;
}

__attribute__((noinline)) void writeDump(int signal, const siginfo_t* info, const void* context)
{
    crash::writeText(STDERR_FILENO, kCrashLine);
    if (!makeDumpPath()) {
        return;
    }
    const std::size_t backtraceLength = logBacktrace(context);
    const int fd = ::open(g_dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        crash::writeText(STDERR_FILENO, kNotWrittenLine);
        return;
    }
    crash::writeDumpFile(fd, signal, info, context, g_backtrace, backtraceLength);
    ::close(fd);
    crash::writeText(STDERR_FILENO, "wrote: ");
    crash::writeText(STDERR_FILENO, g_dumpPath);
    crash::writeText(STDERR_FILENO, "\n");
    crash::writeText(STDERR_FILENO, kWrittenLine);
}

// Lets the signal take its default course (the process ends) once the
// handler returns.
void endWithDefaultAction(int signal)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

__attribute__((noinline)) void onSignal(int signal, siginfo_t* info, void* context)
{
    const pid_t self = ::gettid();
    pid_t idle = 0;
    if (!g_crashingThread.compare_exchange_strong(idle, self)) {
        if (idle == self) {
            endWithDefaultAction(signal); // crashed while writing the dump
            return;
        }
        // Another thread is writing its dump and will end the process.
        for (;;) {
            ::pause();
        }
    }
    writeDump(signal, info, context);
    // The lock stays taken: a second crashing thread must not start a dump
    // that the ending process would leave half written.
    endWithDefaultAction(signal);
}

} // namespace

bool OlCrashHandler::install(bool developer, const char* directory, bool debuggerAttached)
{
    if (debuggerAttached) {
        return false; // the debugger should see the fault itself
    }
    const std::string executable = crash::executablePath();
    const std::size_t slash = executable.rfind('/');
    const std::string executableDirectory = slash == std::string::npos ? "." : executable.substr(0, slash);
    const std::string executableName = slash == std::string::npos ? "unknown" : executable.substr(slash + 1);

    char folder[sizeof g_folder];
    const bool directoryUsable = directory != nullptr && directory[0] != '\0' && crash::isDirectory(directory);
    if (directoryUsable || g_folder[0] == '\0') {
        if (!resolveCrashFolder(folder, sizeof folder, directory, executableDirectory.c_str())) {
            return false;
        }
        crash::CrashText(g_folder, sizeof g_folder).append(folder);
    }
    crash::CrashText name(g_executableName, sizeof g_executableName);
    if (!name.append(executableName.c_str())) {
        return false;
    }
    makeUserPart(g_userPart, sizeof g_userPart, crash::currentUserName().c_str(), developer);
    g_developer = developer;
    g_utcOffset = crash::currentUtcOffset();
    crash::prepareBacktrace();

    stack_t alternate{};
    alternate.ss_sp = g_alternateStack;
    alternate.ss_size = sizeof g_alternateStack;
    ::sigaltstack(&alternate, nullptr);

    struct sigaction action {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kHandledSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    return true;
}

void OlCrashHandler::triggerCrash()
{
    // A store to the first page, which is never mapped.
    volatile std::uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 0;
    ::abort();
}

const char* OlCrashHandler::crashFolder()
{
    return g_folder;
}

void OlCrashHandler::makeUserPart(char* buffer, std::size_t size, const char* userName, bool developer)
{
    crash::CrashText text(buffer, size);
    if (developer) {
        if (!text.append(userName)) {
            text.truncate(0);
        }
        return;
    }
    text.appendHex32Upper(crash::crc32OfUtf16le(userName));
}

} // namespace orlet
