/*
 * Reads, writes and measures files in one folder that has to belong to the effective user. Each
 * public function first gets a checked descriptor from openFolder and then reaches files relative
 * to it, so swapping the folder's path afterwards cannot redirect the work. writeFile fills a
 * temporary name and renames it over the target, so a reader finds the old content or the new, not
 * a half-written mix. Failures come back as error codes, except in folderBytes, which counts what
 * it cannot reach as nothing.
 */
#include "dravel/fw/platform/PrivateFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::platform::PrivateFolder {
namespace {

namespace ErrorCode = util::ErrorCode;

// A stale temporary name (a crash, or one planted by someone) is skipped.
constexpr int kTemporaryNameTries = 16;

// Owns a descriptor and closes it on every way out of the scope, early error returns included. A
// negative value means nothing is held.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    // A copy would close the same number twice, and by the second close that number may belong to
    // another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// The folder's descriptor, or a negative code.
int openFolder(const std::string& folder, Parent parent, bool create)
{
    // An existing folder is no error here, because the checks below apply to it just as to a new
    // one. mkdir makes the last path component only, so a missing parent fails.
    if (create && ::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) return ErrorCode::fromLastError();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since the logging call may change errno before the code is returned.
        const int error = errno;
        // O_NOFOLLOW on a link fails with ELOOP, O_DIRECTORY on a file with ENOTDIR.
        if (error == ELOOP || error == ENOTDIR) {
            debugPrint("cloud folder <%s> refused: not a directory\n", folder.c_str());
        }
        return ErrorCode::fromErrno(error);
    }
    struct stat status {};
    // Checks the opened directory, not the path, so the result holds for the descriptor that is
    // handed back. With a shared parent any group or other permission bit refuses the folder: 0700
    // & 077 is 0 and passes, 0750 & 077 is 050 and does not. With another parent only the owner
    // counts.
    if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid() ||
        (parent == Parent::kShared && (status.st_mode & 077) != 0)) {
        debugPrint("cloud folder <%s> refused: not private to this user\n", folder.c_str());
        ::close(fd);
        return ErrorCode::fromErrno(EACCES);
    }
    return fd;
}

// The name must be a single path piece, since openat ignores the directory descriptor for an
// absolute path and would walk out of the folder through "..". writeFile, readFile and fileInfo
// ask this before they open the folder.
bool isFileName(std::string_view name)
{
    return !name.empty() && StringUtil::isPlainPathPiece(name);
}

// The process id separates processes and the atomic counter separates calls and threads: "save" in
// process 1200 with the counter at 3 gives ".save.1200.3". The leading dot keeps leftovers out of
// the folderBytes sum.
std::string temporaryName(std::string_view name)
{
    static std::atomic<unsigned> counter{0};
    return "." + std::string(name) + "." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
}

// Loops because write may take only a part: if 4 of 10 bytes go out, the next call sends 6 from
// offset 4. An interrupted call is repeated. With length 0 nothing is written and data is not
// read.
std::int32_t writeAll(int fd, const void* data, std::size_t length)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t done = 0; done < length;) {
        const ssize_t put = ::write(fd, bytes + done, length - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return ErrorCode::fromLastError();
        // No progress and no errno to report; going on could loop forever.
        if (put == 0) return ErrorCode::kUnknown;
        done += std::size_t(put);
    }
    return 0;
}

// Tells a plain file of this user from links, directories, devices and files of other users.
bool isOwnRegularFile(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

} // namespace

