#pragma once
// A walk in a process of its own, so that a walk that crashes or never
// returns is reported rather than ending the walk over all branches: runs
// this executable with `arguments`, collects what it prints on its standard
// output (its standard error stays the caller's) and waits for its end, at
// most `seconds` before it is killed. Its TMPDIR is `tmpDirectory`, so the
// caller can remove what it leaves there even when it is killed.
#include <string>
#include <vector>

namespace dvtool::walk {

struct ChildRun {
    enum class End {
        Exited,   // `code` holds the exit code
        Signaled, // `code` holds the signal
        TimedOut, // killed after the time-out
        NotStarted,
    };
    End end = End::NotStarted;
    int code = 0;
    std::string output;
};

ChildRun runSelf(const std::vector<std::string>& arguments, const std::string& tmpDirectory, int seconds);

} // namespace dvtool::walk
