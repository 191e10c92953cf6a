/*
 * Checks which log calls reach a sink and how the text arrives there, then how a slot list shares
 * ownership of its sinks. In the logger tests a CapturingSink collects what passes while a scoped
 * threshold is in force, so both must be alive before the first log call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "orlet/OlLogger.h"

using dravel::test::CapturingSink;
using dravel::test::ScopedLogThreshold;
using orlet::OlLogger;
using orlet::OlLogLevel;

TEST(OlLogger, DropsLevelsBelowTheThreshold)
{
    CapturingSink capture;
    ScopedLogThreshold threshold(OlLogLevel::Warn);
    OlLogger::debug("debug");
    OlLogger::info("info");
    OlLogger::warn("warn %d", 3);
    OlLogger::error("error");
    OlLogger::critical("critical");

    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, OlLogLevel::Warn);
    EXPECT_EQ(entries[0].text, "warn 3\n");
    EXPECT_EQ(entries[1].level, OlLogLevel::Error);
    EXPECT_EQ(entries[2].level, OlLogLevel::Critical);
}

TEST(OlLogger, AppendsExactlyOneLineFeed)
{
    CapturingSink capture;
    ScopedLogThreshold threshold(OlLogLevel::Debug);
    const std::string longText(1000, 'x'); // beyond the stack buffer
    OlLogger::debug("abc");
    // The line feed is added without looking at the text's end, so "abc\n" arrives with two.
    OlLogger::debug("abc\n");
    OlLogger::debug("%s", "");
    OlLogger::info("%s", longText.c_str());

    const std::vector<std::string> expected = {"abc\n", "abc\n\n", "\n", longText + "\n"};
    EXPECT_EQ(capture.texts(), expected);
}

namespace {

int g_calls = 0;
void countCall(OlLogLevel, const char*)
{
    ++g_calls;
}

} // namespace

TEST(OlSlotList, HoldsFourSinksWithOneReferenceEach)
{
    g_calls = 0;
    // A new sink starts with a count of 0, which is why the test takes a reference of its own
    // before sharing it.
    auto* sink = new orlet::OlLogSinkImpl(&countCall);
    sink->addRef(); // the test's own reference
    {
        orlet::OlSlotList list;
        for (int i = 0; i < orlet::OlSlotList::kCapacity; ++i) {
            EXPECT_TRUE(list.add(sink));
        }
        EXPECT_FALSE(list.add(sink));
        EXPECT_FALSE(list.add(nullptr));
        EXPECT_EQ(list.size(), 4);
        // One reference of the test plus four slots gives 5; a refused add takes none.
        EXPECT_EQ(sink->getRefCount(), 5);

        // The same sink sits in four slots and is called once for each, so duplicates are not
        // merged.
        list.dispatch(OlLogLevel::Info, "x\n");
        EXPECT_EQ(g_calls, 4);
    } // the list's destructor drops its references
    EXPECT_EQ(sink->getRefCount(), 1);
    sink->release();
}