// Replaces or creates the named file as a whole. On failure the previous file stays as it was and
// the temporary one is removed.
std::int32_t writeFile(const std::string& folder, Parent parent, std::string_view name, const void* data,
                       std::size_t length)
{
    if (!isFileName(name)) return ErrorCode::fromErrno(EINVAL);
    const int opened = openFolder(folder, parent, true);
    if (opened < 0) return opened;
    const Descriptor directory(opened);
    std::string temporary;
    int fd = -1;
    // O_EXCL makes openat fail on a name that already exists, even a dangling link, so nothing
    // already there is written to. Only that failure leads to another try, with a fresh counter
    // value; other errors return at once.
    for (int attempt = 0; attempt < kTemporaryNameTries && fd < 0; ++attempt) {
        temporary = temporaryName(name);
        fd = ::openat(directory.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      kFileMode);
        if (fd < 0 && errno != EEXIST) return ErrorCode::fromLastError();
    }
    if (fd < 0) return ErrorCode::fromErrno(EEXIST);
    std::int32_t result = writeAll(fd, data, length);
    // The data has to reach the disk before the rename. In the other order a crash could leave the
    // final name pointing at an empty or partial file.
    if (result == 0 && ::fsync(fd) != 0) result = ErrorCode::fromLastError();
    // close runs whatever happened before, but its error is kept only if no earlier one is, so the
    // caller sees the first cause.
    if (::close(fd) != 0 && result == 0) result = ErrorCode::fromLastError();
    // Both names are in the same directory, so the rename swaps the file in one step. The string
    // copy supplies the terminating zero that a string_view need not have.
    if (result == 0 &&
        ::renameat(directory.get(), temporary.c_str(), directory.get(), std::string(name).c_str()) != 0) {
        result = ErrorCode::kRenameFailed;
    }
    if (result != 0) {
        ::unlinkat(directory.get(), temporary.c_str(), 0);
        return result;
    }
    ::fsync(directory.get());
    // The folder's sync is not part of the result: by then the new file already stands under its
    // name.
    return 0;
}

// Reads the whole file into out, which is left empty on each error return.
std::int32_t readFile(const std::string& folder, Parent parent, std::string_view name, std::vector<std::uint8_t>& out,
                      std::size_t maxBytes)
{
    out.clear();
    if (!isFileName(name)) return ErrorCode::fromErrno(EINVAL);
    const int opened = openFolder(folder, parent, false);
    if (opened < 0) return opened;
    const Descriptor directory(opened);
    const Descriptor file(::openat(directory.get(), std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0) return ErrorCode::fromLastError();
    struct stat status {};
    // The open file is examined rather than its name, so type, owner and size belong to what is
    // read below.
    if (::fstat(file.get(), &status) != 0) return ErrorCode::fromLastError();
    if (!isOwnRegularFile(status)) return ErrorCode::fromErrno(EACCES);
    // Checked before the resize, so maxBytes also bounds the allocation. A file of exactly
    // maxBytes is accepted.
    if (std::uint64_t(status.st_size) > maxBytes) return ErrorCode::fromErrno(EFBIG);
    out.resize(std::size_t(status.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::read(file.get(), out.data() + done, out.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            out.clear();
            return ErrorCode::fromLastError();
        }
        // The file became shorter after fstat. With 100 bytes announced and 60 read, the resize
        // below trims out to 60; bytes appended meanwhile are not read.
        if (got == 0) break;
        done += std::size_t(got);
    }
    out.resize(done);
    return 0;
}

// Gives modification time in whole seconds and size in bytes without opening the file. A symbolic
// link is examined itself, not its target, and so is refused as not regular. On failure info is
// untouched.
std::int32_t fileInfo(const std::string& folder, Parent parent, std::string_view name, FileInfo& info)
{
    if (!isFileName(name)) return ErrorCode::fromErrno(EINVAL);
    const int opened = openFolder(folder, parent, false);
    if (opened < 0) return opened;
    const Descriptor directory(opened);
    struct stat status {};
    if (::fstatat(directory.get(), std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return ErrorCode::fromLastError();
    }
    if (!isOwnRegularFile(status)) return ErrorCode::fromErrno(EACCES);
    info.time = std::int64_t(status.st_mtim.tv_sec);
    info.size = std::int64_t(status.st_size);
    return 0;
}

// Adds up the regular files directly in the folder, leaving out the name in except: with "a" of 10
// bytes and "b" of 20, excluding "b" gives 10. A missing or refused folder gives 0, the same as an
// empty one.
std::int64_t folderBytes(const std::string& folder, Parent parent, std::string_view except)
{
    const int fd = openFolder(folder, parent, false);
    if (fd < 0) return 0;
    // The listing owns the descriptor from here on.
    DIR* listing = ::fdopendir(fd);
    // A failed fdopendir leaves the descriptor with the caller, so it is closed here; after
    // success closedir does that.
    if (listing == nullptr) {
        ::close(fd);
        return 0;
    }
    std::int64_t total = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        // The dot test drops "." and ".." as well as the temporary files of writeFile.
        if (name.empty() || name.front() == '.' || name == except) continue;
        struct stat status {};
        // An entry that vanished since it was listed fails here and is simply not counted.
        if (::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)) {
            total += std::int64_t(status.st_size);
        }
    }
    ::closedir(listing);
    return total;
}

} // namespace dravel::fw::platform::PrivateFolder
