/*
 * Checks which debug lines are kept for the frame under each pair of display flags, and how long
 * lines are cut. A guard sets the flags and empties the line store; the printf calls then add
 * lines, and takeFrameLines hands them over and clears the store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/util/LogOutput.h"

using dravel::fw::debug::DebugString;

namespace {

class ScopedDisplayFlags {
public:
    ScopedDisplayFlags(bool debugString, bool debugMode)
        : debugString_(dravel::fw::isDispDebugString()), debugMode_(dravel::fw::isDispDebugMode())
    {
        dravel::fw::setDispDebugString(debugString);
        dravel::fw::setDispDebugMode(debugMode);
        // Lines left by earlier code would otherwise show up in this test's first takeFrameLines.
        DebugString::takeFrameLines();
    }
    ~ScopedDisplayFlags()
    {
        dravel::fw::setDispDebugString(debugString_);
        dravel::fw::setDispDebugMode(debugMode_);
        DebugString::takeFrameLines();
    }

private:
    bool debugString_;
    bool debugMode_;
};

} // namespace

TEST(DebugStringPrintf, FollowsTheDisplayFlags)
{
    struct Case {
        bool debugString;
        bool debugMode;
        std::vector<std::string> lines;
    };
    // The plain call needs only the first flag, while the Mode1 call needs both.
    const Case cases[] = {
        {false, false, {}},
        {false, true, {}},
        {true, false, {"plain 1"}},
        {true, true, {"plain 1", "mode1 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.debugString << c.debugMode);
        ScopedDisplayFlags flags(c.debugString, c.debugMode);
        dravel::fw::debugStringPrintf("plain %d", 1);
        dravel::fw::debugStringPrintfMode1("mode1 %d", 2);
        EXPECT_EQ(DebugString::takeFrameLines(), c.lines);
    }
}

TEST(DebugStringPrintf, CutsLinesAt1023Characters)
{
    ScopedDisplayFlags flags(true, false);
    const std::string wide(2000, 'w');
    // The line is formatted from 2000 characters, and only the first 1023 survive.
    dravel::fw::debugStringPrintf("%s", wide.c_str());
    dravel::fw::debugStringPrintf("%s", "100%");
    const auto lines = DebugString::takeFrameLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], wide.substr(0, 1023));
    EXPECT_EQ(lines[1], "100%"); // handed on as text, not as a format
    // The call above already took both lines, so a second one finds nothing.
    EXPECT_TRUE(DebugString::takeFrameLines().empty());
}
