/*
 * Runs the dvtool program as a user would and checks its printed ids and exit codes.
 */
#include <gtest/gtest.h>

#include <string>

#include "Fixtures.h"

namespace {

dravel::test::ToolOutput runDvtool(const std::string& arguments, const char* redirection)
{
    return dravel::test::runToolOutput("dvtool", arguments, redirection);
}

} // namespace

TEST(DvtoolIdCommands, PrintsIdsAndRejectsBadUsage)
{
    const dravel::test::ToolOutput hash = runDvtool("qid-hash abc", "2>/dev/null");
    EXPECT_EQ(hash.exitCode, 0);
    EXPECT_EQ(hash.output, "09100589c32df40\n");

    // Standard error is merged into the output here because the warning is sought there. Cutting
    // 19 characters to 15 is no failure, so the exit code stays 0.
    const dravel::test::ToolOutput cut = runDvtool("qid 0123456789abcdefXYZ", "2>&1");
    EXPECT_EQ(cut.exitCode, 0);
    EXPECT_NE(cut.output.find("<OlQID> length over! '0123456789abcdefXYZ' (19 > 15)\n"), std::string::npos);
    EXPECT_NE(cut.output.find("0123456789abcde\n"), std::string::npos);

    // A missing or surplus argument gives exit code 2.
    EXPECT_EQ(runDvtool("qid", "2>/dev/null").exitCode, 2);
    EXPECT_EQ(runDvtool("qid-hash a b", "2>/dev/null").exitCode, 2);
}
