// The cloud back-ends besides the local simulation: the store client (raw
// container bytes, its file time as the cloud time), the live service
// (base64 text with the time, any answer of 0 or more a success), the cloud
// information request, and the private folder's refusals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>

#include "CloudFixture.h"
#include "FakeKuvManager.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/online/KuvManager.h"
#include "dravel/fw/util/FileControl.h"
#include "hiscore/HiScore.h"
#include "hiscore/platform/local/HiScoreLocalStoreImpl.h"

namespace {

using namespace dravel::fw::db;
using dravel::test::Bytes;
using dravel::test::CloudOutcome;
using dravel::test::CloudTransfer;
using dravel::test::readBytes;
namespace PrivateTempFolder = dravel::fw::platform::PrivateTempFolder;

// HTTP 401 as the transport reports it.
constexpr int kErrorUnauthorized = -20401;

// A signed-in live service that keeps the uploaded text and answers with
// `answer` while it is 0 or less.
class FakeKuv final : public dravel::test::FakeKuvManager {
public:
    FakeKuv()
    {
        user()->kuid = "player";
        dravel::fw::online::setKuvManager(this);
    }
    ~FakeKuv() override { dravel::fw::online::setKuvManager(nullptr); }

    std::int32_t saveToKuvGame(const char* text) override
    {
        if (answer < 0) return answer;
        stored = text;
        return answer;
    }
    std::int32_t downloadFile(const char* localFile) override
    {
        if (answer < 0) return answer;
        if (!stored) return -20404;
        dravel::test::writeBytes(localFile, Bytes(stored->begin(), stored->end()));
        return answer;
    }

    int answer = 0;
    std::optional<std::string> stored;
};

// A started local store of player 42 over `folder`.
std::unique_ptr<hiscore::platform::local::HiScoreLocalStoreImpl> startedStore(const std::string& folder)
{
    hiscore::platform::local::LocalStoreSettings settings;
    settings.platformName = "steam";
    settings.playerId = "42";
    settings.applicationId = 7;
    settings.folder = folder;
    auto store = std::make_unique<hiscore::platform::local::HiScoreLocalStoreImpl>(settings, nullptr);
    store->doInitialize(0);
    return store;
}

// A local store put in place as the module's implementation.
class CloudStoreTransfer : public CloudTransfer {
protected:
    void SetUp() override
    {
        CloudTransfer::SetUp();
        hiscore::setImpl(store_.get());
    }
    void TearDown() override
    {
        hiscore::setImpl(nullptr);
        CloudTransfer::TearDown();
    }

    std::string storeFile() const { return dir_.file("store/udat_test.bin"); }

    const std::unique_ptr<hiscore::platform::local::HiScoreLocalStoreImpl> store_ = startedStore(dir_.file("store"));
};

TEST_F(CloudStoreTransfer, StoreKeepsTheContainerBytes)
{
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "stored"), kResultDone);
    const Bytes uploaded = readBytes(container());
    ASSERT_EQ(upload().result, kResultDone);
    EXPECT_EQ(readBytes(storeFile()), uploaded);
    EXPECT_FALSE(std::filesystem::exists(localCopy()));

    // The store's file time is the cloud time of a plain download.
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "local"), kResultDone);
    const Bytes local = readBytes(container());
    const std::int64_t fileTime = dravel::fw::util::FileControl::getModifiedTime(storeFile());
    ASSERT_GT(fileTime, 0);
    writeTimeStamp(fileTime);
    ASSERT_EQ(download(false).result, kResultDone);
    EXPECT_EQ(readBytes(container()), local);
    writeTimeStamp(fileTime - 1);
    ASSERT_EQ(download(false).result, kResultDone);
    EXPECT_EQ(readBytes(container()), uploaded);
}

TEST_F(CloudStoreTransfer, StoreFailures)
{
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "v"), kResultDone);
    EXPECT_EQ(download(true).result, kResultCloudNothing); // no cloud file yet

    // A damaged file in the store leaves the container alone.
    Bytes damaged = readBytes(container());
    damaged[4130] ^= 1;
    ASSERT_TRUE(store_->saveToCloud("udat_test.bin", damaged.data(), int(damaged.size())));
    const Bytes before = readBytes(container());
    EXPECT_EQ(download(true).result, kResultCloudDownloadFailed);
    EXPECT_EQ(readBytes(container()), before);

    // A store that cannot keep the file refuses the upload; the time stamp stays.
    const auto unusable = startedStore(dir_.write("not-a-folder", "x"));
    hiscore::setImpl(unusable.get());
    EXPECT_EQ(upload().result, kResultCloudRefused);
    hiscore::setImpl(store_.get());
    EXPECT_FALSE(std::filesystem::exists(db_.getTimeStampPath()));
}

