/*
 * Runs two timers with different thresholds over one 3 ms sleep and reads the captured log after
 * both have been destroyed.
 */
#include "dravel/fw/time/ScopeTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CapturingSink.h"

namespace {

TEST(ScopeTimer, LogsOnlyAboveItsThreshold)
{
    const dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    dravel::test::CapturingSink sink;
    {
        // Microseconds: a 3 ms scope is far above 1 and far below 10^6.
        const dravel::fw::time::ScopeTimer quick("<quick> %g us", 1e6, 1e6);
        const dravel::fw::time::ScopeTimer slow("<slow> %g us", 1e6, 1.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    EXPECT_FALSE(sink.contains("<quick>"));
    ASSERT_TRUE(sink.contains("<slow> "));
    for (const std::string& text : sink.texts()) {
        // The prefix is seven characters long, so substr(7) starts at the number, and stod stops
        // at the trailing " us".
        if (text.rfind("<slow> ", 0) == 0) {
            EXPECT_GE(std::stod(text.substr(7)), 3000.0) << text;
        }
    }
}

} // namespace
