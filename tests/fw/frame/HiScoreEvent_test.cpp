// The achievements listener: the sealed cache, the request queue and the
// store notification hand-over.
#include "fw/frame/HiScoreEvent.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CapturingSink.h"
#include "TempDir.h"
#include "FakeStoreClient.h"
#include "hiscore/HiScore.h"
#include "purchase/EncryptedFile.h"

namespace dravel::test {
namespace {

using Listener = fw::frame::HiScoreEvent;
using fw::frame::HiScoreRequest;
using fw::frame::HiScoreRequestQueue;
using fw::frame::IStoreNotificationClient;

constexpr const char* kUserId = "76561190000000001";

// Stands in for the store side and keeps the arguments of both calls in arrival order, so a test
// can tell a forwarded notification from one put aside.
class RecordingNotificationClient final : public IStoreNotificationClient {
public:
    int forwardStoreNotification(std::uint64_t first, std::uint64_t second, std::uint64_t third) override
    {
        forwarded.push_back({first, second, third});
        return answer;
    }
    // The first two parameters are swapped compared with forwardStoreNotification, and an entry
    // keeps the order as received: {second, first, third}.
    void storePendingNotification(std::uint64_t second, std::uint64_t first, std::uint64_t third) override
    {
        pending.push_back({second, first, third});
    }

    // Returned by each forward call. Tests set it to an ordinary value or to kBusy to pick the
    // path the listener takes next.
    int answer = 1;
    std::vector<std::vector<std::uint64_t>> forwarded;
    std::vector<std::vector<std::uint64_t>> pending;
};

class FakeHost final : public Listener::Host {
public:
    std::string userDataFolder() override { return folder; }
    // The client object exists for the whole test; storeActive alone decides whether the listener
    // gets to see it.
    IStoreNotificationClient* activeStoreNotificationClient() override { return storeActive ? &client : nullptr; }

    std::string folder;
    bool storeActive = false;
    RecordingNotificationClient client;
};

class HiScoreEvent : public ::testing::Test {
protected:
    // The listener is already built when the folder is set here, so it has to ask the host for the
    // folder on use. The test without a user folder relies on the same thing when it clears the
    // value later.
    HiScoreEvent() { host.folder = dir.path().string(); }

    std::string cachePath() const { return dir.file(".hiscore"); }

