// The cloud transfer through the local simulation "dsk": the payload in the
// private temporary folder, downloads that replace the container only when
// what came is whole, the time stamp of the last transfer, the record's
// queue-full path and memory-file mode.
#include <gtest/gtest.h>

#include <filesystem>

#include "CapturingSink.h"
#include "CloudFixture.h"
#include "dravel/fw/db/Database.h"

namespace {

using namespace dravel::fw::db;
using dravel::test::Bytes;
using dravel::test::CloudOrder;
using dravel::test::CloudOutcome;
using dravel::test::CloudTransfer;
using dravel::test::encodePayload;
using dravel::test::readBytes;
namespace PrivateTempFolder = dravel::fw::platform::PrivateTempFolder;

// Goes the whole way round: save, upload, overwrite locally, download, load and save again.
TEST_F(CloudTransfer, UploadThenForcedDownloadRestoresContainer)
{
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "first"), kResultDone);
    const Bytes uploaded = readBytes(container());
    dravel::test::CapturingSink sink;
    ASSERT_EQ(upload().result, kResultDone);

    // The private folder and its file, as the base64 text of time and container.
    EXPECT_EQ(dravel::test::modeOf(PrivateTempFolder::path()), 0700u);
    EXPECT_EQ(dravel::test::modeOf(localCopy()), 0600u);
    const Bytes payload = localCopyPayload();
    ASSERT_GT(payload.size(), 8u);
    EXPECT_EQ(Bytes(payload.begin() + 8, payload.end()), uploaded);
    // The time in the payload is set no later than the stamp on disk, so the stamp may be equal or
    // greater.
    const auto sentAt = std::int64_t(dravel::fw::be::get64(payload.data()));
    EXPECT_GT(sentAt, 0);
    EXPECT_GE(timeStamp(), sentAt);
    EXPECT_TRUE(sink.contains("cpath = P_udat_test.bin"));
    EXPECT_TRUE(sink.contains("saveToCloud <ret = 0>"));

    // Makes the container differ from the uploaded one. Without this save a download that did
    // nothing would pass as well.
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "second"), kResultDone);
    const Bytes second = readBytes(container());
    ASSERT_EQ(download(true).result, kResultDone);
    EXPECT_EQ(readBytes(container()), uploaded);
    // The container that the download replaced is kept beside it with the ending .pre.
    EXPECT_EQ(readBytes(container() + ".pre"), second);
    EXPECT_FALSE(std::filesystem::exists(dir_.file(".cloud.dat")));
    ASSERT_EQ(load(0, -1), kResultDone);
    EXPECT_EQ(value(0, "k"), "first");
    // The next save builds on the downloaded container.
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "third"), kResultDone);
    ASSERT_EQ(load(0, -1), kResultDone);
    EXPECT_EQ(value(0, "k"), "third");
}

// Pins the comparison down to one unit of time: the cloud copy has to be strictly newer than the
// stamp.
TEST_F(CloudTransfer, PlainDownloadWritesOnlyWhenTheCloudCopyIsNewer)
{
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "cloud"), kResultDone);
    ASSERT_EQ(upload().result, kResultDone);
    const Bytes uploaded = readBytes(container());
    // The first 8 bytes of the payload are the time a later download compares with the stamp.
    const auto cloudTime = std::int64_t(dravel::fw::be::get64(localCopyPayload().data()));

    // With a cloud time of 100, the stamps would be 100, 101, 99 and 0. The first two are not
    // older than the cloud copy and block the write; the last two let it through.
    const struct {
        std::int64_t stampOffset;
        bool writes;
    } cases[] = {{0, false}, {1, false}, {-1, true}, {-cloudTime, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stampOffset);
        // Saved anew for each case, because a case that writes leaves the container equal to the
        // uploaded one and the next could not tell the two apart.
        ASSERT_EQ(dravel::test::saveSystemValue(db_, "local"), kResultDone);
        const Bytes local = readBytes(container());
        writeTimeStamp(cloudTime + c.stampOffset);
        ASSERT_EQ(download(false).result, kResultDone);
        EXPECT_EQ(readBytes(container()), c.writes ? uploaded : local);
        // Only a write moves the time stamp.
        EXPECT_EQ(timeStamp() != cloudTime + c.stampOffset, c.writes);
    }
    // Without a time stamp file (0) any cloud copy with a time is newer.
    std::filesystem::remove(db_.getTimeStampPath());
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "local"), kResultDone);
    ASSERT_EQ(download(false).result, kResultDone);
    EXPECT_EQ(readBytes(container()), uploaded);
}

