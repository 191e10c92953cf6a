// The transfers of the patch run: the sealed list (with its legacy address
// on 404) and the archives of changed files, each over verified https only,
// its body bounded, and written to disk only once it came whole.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "dravel/fw/net/Http.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/frame/PatchDownloader.h"
#include "purchase/EncryptedFile.h"

namespace dravel::fw::frame {
namespace {

constexpr std::string_view kHttpsPrefix = "https://";
constexpr const char* kContentType = "application/octet-stream";
constexpr double kRetryPauseSeconds = 2.0;
constexpr double kArchivePauseSeconds = 0.1;
// The one result code that sends downloadFileList on to the legacy address; any other non-zero
// code ends the list step.
constexpr std::int32_t kListNotFound = -20404;

// Taken from the steady clock, so a change of the system time cannot disturb it. The value is no
// calendar time and serves only to be compared with another one.
std::int64_t nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isHttps(const std::string& url)
{
    return url.compare(0, kHttpsPrefix.size(), kHttpsPrefix) == 0;
}

} // namespace

namespace patch_transfer {

// Whether a progress call is worth a log line: a new byte count, and the
// transfer complete or a new second begun.
struct ProgressLogGate {
    std::int64_t second = 0;
    // -1 differs from any real count, so a first call with 0 bytes can still pass.
    std::int64_t bytes = -1;

    // State changes only on a pass. With a total of 100, 40 bytes in second 7 pass, 60 in the same
    // second do not, 100 pass at once as complete, and a repeated 100 is refused even in second 8.
    // With a total of 0 only the change of second counts.
    bool pass(std::int64_t total, std::int64_t received)
    {
        const std::int64_t now = nowSeconds();
        if (received == bytes || !((total > 0 && received == total) || now != second)) {
            return false;
        }
        second = now;
        bytes = received;
        return true;
    }
};

// A transfer of the patch run: its body refused past `limit` bytes, the
// whole transfer bounded by `deadlineMs`, and cancelled when the run is
// aborted.
class BoundedTransfer : public net::Http {
protected:
    // Keeps a reference to the abort flag, so the owner must outlive the request. The requests
    // here are locals of the owner's own methods, which ensures it.
    BoundedTransfer(const std::atomic<std::int32_t>& abort, std::uint64_t limit, std::int64_t deadlineMs)
        : abort_(abort)
    {
        maxBodyBytes_ = limit;
        deadlineMs_ = deadlineMs;
    }

    // Must be called from onProgress of each derived class, as nothing here polls the abort flag
    // otherwise. It only raises cancelRequested_, and only between start and end of the transfer.
    void cancelWhenNeeded()
    {
        const bool running = started_.load(std::memory_order_relaxed) && !done_.load(std::memory_order_relaxed);
        if (running && abort_.load(std::memory_order_relaxed) != 0) {
            cancelRequested_.store(true, std::memory_order_relaxed);
        }
    }

    ProgressLogGate gate_;

private:
    const std::atomic<std::int32_t>& abort_;
};

} // namespace patch_transfer

class PatchDownloader::filelistdownloader final : public patch_transfer::BoundedTransfer {
public:
    explicit filelistdownloader(PatchDownloader& owner) : BoundedTransfer(owner.abort_, kMaxListBytes, kListDeadlineMs)
    {
    }

    void onProgress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t, std::int64_t) override
    {
        // Comes before the gate, so an abort is noticed on calls that print nothing too.
        cancelWhenNeeded();
        if (gate_.pass(downloadTotal, downloaded)) {
            debugPrint("download filelist %d/%d\n", static_cast<int>(downloaded), static_cast<int>(downloadTotal));
        }
    }
};

// Its byte counts go to the progress record.
class PatchDownloader::archivedownloader final : public patch_transfer::BoundedTransfer {
public:
    archivedownloader(PatchDownloader& owner, std::uint64_t limit)
        : BoundedTransfer(owner.abort_, limit, kArchiveDeadlineMs), progress_(owner.progress_)
    {
    }

