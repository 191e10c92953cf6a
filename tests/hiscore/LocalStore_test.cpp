// The local store implementation: start-up, sign-in and unlocks against the
// store's notices with an injected clock, the language table, and the cloud
// files (private folder, plain names only, quota and file limits).
#include "hiscore/platform/local/HiScoreLocalStoreImpl.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"

namespace {

using hiscore::platform::local::HiScoreLocalStoreImpl;
using hiscore::platform::local::LocalStoreSettings;

// The injected clock counts in units of 100 nanoseconds, so the budget of 8 seconds is 80000000.
constexpr std::int64_t kSecond = 10000000;

// lstat looks at the entry itself and not at the target of a link. The mask leaves just the
// permission bits, and a missing path gives 0, which matches none of the expected modes.
unsigned modeOf(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? unsigned(status.st_mode & 07777) : 0u;
}

class LocalStore : public ::testing::Test {
protected:
    // The log switch is one for the process.
    void TearDown() override { make(settings())->setLogEnabled(0); }
    // The stores of one test share the same folder, so a second store finds what the first one
    // wrote.
    LocalStoreSettings settings(std::string playerId = "42") const
    {
        LocalStoreSettings s;
        s.playerId = std::move(playerId);
        s.applicationId = 7;
        s.folder = folder_;
        return s;
    }
    std::unique_ptr<HiScoreLocalStoreImpl> make(LocalStoreSettings s)
    {
        // The clock reads now_ through the fixture, so time stands still until a test moves it,
        // and a store must not outlive the fixture.
        auto store = std::make_unique<HiScoreLocalStoreImpl>(std::move(s), nullptr, [this] { return now_; });
        return store;
    }
    // A started, signed-in store.
    std::unique_ptr<HiScoreLocalStoreImpl> signedIn()
    {
        // Signing in takes two calls: the first requests the stats and returns 0, runCallbacks
        // delivers the notice, and the second call sees it. Checks here use EXPECT because the
        // fatal ASSERT forms need a function returning void.
        auto store = make(settings());
        EXPECT_EQ(store->doInitialize(0), 1);
        EXPECT_EQ(store->signIn(), 0);
        store->runCallbacks();
        EXPECT_EQ(store->signIn(), 1);
        return store;
    }
    // Calls `operation` once a frame (callbacks first), the clock advancing a
    // second each, until it answers; its answer.
    template <typename Operation>
    int runFrames(HiScoreLocalStoreImpl& store, Operation operation)
    {
        // Twenty frames make 20 simulated seconds, well past the budget of 8, so a timeout shows
        // up as an answer. A return of 0 means that the operation never finished.
        for (int frame = 0; frame < 20; ++frame) {
            store.runCallbacks();
            if (const int answer = operation(); answer != 0) return answer;
            now_ += kSecond;
        }
        return 0;
    }

    // The order of these members matters: folder_ is built from dir_, which must therefore be
    // declared first.
    dravel::test::TempDir dir_;
    const std::string folder_ = dir_.file("localstore");
    std::int64_t now_ = 1000 * kSecond;
};

TEST_F(LocalStore, StartAndSignIn)
{
    auto noApp = make([&] {
        auto s = settings();
        s.applicationId = 0;
        return s;
    }());
    testing::internal::CaptureStderr();
    EXPECT_EQ(noApp->doInitialize(1), hiscore::kErrorStoreStart);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("----[hiscore]: Error storeid is unknown\n"),
              std::string::npos);

    auto nobody = make(settings(""));
    EXPECT_EQ(nobody->doInitialize(0), 1);
    EXPECT_STREQ(nobody->getPlayerId(), "");
    EXPECT_EQ(nobody->signIn(), hiscore::kErrorSignIn);

    auto store = make(settings());
    EXPECT_STREQ(store->getPlayerId(), "") << "before initialisation";
    // Unlocking needs the stats that sign-in fetches, so it fails at once and does not return 0 to
    // wait.
    EXPECT_EQ(store->setAchievement("ACH_0001"), hiscore::kErrorAchievement) << "no stats yet";
    EXPECT_EQ(store->doInitialize(0), 1);
    EXPECT_STREQ(store->getPlayerId(), "42");
    EXPECT_STREQ(store->getPlatformName(), "local");
    EXPECT_TRUE(store->isPlatformId("ACH_0001"));
    EXPECT_FALSE(store->isPlatformId("ACH0002"));
    // Reading a state back is not offered by this store, even for an id in the right form.
    EXPECT_EQ(store->getAchievementState("ACH_0001", nullptr), hiscore::kErrorNotSupported);
    EXPECT_EQ(runFrames(*store, [&] { return store->signIn(); }), 1);

