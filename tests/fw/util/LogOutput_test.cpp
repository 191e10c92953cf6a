/*
 * Checks how log text travels to the registered sinks and to an optional console target.
 * debugPrint and printV format one message, drop a single trailing newline and cap the length,
 * while printLongText splits its text into lines that reach the sinks with their newline and the
 * console without it. The console target is process-wide and held by pointer, so it has to be
 * withdrawn before the object dies. The last test covers the text form of the threshold setting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CapturingSink.h"
#include "dravel/fw/util/LogOutput.h"

using dravel::fw::LogOutput;
using dravel::test::CapturingSink;
using dravel::test::ScopedLogThreshold;
using orlet::OlLogLevel;

namespace {

// Keeps what the console target receives. The mutex guards the list against prints from several
// threads, and texts() returns a copy so that callers hold no reference into it.
class RecordingConsole : public dravel::fw::debug::IConsoleOut {
public:
    void print(const char* text) override
    {
        std::lock_guard lock(mutex_);
        texts_.emplace_back(text);
    }
    std::vector<std::string> texts()
    {
        std::lock_guard lock(mutex_);
        return texts_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> texts_;
};

// Installs a console-out target for one scope.
class ScopedConsole {
public:
    explicit ScopedConsole(RecordingConsole& console) { LogOutput::setConsoleOut(&console); }
    ~ScopedConsole() { LogOutput::setConsoleOut(nullptr); }
};

} // namespace

TEST(LogOutput, DebugPrintReachesSinksAndConsoleWithoutThresholdTest)
{
    CapturingSink capture;
    // Set far above Debug on purpose: the messages below must arrive all the same.
    ScopedLogThreshold threshold(OlLogLevel::Critical);
    RecordingConsole console;
    {
        ScopedConsole scoped(console);
        dravel::fw::debugPrint("abc\n");
        dravel::fw::debugPrint("two %s\n\n", "feeds");
    }
    dravel::fw::debugPrint("after the console left");

    const auto entries = capture.entries();
    // The sinks get three entries but the console only two, because the last message is sent after
    // the target was withdrawn.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, OlLogLevel::Debug);
    EXPECT_EQ(entries[0].text, "abc");
    // Only one of the two trailing newlines is removed.
    EXPECT_EQ(entries[1].text, "two feeds\n");
    EXPECT_EQ(console.texts(), (std::vector<std::string>{"abc", "two feeds\n"}));
}

TEST(LogOutput, PrintVPassesTheGivenLevel)
{
    CapturingSink capture;
    auto printAt = [](OlLogLevel level, const char* format, ...) {
        va_list args;
        va_start(args, format);
        LogOutput::printV(format, args, level);
        va_end(args);
    };
    printAt(OlLogLevel::Error, "[ERROR] %s", "disk");
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, OlLogLevel::Error);
    EXPECT_EQ(entries[0].text, "[ERROR] disk");
}

TEST(LogOutput, LongMessagesAreKeptUpToTheCap)
{
    CapturingSink capture;
    const std::string medium(5000, 'm');
    const std::string huge(100000, 'h');
    dravel::fw::debugPrint("%s\n", medium.c_str());
    dravel::fw::debugPrint("%s", huge.c_str());

    const auto texts = capture.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], medium);
    // The oversized message is cut to exactly the cap, with no marker added; the 5000 characters
    // before it pass whole.
    EXPECT_EQ(texts[1], huge.substr(0, LogOutput::kMaxMessageLength));
}

TEST(LogOutput, LongTextIsPrintedLineByLine)
{
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // Each line becomes one piece ending in a newline, which is added where the text lacks it.
    // Empty text still gives one empty line, and "100%d" comes out unchanged because the text is
    // not used as a format.
    const Case cases[] = {
        {"a\nb", {"a\n", "b\n"}}, {"", {"\n"}}, {"a\n", {"a\n"}}, {"a\n\nb", {"a\n", "\n", "b\n"}},
        {"100%d\n", {"100%d\n"}},
    };
    ScopedLogThreshold threshold(OlLogLevel::Debug);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CapturingSink capture;
        RecordingConsole console;
        {
            ScopedConsole scoped(console);
            LogOutput::printLongText(c.text);
        }
        EXPECT_EQ(capture.texts(), c.pieces);
        // The log file takes the same lines, which its writer ends.
        std::vector<std::string> lines;
        for (const std::string& piece : c.pieces) lines.push_back(piece.substr(0, piece.size() - 1));
        EXPECT_EQ(console.texts(), lines);
    }
}

TEST(LogOutput, LongLinesAreCutOnCharacterBoundaries)
{
    ScopedLogThreshold threshold(OlLogLevel::Debug);
    CapturingSink capture;
    std::string line;
    while (line.size() < 3000) {
        line += "\xE3\x81\x82"; // one three-byte character
    }
    line += "tail";
    LogOutput::printLongText(line.c_str());

    std::string joined;
    const auto texts = capture.texts();
    // The line has 1000 characters of three bytes plus "tail", 3004 bytes in all, and must take at
    // least three pieces.
    ASSERT_GE(texts.size(), 3u);
    for (const std::string& text : texts) {
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(text.back(), '\n');
        const std::string piece = text.substr(0, text.size() - 1);
        EXPECT_LE(piece.size(), static_cast<std::size_t>(LogOutput::kLongTextPieceLength));
        // UTF-8 continuation bytes have 10 as their top two bits: 0x81 & 0xC0 is 0x80, while the
        // lead byte 0xE3 gives 0xC0.
        EXPECT_NE(static_cast<unsigned char>(piece.front()) & 0xC0, 0x80) << "piece starts inside a character";
        joined += piece;
    }
    // Cutting may neither lose nor repeat a byte.
    EXPECT_EQ(joined, line);
}

TEST(LogOutput, LongTextStaysTogetherWhileOtherThreadsLog)
{
    ScopedLogThreshold threshold(OlLogLevel::Debug);
    CapturingSink capture;
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    std::atomic<bool> stop{false};
    std::vector<std::thread> noise;
    for (int t = 0; t < 3; ++t) {
        noise.emplace_back([&stop, t] {
            while (!stop.load()) {
                dravel::fw::debugPrint("noise %d", t);
            }
        });
    }
    LogOutput::printLongText(text.c_str());
    stop = true;
    for (std::thread& thread : noise) {
        thread.join();
    }

    const auto texts = capture.texts();
    std::size_t first = 0;
    // Noise may come before and after the block, so its start is searched for; from there all 200
    // lines must follow without a gap.
    while (first < texts.size() && texts[first] != "line 0\n") {
        ++first;
    }
    // Also stops the test when the first line was not found, before the loop could index past the
    // end.
    ASSERT_LE(first + 200, texts.size());
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(texts[first + i], "line " + std::to_string(i) + "\n");
    }
}

TEST(LogOutput, ThresholdSettingValues)
{
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // Names must match exactly in lower case, and numbers may hold digits only. Other text,
    // including signs, spaces and values too large, gives 100, the debug level; empty text returns
    // the second argument.
    const Case cases[] = {
        {"debug", 100}, {"info", 200}, {"disp", 250},        {"warn", 300}, {"error", 400}, {"critical", 800},
        {"300", 300},   {"0", 0},      {"Warn", 100},        {"-1", 100},   {" 300", 100},  {"300 ", 100},
        {"+5", 100},    {"loud", 100}, {"99999999999", 100}, {"", 555},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dravel::fw::parseLogLevelThreshold(c.text, 555), c.expected) << '"' << c.text << '"';
    }

    ScopedLogThreshold restore(OlLogLevel::Debug);
    dravel::fw::applyLogLevelThreshold("error");
    EXPECT_EQ(orlet::OlLogger::getThreshold(), 400);
    // An empty setting leaves the threshold as it was.
    dravel::fw::applyLogLevelThreshold("");
    EXPECT_EQ(orlet::OlLogger::getThreshold(), 400);
}