    TempDir dir;
    FakeHost host;
    HiScoreRequestQueue requests;
    Listener listener{host, requests};
};

TEST_F(HiScoreEvent, RoundTripNoTmpLeft)
{
    // The user id is part of the cache key, so the store client has to stay alive across both the
    // save and the load.
    const FakeStoreClient store(kUserId);
    const std::string text = R"({"achievements":["ch1_clear"],"stats":{"played":3}})";
    listener.onSave(text);
    EXPECT_EQ(listener.onLoad(), text);

    listener.onSave("second");
    EXPECT_EQ(listener.onLoad(), "second");

    // Saving goes through .hiscore.tmp, so listing the whole folder shows that two saves leave one
    // finished file and no temporary one.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{".hiscore"});
    struct stat info {};
    ASSERT_EQ(::stat(cachePath().c_str(), &info), 0);
    // Only the owner may read or write the cache; group and others get no permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The file is the sealed layout of (length + 56) & ~7 bytes with the text and
// its terminator as the plain data, under the key text followed by the user id.
TEST_F(HiScoreEvent, CacheIsSealedUnderKeyTextAndUserId)
{
    const FakeStoreClient store(kUserId);
    // The lengths 0, 1, 7, 8 and 33 sit around the 8-byte padding. Seven characters plus the
    // terminator fill one block, (7 + 56) & ~7 = 56 bytes, while eight need a second one, 64
    // bytes. The 33 characters give 88.
    for (const std::string text : {"", "a", "1234567", "12345678", "achievement data of 33 characters"}) {
        listener.onSave(text);
        std::string bytes = dir.read(".hiscore");
        ASSERT_EQ(bytes.size(), (text.size() + 56) & ~std::size_t{7}) << text;

        const std::size_t trailer = bytes.size() - purchase::EncryptedFile::kTrailerSize;
        // The cast to an unsigned byte matters where char is signed: a value of 0x80 or more would
        // otherwise be sign-extended and spoil the combined length.
        const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[trailer + i]); };
        // The plain length is stored most significant byte first, at offsets 16 to 19 of the
        // trailer, and it counts the terminator.
        const std::uint32_t plainLength = byteAt(16) << 24 | byteAt(17) << 16 | byteAt(18) << 8 | byteAt(19);
        EXPECT_EQ(plainLength, text.size() + 1) << text;

        const std::string key = std::string(Listener::kDefaultCacheKeyText) + kUserId;
        // Decrypting works in place and returns the plain length. The text then starts at the
        // front of the buffer and ends at its terminator, which is why c_str() can read it back
        // below.
        ASSERT_EQ(purchase::EncryptedFile::decrypt(key.data(), key.size(), bytes.data(), bytes.size()),
                  static_cast<int>(text.size() + 1));
        EXPECT_EQ(std::string(bytes.c_str()), text);
    }
}

TEST_F(HiScoreEvent, CacheOfAnotherKeyReadsEmpty)
{
    {
        // The inner scope ends the owner's store client, so that each case below runs with its own
        // client or with none.
        const FakeStoreClient store(kUserId);
        listener.onSave("owner's data");
    }
    struct Case {
        const char* name;
        const char* userId; // null: no store client
        std::string keyText;
    };
    const Case cases[] = {
        {"another user", "76561190000000002", std::string(Listener::kDefaultCacheKeyText)},
        {"no store client", nullptr, std::string(Listener::kDefaultCacheKeyText)},
        {"store without id", "", std::string(Listener::kDefaultCacheKeyText)},
        {"another key text", kUserId, "00000000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FakeStoreClient> store;
        // A null id leaves the pointer empty, so no store client exists during that load. An empty
        // id is a separate case, where a client exists but adds nothing to the key.
        if (c.userId != nullptr) {
            store = std::make_unique<FakeStoreClient>(c.userId);
        }
        Listener other(host, requests, c.keyText);
        EXPECT_EQ(other.onLoad(), "") << c.name;
    }
    const FakeStoreClient owner(kUserId);
    // The failed reads must not have removed or rewritten the file: with the owner's id back, the
    // same cache opens again.
    EXPECT_EQ(listener.onLoad(), "owner's data");
}

TEST_F(HiScoreEvent, DamagedOrMissingCacheReadsEmpty)
{
    // Nothing has been saved yet, so this is the missing-file case.
    EXPECT_EQ(listener.onLoad(), "");
    listener.onSave("some achievements");
    const std::string good = dir.read(".hiscore");

    // The 17 characters seal to (17 + 56) & ~7 = 72 bytes, and cutting 3 leaves 69.
    const std::string truncated = good.substr(0, good.size() - 3); // not a multiple of 4
    std::string flippedCipher = good;
    // One changed bit at either end, in the first data byte or in the last byte of the trailer, is
    // enough to have the whole cache refused.
    flippedCipher[0] ^= 0x01;
    std::string flippedTag = good;
    flippedTag[good.size() - 1] ^= 0x80;
    for (const std::string& bytes : {truncated, flippedCipher, flippedTag, std::string()}) {
        dir.write(".hiscore", bytes);
        EXPECT_EQ(listener.onLoad(), "") << bytes.size();
    }
}

// Sealed data that is not a terminated text (not written by this listener) is
// not handed on either.
TEST_F(HiScoreEvent, SealedDataWithoutTerminatorReadsEmpty)
{
    // Eight data bytes leave no room for a terminator, and all eight are declared as plain data.
    // The buffer also needs space for the trailer that encrypt() adds.
    std::string bytes(8 + purchase::EncryptedFile::kTrailerSize, '\0');
    bytes.replace(0, 8, "ABCDEFGH");
    // No store client is alive in this test, so the key is the key text without a user id.
    const std::string key(Listener::kDefaultCacheKeyText);
    ASSERT_EQ(purchase::EncryptedFile::encrypt(key.data(), key.size(), bytes.data(), bytes.size(), 8),
              static_cast<int>(bytes.size()));
    dir.write(".hiscore", bytes);
    EXPECT_EQ(listener.onLoad(), "");
}

TEST_F(HiScoreEvent, FailedSaveKeepsPreviousCache)
{
    listener.onSave("old");
    // A folder in the temporary file's place makes the write fail.
    std::filesystem::create_directory(dir.file(".hiscore.tmp"));
    // The new data never gets past the temporary file, so the finished cache from the first save
    // has to stay as it was.
    listener.onSave("new");
    EXPECT_EQ(listener.onLoad(), "old");
}

TEST_F(HiScoreEvent, WithoutUserFolderNothingIsWrittenOrRead)
{
    host.folder.clear();
    const CapturingSink log;
    listener.onSave("data");
    EXPECT_EQ(listener.onLoad(), "");
    EXPECT_TRUE(log.contains("path.length() > 0"));
    // Joined to an empty folder, the file names would end up in the root directory, so that is
    // where a stray write would show.
    EXPECT_FALSE(std::filesystem::exists("/.hiscore.tmp"));
    EXPECT_FALSE(std::filesystem::exists("/.hiscore"));
}

TEST_F(HiScoreEvent, RequestsAreQueuedInOrderAndLogged)
{
    const CapturingSink log;
    listener.onAchievementUnlockRequested("ch1_clear");
    listener.onLeaderBoardScoreSetRequested("shrine_best", 4200);
    // The name contains format directives. It must be queued and logged as plain text and never be
    // used as a format string.
    listener.onAchievementUnlockRequested("100%s%n");

    // An unlock is queued as a request with value 1, a score with its own value. Once the queue is
    // empty, popOldest() returns nullopt instead of waiting.
    EXPECT_EQ(requests.popOldest(), (HiScoreRequest{"ch1_clear", 1}));
    EXPECT_EQ(requests.popOldest(), (HiScoreRequest{"shrine_best", 4200}));
    EXPECT_EQ(requests.popOldest(), (HiScoreRequest{"100%s%n", 1}));
    EXPECT_EQ(requests.popOldest(), std::nullopt);
    EXPECT_TRUE(log.contains("onAchievementUnlockRequested ch1_clear"));
    EXPECT_TRUE(log.contains("onLeaderBoardScoreSetRequested shrine_best value 4200"));
    EXPECT_TRUE(log.contains("onAchievementUnlockRequested 100%s%n"));
}

// Requests of different threads may interleave freely; only the order within one thread is fixed.
// Each thread sends the values 0 to 99 under its own board name, which makes a lost, doubled or
// reordered request visible.
TEST_F(HiScoreEvent, RequestsFromManyThreadsKeepEachThreadsOrder)
{
    constexpr int kThreads = 4;
    constexpr int kRequestsPerThread = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kRequestsPerThread; ++i) {
                listener.onLeaderBoardScoreSetRequested(("board" + std::to_string(t)).c_str(), i);
            }
        });
    }
    // The main thread drains while the library's threads still add.
    std::vector<int> next(kThreads, 0);
    int taken = 0;
    while (taken < kThreads * kRequestsPerThread) {
        if (const auto request = requests.popOldest()) {
            // The board name ends in the thread's number, and one digit is enough for four
            // threads.
            const int thread = request->name.back() - '0';
            ASSERT_TRUE(thread >= 0 && thread < kThreads) << request->name;
            // next holds the value expected from each thread and moves on with each request taken,
            // so a gap shows up at once.
            EXPECT_EQ(request->value, next[thread]++);
            ++taken;
        }
    }
    // Joining first makes sure that no thread can still add a request when the queue is checked
    // for being empty.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(requests.popOldest(), std::nullopt);
}

