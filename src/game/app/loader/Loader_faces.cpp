// The loader as the media library's source of sound data and of movie data:
// developer overrides and loose sound files first, then the packs. A pack
// read that does not bring every byte asked for queues the resource for the
// download machine and waits for it, holding no lock while it sleeps.
//
// Sections: waiting for a download | sound face | movie face
#include <algorithm>
#include <limits>
#include <thread>

#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/StringUtil.h"
#include "game/app/loader/Loader.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::loader {
namespace FileUtil = dravel::fw::util::FileUtil;
namespace FileControl = dravel::fw::util::FileControl;
namespace {

constexpr std::chrono::milliseconds kWaitStep{500};

// Runs `action` when the scope ends, however it ends.
template <typename Action>
class OnExit {
public:
    explicit OnExit(Action action) : action_(std::move(action)) {}
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;
    ~OnExit() { action_(); }

private:
    Action action_;
};

// The bytes read, or -1 when fewer came back than asked: the data file may
// be cut short, and a download fills it.
std::int32_t readAll(const std::string& path, std::int64_t at, void* buffer, std::int32_t length)
{
    const std::int32_t read = FileUtil::readFileAt(path, at, buffer, length);
    return read == length ? read : -1;
}

// The file's length, or -1 when it does not open.
std::int64_t fileLength(const std::string& path)
{
    const FileUtil::OpenFile file(FileUtil::open(path, FileControl::kRead, FileUtil::kReadMode));
    return file.isOpen() ? FileUtil::lseek(file.get(), 0, 2) : -1;
}

// Sound names come from scripts: they must not climb out of the sound folder.
bool isLooseSoundName(const std::string& name)
{
    return !name.empty() && name.find('\0') == std::string::npos && !dravel::fw::StringUtil::hasParentPiece(name);
}

void reportNotFound(const std::string& name)
{
    MIREL_LOG_ERROR("file <%s> is not found.", name.c_str());
    MIREL_ASSERT(false);
}

} // namespace

// --- waiting for a download ----------------------------------------------------------

// False when the read should give up: the machine found nothing a download
// could mend for the name, or no download came within the time-out.
bool Loader::awaitDownload(DownloadWait& wait, std::atomic<std::int32_t>& waiting)
{
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        if (wait.nothingToDownload) {
            MIREL_LOG_ERROR("file <%s> cannot be read and has nothing to download", wait.name.c_str());
            return false;
        }
        if (!wait.listed) {
            downloadWaits_.push_back(&wait);
            wait.listed = true;
        }
    }
    // Counted before the name is queued, so the batch it starts is not
    // reported as a background one.
    waiting.fetch_add(1);
    // A full queue drops the name; the next attempt queues it again.
    pushDownloadName(wait.name.c_str());
    bool idle = false;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(queueLock_);
            idle = downloadCount_ == 0 && downloadState_.load() == 0;
        }
        const auto now = std::chrono::steady_clock::now();
        if (idle || now >= wait.deadline) {
            break;
        }
        std::this_thread::sleep_until(std::min(now + kWaitStep, wait.deadline));
    }
    waiting.fetch_sub(1);
    if (!idle) {
        MIREL_LOG_ERROR("file <%s>: no download within %lld ms", wait.name.c_str(),
                        static_cast<long long>(downloadWaitMs_.load()));
    }
    return idle;
}

void Loader::endWait(DownloadWait& wait)
{
    if (!wait.listed) {
        return;
    }
    std::lock_guard<std::mutex> lock(queueLock_);
    downloadWaits_.remove(&wait);
    wait.listed = false;
}

std::chrono::steady_clock::time_point Loader::downloadDeadline() const
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(downloadWaitMs_.load());
}

// --- sound face ------------------------------------------------------------------------

std::int32_t Loader::getSize(const tvn::sound::SoundResourceId& id)
{
    const std::string& name = id.name;
    std::lock_guard<std::mutex> lock(fileLock_);
    std::int64_t length = -1;
    if (const std::string* debugPath = findDebugSound(name.c_str())) {
        length = fileLength(*debugPath);
    }
    if (length < 0 && isLooseSoundName(name)) {
        length = fileLength(resourceRoot_ + "/sound/" + name);
    }
    if (length >= 0) {
        return static_cast<std::int32_t>(std::min<std::int64_t>(length, std::numeric_limits<std::int32_t>::max()));
    }
    if (const FileEntry* entry = resolveResource(name)) {
        return entry->size;
    }
    reportNotFound(name);
    return -1;
}

