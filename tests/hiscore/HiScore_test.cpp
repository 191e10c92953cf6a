// The achievements module: its request steps over a scripted store, the
// cache text and its lazy load, id registration, start-up and terminate.
#include "hiscore/HiScore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../hiscore/src/HiScoreConfigText.h"
#include "HiScoreModule.h"

namespace {

using dravel::test::FakeStoreClient;
using dravel::test::HiScoreModule;
using hiscore::Request;

// Answers the unlocks from a list (then 1) and counts them.
class ScriptedStore final : public FakeStoreClient {
public:
    ScriptedStore() : FakeStoreClient("42") {}
    // The id is recorded before the answer is chosen, so asked also counts calls answered with 0.
    // Once the list is used up, unlocks succeed.
    int setAchievement(const char* id) override
    {
        asked.emplace_back(id);
        if (answers.empty()) return 1;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    std::vector<int> answers;
    std::vector<std::string> asked;
};

// Both fields start at -1, so a completion that never ran cannot pass for an answer of 0 or 1.
struct Outcome {
    int result = -1;
    int value = -1;
};

// The completion keeps a reference to outcome, so the caller must keep that object alive until the
// request has been drained or dropped.
Request request(int kind, const char* name, Outcome& outcome, bool useCache = false)
{
    Request r;
    r.kind = kind;
    r.name = name;
    r.value = kind == Request::kUnlockAchievement ? 1 : 0;
    r.useCache = useCache;
    r.completion = [&outcome](int result, int value) { outcome = {result, value}; };
    return r;
}

TEST(HiScore, FailedUnlockSentAgain)
{
    HiScoreModule module;
    ScriptedStore store;
    // The 0 means not finished yet and makes the module ask again; the error then ends the
    // request. That uses up the list, so the later unlock gets 1.
    store.answers = {0, hiscore::kErrorAchievement};
    Outcome first;
    hiscore::postRequest(request(Request::kUnlockAchievement, "achievement_0001", first));
    module.drain();
    EXPECT_EQ(first.result, hiscore::kErrorAchievement);
    EXPECT_EQ(store.asked.size(), 2u) << "0 stays in the store step";
    // The E after the value marks a failed request: the wanted value 1 is kept, but it does not
    // count as done.
    EXPECT_EQ(module.listener.cacheText(), "hiscoresave {\n\tachievement_0001:1E\n}\n");

    // The failed mark keeps the cache from answering, so the store is asked a third time, and
    // success removes the mark.
    Outcome again;
    hiscore::postRequest(request(Request::kUnlockAchievement, "achievement_0001", again));
    module.drain();
    EXPECT_EQ(again.result, 1);
    EXPECT_EQ(store.asked, (std::vector<std::string>{"ACH_0001", "ACH_0001", "ACH_0001"}));
    EXPECT_EQ(module.listener.cacheText(), "hiscoresave {\n\tachievement_0001:1\n}\n");

    // Stored as done: answered from the cache, neither store nor listener asked.
    Outcome third;
    hiscore::postRequest(request(Request::kUnlockAchievement, "achievement_0001", third));
    module.drain();
    EXPECT_EQ(third.result, 1);
    EXPECT_EQ(store.asked.size(), 3u);
    // The listener is asked once for each request that goes ahead, not once for each store call:
    // two requests here against three calls.
    EXPECT_EQ(module.listener.unlockRequests.size(), 2u);
}

TEST(HiScore, CacheTextReadsValueAndFailedMark)
{
    struct Case {
        const char* text;
        const char* name;
        bool present;
        int value;
        int failed;
    };
    // A value is its leading digits, with an optional E after them, blanks allowed between. So
    // "12abc" reads as 12, while "xyz" and a number too large for an int read as 0 and still make
    // an entry. Entries of another group, or text that cannot be parsed, add nothing.
    const Case cases[] = {
        {"hiscoresave {\n\tachievement_0001:1\n\tachievement_0002:0E\n}\n", "achievement_0001", true, 1, 0},
        {"hiscoresave {\n\tachievement_0001:1\n\tachievement_0002:0E\n}\n", "achievement_0002", true, 0, 1},
        {"hiscoresave {\n\ta:12abc\n}\n", "a", true, 12, 0},
        {"hiscoresave {\n\ta:xyz\n}\n", "a", true, 0, 0},
        {"hiscoresave {\n\ta:99999999999999999999\n}\n", "a", true, 0, 0},
        {"hiscoresave {\n\ta:7 E\n}\n", "a", true, 7, 1},
        {"other {\n\ta:1\n}\n", "a", false, 0, 0},
        {"\xff\xfe garbage {{{ :::", "a", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh cache for each case, because readCacheText adds to what it is given and does not
        // replace entries already there.
        hiscore::detail::Cache cache;
        hiscore::detail::readCacheText(c.text, cache);
        const auto found = cache.find(c.name);
        // Fatal on a mismatch, as found is dereferenced below.
        ASSERT_EQ(found != cache.end(), c.present);
        if (!c.present) continue;
        EXPECT_EQ(found->second.value, c.value);
        EXPECT_EQ(found->second.failed, c.failed);
    }

    // Entries in memory win; a text above 1 MiB is read as empty.
    hiscore::detail::Cache cache{{"a", {"a", 5, 1}}};
    // The entry a keeps its 5 and its failed mark although the text says 1, and b is added from
    // the text.
    hiscore::detail::readCacheText("hiscoresave {\n\ta:1\n\tb:1\n}\n", cache);
    EXPECT_EQ(hiscore::detail::writeCacheText(cache), "hiscoresave {\n\ta:5E\n\tb:1\n}\n");
    // A name the text cannot carry is left out, never written so that it
    // reads back as another entry: "2\t" would come back as "2".
    const hiscore::detail::Cache odd{
        {"2", {"2", 0, 1}}, {"2\t", {"2\t", 0, 0}}, {"a:b", {"a:b", 3, 0}}, {"line\nbreak", {"line\nbreak", 4, 0}}};
    // The colon separates name from value and the line break ends an entry, so names holding
    // either are dropped like the one with the tab.
    EXPECT_EQ(hiscore::detail::writeCacheText(odd), "hiscoresave {\n\t2:0E\n}\n");
    std::string huge = "hiscoresave {\n\tc:1\n}\n";
    // The text is valid and padded with blanks to one byte over the limit, so only its length can
    // keep c out.
    huge.resize(hiscore::detail::kMaxTextBytes + 1, ' ');
    hiscore::detail::readCacheText(huge, cache);
    EXPECT_EQ(cache.count("c"), 0u);

    // The module loads the stored text lazily, by the first request.
    HiScoreModule module("hiscoresave {\n\tachievement_0003:1\n\tachievement_0004:0E\n}\n");
    Outcome held;
    Outcome failed;
    Outcome never;
    hiscore::postRequest(request(Request::kGetAchievementState, "achievement_0003", held, true));
    hiscore::postRequest(request(Request::kGetAchievementState, "achievement_0004", failed, true));
    hiscore::postRequest(request(Request::kGetAchievementState, "achievement_0005", never, true));
    module.drain();
    EXPECT_EQ(held.result, 1);
    EXPECT_EQ(held.value, 1);
    EXPECT_EQ(failed.value, 0);
    // A result of 1 says that the query was answered, not that the achievement is held. An id
    // missing from the cache gives result 1 with value 0, so callers must look at the value.
    EXPECT_EQ(never.result, 1);
    EXPECT_EQ(never.value, 0);
}

TEST(HiScore, IdsRegisteredFromTheConfigurationAndLogged)
{
    ScriptedStore store;
    dravel::test::MemoryHiScoreListener listener("");
    // The second id lacks the underscore of the ACH_ form. It is found in the text but not
    // registered, which leaves achievement_0002 without a platform id.
    const std::string config =
        "achievement {\n\tachievement_0001: ACH_0001\n\tachievement_0002: ACH0002\n}\n"
        "leaderboard {\n\tboard_0001: LB_0001\n}\n";
    // Capture has to begin before initialize, which already logs the ids it finds and registers.
    testing::internal::CaptureStderr();
    hiscore::setLogEnabled(true);
    // The parameters point into config and do not own it, so config must outlive the initialize
    // loop.
    const hiscore::InitParams params{config.data(), std::int64_t(config.size()), 0, &listener};
    // The call does one part of the work at a time and returns 0 while more remains; a nonzero
    // result, success or error, ends the loop.
    while (hiscore::initialize(0, params) == 0) {
    }
    Outcome mapped;
    Outcome unmapped;
    Outcome board;
    hiscore::postRequest(request(Request::kUnlockAchievement, "achievement_0001", mapped));
    hiscore::postRequest(request(Request::kUnlockAchievement, "achievement_0002", unmapped));
    hiscore::postRequest(request(Request::kSetLeaderboard, "board_0001", board));
    // The argument is far longer than a log line may be, so the checks below find 1023 of its
    // characters and no run of 1024.
    hiscore::log("%s\n", std::string(2000, 'x').c_str());
    HiScoreModule::drain();
    hiscore::setLogEnabled(false);
    hiscore::log("quiet\n");
    while (hiscore::terminate() == 0) {
    }
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(mapped.result, 1);
    EXPECT_EQ(unmapped.result, 0) << "unchanged";
    EXPECT_EQ(board.result, 1);
    // The unlock without a platform id and the leaderboard request are both completed without
    // reaching setAchievement.
    EXPECT_EQ(store.asked, std::vector<std::string>{"ACH_0001"});
    for (const char* line : {"> [HISCORE] found <achievement_0001>\n", "> [HISCORE] register <ACH_0001>\n",
                             "> [HISCORE] found <achievement_0002>\n", "> [HISCORE] register <LB_0001>\n",
                             "> [HISCORE] *ERROR* : platform achievementid not found <achievement_0002>!\n"}) {
        EXPECT_NE(err.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(err.find("register <ACH0002>"), std::string::npos);
    EXPECT_NE(err.find("> [HISCORE] " + std::string(1023, 'x')), std::string::npos);
    EXPECT_EQ(err.find(std::string(1024, 'x')), std::string::npos) << "cut at 1023 characters";
    EXPECT_EQ(err.find("quiet"), std::string::npos);
}

TEST(HiScore, WithoutImplementationRequestsFailAndAreCachedAsFailed)
{
    EXPECT_STREQ(hiscore::getPlatformName(), "unknown");
    dravel::test::MemoryHiScoreListener listener("");
    const std::string config = "achievement {\n\tachievement_0001: ACH_0001\n}\n";
    {
        // The inner scope ends the store while the module stays started, so the request below
        // finds registered ids but no implementation.
        ScriptedStore store; // registers the ids, then leaves
        const hiscore::InitParams params{config.data(), std::int64_t(config.size()), 0, &listener};
        while (hiscore::initialize(0, params) == 0) {
        }
    }
    Outcome outcome;
    hiscore::postRequest(request(Request::kGetAchievementState, "achievement_0001", outcome, true));
    HiScoreModule::drain();
    EXPECT_EQ(outcome.result, hiscore::kErrorNoImplementation);
    // The id was not in the cache, so even with useCache the request went on to the missing
    // implementation. The failure is stored as value 0 with the failed mark.
    EXPECT_EQ(listener.cacheText(), "hiscoresave {\n\tachievement_0001:0E\n}\n");
    EXPECT_TRUE(listener.unlockRequests.empty()) << "no notice without an implementation";
    // The module's state is global, so it is shut down here before the next test starts it again.
    while (hiscore::terminate() == 0) {
    }
}

TEST(HiScore, StartFailureDeletesTheImplementationAndTerminateDropsRequests)
{
    struct Refusing final : FakeStoreClient {
        // The registered implementation is cleared again during construction, so the module gets
        // this object through the factory.
        explicit Refusing(bool& deleted) : FakeStoreClient("1"), deleted_(deleted) { hiscore::setImpl(nullptr); }
        // The flag lives in the test and not in the object, so it can still be read after the
        // deletion.
        ~Refusing() override { deleted_ = true; }
        int doInitialize(int) override { return hiscore::kErrorStoreStart; }
        bool& deleted_;
    };
    bool deleted = false;
    hiscore::setImplFactory([&deleted](hiscore::IListener*) { return std::make_unique<Refusing>(deleted); });
    int result = 0;
    while ((result = hiscore::initialize(0, hiscore::InitParams{})) == 0) {
    }
    // The factory holds a reference to the local deleted, so it must not stay installed after this
    // test. Its removal also sets up the start without a store client at the end.
    hiscore::setImplFactory(nullptr);
    EXPECT_EQ(result, hiscore::kErrorStoreStart);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(hiscore::getImpl(), nullptr);

    bool completed = false;
    Request queued;
    queued.name = "achievement_0001";
    queued.completion = [&completed](int, int) { completed = true; };
    // Nothing drains the queue from here on, so both achievements are still pending when terminate
    // runs.
    hiscore::postRequest(queued);
    hiscore::unlockAchievement("achievement_0002");
    EXPECT_EQ(hiscore::pendingAchievements(), (std::vector<std::string>{"achievement_0001", "achievement_0002"}));
    while ((result = hiscore::terminate()) == 0) {
    }
    EXPECT_EQ(result, 1) << "no implementation to shut down";
    EXPECT_TRUE(hiscore::pendingAchievements().empty());
    // Dropped requests do not get their completion called, so a caller must not wait for one
    // across terminate.
    EXPECT_FALSE(completed);
    // Without a store client configured at all.
    while ((result = hiscore::initialize(0, hiscore::InitParams{})) == 0) {
    }
    EXPECT_EQ(result, hiscore::kErrorNoStoreClient);
    while (hiscore::terminate() == 0) {
    }
}

} // namespace