TEST_F(CloudStoreTransfer, InformationOfTheStoreFileAndTheContainer)
{
    dravel::fw::online::setStoreActive(true);
    // No cloud file: 0 with cloud time and size 0; no game slot: local stamp 0.
    CloudOutcome outcome = info();
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.info.cloudTime, 0);
    EXPECT_EQ(outcome.info.cloudSize, 0);
    EXPECT_EQ(outcome.info.localStamp, 0);
    EXPECT_EQ(outcome.info.localSize, std::int32_t(readBytes(container()).size()));

    ASSERT_EQ(save(1, 5), kResultDone);
    ASSERT_EQ(upload().result, kResultDone);
    outcome = info();
    dravel::fw::online::setStoreActive(false);
    EXPECT_EQ(outcome.result, 1);
    const auto size = std::int32_t(readBytes(container()).size());
    EXPECT_EQ(outcome.info.cloudSize, size);
    EXPECT_EQ(outcome.info.cloudTime, dravel::fw::util::FileControl::getModifiedTime(storeFile()));
    EXPECT_EQ(outcome.info.localSize, size);
    EXPECT_EQ(outcome.info.localStamp, dravel::fw::util::FileControl::getModifiedTime(container()));
    EXPECT_GT(outcome.info.localStamp, 0);
}

TEST_F(CloudTransfer, InformationIsRefusedWithoutTheStoreFlagOrWhileLoggedIn)
{
    const CloudOutcome withoutFlag = info();
    EXPECT_EQ(withoutFlag.result, kResultCloudNoInfo);
    EXPECT_EQ(withoutFlag.info.localSize, 0); // nothing gathered

    dravel::fw::online::setStoreActive(true);
    {
        FakeKuv kuv;
        EXPECT_EQ(info().result, kResultCloudNoInfo);
    }
    // The flag without a store client: nothing in the cloud.
    const CloudOutcome withoutStore = info();
    dravel::fw::online::setStoreActive(false);
    EXPECT_EQ(withoutStore.result, 0);
    EXPECT_EQ(withoutStore.info.cloudSize, 0);
}

TEST_F(CloudTransfer, LiveServiceCarriesBase64WithTime)
{
    FakeKuv kuv;
    // Signed in, the live service wins over a store client.
    const auto store = startedStore(dir_.file("store"));
    hiscore::setImpl(store.get());
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "live"), kResultDone);
    const Bytes uploaded = readBytes(container());
    kuv.answer = 7; // any answer of 0 or more is a success
    EXPECT_EQ(upload().result, kResultDone);
    ASSERT_TRUE(kuv.stored);
    const Bytes payload = dravel::test::decodePayload(*kuv.stored);
    EXPECT_EQ(Bytes(payload.begin() + 8, payload.end()), uploaded);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("store/udat_test.bin")));

    ASSERT_EQ(dravel::test::saveSystemValue(db_, "later"), kResultDone);
    kuv.answer = 0;
    ASSERT_EQ(download(true).result, kResultDone);
    EXPECT_EQ(readBytes(container()), uploaded);
    EXPECT_FALSE(std::filesystem::exists(dir_.file(".cloud.dat")));

    // A refusal is passed on as it is, and the time stamp stays.
    const std::int64_t stamp = timeStamp();
    writeTimeStamp(3);
    kuv.answer = kErrorUnauthorized;
    EXPECT_EQ(upload().result, kErrorUnauthorized);
    EXPECT_EQ(download(true).result, kErrorUnauthorized);
    EXPECT_EQ(timeStamp(), 3);
    EXPECT_GT(stamp, 3);
    hiscore::setImpl(nullptr);
}

TEST_F(CloudTransfer, PrivateFolderIsRefusedUnlessItIsOurOwn)
{
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "v"), kResultDone);
    const std::string folder = PrivateTempFolder::path();
    const std::string elsewhere = dir_.file("elsewhere");
    std::filesystem::create_directories(elsewhere);
    const struct {
        const char* name;
        std::function<bool()> prepare;
    } cases[] = {
        {"a link to another folder", [&] { return ::symlink(elsewhere.c_str(), folder.c_str()) == 0; }},
        {"open to others", [&] { return ::mkdir(folder.c_str(), 0700) == 0 && ::chmod(folder.c_str(), 0777) == 0; }},
        {"someone else's",
         [&] { return ::mkdir(folder.c_str(), 0700) == 0 && ::chown(folder.c_str(), 65534, 65534) == 0; }},
        {"a file", [&] { return !dir_.write("T/" + std::filesystem::path(folder).filename().string(), "x").empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        if (!c.prepare()) {
            // Handing a folder to another user needs the privilege to do so.
            EXPECT_NE(::geteuid(), 0u);
            continue;
        }
        EXPECT_LT(upload().result, 0);
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
        EXPECT_FALSE(std::filesystem::exists(db_.getTimeStampPath()));
        EXPECT_LT(download(true).result, 0);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
