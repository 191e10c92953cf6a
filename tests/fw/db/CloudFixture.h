/*
 * Drives cloud transfers from a test thread and reads back what they leave on disk. The fixture
 * prepares process-wide settings before the database starts and puts them back after it has
 * stopped. Its transfer helpers go through runCloudRecord, which fills the database's request
 * record and steps it until the completion reports a result. The payload and time stamp helpers
 * share one layout, a big-endian 8-byte time, so tests can both forge and inspect transfers.
 */
#pragma once
// A save database whose cloud transfers run without pauses, with its own
// TMPDIR (so the local simulation's private folder is the test's), project
// "P", no store client and no live service; and the helpers the cloud tests
// share.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FileBytes.h"
#include "SaveDbFixture.h"
#include "dravel/fw/online/CloudStorage.h"
#include "dravel/fw/util/Base64.h"
#include "dravel/fw/util/BigEndian.h"
#include "fw/platform/posix/PrivateTempFolder.h"

namespace dravel::test {

// lstat does not follow a link, so a link reports its own mode. The mask drops the file type bits,
// and 0 means the path could not be examined.
inline unsigned modeOf(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? unsigned(status.st_mode & 07777) : 0u;
}

// The payload text decoded by the base64 module alone: 8-byte time, then the container.
inline Bytes decodePayload(const std::string& text)
{
    // The capacity is an upper bound; the second resize cuts the buffer to the bytes really
    // decoded.
    Bytes out(fw::Base64::decodedCapacity(text.size()));
    out.resize(fw::Base64::decode(out.data(), text.c_str()));
    return out;
}

inline std::string encodePayload(std::int64_t time, const Bytes& container)
{
    Bytes payload(8);
    fw::be::put64(payload.data(), std::uint64_t(time));
    payload.insert(payload.end(), container.begin(), container.end());
    // One is taken off the count encode returns, so that the string ends with the base64 text.
    std::string text(fw::Base64::encodedSize(payload.size()), '\0');
    text.resize(fw::Base64::encode(text.data(), payload.data(), payload.size()) - 1);
    return text;
}

// A completion without information leaves info at its defaults. The call count tells a result of 0
// from no completion, and shows a completion that ran twice.
struct CloudOutcome {
    std::int32_t result = 0;
    fw::db::CloudDataInfo info;
    int calls = 0;
};

// Tests fill this by position, so the order of the members matters: {kUpload, false, true} is an
// upload with reset.
struct CloudOrder {
    std::uint8_t kind = fw::db::DatabaseRequest::kKindUpload;
    bool force = false;
    bool reset = false;
    bool infoOnly = false;
};

// Fills the record and steps it as the main frame does until its
// completion has run; the record is free again afterwards.
inline CloudOutcome runCloudRecord(fw::db::Database& db, const CloudOrder& order)
{
    CloudOutcome outcome;
    fw::db::DatabaseRequest& record = db.cloudRequest();
    record.reset();
    record.kind = order.kind;
    record.forceDownload = order.force ? 1 : 0;
    record.resetBeforeUpload = order.reset ? 1 : 0;
    record.infoOnly = order.infoOnly ? 1 : 0;
    record.onComplete = [&outcome](std::int32_t result, fw::db::CloudDataInfo* info) {
        outcome.result = result;
        if (info != nullptr) outcome.info = *info;
        ++outcome.calls;
    };
    // A steady clock keeps the limit unaffected by changes of the system time. On a timeout the
    // failure is recorded and the outcome comes back with calls still 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (outcome.calls == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "cloud record did not complete";
            break;
        }
        db.updateCloudSave(0.016f);
        // Gives the threads that carry out the transfer time to run between two frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(record.isFree());
    return outcome;
}

class CloudTransfer : public SaveDb {
protected:
    static constexpr std::uint8_t kUpload = fw::db::DatabaseRequest::kKindUpload;
    static constexpr std::uint8_t kDownload = fw::db::DatabaseRequest::kKindDownload;

    void SetUp() override
    {
        // The old value is kept in an optional, so that TearDown can tell an unset TMPDIR from an
        // empty one.
        if (const char* old = std::getenv("TMPDIR")) oldTmpDir_ = old;
        std::filesystem::create_directories(dir_.file("T"));
        ::setenv("TMPDIR", dir_.file("T").c_str(), 1);
        fw::db::Database::setProjectName("P");
        fw::db::Database::setCloudPauses(0, 0);
        fw::online::setStoreActive(false);
        SaveDb::SetUp();
    }
    // The database stops first, while its settings still hold. They belong to the whole process
    // and would otherwise carry over into later tests.
    void TearDown() override
    {
        SaveDb::TearDown();
        fw::db::Database::setCloudPauses(1000, 3000);
        fw::db::Database::setProjectName("");
        if (oldTmpDir_) {
            ::setenv("TMPDIR", oldTmpDir_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    CloudOutcome run(const CloudOrder& order) { return runCloudRecord(db_, order); }
    CloudOutcome upload() { return run({kUpload}); }
    CloudOutcome download(bool force) { return run({kDownload, force}); }
    // Asks for information through an upload record whose infoOnly flag is set.
    CloudOutcome info() { return run({kUpload, false, false, true}); }

    std::string container() const { return db_.getContainerPath(); }
    std::string localCopy() const { return fw::platform::PrivateTempFolder::path() + "/P_udat_test.bin"; }
    Bytes localCopyPayload() const
    {
        const Bytes text = readBytes(localCopy());
        return decodePayload(std::string(text.begin(), text.end()));
    }
    void writeTimeStamp(std::int64_t value) const
    {
        Bytes bytes(8);
        fw::be::put64(bytes.data(), std::uint64_t(value));
        writeBytes(db_.getTimeStampPath(), bytes);
    }
    // Gives -1 unless the file holds exactly 8 bytes, which keeps a missing stamp apart from a
    // stored 0.
    std::int64_t timeStamp() const
    {
        const Bytes bytes = readBytes(db_.getTimeStampPath());
        return bytes.size() == 8 ? std::int64_t(fw::be::get64(bytes.data())) : -1;
    }

    std::optional<std::string> oldTmpDir_;
};

} // namespace dravel::test
