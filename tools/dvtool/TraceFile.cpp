/*
 * Feeds a trace to the caller's step function line by line and turns the first failure into a
 * message and an exit code.
 */
#include "TraceFile.h"

#include <cstdio>
#include <fstream>

#include "Command.h"

namespace dvtool {

int replayTraceFile(const std::string& path, const std::function<bool(const nlohmann::json& frame)>& step)
{
    std::ifstream in(path);
    if (!in) {
        return failure("cannot read " + path);
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        // Blank lines count too, so the number in the message matches the line in an editor.
        ++lineNumber;
        if (line.empty()) {
            continue;
        }
        // With exceptions turned off, bad JSON comes back as a discarded value, which the test
        // below catches.
        const nlohmann::json frame = nlohmann::json::parse(line, nullptr, false);
        if (frame.is_discarded() || !frame.is_object() || !step(frame)) {
            // What the frames before printed comes first.
            std::fflush(stdout);
            return failure(path + ":" + std::to_string(lineNumber) + ": not a trace frame");
        }
    }
    return kExitOk;
}

} // namespace dvtool
