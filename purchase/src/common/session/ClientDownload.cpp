// The file operations callers poll: the search by pattern (operation 10), the
// download (operation 12 in six phases: the size request, then the worker's
// task 4) and the unpack of a downloaded archive (task 5 or 6, counted as
// operation 12). Each copies the progress record to its caller on every call.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "dravel/fw/util/BigEndian.h"
#include "purchase/Client.h"
#include "ClientAnswers.h"
#include "Client_local.h"
#include "purchase/Entry.h"

namespace purchase {

namespace {

constexpr int kFindFile = 10;
constexpr int kFileSize = 12;
constexpr std::int64_t kLargestFile = (std::int64_t{1} << 31) - 1;
// The first 25 bytes of a record are cleared when an operation starts.
constexpr std::size_t kClearedHead = 25;

std::int64_t wallSeconds()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

void copyName(char (&field)[Client::kFoundNameCapacity], const char* name)
{
    // The whole field is cleared because downloadFile sends all of it; the tail of a longer
    // earlier name would otherwise go out too. A null name gives an empty field.
    std::memset(field, 0, sizeof field);
    if (name != nullptr) {
        std::memcpy(field, name, strnlen(name, sizeof field - 1));
    }
}

} // namespace

int Client::findFile(char* name, std::size_t capacity, const char* pattern)
{
    return runOperation(
        kFindFile,
        [pattern](std::uint8_t* payload) {
            if (pattern != nullptr) {
                std::memcpy(payload, pattern, strnlen(pattern, kPatternSize));
            }
        },
        [name, capacity](int result, const std::uint8_t* payload) {
            // On a failed result the caller's name stays untouched. The capacity test also keeps
            // capacity - 1 from wrapping around.
            if (result >= 0 && name != nullptr && capacity > 0) {
                const std::string found = session::fieldText(payload, std::min(capacity - 1, kFoundNameCapacity - 1));
                std::memcpy(name, found.c_str(), found.size() + 1);
            }
            return result;
        });
}

// Names the local archive after the folder that holds the server file: "patch/v12/file.zip" gives
// "<data>/tmp/v12.dat". Two slashes with a text between them are needed, so "v12/file.zip" and
// "a//file.zip" give -1. A backslash is refused because the download task turns it into a slash,
// which would move the file into a subfolder. A path that does not fit is refused, not cut.
int Client::getLocalArchivePath(const char* name, char (&out)[kPathCapacity]) const
{
    const std::string text = name != nullptr ? name : "";
    const std::size_t last = text.size() > 1 ? text.rfind('/') : std::string::npos;
    // A slash at position 0 has no folder before it, and last - 1 below would wrap around.
    if (last == std::string::npos || last == 0) {
        return -1;
    }
    const std::size_t before = text.rfind('/', last - 1);
    if (before == std::string::npos) {
        return -1;
    }
    const std::string folder = text.substr(before + 1, last - before - 1);
    // The folder name becomes a file name of the tmp folder: it must stay one.
    if (folder.empty() || folder.find('\\') != std::string::npos) {
        return -1;
    }
    const std::string path = dataRoot() + "/tmp/" + folder + ".dat";
    if (path.size() >= kPathCapacity) {
        return -1;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return 0;
}

// Each call runs one phase and returns 0 until the last, which returns the result. Phases 0 to 2
// ask for the size, 3 waits for the transfer, 4 holds the end back and 5 reports. The name is read
// in phase 0 only; later calls just poll. Phase and task result are shared with
// unpackDownloadedFile, and the gate gets the same number for both, so one must be polled to its
// end before the other starts.
int Client::downloadFile(const char* name, FileTransferProgress* out)
{
    if (const int gate = gateOperation(kFileSize); gate < 0) {
        return gate;
    }
    switch (phase_) {
    case 0: {
        clearProgressHead(out);
        downloadDone_.store(false, std::memory_order_release);
        std::memset(localArchivePath_, 0, sizeof localArchivePath_);
        downloadStart_ = wallSeconds();
        beginOperation(kFileSize);
        copyName(downloadName_, name);
        std::memcpy(request_.data() + packet_offset::kPayload, downloadName_, sizeof downloadName_);
        pushTask(session::kExchangeTask);
        phase_ = 1;
        break;
    }
    case 1:
        // 0 means the exchange is still running; success and failure both leave it.
        if (taskResult() != 0) {
            phase_ = 2;
        }
        break;
    case 2: {
        if (taskResult() < 0) {
            phase_ = 5;
            break;
        }
        const auto size = static_cast<std::int64_t>(dravel::fw::be::get64(response_.data() + packet_offset::kPayload));
        // The transfer counts in 32 bits: a size it cannot count is refused
        // before anything is written.
        if (size < 0 || size > kLargestFile) {
            log("file size error %lld\n", static_cast<long long>(size));
            taskResult_.store(kErrorBadAnswer, std::memory_order_release);
            phase_ = 5;
            break;
        }
        // Stored before the task is pushed, because the worker takes the total from this record.
        FileTransferProgress started;
        started.bytesTotal = size;
        started.sizeKnown = 1;
        storeProgress(started);
        // The size exchange left a nonzero result; without this reset phase 3 could take it for
        // the end of the transfer.
        taskResult_.store(0, std::memory_order_release);
        pushTask(session::kDownloadTask);
        phase_ = 3;
        break;
    }
    case 3:
        // On failure the task stores its result before it sets downloadDone_, so the error is
        // already visible when phase 5 reads it.
        if (taskResult() != 0 || downloadDone_.load(std::memory_order_acquire)) {
            phase_ = 4;
        }
        break;
    case 4:
        // The clock counts whole seconds: a start at 100 passes at 102, so a download lasts more
        // than one second for its caller.
        if (wallSeconds() > downloadStart_ + 1) {
            phase_ = 5;
        }
        break;
    default: {
        const int task = taskResult();
        // An error outranks the record; on success the task has raised finished to 1, which
        // becomes the return value.
        const int result = task != 0 ? task : progress().finished;
        if (result > 0) {
            // The download task reduces the chunk size when its first step fails. Only a completed
            // download restores it, so retries keep the small chunks.
            setChunkSize(session::kFullChunk);
        }
        copyProgress(out);
        return endFileOperation(result);
    }
    }
    copyProgress(out);
    return 0;
}

int Client::unpackDownloadedFile(const char* name, FileTransferProgress* out)
{
    if (const int gate = gateOperation(kFileSize); gate < 0) {
        return gate;
    }
    switch (phase_) {
    case 0:
        clearProgressHead(out);
        downloadDone_.store(false, std::memory_order_release);
        downloadStart_ = 0;
        std::memset(localArchivePath_, 0, sizeof localArchivePath_);
        copyName(downloadName_, name);
        // Cleared here, not only by the task: the result of an earlier
        // operation must not pass for this one's before the task begins.
        taskResult_.store(0, std::memory_order_release);
        currentOperation_.store(kFileSize, std::memory_order_release);
        // "personal" anywhere in the name unpacks into the patch root and updates the app version;
        // other archives go into its "append" folder.
        pushTask(std::strstr(downloadName_, "personal") != nullptr ? session::kUnpackPatchTask
                                                                   : session::kUnpackAppendTask);
        phase_ = 1;
        break;
    case 1:
        if (taskResult() != 0 || downloadDone_.load(std::memory_order_acquire)) {
            phase_ = 2;
        }
        break;
    default: {
        // The unpack task leaves 0 on success, reported as 1 because 0 tells the caller to keep
        // polling.
        const int task = taskResult();
        copyProgress(out);
        return endFileOperation(task != 0 ? task : 1);
    }
    }
    copyProgress(out);
    return 0;
}

int Client::endFileOperation(int result)
{
    // Frees the operation and returns to phase 0, so the next call of either file operation starts
    // afresh. taskResult_ keeps its value, which is why both clear it before pushing their file
    // task.
    currentOperation_.store(kNoOperation, std::memory_order_release);
    phase_ = 0;
    if (tcpMode()) {
        closeConnection();
    }
    return result;
}

FileTransferProgress Client::progress() const
{
    std::lock_guard lock(progressLock_);
    return progress_;
}

void Client::storeProgress(const FileTransferProgress& progress)
{
    // The worker stores while callers poll; replacing the whole record under the lock keeps a
    // reader from seeing a mix of two states.
    std::lock_guard lock(progressLock_);
    progress_ = progress;
}

void Client::copyProgress(FileTransferProgress* out) const
{
    if (out != nullptr) {
        std::lock_guard lock(progressLock_);
        *out = progress_;
    }
}

void Client::clearProgressHead(FileTransferProgress* out)
{
    if (out != nullptr) {
        // Only the head is cleared, in the caller's record and the shared one alike; the bytes
        // after it keep their old content.
        std::memset(static_cast<void*>(out), 0, kClearedHead);
    }
    std::lock_guard lock(progressLock_);
    std::memset(static_cast<void*>(&progress_), 0, kClearedHead);
}

void Client::onProgress(const FileArchiver::Progress& archived)
{
    FileTransferProgress progress;
    progress.bytesDone = archived.bytesDone;
    progress.bytesTotal = archived.bytesTotal;
    // During an unpack this field carries the archive's number of files, not the 1 that a download
    // stores.
    progress.sizeKnown = archived.filesTotal;
    std::memcpy(progress.text, archived.message, sizeof progress.text - 1);
    storeProgress(progress);
}

} // namespace purchase