    void onProgress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t, std::int64_t) override
    {
        cancelWhenNeeded();
        // Stored at every call, outside the gate: the gate limits the log, not the progress
        // record.
        progress_.currentTotalBytes.store(static_cast<std::int32_t>(downloadTotal), std::memory_order_relaxed);
        progress_.currentDoneBytes.store(static_cast<std::int32_t>(downloaded), std::memory_order_relaxed);
        if (gate_.pass(downloadTotal, downloaded)) {
            debugPrint("download archive index = %d totalcount = %d dlsize = %d totalsize = %d\n",
                       progress_.currentIndex.load(std::memory_order_relaxed),
                       progress_.totalCount.load(std::memory_order_relaxed), static_cast<int>(downloaded),
                       static_cast<int>(downloadTotal));
        }
    }

private:
    Progress& progress_;
};

namespace {

// The transfer's result code; a URL that is not https is never asked for,
// and a body past the request's limit ends as cancelled.
std::int32_t transferPatchFile(net::Http& request)
{
    if (!isHttps(request.url_)) {
        debugPrint("patch transfer refused: <%s> is not https\n", request.url_.c_str());
        return net::Http::kTransferFailed;
    }
    request.httpsOnly_ = true;
    request.addHeader("Content-Type", kContentType);
    request.perform(net::Http::RequestLogType::Summary);
    // Tested before the result code, so an oversized body is reported as kCancelled whatever code
    // the request holds.
    if (request.bodyRefused_) {
        debugPrint("patch transfer <%s>: body over %llu bytes\n", request.url_.c_str(),
                   static_cast<unsigned long long>(request.maxBodyBytes_));
        request.body_.clear();
        return net::Http::kCancelled;
    }
    const std::int32_t code = request.getResultCode();
    if (code != 0) {
        // A failed transfer may have left part of a body; clearing it means that bytes reach a
        // caller only together with code 0.
        request.body_.clear();
        debugPrint("patch transfer <%s> failed: %d\n", request.url_.c_str(), code);
    }
    return code;
}

// Negative on failure, whether the parent folders or the file itself could not be made.
std::int32_t writeWorkFile(const std::string& path, const void* data, std::size_t length)
{
    if (util::FileUtil::makeParentDirectories(path, PatchDownloader::kFolderMode) < 0) {
        return -1;
    }
    return util::FileUtil::writeFile(path, data, length, PatchDownloader::kFileMode);
}

} // namespace

// Fetches the list, keeps the body as received, decrypts it, writes the plain form and passes that
// to unpackFileList, whose code becomes the result. A failure at an earlier step sets its own code
// and skips the rest.
void PatchDownloader::downloadFileList(const thread::JobManager::JobStartInfo&)
{
    const std::string workDirectory = patchDirectory();
    bool fromFileListUrl = true;
    std::string url = fileListUrl_;
    std::vector<std::uint8_t> body;
    while (true) {
        // A new request for each address, so no body or cancel flag carries over from the one
        // before.
        filelistdownloader request(*this);
        request.url_ = url;
        const std::int32_t code = transferPatchFile(request);
        // The flag allows this switch once: a second "not found", now from the legacy address,
        // falls through to the error return, so the loop runs at most twice.
        if (code == kListNotFound && fromFileListUrl) {
            fromFileListUrl = false;
            url = legacyFileListUrl_;
            continue;
        }
        if (code != 0) {
            setResult(code);
            return;
        }
        body = std::move(request.body_);
        break;
    }
    if (body.empty()) {
        setResult(kEmptyBody);
        return;
    }
    // Has to come before the decryption, which overwrites body in place.
    if (writeWorkFile(workDirectory + kDownloadedListName, body.data(), body.size()) < 0) {
        setResult(kListWriteFailed);
        return;
    }
    // The key comes from the address that answered: after the fallback, url holds the legacy
    // address and the key follows it.
    const std::string key = nameStem(url);
    // The return value is negative on failure, else the length of the plain text now at the front
    // of body; only that many bytes are written below.
    const int plain = purchase::EncryptedFile::decrypt(key.data(), key.size(), body.data(), body.size());
    if (plain < 0) {
        setResult(kListDecryptFailed);
        return;
    }
    const std::string plainPath = workDirectory + kPlainListName;
    if (writeWorkFile(plainPath, body.data(), static_cast<std::size_t>(plain)) < 0) {
        setResult(kListWriteFailed);
        return;
    }
    setResult(unpackFileList(plainPath, fromFileListUrl));
}