std::int32_t Loader::readData(const tvn::sound::SoundResourceId& id, std::int32_t offset, void* buffer,
                              std::int32_t size)
{
    const std::string& name = id.name;
    // A negative offset would read the bytes before the entry in its pack.
    if (offset < 0 || size < 0) {
        return -1;
    }
    std::string loosePath;
    {
        std::lock_guard<std::mutex> lock(fileLock_);
        if (const std::string* debugPath = findDebugSound(name.c_str()); debugPath && FileUtil::exists(*debugPath)) {
            loosePath = *debugPath;
        } else if (isLooseSoundName(name) && FileUtil::exists(resourceRoot_ + "/sound/" + name)) {
            loosePath = resourceRoot_ + "/sound/" + name;
        }
    }
    if (!loosePath.empty()) {
        return FileUtil::readFileAt(loosePath, offset, buffer, size);
    }

    DownloadWait wait{name, downloadDeadline()};
    const OnExit unlist([this, &wait] { endWait(wait); });
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(fileLock_);
            // The media library asks the size before it reads, and that logged the load: a voice read in
            // pieces would log it again for every piece.
            const FileEntry* entry = resolveResource(name, false);
            if (entry == nullptr) {
                reportNotFound(name);
                return -1;
            }
            if (offset >= entry->size) {
                return 0;
            }
            const std::int32_t length = std::min(size, entry->size - offset);
            const std::int32_t read =
                readAll(fileDatabase_.pack(entry->pack).datPath, entry->offset + offset, buffer, length);
            if (read >= 0) {
                return read;
            }
        }
        if (!awaitDownload(wait, soundWaiting_)) {
            return -1;
        }
    }
}

// --- movie face -------------------------------------------------------------------------

std::intptr_t Loader::open(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(fileLock_);
    const FileEntry* entry = resolveResource(name);
    if (entry == nullptr) {
        return 0;
    }
    const std::intptr_t handle = nextMovieHandle_++;
    movieHandles_.emplace(handle, MovieHandle{0, *entry, fileDatabase_.pack(entry->pack).datPath});
    return handle;
}

std::int64_t Loader::read(void* buffer, std::size_t elementSize, std::size_t count, std::intptr_t handle)
{
    DownloadWait wait;
    const OnExit unlist([this, &wait] { endWait(wait); });
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(fileLock_);
            // Looked up again after every wait: another thread may have closed it.
            const auto found = movieHandles_.find(handle);
            if (found == movieHandles_.end()) {
                return 0;
            }
            MovieHandle& movie = found->second;
            const std::int64_t left = std::max<std::int64_t>(movie.entry.size - movie.position, 0);
            const bool huge = count != 0 && elementSize > std::numeric_limits<std::size_t>::max() / count;
            const std::int64_t length =
                huge ? left : static_cast<std::int64_t>(std::min<std::uint64_t>(elementSize * count, left));
            if (length <= 0) {
                return 0;
            }
            const std::int32_t read =
                readAll(movie.datPath, movie.entry.offset + movie.position, buffer, static_cast<std::int32_t>(length));
            if (read >= 0) {
                movie.position += read;
                return read;
            }
            if (wait.name.empty()) {
                wait.name = movie.entry.name + "." + movie.entry.ext;
                wait.deadline = downloadDeadline();
            }
        }
        if (!awaitDownload(wait, movieWaiting_)) {
            return -1;
        }
    }
}

std::int64_t Loader::seek(std::intptr_t handle, std::int32_t offset, std::int32_t origin)
{
    std::lock_guard<std::mutex> lock(fileLock_);
    const auto found = movieHandles_.find(handle);
    if (found == movieHandles_.end()) {
        return 0;
    }
    MovieHandle& movie = found->second;
    std::int64_t base = 0;
    switch (origin) {
    case 0:
        break;
    case 1:
        base = movie.position;
        break;
    case 2:
        base = movie.entry.size;
        break;
    default:
        return 0;
    }
    // Held to the entry: a position outside it would read its neighbours.
    movie.position = std::clamp<std::int64_t>(base + offset, 0, std::max(movie.entry.size, 0));
    return movie.position;
}

std::int32_t Loader::close(std::intptr_t handle)
{
    std::lock_guard<std::mutex> lock(fileLock_);
    movieHandles_.erase(handle);
    return 0;
}

std::int64_t Loader::tell(std::intptr_t handle)
{
    std::lock_guard<std::mutex> lock(fileLock_);
    const auto found = movieHandles_.find(handle);
    return found != movieHandles_.end() ? found->second.position : 0;
}

} // namespace mirel::app::loader
