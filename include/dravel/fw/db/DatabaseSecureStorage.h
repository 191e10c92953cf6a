#pragma once
// The save container: one file holding the save database's entries
// ("savesys.dat", "save%05d.dat") behind a digest and a scrambled directory.
//
//   0     16  MD5 of bytes 16 to the end
//   16     8  entry count (big-endian; the high half holds the layout)
//   24        directory: 32-byte entries {name[16], offset, size}
//   head      the entries' data, contiguous, in the order last written
//
// A fresh container has the original 128-position head of 4,120 bytes; it
// moves to the 301-position head once more entries are needed.
//
// File mode rebuilds the container in "<path>.bck", flushes it, renames the
// current container to "<path>.pre" and the new one into place. Opening a
// container that a stop between those renames left missing puts the whole
// "<path>.bck" in place; one that is missing otherwise comes back from a
// whole "<path>.pre" before an empty one could be made. Memory-file mode keeps the container as the MemFile
// image "savedata" and writes it to disk (with the same generations) only on
// commit.
//
// All writes run on the save database's exec thread; the thumbnail readers
// share readAt and findEntry with it while it does not write.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/db/MemFile.h"
#include "orlet/OlMemory.h"

namespace dravel::fw::db {

namespace SecureStorageDirectory {
struct Directory;

// One directory entry: the name (at most 15 characters, NUL-padded), the
// offset from the start of the container and the size of its data.
struct Entry {
    char name[16] = {};
    std::int64_t offset = 0;
    std::int64_t size = 0;

    bool inUse() const { return name[0] != 0; }
};
} // namespace SecureStorageDirectory

class DatabaseSecureStorage : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    using Entry = SecureStorageDirectory::Entry;

    static constexpr std::int32_t kErrorNoFile = -11065;
    static constexpr std::int32_t kErrorNotOpen = -11034;
    static constexpr std::int32_t kErrorNoMemory = -11071;
    static constexpr std::int32_t kErrorUnsupported = -11035;
    // loadDirectory results.
    static constexpr std::int32_t kDirectoryNoMemory = -1;
    static constexpr std::int32_t kDirectoryReadFailed = -2;
    static constexpr std::int32_t kDirectoryBad = -3;
    // verifyDigest: the stored digest does not match.
    static constexpr std::int32_t kDigestMismatch = -1;
    // checkOrRepair: an empty container took the place of damaged ones.
    static constexpr std::int32_t kRecreated = 1;

    static constexpr std::string_view kMemFileName = "savedata";
    static constexpr std::size_t kMaxNameLength = 15;
    static constexpr std::int32_t kWriteChunk = 16 * 1024 * 1024;

    // The key text of the directory scramble, SaveKeys::kDefaultDirectoryKeyText
    // unless a build sets another before the first container is opened.
    static void setDirectoryKeyText(std::string_view keyText);
    static std::string directoryKeyText();

    // Opens (memory-file mode: loads into a MemFile) the container at
    // `diskPath`, creating an empty one when it is missing.
    DatabaseSecureStorage(bool memoryMode, std::string_view diskPath);
    ~DatabaseSecureStorage();

    bool isMemoryMode() const { return memoryMode_; }
    bool createdNew() const { return createdNew_; }
    const std::string& diskPath() const { return diskPath_; }
    // The container's name: the disk path, or "savedata" in memory-file mode.
    const std::string& path() const { return path_; }
    std::string temporaryPath() const { return diskPath_ + ".bck"; }
    std::string previousPath() const { return diskPath_ + ".pre"; }

    // 0, kDirectoryNoMemory, kDirectoryReadFailed, kDirectoryBad (digest
    // mismatch, unknown layout, negative count, an entry outside the
    // container) or the file layer's error when the container cannot be read.
    std::int32_t loadDirectory();
    // The next loadDirectory checks the digest again.
    void clearVerified() { verified_.store(false); }

    std::int64_t count() const;
    const Entry& entryAt(std::int64_t position) const;
    // Among the first count() entries; null when absent.
    Entry* findEntry(std::string_view name);
    // A new empty entry named by the first 15 characters of `name`; null when
    // the container cannot be measured or every position is taken.
    Entry* createEntry(std::string_view name);

    // Replace the entry's data / drop the entry. 0 or negative; on failure
    // the container is as it was.
    std::int32_t writeEntry(Entry* entry, const void* data, std::int64_t length);
    std::int32_t removeEntry(Entry* entry);

    // Up to `length` container bytes from `offset`; the count or negative.
    std::int32_t readAt(std::int64_t offset, void* destination, std::int32_t length);
    // The entry's bytes into `data`; 0 or negative (also for an entry that
    // lies outside the container).
    std::int32_t readEntry(const Entry& entry, std::vector<std::uint8_t>& data);

    // The container exists and holds a non-zero byte.
    bool hasContent();
    // Checks the stored digest: 0; kDigestMismatch, logging "md5 error
    // <path>"; or the file layer's error when the container cannot be read.
    std::int32_t verifyDigest();
    // Puts back a container that is missing, empty, fails its digest or has
    // an entry outside it from the previous generation when that is whole.
    // When neither can be used, both are kept aside (see DamagedPair.h) and
    // an empty container takes their place. 0 (sound or repaired),
    // kRecreated, or the file layer's error when the repair could not be
    // written (nothing is removed then).
    std::int32_t checkOrRepair();
    // Writes an empty container when none can be opened; 1 created, 0
    // present, negative on a write failure (the file is then deleted).
    std::int32_t createIfMissing();
    // Deletes the container with its previous and temporary generations, so
    // that nothing of it comes back at the next start (memory-file mode:
    // marks the image missing; its commit removes the files).
    std::int32_t removeContainer();
    std::int64_t getContainerSize();
    // Memory-file mode: writes the image to disk when it changed. File mode
    // has nothing to do. 0 or negative.
    std::int32_t commit();

    // Logs "onPrevWrite reqsize = %d" before each memory-file chunk.
    void onPrevWrite(std::int32_t length);

private:
    struct RebuildPlan;

    std::int32_t rebuild(Entry* target, const void* data, std::int64_t length, bool remove);
    std::int32_t rebuildImage(const RebuildPlan& plan, const void* data, std::int64_t length);
    std::int32_t rebuildFile(const RebuildPlan& plan, const void* data, std::int64_t length);
    std::int32_t writeRebuilt(const RebuildPlan& plan, const void* data, std::int64_t length, std::int32_t source,
                              std::int32_t target);
    std::int32_t readHead(std::vector<std::uint8_t>& head);
    std::int32_t computeDigest(std::uint8_t (&digest)[16]);
    std::int32_t writeWholeContainer(const std::vector<std::uint8_t>& bytes);
    std::int32_t restoreFromPrevious();
    // A missing container whose previous generation is whole is put back
    // from it; a removal of the container removes that generation too.
    void restoreMissingFromPrevious();
    std::int32_t examineCurrent();
    std::int32_t checkBounds(const SecureStorageDirectory::Directory& directory);
    void recoverInterruptedCommit();

    bool memoryMode_;
    bool createdNew_ = false;
    std::string diskPath_;
    std::string path_;
    std::unique_ptr<SecureStorageDirectory::Directory> directory_;
    // Head size of the container as stored; a write may enlarge it.
    std::size_t storedHeadSize_ = 0;
    std::vector<std::uint8_t> directoryCache_;
    std::unique_ptr<util::MemFile> memFile_;
    std::atomic<bool> verified_{false};
};

} // namespace dravel::fw::db
