/*
 * Raises real signals to check that the first SIGINT, SIGTERM or SIGHUP becomes a request that
 * stays set, and that a second one ends the process with 128 plus its number. Handlers and the
 * request are process-wide, so the fixture resets them around each test. Cases that end the
 * process run in a child through EXPECT_EXIT.
 */
#include "fw/platform/posix/ExitSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

using dravel::fw::platform::exitSignalReceived;
using dravel::fw::platform::installExitSignals;
using dravel::fw::platform::resetExitSignalsForTest;

class ExitSignals : public testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The runner may have started us with SIGINT ignored (a background job).
        resetExitSignalsForTest();
    }
    void TearDown() override { resetExitSignalsForTest(); }
};

TEST_F(ExitSignals, EachExitSignalBecomesOneLatchedRequest)
{
    for (const int signo : {SIGINT, SIGTERM, SIGHUP}) {
        ASSERT_TRUE(installExitSignals());
        EXPECT_FALSE(exitSignalReceived()) << signo;
        // raise() returns only after the handler has run, so the checks need no waiting.
        std::raise(signo);
        EXPECT_TRUE(exitSignalReceived()) << signo;
        EXPECT_TRUE(exitSignalReceived()) << signo << ": the request must stay";
        resetExitSignalsForTest();
    }
}

TEST_F(ExitSignals, InstallingAgainKeepsAnUnpolledSignal)
{
    ASSERT_TRUE(installExitSignals());
    std::raise(SIGTERM);
    ASSERT_TRUE(installExitSignals());
    EXPECT_TRUE(exitSignalReceived());
}

TEST_F(ExitSignals, SignalIgnoredFromTheStartStaysIgnored)
{
    // Has to come after SetUp's reset and before the install, which is expected to leave an
    // ignored signal alone.
    std::signal(SIGHUP, SIG_IGN);
    ASSERT_TRUE(installExitSignals());
    std::raise(SIGHUP);
    // Stops here when handled: a SIGTERM after it would end the test run.
    ASSERT_FALSE(exitSignalReceived());
    std::raise(SIGTERM);
    EXPECT_TRUE(exitSignalReceived());
}

// The usual case: the loop has seen the first signal and the shutdown hangs.
TEST_F(ExitSignals, SecondSignalEndsTheProcessAtOnce)
{
    EXPECT_EXIT(
        {
            installExitSignals();
            std::raise(SIGTERM);
            if (!exitSignalReceived()) {
                // A code of its own for a first signal that went unseen; 0 below means the second
                // was survived.
                std::_Exit(2);
            }
            std::raise(SIGINT);
            std::_Exit(0);
        },
        testing::ExitedWithCode(128 + SIGINT), "");
}

TEST_F(ExitSignals, SecondSignalEndsTheProcessBeforeThePoll)
{
    EXPECT_EXIT(
        {
            installExitSignals();
            std::raise(SIGHUP);
            std::raise(SIGHUP);
            std::_Exit(0);
        },
        testing::ExitedWithCode(128 + SIGHUP), "");
}

TEST_F(ExitSignals, ResetRestoresTheDefaultEnd)
{
    ASSERT_TRUE(installExitSignals());
    resetExitSignalsForTest();
    EXPECT_EXIT(
        {
            std::raise(SIGTERM);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
    // SIGTERM was raised in the child only, so this process has no request.
    EXPECT_FALSE(exitSignalReceived());
}

} // namespace