TEST_F(HiScoreEvent, StoreNotificationIsForwardedWhileStoreActive)
{
    // Without an active store the answer is 0 and the client is not called.
    EXPECT_EQ(listener.onStoreNotification(1, 2, 3), 0);
    EXPECT_TRUE(host.client.forwarded.empty());

    host.storeActive = true;
    host.client.answer = 5;
    EXPECT_EQ(listener.onStoreNotification(1, 2, 3), 5);
    EXPECT_TRUE(host.client.pending.empty());

    // A busy client still gets the forward call first. The listener then hands the same
    // notification over as pending, with the first two values swapped, and returns kBusy to its
    // caller.
    host.client.answer = IStoreNotificationClient::kBusy;
    EXPECT_EQ(listener.onStoreNotification(480, 9000000001, 1), IStoreNotificationClient::kBusy);
    // The second entry belongs to the busy call; the first came from the forward that was answered
    // with 5.
    ASSERT_EQ(host.client.forwarded.size(), 2u);
    EXPECT_EQ(host.client.forwarded[1], (std::vector<std::uint64_t>{480, 9000000001, 1}));
    ASSERT_EQ(host.client.pending.size(), 1u);
    EXPECT_EQ(host.client.pending[0], (std::vector<std::uint64_t>{9000000001, 480, 1}));
}

} // namespace
} // namespace dravel::test
