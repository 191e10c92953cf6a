/*
 * Checks what a failed DRAVEL_ASSERT logs and when it also throws, and how a tracer's pid is read
 * from status text. Each assertion test sets the two engine switches through a guard, opens a
 * CapturingSink, triggers the assertion and compares the captured log. The guard puts the switches
 * back at scope end, so later tests see the earlier values.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "CapturingSink.h"
#include "dravel/fw/platform/Debugger.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/EngineSwitches.h"

using dravel::test::CapturingSink;

namespace {

class ScopedAssertSwitches {
public:
    // The initialisers read the old values before the body overwrites them; the other way round,
    // the destructor would restore the test's own settings.
    ScopedAssertSwitches(bool installMode, bool debugMode)
        : installMode_(dravel::fw::isInstallMode()), debugMode_(dravel::fw::isDebugMode())
    {
        dravel::fw::setInstallMode(installMode);
        dravel::fw::setDebugMode(debugMode);
    }
    ~ScopedAssertSwitches()
    {
        dravel::fw::setInstallMode(installMode_);
        dravel::fw::setDebugMode(debugMode_);
    }

private:
    bool installMode_;
    bool debugMode_;
};

// Whether the assertion threw the handler's runtime error.
constexpr int kCheckLine = __LINE__ + 4;
bool failsWithRuntimeError(int value)
{
    try {
        DRAVEL_ASSERT(value % 2 == 1);
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "assertion failure!!");
        return true;
    }
    return false;
}

} // namespace

TEST(Assert, SwitchesDecideWhetherToThrow)
{
    if (dravel::fw::platform::isDebuggerAttached()) {
        GTEST_SKIP() << "would stop in the attached debugger";
    }
    struct Case {
        bool installMode;
        bool debugMode;
        bool throws;
    };
    // Only install off with debug on throws; the other three combinations log and carry on.
    const Case cases[] = {
        {true, true, false},
        {false, true, true},
        {false, false, false},
        {true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "install " << c.installMode << " debug " << c.debugMode);
        ScopedAssertSwitches switches(c.installMode, c.debugMode);
        CapturingSink capture;
        EXPECT_FALSE(failsWithRuntimeError(3)); // the condition holds: nothing happens
        EXPECT_TRUE(capture.entries().empty());

        EXPECT_EQ(failsWithRuntimeError(4), c.throws);
        const auto entries = capture.entries();
        // The sink is new in each round and the passing check left it empty, so the one entry
        // comes from the call with 4.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, orlet::OlLogLevel::Debug);
        // kCheckLine is counted as four lines below its own definition, where DRAVEL_ASSERT
        // stands. Adding or removing a line between the two breaks this comparison.
        const std::string expected =
            std::string(__FILE__) + "(" + std::to_string(kCheckLine) + "): value % 2 == 1 <dravel assertion failed>";
        EXPECT_EQ(entries[0].text, expected);
    }
}

TEST(Assert, LineNamesFileLineAndTheMessageOrCondition)
{
    ScopedAssertSwitches switches(false, false);
    CapturingSink capture;
    // A null message makes the condition text appear; a given message replaces it, and its %s must
    // come out unexpanded.
    dravel::fw::assertionFailed("src/a.cpp", 42, nullptr, "num != 0");
    dravel::fw::assertionFailed("src/b.cpp", 7, "ratio at 100%s", "x > 0");
    const std::vector<std::string> expected = {
        "src/a.cpp(42): num != 0 <dravel assertion failed>",
        "src/b.cpp(7): ratio at 100%s <dravel assertion failed>",
    };
    EXPECT_EQ(capture.texts(), expected);
}

TEST(Debugger, ReadsTracerPidFromTheStatusText)
{
    struct Case {
        const char* status;
        long pid;
    };
    // A missing TracerPid line and a value that is not a number both read as 0.
    const Case cases[] = {
        {"Name:\tdvtest\nState:\tR\nTracerPid:\t0\nUid:\t1000\n", 0},
        {"Name:\tdvtest\nTracerPid:\t4242\nUid:\t1000\n", 4242},
        {"Name:\tdvtest\nUid:\t1000\n", 0},
        {"Name:\tdvtest\nTracerPid:\tx\n", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dravel::fw::platform::parseTracerPid(c.status), c.pid) << c.status;
    }
}
