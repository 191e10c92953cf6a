/*
 * Checks the reference-counted start-up record behind tvnsock's log output. Each startup needs a
 * matching cleanup, because the record and its callback are process-wide and would carry over into
 * the next test. logf formats the text, hands it to the callback and returns the callback's
 * result, or the text's length when there is no callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "purchase/SocketStartup.h"

namespace {

TEST(SocketStartup, FirstUserCallbackServesUntilTheLastRelease)
{
    std::vector<std::string> first;
    std::vector<std::string> second;
    tvnsock::startup([&](const char* text) {
        first.emplace_back(text);
        return -5;
    });
    tvnsock::startup([&](const char* text) {
        second.emplace_back(text);
        return -6;
    });

    EXPECT_EQ(tvnsock::logf("a %d\n", 1), -5);
    tvnsock::cleanup();
    EXPECT_EQ(tvnsock::logf("b %d\n", 2), -5);
    tvnsock::cleanup();
    // No record: the formatted length comes back and nobody hears the text.
    EXPECT_EQ(tvnsock::logf("c %d\n", 3), 4);
    tvnsock::cleanup(); // a release without a record changes nothing

    EXPECT_EQ(first, (std::vector<std::string>{"a 1\n", "b 2\n"}));
    EXPECT_TRUE(second.empty());
}

TEST(SocketStartup, LongLogTextIsCutTo1023Characters)
{
    std::string received;
    tvnsock::startup([&](const char* text) {
        received = text;
        return static_cast<int>(received.size());
    });
    const std::string longText(1500, 'x');
    EXPECT_EQ(tvnsock::logf("%s", longText.c_str()), 1023);
    EXPECT_EQ(received, longText.substr(0, 1023));
    tvnsock::cleanup();

    // The cut happens in the formatting, so even without a record the length is 1023, not 1500.
    EXPECT_EQ(tvnsock::logf("%s", longText.c_str()), 1023);
}

TEST(SocketStartup, RecordWithoutCallbackReturnsTheLength)
{
    tvnsock::startup({});
    EXPECT_EQ(tvnsock::logf("%s", "abc"), 3);
    tvnsock::cleanup();
}

} // namespace
