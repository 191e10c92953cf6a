// The request stacks behind the system marks: return values, mark visibility
// (only the waiting mark ever shows) and the input block that clears input
// once when it starts.
#include <gtest/gtest.h>

#include "fw/frame/SystemMarks.h"
#include "fw/frame/WaitingMark.h"

namespace dravel::fw::frame {
namespace {

// Counts the calls instead of acting on them, so a test can compare totals before and after a step
// and see whether a block really started anew.
class RecordingHost : public SystemMarksHost {
public:
    void clearInputState() override { ++inputClears; }
    void stopVibration() override { ++vibrationStops; }
    void showArrowCursor() override { ++arrowCursors; }

    int inputClears = 0;
    int vibrationStops = 0;
    int arrowCursors = 0;
};

// A mark counts as shown from its show until its hide, whatever its fade.
bool shown(const standby::WaitingMark& mark)
{
    return mark.state() != kMarkHidden;
}

// The host and both marks are declared before the SystemMarks that is given their addresses, so
// they are built first and destroyed last. Keep that order when adding members.
struct Marks : ::testing::Test {
    Marks()
    {
        // kAccessing is left without a mark here; StackWithoutMarkStillBlocks depends on that.
        marks.setMark(MarkKind::kWaiting, &waiting);
        marks.setMark(MarkKind::kNetworking, &networking);
    }
    RecordingHost host;
    // Without their files the marks keep their defaults.
    standby::WaitingMark waiting{"", "missing/waiting.config", 32, 32};
    standby::WaitingMark networking{"", "missing/networking.config", 32, 32};
    SystemMarks marks{host};
};

TEST_F(Marks, BlockClearsInputOnce)
{
    EXPECT_TRUE(marks.push(MarkKind::kNetworking, false));
    EXPECT_FALSE(marks.isInputBlocked()) << "a show-only request must not block";
    EXPECT_EQ(host.inputClears, 0);

    // True although the networking stack already holds a request: the result tells whether this
    // kind's own stack was empty before the push. The second push onto the same stack therefore
    // returns false.
    EXPECT_TRUE(marks.pushWaiting(true));
    EXPECT_TRUE(marks.isInputBlocked());
    EXPECT_FALSE(marks.pushWaiting(true));
    EXPECT_FALSE(marks.updateInputBlock()) << "an ongoing block is not a new one";
    EXPECT_EQ(host.inputClears, 1);
    EXPECT_EQ(host.vibrationStops, 1);
    EXPECT_EQ(host.arrowCursors, 1);

    // Ending the block and starting another clears input again.
    EXPECT_TRUE(marks.clearWaiting());
    // The show-only networking request is still pending at this point, so this also proves that a
    // leftover request which does not block cannot keep the block alive.
    EXPECT_FALSE(marks.isInputBlocked());
    EXPECT_TRUE(marks.push(MarkKind::kAccessing, true));
    EXPECT_TRUE(marks.isInputBlocked());
    EXPECT_EQ(host.inputClears, 2);
    EXPECT_EQ(host.vibrationStops, 2);
    EXPECT_EQ(host.arrowCursors, 2);
}

TEST_F(Marks, PopKeepsMarkUntilStackEmpties)
{
    // The show-only request goes in first and the blocking one on top, so removing one entry ends
    // the block while the mark stays up.
    EXPECT_TRUE(marks.pushWaiting(false));
    EXPECT_FALSE(marks.pushWaiting(true));
    EXPECT_TRUE(shown(waiting));
    EXPECT_TRUE(marks.isInputBlocked());

    // Count 1 removes the most recent (blocking) request only.
    EXPECT_FALSE(marks.popWaiting(1));
    EXPECT_EQ(marks.pending(MarkKind::kWaiting), 1);
    EXPECT_TRUE(shown(waiting));
    EXPECT_FALSE(marks.isInputBlocked());

    EXPECT_TRUE(marks.popWaiting(0));
    EXPECT_FALSE(shown(waiting));
    EXPECT_EQ(marks.pending(MarkKind::kWaiting), 0);
}

TEST_F(Marks, PopAndClearResults)
{
    // The result is true only when the call itself empties a stack that held something. With 3
    // pushed and a count of 2, one request is left and the answer is false; with 2 pushed and a
    // count of 5, none is left and the answer is true.
    struct Case {
        const char* name;
        int pushed;
        int count;
        bool result;
        int left;
    };
    const Case cases[] = {
        {"empty stack", 0, 0, false, 0},
        {"count zero empties", 3, 0, true, 0},
        {"count equal to size empties", 3, 3, true, 0},
        {"count above size empties", 2, 5, true, 0},
        {"count below size keeps the rest", 3, 2, false, 1},
        {"negative count removes nothing", 2, -1, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture, and some leave requests behind (the negative count leaves
        // 2), so each row has to start from an emptied stack.
        marks.clearWaiting();
        for (int i = 0; i < c.pushed; ++i) marks.pushWaiting(false);
        EXPECT_EQ(marks.popWaiting(c.count), c.result);
        EXPECT_EQ(marks.pending(MarkKind::kWaiting), c.left);
        EXPECT_EQ(shown(waiting), c.left > 0);
    }

    // Clearing an empty stack reports false, the same as popping one; after the push below it
    // reports true.
    EXPECT_FALSE(marks.clearNetworking());
    marks.push(MarkKind::kNetworking, true);
    EXPECT_FALSE(shown(networking)) << "only the waiting mark shows";
    EXPECT_TRUE(marks.clearNetworking());
    EXPECT_FALSE(shown(networking));
    EXPECT_FALSE(marks.isInputBlocked());
}

TEST_F(Marks, StackWithoutMarkStillBlocks)
{
    EXPECT_TRUE(marks.push(MarkKind::kAccessing, true));
    EXPECT_TRUE(marks.isInputBlocked());
    EXPECT_FALSE(shown(waiting));
    EXPECT_FALSE(shown(networking));
    EXPECT_TRUE(marks.pop(MarkKind::kAccessing, 1));
    EXPECT_FALSE(marks.isInputBlocked());
}

} // namespace
} // namespace dravel::fw::frame