// A download that fails must leave the container, its .pre file and the time stamp as they were.
// Forced downloads are used, so the stamp cannot be what stops the write.
TEST_F(CloudTransfer, DamagedDownloadKeepsContainer)
{
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "old"), kResultDone);
    ASSERT_EQ(upload().result, kResultDone);
    // The container as uploaded is the base for the damaged copies. The save after it makes the
    // local container different, so a wrong replacement would show.
    Bytes sound = readBytes(container());
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "kept"), kResultDone);
    const Bytes kept = readBytes(container());
    const Bytes keptPrevious = readBytes(container() + ".pre");
    // A value no real transfer would write, so any change of the stamp is noticed.
    writeTimeStamp(5);

    Bytes flipped = sound;
    // An empty container is 4120 bytes long, so offset 4130 lies in the data behind the head. One
    // flipped bit there has to be caught by the digest.
    flipped[4130] ^= 1;
    // 100 bytes end inside the 4120-byte head.
    Bytes cut(sound.begin(), sound.begin() + 100);
    Bytes headOnly(sound.begin(), sound.begin() + 4120); // digest no longer covers the data
    // The expected code shows how far the download came. Text that yields no complete 8-byte time
    // is unreadable; with a time but no sound container behind it, the download failed. Ten base64
    // characters carry 60 bits, which is 7 whole bytes and one short of the time.
    const struct {
        const char* name;
        std::string text;
        std::int32_t expected;
    } cases[] = {
        {"fewer than 9 characters", "QUJDREVG", kResultCloudUnreadable},
        {"shorter than the time", "AAAAAAAAAA", kResultCloudUnreadable},
        {"not base64", "*not base64 text*", kResultCloudUnreadable},
        {"flipped data byte", encodePayload(9, flipped), kResultCloudDownloadFailed},
        {"cut short", encodePayload(9, cut), kResultCloudDownloadFailed},
        {"head only", encodePayload(9, headOnly), kResultCloudDownloadFailed},
        {"time only", encodePayload(9, {}), kResultCloudDownloadFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the simulated cloud file directly, so the download meets the damage without
        // an upload that would have refused it.
        ASSERT_EQ(PrivateTempFolder::writeFile("P_udat_test.bin", c.text.data(), c.text.size()), 0);
        EXPECT_EQ(download(true).result, c.expected);
        EXPECT_EQ(readBytes(container()), kept);
        EXPECT_EQ(readBytes(container() + ".pre"), keptPrevious);
        EXPECT_EQ(timeStamp(), 5);
        EXPECT_FALSE(std::filesystem::exists(dir_.file(".cloud.dat")));
    }
    // The bytes are unchanged, and the database can still read its own container after seven
    // failed downloads.
    ASSERT_EQ(load(0, -1), kResultDone);
    EXPECT_EQ(value(0, "k"), "kept");
}

// A container is checked before it is sent, so a damaged save cannot replace a good cloud copy. A
// refusal leaves neither a local copy nor a time stamp.
TEST_F(CloudTransfer, UploadRefusesAnEmptyOrDamagedContainer)
{
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "v"), kResultDone);
    Bytes bytes = readBytes(container());
    bytes[4130] ^= 1;
    dravel::test::writeBytes(container(), bytes);
    EXPECT_EQ(upload().result, kResultCloudNothing);
    EXPECT_FALSE(std::filesystem::exists(localCopy()));
    EXPECT_FALSE(std::filesystem::exists(db_.getTimeStampPath()));

    // As long as an empty container but filled with zeros, so the right length alone is not enough
    // to be sent.
    dravel::test::writeBytes(container(), Bytes(4120, 0));
    EXPECT_EQ(upload().result, kResultCloudNothing);
}

// The third field of the order asks for the reset. It empties the container on disk too, not just
// the copy that is sent, so the saved value is gone afterwards.
TEST_F(CloudTransfer, ResetUploadSendsAnEmptyContainer)
{
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "gone"), kResultDone);
    ASSERT_EQ(run({kUpload, false, true}).result, kResultDone);
    const Bytes payload = localCopyPayload();
    EXPECT_EQ(Bytes(payload.begin() + 8, payload.end()), readBytes(container()));
    // 4120 bytes are the head without any data behind it.
    EXPECT_EQ(readBytes(container()).size(), 4120u);
    EXPECT_EQ(load(0, -1), kResultNoData);
}

// Nothing has been uploaded, so the private folder holds no file to fetch. Even a forced download
// then returns a negative result and touches neither container nor stamp.
TEST_F(CloudTransfer, DownloadWithoutALocalCopyFails)
{
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "v"), kResultDone);
    const Bytes before = readBytes(container());
    EXPECT_LT(download(true).result, 0);
    EXPECT_EQ(readBytes(container()), before);
    EXPECT_FALSE(std::filesystem::exists(db_.getTimeStampPath()));
}

