/*
 * Builds paths from two directories fixed at compile time and runs built tools as child processes,
 * waiting for each to end. One way passes the arguments straight to the program; the other goes
 * through a shell and gathers the output.
 */
#include "Fixtures.h"

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

extern char** environ;

namespace dravel::test {

std::string fixturePath(std::string_view relative)
{
    return std::string(DRAVEL_FIXTURES_DIR) + "/" + std::string(relative);
}

std::string toolPath(std::string_view name)
{
    return std::string(DRAVEL_TOOLS_DIR) + "/" + std::string(name);
}

int runTool(std::string_view name, const std::vector<std::string>& arguments)
{
    const std::string tool = toolPath(name);
    // posix_spawn wants mutable char pointers and a closing null. The array only borrows its
    // strings, so tool is a named local that outlives the call.
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    // A child ended by a signal has no exit code, so it gives -1 as well.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

ToolOutput runToolOutput(std::string_view name, const std::string& arguments, const char* redirection)
{
    // Arguments are joined unquoted, so the shell splits and expands them.
    const std::string command = toolPath(name) + " " + arguments + " " + redirection;
    ToolOutput run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[256];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string readFixture(std::string_view relative)
{
    std::ifstream in(fixturePath(relative), std::ios::binary);
    // EXPECT lets the function go on, so the caller of a missing fixture gets an empty string.
    EXPECT_TRUE(in.good()) << "missing fixture " << relative;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace dravel::test
