// The game's assertion handler: its one log line, the threshold, and the
// throw in debug mode.
#include "game/app/util/DebugAssert.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "dravel/fw/util/EngineSwitches.h"

namespace mirel::app::debug {
namespace {

// Holds the debug switch at one value for a scope. The destructor puts the earlier value back even
// when an ASSERT returns early, so later tests don't inherit the change.
class ScopedDebugMode {
public:
    // The old value is read in the initializer list, before the body sets the new one; the other
    // way round it would save the new value.
    explicit ScopedDebugMode(bool on) : previous_(dravel::fw::isDebugMode()) { dravel::fw::setDebugMode(on); }
    ~ScopedDebugMode() { dravel::fw::setDebugMode(previous_); }
    ScopedDebugMode(const ScopedDebugMode&) = delete;
    ScopedDebugMode& operator=(const ScopedDebugMode&) = delete;

private:
    bool previous_;
};

// Picks lines by level, so messages of other levels don't disturb the counts. The texts are copies
// in the order they were captured.
std::vector<std::string> errorLines(const dravel::test::CapturingSink& sink)
{
    std::vector<std::string> lines;
    for (const auto& entry : sink.entries()) {
        if (entry.level == orlet::OlLogLevel::Error) {
            lines.push_back(entry.text);
        }
    }
    return lines;
}

// The line's prefix names the handler's own file; the rest is the message.
std::string messageOf(const std::string& line)
{
    // The prefix itself holds closing brackets, so the search for the next one starts behind it.
    // The handler's line number in between is skipped, and edits to that file don't break the
    // tests. Without a bracket the whole line comes back and shows up in the failed comparison.
    const std::string prefix = "[zym][error][DebugAssert.cpp:";
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    const std::size_t end = line.find(']', prefix.size());
    return end == std::string::npos ? line : line.substr(end + 1);
}

TEST(GameAssert, LogsOneLineAndReturnsOutsideDebugMode)
{
    const ScopedDebugMode mode(false);
    const dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Error);
    const std::string long300(300, 'e');
    // The null expression leaves an empty place between two blanks, and the percent signs must
    // come out unchanged. With 300 letters the bracket would be 302 characters long; cut at 255 it
    // keeps "[" and 254 letters.
    const struct {
        const char* file;
        const char* expression;
        std::string message;
    } cases[] = {
        {"a/b/File", "x > 0", "a/b/File(12) : [x > 0] <mirel assertion failed>\n"},
        {"a\\b/File", nullptr, "a\\b/File(12) :  <mirel assertion failed>\n"},
        {"100%s/d", "n % 2 == 0", "100%s/d(12) : [n % 2 == 0] <mirel assertion failed>\n"},
        // The bracket is cut at 255 characters: the closing bracket is lost.
        {"f", long300.c_str(), "f(12) : [" + std::string(254, 'e') + " <mirel assertion failed>\n"},
    };
    for (const auto& c : cases) {
        dravel::test::CapturingSink sink;
        DebugAssert::assertFailed(c.file, 12, c.expression);
        const std::vector<std::string> lines = errorLines(sink);
        ASSERT_EQ(lines.size(), 1u) << c.file;
        EXPECT_EQ(messageOf(lines[0]), c.message);
    }
    dravel::test::CapturingSink sink;
    // The path alone passes the limit, so the line number and "[x]" are lost, while the fixed
    // ending is still there in full.
    const std::string longPath(1100, 'p');
    DebugAssert::assertFailed(longPath.c_str(), 1, "x");
    ASSERT_EQ(errorLines(sink).size(), 1u);
    EXPECT_EQ(messageOf(errorLines(sink)[0]), std::string(1023, 'p') + " <mirel assertion failed>\n")
        << "the message is cut at 1023 characters";
}

TEST(GameAssert, ThresholdAboveErrorStillThrows)
{
    const ScopedDebugMode mode(true);
    {
        const dravel::test::ScopedLogThreshold threshold(800);
        dravel::test::CapturingSink sink;
        try {
            MIREL_ASSERT(1 + 1 == 3);
            ADD_FAILURE() << "no throw in debug mode";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "assertion failure!!");
        }
        EXPECT_TRUE(errorLines(sink).empty()) << "nothing logged above the error level";
    }
    // This threshold lets the error level through. With the block above it shows that the
    // threshold decides about the line only, not about the throw.
    const dravel::test::ScopedLogThreshold threshold(400);
    dravel::test::CapturingSink sink;
    EXPECT_THROW(DebugAssert::assertFailed("f", 1, "false"), std::runtime_error);
    EXPECT_EQ(errorLines(sink).size(), 1u) << "the line is written before the throw";
}

} // namespace
} // namespace mirel::app::debug
