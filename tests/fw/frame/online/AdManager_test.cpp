// Analytics events as logged JSON texts, and the pending request's answer.
#include "dravel/fw/online/AdManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"

namespace {

using dravel::fw::online::AdManager;

// Checks how AdManager turns event names into JSON members, how it logs an event text, and when a
// placed request is answered. The first three tests see results only through a CapturingSink, so
// the sink has to exist before the call whose log is examined. trackEvent needs
// setInitialized(true) first, while logEvent is static and needs no manager. The last test reads
// its result from the callback given to placeRequest, which update() drives.
TEST(AnalyticsEvent, NameKeepsDigitsAndLowerCaseLetters)
{
    // The key keeps only a-z and 0-9: "Stage-Clear 2" loses S, the hyphen, C and the space,
    // leaving "tagelear2". A name with nothing left is still logged, under an empty key.
    const struct {
        const char* name;
        const char* member;
    } cases[] = {
        {"Stage-Clear 2", "\"tagelear2\":5"},
        {"abc_XYZ-09", "\"abc09\":5"},
        {"ÄBC", "\"\":5"},
    };
    for (const auto& c : cases) {
        AdManager ads;
        ads.setInitialized(true);
        dravel::test::CapturingSink sink;
        ads.trackEvent(c.name, 5);
        EXPECT_TRUE(sink.contains(std::string("AdManager event track <") + c.name + "> arg = 5")) << c.name;
        EXPECT_TRUE(sink.contains(std::string("{\n\"type\":\"anyi\",\n") + c.member + "\n}")) << c.name;
    }
    // At most 1022 characters of the name are kept.
    AdManager ads;
    ads.setInitialized(true);
    dravel::test::CapturingSink sink;
    ads.trackEvent(std::string(1030, 'a'), 1);
    EXPECT_TRUE(sink.contains("\"" + std::string(1022, 'a') + "\":1"));
    // The closing quote confines this check to the JSON key, since the track line prints the name
    // between < and >.
    EXPECT_FALSE(sink.contains(std::string(1023, 'a') + "\""));
}

TEST(AnalyticsEvent, NothingBeforeInitialisation)
{
    AdManager ads;
    dravel::test::CapturingSink sink;
    ads.trackEvent("early", 1);
    EXPECT_TRUE(sink.texts().empty());
}

TEST(AnalyticsEvent, MembersLoggedInKeyOrder)
{
    dravel::test::CapturingSink sink;
    AdManager::logEvent("{\"type\":\"anyi\",\"zeta\":3,\"alpha\":\"x\"}");
    std::vector<std::string> keys;
    for (const std::string& text : sink.texts()) {
        if (text.rfind("key ", 0) == 0) {
            keys.push_back(text);
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"key alpha : x", "key type : anyi", "key zeta : 3"}));

    sink.clear();
    AdManager::logEvent("{\"type\":\"other\",\"a\":1}");
    EXPECT_FALSE(sink.contains("key "));
    // The cut-off text must end as a log line; an exception leaving logEvent would fail the test.
    AdManager::logEvent("{\"type\":");
    EXPECT_TRUE(sink.contains("** json exception"));
}

TEST(AnalyticsEvent, RequestAnsweredByMode)
{
    // Mode 1: accepted, answered 1 on the third update; others -30002 on the second.
    for (const auto& [mode, result, updates] :
         {std::tuple{1, 1, 3}, std::tuple{0, AdManager::kErrorRequestRefused, 2}}) {
        AdManager ads;
        std::vector<int> answers;
        ads.placeRequest("offer", mode, [&answers](int r) { answers.push_back(r); });
        for (int i = 1; i < updates; ++i) {
            ads.update();
        }
        EXPECT_TRUE(answers.empty()) << mode;
        ads.update();
        EXPECT_EQ(answers, std::vector<int>{result}) << mode;
        ads.update();
        ads.update();
        EXPECT_EQ(answers.size(), 1u) << "the request is answered once";
    }
}

} // namespace