// Fetches in list order and stops at the first failure, setting a result only then. Archives
// already in place stay there, and a later run skips them. currentIndex counts finished archives:
// with three to fetch it is 0 during the first and 3 at the end.
void PatchDownloader::downloadArchive(const thread::JobManager::JobStartInfo&)
{
    progress_.totalCount.store(static_cast<std::int32_t>(fetchList_.size()), std::memory_order_relaxed);
    progress_.currentIndex.store(0, std::memory_order_relaxed);
    for (std::size_t index = 0; index < fetchList_.size(); ++index) {
        const std::int32_t code = fetchArchive(index);
        if (code != 0) {
            setResult(code);
            return;
        }
        pause(kArchivePauseSeconds);
        progress_.currentIndex.fetch_add(1, std::memory_order_relaxed);
    }
}

// Returns 0 once the archive is at its local path, else the code that downloadArchive sets as the
// result.
std::int32_t PatchDownloader::fetchArchive(std::size_t index)
{
    const std::string& name = fetchList_[index];
    const std::string local = patchDirectory() + name;
    util::FileUtil::makeParentDirectories(local, kFolderMode);
    // Reset before the existence test, so that a skipped archive does not show the byte counts of
    // the previous one.
    progress_.currentTotalBytes.store(0, std::memory_order_relaxed);
    progress_.currentDoneBytes.store(0, std::memory_order_relaxed);
    // An archive left by an earlier attempt is not fetched again.
    if (util::FileUtil::exists(local)) {
        return 0;
    }
    const std::uint64_t limit = archiveByteLimit(name);
    std::vector<std::uint8_t> body;
    for (int attempt = 1;; ++attempt) {
        archivedownloader request(*this, limit);
        request.url_ = patchInfo_->patchUrl + "/" + name;
        request.connectTimeoutMs_ = kArchiveTimeoutMs;
        request.lowSpeedTimeMs_ = kArchiveTimeoutMs;
        const std::int32_t code = transferPatchFile(request);
        if (code == 0) {
            body = std::move(request.body_);
            break;
        }
        // Two attempts at most: the first failure, whatever its code, is followed by a pause of 2
        // seconds, and the second gives the code returned.
        if (attempt == 2) {
            return code;
        }
        pause(kRetryPauseSeconds);
    }
    if (body.empty()) {
        return kEmptyBody;
    }
    // Written under another name and then renamed, because the test above takes any file at the
    // final path as a finished archive. A write cut short leaves only the ".tmp" file, which that
    // test does not look at.
    const std::string temporary = local + ".tmp";
    if (util::FileUtil::writeFile(temporary, body.data(), body.size(), kFileMode) < 0) {
        return kArchiveWriteFailed;
    }
    util::FileControl::rename(temporary, local, true);
    // The presence of the file decides the result, not what rename returns.
    return util::FileUtil::exists(local) ? 0 : kArchiveMissing;
}

// The first entry that names this archive and gives a size sets the limit: a size of 5000 allows
// 5000 bytes, a negative one 0. Without such an entry the general limit applies.
std::uint64_t PatchDownloader::archiveByteLimit(const std::string& name) const
{
    for (const FileEntry& entry : fileEntries_) {
        // A negative index turns into a huge unsigned value, so the bounds test below stops it
        // before archiveNames_ is read.
        const auto index = static_cast<std::size_t>(entry.archiveIndex);
        if (entry.archiveSizeGiven && index < archiveNames_.size() && archiveNames_[index] == name) {
            // An archive announced as empty has no bytes to take.
            return static_cast<std::uint64_t>(std::max(entry.archiveSize, 0));
        }
    }
    return kMaxUnlistedArchiveBytes;
}

} // namespace dravel::fw::frame
