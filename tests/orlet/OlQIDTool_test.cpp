#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "Fixtures.h"

namespace {

struct ToolRun {
    int exitCode;
    std::string output;
};

// `redirection` picks the streams, e.g. "2>/dev/null" or "2>&1".
ToolRun runDvtool(const std::string& arguments, const char* redirection)
{
    const std::string command = dravel::test::toolPath("dvtool") + " " + arguments + " " + redirection;
    FILE* pipe = ::popen(command.c_str(), "r");
    ToolRun run{-1, {}};
    if (pipe == nullptr) {
        return run;
    }
    char buffer[256];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

TEST(DvtoolIdCommands, PrintsIdsAndRejectsBadUsage)
{
    const ToolRun hash = runDvtool("qid-hash abc", "2>/dev/null");
    EXPECT_EQ(hash.exitCode, 0);
    EXPECT_EQ(hash.output, "09100589c32df40\n");

    const ToolRun cut = runDvtool("qid 0123456789abcdefXYZ", "2>&1");
    EXPECT_EQ(cut.exitCode, 0);
    EXPECT_NE(cut.output.find("<OlQID> length over! '0123456789abcdefXYZ' (19 > 15)\n"), std::string::npos);
    EXPECT_NE(cut.output.find("0123456789abcde\n"), std::string::npos);

    EXPECT_EQ(runDvtool("qid", "2>/dev/null").exitCode, 2);
    EXPECT_EQ(runDvtool("qid-hash a b", "2>/dev/null").exitCode, 2);
}
