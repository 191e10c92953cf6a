// The trace stream: flushed text becomes debug-level log lines, the buffer
// empties itself every 1007 bytes, whole lines stay whole when two threads
// trace at once, and the streams come and go with the runtime.
#include "dravel/flcore/fl_trace.h"

#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../flcore/FlTestObjects.h"
#include "CapturingSink.h"

namespace dravel::fl {
namespace {

// The captured lines without the line feed the logger appends.
std::vector<std::string> loggedLines(const test::CapturingSink& log)
{
    std::vector<std::string> lines;
    for (const test::CapturingSink::Entry& entry : log.entries()) {
        EXPECT_EQ(entry.level, orlet::OlLogLevel::Debug);
        std::string text = entry.text;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        lines.push_back(std::move(text));
    }
    return lines;
}

class FlTrace : public ::testing::Test {
protected:
    test::ScopedLogThreshold threshold_{orlet::OlLogLevel::Debug};
    test::CapturingSink log_;
};

TEST_F(FlTrace, FlushedTextBecomesLogLines)
{
    const struct {
        const char* written;
        std::vector<std::string> lines;
    } cases[] = {
        {"Initialized fl_manager\n", {"Initialized fl_manager"}},
        {"", {""}},
        {"first\nsecond", {"first", "second"}},
    };
    __TraceOstream stream;
    for (const auto& c : cases) {
        log_.clear();
        stream << c.written << std::flush;
        EXPECT_EQ(loggedLines(log_), c.lines) << "written: " << c.written;
    }
}

TEST_F(FlTrace, LongTextSplit1007)
{
    __TraceOstream stream;
    stream << std::string(2000, 'a') + std::string(500, 'b');
    // The buffer emptied itself twice on the way.
    std::vector<std::string> lines = loggedLines(log_);
    ASSERT_EQ(lines.size(), 2u);
    stream << std::flush;
    lines = loggedLines(log_);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(1007, 'a'));
    EXPECT_EQ(lines[1], std::string(993, 'a') + std::string(14, 'b'));
    EXPECT_EQ(lines[2], std::string(486, 'b'));
}

TEST_F(FlTrace, LinesOfTwoThreadsStayWhole)
{
    constexpr int kLinesPerThread = 500;
    createTraceStreams();
    const bool ended = test::endsInTime([] {
        // Many small parts a line, so that unguarded writers would meet
        // inside one.
        std::latch start(2);
        auto writer = [&start](char side) {
            start.arrive_and_wait();
            for (int i = 0; i < kLinesPerThread; ++i) {
                TraceLine line;
                line << "writer " << side << " line " << i << ' ';
                for (int part = 0; part < 400; ++part) line << side;
            }
        };
        std::thread second(writer, 'b');
        writer('a');
        second.join();
    });
    destroyTraceStreams();
    ASSERT_TRUE(ended) << "tracing on two threads did not end";

    std::set<std::string> expected;
    for (const char side : {'a', 'b'}) {
        for (int i = 0; i < kLinesPerThread; ++i) {
            expected.insert("writer " + std::string(1, side) + " line " + std::to_string(i) + " " +
                            std::string(400, side));
        }
    }
    const std::vector<std::string> lines = loggedLines(log_);
    EXPECT_EQ(lines.size(), expected.size());
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), expected);
}

TEST_F(FlTrace, StreamsComeAndGoWithTheRuntime)
{
    traceLine("before any stream");
    EXPECT_EQ(fakeTraceStream(), nullptr);

    createTraceStreams();
    {
        TraceLine line;
        line << "first stream, " << 2 << " parts";
    }
    // Made again, the streams replace the first ones.
    createTraceStreams();
    traceLine("Initialized fl_manager");
    std::ostream* silent = fakeTraceStream();
    ASSERT_NE(silent, nullptr);
    *silent << "discarded" << std::endl;
    EXPECT_TRUE(silent->bad());
    destroyTraceStreams();
    traceLine("after the streams");

    EXPECT_EQ(fakeTraceStream(), nullptr);
    EXPECT_EQ(loggedLines(log_), (std::vector<std::string>{"first stream, 2 parts", "Initialized fl_manager"}));
}

} // namespace
} // namespace dravel::fl
