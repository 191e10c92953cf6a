/*
 * Starts a second copy of the running executable with its standard output on a pipe and turns the
 * way it ends into a ChildRun. The pipe is read to its end before the child is waited for: a child
 * that fills the pipe blocks until someone reads, so waiting first could hang both. A closed pipe
 * leads to a plain wait, a passed deadline to a kill and then the wait.
 */
#include "game_walk_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace dvtool::walk {
namespace {

// Resolved in the child just before its exec, while it still runs this same image, so the name
// leads to this executable wherever it was started from.
constexpr const char* kWalkExecutable = "/proc/self/exe";
constexpr std::string_view kTmpDirVariable = "TMPDIR=";

// Waits for the child's end; the pipe has closed, so it is near.
int reapWalk(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Reads until the pipe closes; false when the deadline passes first (or the
// pipe cannot be waited on).
bool readWalkOutput(int fd, std::chrono::steady_clock::time_point deadline, std::string& output)
{
    char buffer[4096];
    for (;;) {
        // Worked out anew each round from the fixed deadline, so steady output cannot stretch the
        // limit. The cast cuts off fractions: with 0.9 ms left it gives 0 and counts as passed.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return true;
        }
        output.append(buffer, static_cast<std::size_t>(got));
    }
}

// This process's environment with TMPDIR set to `tmpDirectory`.
std::vector<std::string> walkEnvironment(const std::string& tmpDirectory)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        // An inherited TMPDIR is dropped, as with two entries of one name it is open which one a
        // lookup finds.
        if (!std::string_view(*variable).starts_with(kTmpDirVariable)) {
            variables.emplace_back(*variable);
        }
    }
    variables.push_back(std::string(kTmpDirVariable) + tmpDirectory);
    return variables;
}

// The pointers lead into the strings of `words`, which must outlive them unchanged; the null at
// the end is how exec finds the end of the list.
std::vector<char*> walkPointers(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildRun runSelf(const std::vector<std::string>& arguments, const std::string& tmpDirectory, int seconds)
{
    ChildRun run;
    int pipeEnds[2];
    // Close-on-exec keeps both original ends out of the new program; the duplicate made on its
    // standard output does not carry the flag and stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        std::perror("dvtool: walk pipe");
        return run;
    }
    std::vector<std::string> words{"dvtool"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = walkPointers(words);
    std::vector<std::string> variables = walkEnvironment(tmpDirectory);
    std::vector<char*> envp = walkPointers(variables);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, kWalkExecutable, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        // posix_spawn returns its error number, while perror reads errno.
        errno = spawned;
        std::perror("dvtool: walk process");
        return run;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The parent's write end must be closed by now, or the pipe would never report its end.
    const bool closed = readWalkOutput(pipeEnds[0], deadline, run.output);
    ::close(pipeEnds[0]);
    if (!closed) {
        std::fprintf(stderr, "dvtool: a walk ran longer than %d s; killed\n", seconds);
        ::kill(child, SIGKILL);
        // A killed child stays a zombie until waited for. What it printed before is kept in
        // run.output.
        reapWalk(child);
        run.end = ChildRun::End::TimedOut;
        return run;
    }
    const int status = reapWalk(child);
    if (WIFSIGNALED(status)) {
        run.end = ChildRun::End::Signaled;
        run.code = WTERMSIG(status);
    } else {
        run.end = ChildRun::End::Exited;
        run.code = WEXITSTATUS(status);
    }
    return run;
}

} // namespace dvtool::walk