    // A stats notice of another game ends the wait without stats.
    auto other = make(settings());
    // The settings give application id 7, so a notice for game 99 does not belong to this store.
    other->client().behaviour().noticeGameId = 99;
    ASSERT_EQ(other->doInitialize(0), 1);
    EXPECT_EQ(runFrames(*other, [&] { return other->signIn(); }), hiscore::kErrorSignIn);
    // The failed sign-in left no stats, so an unlock is refused just as before initialisation.
    EXPECT_EQ(other->setAchievement("ACH_0001"), hiscore::kErrorAchievement);
}

TEST_F(LocalStore, NoStatsNoticeTimesOutAfter8s)
{
    auto store = make(settings());
    ASSERT_EQ(store->doInitialize(0), 1);
    store->client().behaviour().withholdNotices = true;
    testing::internal::CaptureStderr();
    store->setLogEnabled(1);
    // The budget starts with this call, which notes the time of the request.
    ASSERT_EQ(store->signIn(), 0);
    // The limit itself counts as too late: 79999999 units after the request still gives 0, and one
    // more makes 80000000 and the timeout.
    now_ += 8 * kSecond - 1;
    EXPECT_EQ(store->signIn(), 0) << "within the budget";
    now_ += 1;
    EXPECT_EQ(store->signIn(), hiscore::kErrorSignIn);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("----[hiscore]: Timeout RequestCurrentStats\n"),
              std::string::npos);
    // A delayed notice still arrives within the budget.
    store->client().behaviour() = {};
    // The same store can sign in again after a timeout. The delay of three calls costs a few
    // simulated seconds in runFrames, fewer than the 8 allowed.
    store->client().behaviour().noticeDelayCalls = 3;
    EXPECT_EQ(runFrames(*store, [&] { return store->signIn(); }), 1);
}

TEST_F(LocalStore, UnlockIsStoredAndNoticed)
{
    auto store = signedIn();
    EXPECT_EQ(runFrames(*store, [&] { return store->setAchievement("ACH_0001"); }), 1);
    // The file holds one id to a line, each ended by a line break.
    EXPECT_EQ(dir_.read("localstore/.achievements"), "ACH_0001\n");
    // Folder and file are open to their owner alone.
    EXPECT_EQ(modeOf(folder_), 0700u);
    EXPECT_EQ(modeOf(folder_ + "/.achievements"), 0600u);

    // Already achieved (read back at the next sign-in): 1 at once, nothing written.
    auto again = signedIn();
    // With the file gone, any write by the next unlock would create it again and be noticed.
    std::filesystem::remove(folder_ + "/.achievements");
    // Called directly and not through runFrames, since the answer must come on the first call
    // without waiting for a notice.
    EXPECT_EQ(again->setAchievement("ACH_0001"), 1);
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/.achievements"));

    // StoreStats failing is retried until it succeeds within the budget ...
    store->client().behaviour().storeStatsFailures = 3;
    EXPECT_EQ(runFrames(*store, [&] { return store->setAchievement("ACH_0002"); }), 1);
    // ... and given up after 8 seconds.
    store->client().behaviour().storeStatsFailures = 100;
    // More failures than runFrames has frames, so the budget and not a late success has to end
    // this unlock.
    testing::internal::CaptureStderr();
    store->setLogEnabled(1);
    EXPECT_EQ(runFrames(*store, [&] { return store->setAchievement("ACH_0003"); }), hiscore::kErrorAchievement);
    // No stored notice within 8 seconds.
    store->client().behaviour() = {};
    // StoreStats works again here, but its confirmation never comes, and an unlock is not reported
    // as done without it.
    store->client().behaviour().withholdNotices = true;
    EXPECT_EQ(runFrames(*store, [&] { return store->setAchievement("ACH_0004"); }), hiscore::kErrorAchievement);
    const std::string err = testing::internal::GetCapturedStderr();
    // Both ways of failing return the same kErrorAchievement, so the log is searched for the line
    // of each.
    EXPECT_NE(err.find("----[hiscore]: Error StoreStats\n"), std::string::npos);
    EXPECT_NE(err.find("----[hiscore]: Timeout StoreStats\n"), std::string::npos);
    store->setLogEnabled(0);
}

TEST_F(LocalStore, ProgressNoticeGivesMinus14202)
{
    auto store = signedIn();
    // With a maximum set, the store's notice carries progress, here 1 of 10, in place of a plain
    // unlock. The implementation takes that as a failure.
    store->client().behaviour().progressMaximum = 10;
    testing::internal::CaptureStderr();
    store->setLogEnabled(1);
    EXPECT_EQ(runFrames(*store, [&] { return store->setAchievement("ACH_0005"); }), hiscore::kErrorAchievement);
    store->setLogEnabled(0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("----[hiscore]: Achievement 'ACH_0005' progress callback, (1,10)\n"), std::string::npos);
    EXPECT_NE(err.find("----[hiscore]: Progressed achievement unsupported.\n"), std::string::npos);
}

