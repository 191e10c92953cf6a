// The handler only marks the first signal and writes its number into a
// self-pipe; the main loop drains the pipe, so the exit request is logged and
// acted on outside the signal context. The pipe is non-blocking on both ends:
// the handler must never wait and the poll must never block.
#include "fw/platform/posix/ExitSignals.h"

#include "orlet/OlLogger.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace dravel::fw::platform {
namespace {

constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Set before the handlers are installed and cleared only after they are
// removed, so the handler always sees a valid write end.
int g_pipe[2] = {-1, -1};
// Any thread may take the signal; test_and_set decides which one is first.
std::atomic_flag g_signalled;
// The polling thread's latch: the pipe holds the news only once.
bool g_received = false;
bool g_installed = false;

void onExitSignal(int signo)
{
    if (g_signalled.test_and_set()) {
        ::_exit(128 + signo);
    }
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signo);
    // Only the first signal writes, so the pipe cannot be full.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = savedErrno;
}

const char* signalName(int signo)
{
    switch (signo) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "an unknown signal";
    }
}

void closePipe()
{
    for (int& fd : g_pipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

bool inheritedIgnored(int signo)
{
    struct sigaction current {};
    return ::sigaction(signo, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void setDisposition(int signo, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    // The loop polls; a read or write elsewhere just goes on.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int blocked : kExitSignals) {
        sigaddset(&action.sa_mask, blocked);
    }
    ::sigaction(signo, &action, nullptr);
}

} // namespace

bool installExitSignals()
{
    if (g_installed) {
        return true;
    }
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        orlet::OlLogger::error("exit signals: no pipe (%s); SIGINT, SIGTERM and SIGHUP end the process at once",
                               std::strerror(errno));
        return false;
    }
    for (const int signo : kExitSignals) {
        // A signal ignored from the start was ignored on purpose (nohup, a
        // background job's SIGINT): it stays so.
        if (inheritedIgnored(signo)) {
            orlet::OlLogger::info("exit signals: %s stays ignored", signalName(signo));
        } else {
            setDisposition(signo, onExitSignal);
        }
    }
    g_installed = true;
    return true;
}

bool exitSignalReceived()
{
    if (g_received || g_pipe[0] < 0) {
        return g_received;
    }
    unsigned char number = 0;
    if (::read(g_pipe[0], &number, 1) == 1) {
        g_received = true;
        orlet::OlLogger::info("exit requested by %s", signalName(number));
    }
    return g_received;
}

void resetExitSignalsForTest()
{
    for (const int signo : kExitSignals) {
        setDisposition(signo, SIG_DFL);
    }
    closePipe();
    g_signalled.clear();
    g_received = false;
    g_installed = false;
}

} // namespace dravel::fw::platform