// With the environment "rel" the cloud name is plain udat.bin, whereas the fixture's tests see
// udat_test.bin.
TEST(CloudRecord, ReleaseContainerTravelsWithoutItsEnvironment)
{
    dravel::test::TempDir dir;
    Database::setServerEnvironment("rel");
    Database db;
    dravel::test::setUp(db, dir.path().string());
    EXPECT_EQ(db.getCloudUdatPath(), dir.file("udat.bin"));
    dravel::test::terminate(db);
}

TEST(CloudRecord, FullQueueCompletesWithMinus13004)
{
    // Never set up: no exec thread drains the queue.
    Database db;
    // The queue takes kQueueSize - 1 requests, and a positive return shows that each was accepted.
    // The cloud records below then find no room.
    for (int i = 0; i < Database::kQueueSize - 1; ++i) ASSERT_GT(db.flushSaveDataRequest(), 0);
    for (const CloudOrder order : {CloudOrder{DatabaseRequest::kKindUpload}, CloudOrder{DatabaseRequest::kKindDownload},
                                   CloudOrder{DatabaseRequest::kKindUpload, false, false, true}}) {
        const CloudOutcome outcome = dravel::test::runCloudRecord(db, order);
        EXPECT_EQ(outcome.result, kResultCloudQueueFull);
        // A record that could not be queued still runs its completion, and runs it once, so a
        // caller waiting for it is not left hanging.
        EXPECT_EQ(outcome.calls, 1);
    }
    // A free record stays where it is.
    DatabaseRequest& record = db.cloudRequest();
    record.reset();
    // Five frames of half a second are 2.5 seconds in which an idle record must not move on.
    for (int frame = 0; frame < 5; ++frame) db.updateCloudSave(0.5f);
    EXPECT_EQ(record.step, 0);
    EXPECT_TRUE(record.isFree());
}

// A completion may order the next transfer in the same record, here a forced download after an
// upload.
TEST_F(CloudTransfer, CompletionMayFillTheRecordAgain)
{
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "v"), kResultDone);
    DatabaseRequest& record = db_.cloudRequest();
    record.reset();
    record.kind = DatabaseRequest::kKindUpload;
    std::int32_t first = 0;
    std::int32_t second = 0;
    // The record has to be free before its completion runs. If it were cleared afterwards, the
    // order filled in here would be wiped and second would stay 0.
    record.onComplete = [&record, &first, &second](std::int32_t result, CloudDataInfo*) {
        first = result;
        EXPECT_TRUE(record.isFree());
        record.kind = DatabaseRequest::kKindDownload;
        record.forceDownload = 1;
        record.onComplete = [&second](std::int32_t result, CloudDataInfo*) { second = result; };
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // 0 in second means that the second completion has not run yet; after 30 seconds the checks
    // below fail instead of the loop going on.
    while (second == 0 && std::chrono::steady_clock::now() < deadline) {
        db_.updateCloudSave(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(first, kResultDone);
    EXPECT_EQ(second, kResultDone);
}

// Runs the same transfers with the database working on an image in memory instead of directly on
// the file.
class CloudTransferMemoryFile : public CloudTransfer {
protected:
    void SetUp() override
    {
        CloudTransfer::SetUp();
        // The base fixture has already started the database in file mode, so it is stopped and set
        // up again over the same folder. setup returns 0 while it is still busy and is called
        // until it gives something else.
        dravel::test::terminate(db_);
        while (db_.setup(dir_.path().string(), true) == 0) {
        }
    }
};

TEST_F(CloudTransferMemoryFile, UploadCommitsAndDownloadReloadsTheImage)
{
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "first"), kResultDone);
    ASSERT_EQ(upload().result, kResultDone);
    // The upload carried the image, committed to disk first.
    const Bytes uploaded = readBytes(container());
    const Bytes payload = localCopyPayload();
    EXPECT_EQ(Bytes(payload.begin() + 8, payload.end()), uploaded);

    // Changes the image after the upload. Had the download replaced the file alone, the load below
    // would still find "second".
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "second"), kResultDone);
    ASSERT_EQ(download(true).result, kResultDone);
    ASSERT_EQ(load(0, -1), kResultDone);
    EXPECT_EQ(value(0, "k"), "first");
    // A commit after the download leaves the downloaded file as it came.
    std::int32_t flushed = 0;
    // If the image had not been reloaded, this commit would write the old contents over the
    // downloaded file.
    ASSERT_EQ(finish(db_.flushSaveDataRequest(&flushed), flushed), kResultDone);
    EXPECT_EQ(readBytes(container()), uploaded);

    // The information measures the disk file.
    dravel::fw::online::setStoreActive(true);
    // Information is refused unless the store flag is set. As no store client is in place, the
    // result is 0 for nothing in the cloud, yet the local size is still filled in.
    const CloudOutcome outcome = info();
    dravel::fw::online::setStoreActive(false);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.info.localSize, std::int32_t(uploaded.size()));
}

} // namespace
