// The download machine: names queued by the sound and movie faces are
// checked on the worker, and each unit found missing is found, downloaded and
// installed through the server client, one file after another, while the
// listener of the current sub-frame shows the batch.
//
// Sections: name queue | permits and listener | machine | check on the worker
#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "game/app/loader/Loader.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::loader {
namespace FileUtil = dravel::fw::util::FileUtil;
namespace FileControl = dravel::fw::util::FileControl;
namespace {

enum DownloadState : std::int32_t {
    kIdle = 0,
    kNextFile = 1,
    kWaitCheck = 2,
    kFind = 4,
    kDownload = 5,
    kInstall = 6,
    kFailed = 7,
    kWaitRetry = 8,
    kFinished = 9,
};

// Results of the check; a failing file keeps its error code instead.
constexpr std::int32_t kCheckPending = 0;
constexpr std::int32_t kNothingToDownload = -1;
constexpr std::int32_t kDownloadNeeded = 1;
// The loader's own refusals, apart from the server client's codes. No retry
// can mend them, so they end the file rather than being tried again.
constexpr std::int32_t kErrorPatternRefused = -101;
constexpr std::int32_t kErrorNameRefused = -102;

constexpr std::size_t kMaxPattern = 128;
constexpr std::size_t kMaxServerName = 128;
// A cut data file loses its end first, so the end of an entry tells whether
// the entry is there without reading all of it (a movie runs to hundreds of MB).
constexpr std::int32_t kCheckTailBytes = 64;

// The unit name is data: taken literally, not as a pattern of its own.
std::string escapeForPattern(std::string_view text)
{
    static constexpr std::string_view kSpecial = "\\^$.|?*+()[]{}";
    std::string escaped;
    for (const char c : text) {
        if (kSpecial.find(c) != std::string_view::npos) {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// The server's answer names a server file, "/folder/.../name": at most 128
// characters, each piece between the '/' of [A-Za-z0-9._-] with no leading
// dot (which also rules out "." and ".."), so the local archive it gives
// stays a plain name of the download folder.
bool isAcceptableServerName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxServerName || name.front() != '/') {
        return false;
    }
    std::size_t start = 1;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view piece = name.substr(start, end - start);
        if (piece.empty() || piece.front() == '.' || !std::all_of(piece.begin(), piece.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-';
            })) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool isRefusal(std::int32_t code)
{
    return code == kErrorPatternRefused || code == kErrorNameRefused;
}

std::int32_t toProgressBytes(std::int64_t bytes)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(bytes, 0, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// --- name queue ----------------------------------------------------------------

bool Loader::pushDownloadName(const char* name)
{
    std::lock_guard<std::mutex> lock(queueLock_);
    if (downloadCount_ == kDownloadQueueSlots - 1) {
        return false;
    }
    downloadNames_[downloadTail_] = name != nullptr ? name : "";
    downloadTail_ = static_cast<std::uint16_t>((downloadTail_ + 1) % kDownloadQueueSlots);
    ++downloadCount_;
    return true;
}

// queueLock_ held.
void Loader::clearDownloadNames()
{
    downloadHead_ = 0;
    downloadTail_ = 0;
    downloadCount_ = 0;
}

bool Loader::isDownloading() const
{
    std::lock_guard<std::mutex> lock(queueLock_);
    return downloadCount_ != 0 || downloadState_.load() != kIdle;
}

void Loader::abortDownloads()
{
    std::lock_guard<std::mutex> lock(queueLock_);
    purchase::Client::instance().requestAbort();
    abortFlag_.store(true);
    clearDownloadNames();
}

// Waiting reads of `name` give up once their next attempt fails too.
void Loader::settleWaits(const std::string& name)
{
    std::lock_guard<std::mutex> lock(queueLock_);
    for (DownloadWait* wait : downloadWaits_) {
        if (wait->name == name) {
            wait->nothingToDownload = true;
        }
    }
}

// --- permits and listener ---------------------------------------------------------

void Loader::enableDownloads()
{
    ++downloadPermits_;
}

void Loader::disableDownloads()
{
    abortFlag_.store(false);
    --downloadPermits_;
}

void Loader::setDownloadListener(IDownloadListener* listener)
{
    listener_ = listener;
}

std::int32_t Loader::downloadState() const
{
    return downloadState_.load();
}

void Loader::setDownloadWaitTimeout(std::chrono::milliseconds timeout)
{
    downloadWaitMs_.store(timeout.count());
}

// --- machine ------------------------------------------------------------------------

void Loader::stepDownloads()
{
    purchase::Client& client = purchase::Client::instance();
    switch (downloadState_.load()) {
    case kIdle:
        startBatch();
        break;
    case kNextFile:
        stepNextFile();
        break;
    case kWaitCheck: {
        const std::int32_t result = checkResult_.load(std::memory_order_acquire);
        if (result == kNothingToDownload) {
            settleWaits(currentName_);
            finishFile();
        } else if (result == kDownloadNeeded) {
            downloadState_.store(kFind);
        }
        break;
    }
    case kFind:
        stepFind();
        break;
    case kDownload: {
        const std::int64_t total = clientProgress_.bytesTotal;
        progress_.bytesTotal = toProgressBytes(total);
        progress_.bytesDone = total > 0 ? toProgressBytes(std::min(clientProgress_.bytesDone, total)) : 0;
        const int result = client.downloadFile(foundFile_, &clientProgress_);
        if (result < 0) {
            failFile(result);
        } else if (result > 0) {
            clientProgress_ = {};
            downloadState_.store(kInstall);
        }
        break;
    }
    case kInstall: {
        const int result = client.unpackDownloadedFile(foundFile_, &clientProgress_);
        if (result < 0) {
            failFile(result);
        } else if (result > 0) {
            finishFile();
        }
        break;
    }
    case kFailed:
        stepFailed();
        break;
    case kWaitRetry:
        if (listener_ == nullptr) {
            downloadState_.store(kFind);
        } else if (abortFlag_.load()) {
            listener_->onDownloadRetry(false);
            downloadState_.store(kFind);
        }
        break;
    case kFinished:
        if (listener_ != nullptr) {
            listener_->onDownloadFinish(false, &progress_);
        }
        downloadState_.store(kIdle);
        break;
    default:
        break;
    }
}

void Loader::startBatch()
{
    if (downloadPermits_ <= 0) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        if (downloadCount_ == 0) {
            return;
        }
        progress_ = {downloadCount_, 0, 0, 0};
        downloadState_.store(kNextFile);
    }
    const bool background = movieWaiting_.load() == 0 && soundWaiting_.load() == 0;
    // Outside the queue lock: the listener may ask isDownloading.
    if (listener_ != nullptr) {
        listener_->onDownloadStart(background, &progress_);
    }
}

void Loader::stepNextFile()
{
    LoadCommand command;
    command.type = kCommandCheckDownload;
    command.id = -1;
    // Reset before the command is queued: the worker may run it at once.
    checkResult_.store(kCheckPending, std::memory_order_relaxed);
    currentUnit_.clear();
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        if (downloadCount_ == 0) {
            downloadState_.store(kFinished);
            return;
        }
        std::string& name = downloadNames_[downloadHead_];
        const std::size_t length = std::min(name.size(), sizeof(command.resname) - 1);
        std::memcpy(command.resname, name.data(), length);
        // With the command queue full the name stays at the head for the
        // next frame.
        if (!queue_.push(command)) {
            MIREL_LOG_ERROR("command queue full: download check <%s> waits", command.resname);
            return;
        }
        currentName_ = std::move(name);
        downloadHead_ = static_cast<std::uint16_t>((downloadHead_ + 1) % kDownloadQueueSlots);
        --downloadCount_;
        downloadState_.store(kWaitCheck);
    }
    workSignal_.post();
}

void Loader::stepFind()
{
    const std::string pattern = ".*" + escapeForPattern(currentUnit_);
    if (currentUnit_.empty() || pattern.size() > kMaxPattern) {
        MIREL_LOG_ERROR("download unit <%s> of <%s> makes no pattern", currentUnit_.c_str(), currentName_.c_str());
        failFile(kErrorPatternRefused);
        return;
    }
    const int result =
        purchase::Client::instance().findFile(foundFile_, purchase::Client::kFoundNameCapacity, pattern.c_str());
    if (result < 0) {
        failFile(result);
    } else if (result > 0) {
        if (!isAcceptableServerName(foundFile_)) {
            MIREL_LOG_ERROR("server file <%s> for unit <%s> refused", foundFile_, currentUnit_.c_str());
            failFile(kErrorNameRefused);
            return;
        }
        clientProgress_ = {};
        downloadState_.store(kDownload);
    }
}

void Loader::stepFailed()
{
    const std::int32_t code = checkResult_.load();
    MIREL_LOG_ERROR("download of <%s> failed (%d)", currentName_.c_str(), code);
    if (isRefusal(code)) {
        settleWaits(currentName_);
    }
    if (listener_ != nullptr) {
        // The batch is given up; waiting reads queue their names again.
        std::lock_guard<std::mutex> lock(queueLock_);
        clearDownloadNames();
        downloadState_.store(kFinished);
        return;
    }
    // Without a listener a server failure is tried again until it succeeds;
    // a refusal would fail the same way every time, so its file is dropped.
    downloadState_.store(isRefusal(code) ? kNextFile : kWaitRetry);
}

void Loader::finishFile()
{
    ++progress_.filesDone;
    downloadState_.store(progress_.filesDone < progress_.filesTotal ? kNextFile : kFinished);
}

void Loader::failFile(std::int32_t code)
{
    checkResult_.store(code);
    downloadState_.store(kFailed);
}

// --- check on the worker ------------------------------------------------------------

// fileLock_ held.
void Loader::checkDownload(const LoadCommand& command)
{
    const FileEntry* entry = resolveResource(command.resname);
    if (entry == nullptr) {
        // The faces only queue names they resolved; one that no longer
        // resolves has nothing a download could bring, and must not leave
        // the machine waiting for a result.
        checkResult_.store(kNothingToDownload, std::memory_order_release);
        MIREL_LOG_ERROR("res <%s> is not found.", command.resname);
        MIREL_ASSERT(false);
        return;
    }
    const std::string& datPath = fileDatabase_.pack(entry->pack).datPath;
    bool present = false;
    const FileUtil::OpenFile file(FileUtil::open(datPath, FileControl::kRead, FileUtil::kReadMode));
    if (file.isOpen()) {
        // A broken index line cannot be mended by a download either.
        if (entry->size <= 0 || entry->offset < 0) {
            present = true;
        } else {
            std::uint8_t tail[kCheckTailBytes];
            const std::int32_t length = std::min(entry->size, kCheckTailBytes);
            present = FileUtil::readFileAt(datPath, entry->offset + entry->size - length, tail, length) == length;
        }
    }
    if (!present) {
        currentUnit_ = entry->downloadUnit;
    }
    checkResult_.store(present ? kNothingToDownload : kDownloadNeeded, std::memory_order_release);
}

} // namespace mirel::app::loader