TEST_F(LocalStore, LanguageTable)
{
    // Names must match exactly, so "English" gives -1 where "english" gives 1. Two names may share
    // a number, as spanish and latam do with 6. Languages without a number give the same -1 as an
    // unknown word.
    const std::pair<const char*, int> cases[] = {
        {"japanese", 0}, {"english", 1},     {"french", 3},   {"italian", 4},  {"german", 5},   {"spanish", 6},
        {"latam", 6},    {"koreana", 7},     {"tchinese", 8}, {"schinese", 9}, {"russian", 10}, {"brazilian", -1},
        {"arabic", -1},  {"vietnamese", -1}, {"klingon", -1}, {"English", -1}, {"", -1},
    };
    for (const auto& [language, number] : cases) {
        SCOPED_TRACE(language);
        auto s = settings();
        s.language = language;
        auto store = make(s);
        // The same -1 also means not started, so the number is of use only after doInitialize has
        // succeeded.
        EXPECT_EQ(store->getLanguage(), -1) << "before initialisation";
        ASSERT_EQ(store->doInitialize(0), 1);
        EXPECT_EQ(store->getLanguage(), number);
    }
}

TEST_F(LocalStore, CloudFilesWithinQuotaAndLimits)
{
    auto s = settings();
    s.quota = 50;
    auto store = make(s);
    ASSERT_EQ(store->doInitialize(0), 1);
    EXPECT_EQ(store->getCloudMaxSize(), 50);
    // Exactly the quota, so the 51 bytes tried first are one too many and these 50 just fit.
    const std::string fifty(50, 'x');
    testing::internal::CaptureStderr();
    store->setLogEnabled(1);
    EXPECT_FALSE(store->saveToCloud("slot.bin", (fifty + "y").data(), 51));
    EXPECT_FALSE(store->saveToCloud("slot.bin", fifty.data(), -1));
    // A refused save must not leave a file behind, not even an empty or shortened one.
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/slot.bin"));
    ASSERT_TRUE(store->saveToCloud("slot.bin", fifty.data(), 50));
    EXPECT_EQ(dir_.read("localstore/slot.bin"), fifty);
    EXPECT_EQ(modeOf(folder_ + "/slot.bin"), 0600u);
    std::int64_t time = 0;
    int size = 0;
    EXPECT_EQ(store->getCloudFileInfo("slot.bin", &time, &size), 1);
    EXPECT_EQ(size, 50);
    EXPECT_GT(time, 0);
    std::string back(60, '\0');
    // The buffer is larger than the file, and the result is the number of bytes read, not the size
    // asked for.
    EXPECT_EQ(store->loadFromCloud("slot.bin", back.data(), 60), 50);
    EXPECT_EQ(back.substr(0, 50), fifty);
    // The quota holds all of the player's files.
    EXPECT_FALSE(store->saveToCloud("other.bin", "z", 1));
    EXPECT_EQ(store->getCloudFileInfo("missing.bin", &time, &size), hiscore::kErrorNoCloudFile);

    // Unsafe names touch nothing.
    for (const std::string name : {"", ".", "..", "../x", "a/b", "a\\b", ".achievements"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(store->saveToCloud(name.c_str(), "x", 1));
        // A refused name loads 0 bytes, while getCloudFileInfo reports it with the same error as a
        // missing file.
        EXPECT_EQ(store->loadFromCloud(name.c_str(), back.data(), 4), 0);
        EXPECT_EQ(store->getCloudFileInfo(name.c_str(), &time, &size), hiscore::kErrorNoCloudFile);
    }
    EXPECT_FALSE(store->saveToCloud(nullptr, "x", 1));
    // This is where "../x" would have landed, one level above the store's folder.
    EXPECT_FALSE(std::filesystem::exists(dir_.file("x")));
    store->setLogEnabled(0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("----[hiscore]: saveToCloud: Storage size over! max 50 bytes\n"), std::string::npos);
    EXPECT_NE(err.find("----[hiscore]: saveToCloud: refused file name\n"), std::string::npos);

    // Above the store's file limit with a larger quota.
    s.quota = 200000000;
    auto large = make(s);
    ASSERT_EQ(large->doInitialize(0), 1);
    // The smaller of quota and file limit is reported: 104857600 and not 200000000.
    EXPECT_EQ(large->getCloudMaxSize(), hiscore::IHiScore::kMaxCloudBytes);
    // One byte above the file limit and still well within the quota, so only the file limit can
    // refuse it.
    const std::vector<char> tooLarge(std::size_t(hiscore::IHiScore::kMaxCloudBytes) + 1);
    testing::internal::CaptureStderr();
    large->setLogEnabled(1);
    EXPECT_FALSE(large->saveToCloud("big.bin", tooLarge.data(), int(tooLarge.size())));
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/big.bin"));
    large->setLogEnabled(0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("saveToCloud: File size over! max 104857600 bytes"),
              std::string::npos);
}

} // namespace
