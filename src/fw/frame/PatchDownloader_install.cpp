// The patch run's work on disk: checking the listed files, unpacking the
// fetched archives over the installation (all checked first, and only what
// the list names) and committing the applied list.
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/frame/PatchDownloader.h"
#include "purchase/Archive.h"
#include "purchase/EncryptedFile.h"

namespace dravel::fw::frame {
namespace {

// Compares the installation with the patch list, then replaces what differs in two passes and
// makes the fetched list the applied one. checkFiles turns the list entries into fetchList_ and
// the two byte totals. extractArchives later walks the same fetchList_, first writing and
// verifying a decrypted copy of every archive, then unpacking the copies. The three job functions
// are posted by the step machine; the first two report trouble through setResult and show their
// advance through progress_. commitFileList must run last, since it retires the old list.
constexpr std::size_t kMaxLoggedDifferences = 10;
constexpr double kExtractPauseSeconds = 1.0;
constexpr const char* kUnsealedSuffix = ".tmp2";

// A file whose digest cannot be computed counts as different, so it is fetched again instead of
// being taken as up to date.
bool sameDigest(const std::string& path, const std::array<std::uint8_t, 16>& expected)
{
    std::uint8_t digest[16] = {};
    return util::FileUtil::calcFilesMd5(path, digest) >= 0 && std::memcmp(digest, expected.data(), 16) == 0;
}

} // namespace

// Marks the entries whose file on disk differs and adds up the cost. An archive counts once
// however many of its files changed, while each changed file adds its own size to the space
// needed. Two changed files of 100 and 200 bytes in one archive of 50 bytes give downloadBytes_ 50
// and requiredBytes_ 50 + 100 + 200 = 350.
void PatchDownloader::checkFiles(const thread::JobManager::JobStartInfo&)
{
    const std::string dataPath = host_.dataPath();
    std::vector<bool> counted(archiveNames_.size(), false);
    std::vector<std::string> differences;
    downloadBytes_ = 0;
    requiredBytes_ = 0;
    for (FileEntry& entry : fileEntries_) {
        debugPrint("filecheck current = %d total = %d name = <%s>\n",
                   progress_.currentIndex.load(std::memory_order_relaxed),
                   progress_.totalCount.load(std::memory_order_relaxed), entry.path.c_str());
        const std::string path = dataPath + "/" + entry.path;
        const bool sizeMatches = util::FileUtil::getFileSize(path) == entry.size;
        // The size is compared first, so a file of the wrong size is not read through for its
        // digest.
        const bool unchanged = sizeMatches && sameDigest(path, entry.digest);
        // Only files of the right size with other content are noted for the log, as a plain size
        // change is the ordinary sign of an update.
        if (sizeMatches && !unchanged && differences.size() < kMaxLoggedDifferences) {
            differences.push_back(path);
        }
        if (!unchanged) {
            entry.changed = true;
            const auto archive = static_cast<std::size_t>(entry.archiveIndex);
            // The cast turns a negative index into a huge value, so this one comparison rejects
            // both ends of the range.
            if (archive < counted.size() && !counted[archive]) {
                downloadBytes_ += entry.archiveSize;
                requiredBytes_ += entry.archiveSize;
                counted[archive] = true;
            }
            requiredBytes_ += entry.size;
        }
        progress_.currentIndex.fetch_add(1, std::memory_order_relaxed);
        if (aborted()) {
            setResult(kAborted);
            return;
        }
    }
    // Built from the flags and not in the loop above, which keeps the archives in list order and
    // free of repeats. An aborted check returns before this point.
    fetchList_.clear();
    for (std::size_t i = 0; i < counted.size(); ++i) {
        if (counted[i]) {
            fetchList_.push_back(archiveNames_[i]);
        }
    }
    for (const std::string& path : differences) {
        debugPrint("**** file <%s> is difference\n", path.c_str());
    }
}

// The first loop touches the patch directory alone and the second one the installation. Success
// leaves the result at the 0 that step 16 set before posting the job.
void PatchDownloader::extractArchives(const thread::JobManager::JobStartInfo&)
{
    // Every archive is decrypted and checked whole before the first file of
    // the installation is replaced: a damaged patch changes nothing.
    for (std::size_t checked = 0; checked < fetchList_.size(); ++checked) {
        const std::int32_t code = unsealArchive(fetchList_[checked]);
        if (code != 0) {
            // The bound includes the archive that failed, because its decrypted copy may already
            // be written when verification rejects it. With a failure at index 1 of 3, copies 0
            // and 1 are removed and copy 2 was not yet made.
            for (std::size_t i = 0; i <= checked; ++i) {
                util::FileControl::unlink(patchDirectory() + fetchList_[i] + kUnsealedSuffix);
            }
            setResult(code);
            return;
        }
    }
    for (const std::string& name : fetchList_) {
        const std::int32_t code = extractArchive(name);
        if (code != 0) {
            setResult(code);
            return;
        }
        pause(kExtractPauseSeconds);
        // One archive is one unit in both the item count and the amount, matching step 16, which
        // sets both totals to the number of archives.
        progress_.currentIndex.fetch_add(1, std::memory_order_relaxed);
        progress_.currentDoneBytes.fetch_add(1, std::memory_order_relaxed);
        // An abort is noticed between archives, so the archive being unpacked is finished first.
        if (aborted()) {
            setResult(kAborted);
            return;
        }
    }
}

// Decrypts the fetched archive in memory, with a key derived from its name, and writes the plain
// bytes to a second file beside it. That file stays for extractArchive when the return is 0; on
// failure the caller deletes it.
std::int32_t PatchDownloader::unsealArchive(const std::string& name)
{
    const std::string local = patchDirectory() + name;
    const std::shared_ptr<util::FileBuffer> sealed = util::FileUtil::readFile(local, 0);
    if (!sealed) {
        return kArchiveReadFailed;
    }
    const std::string key = nameStem(name);
    // The buffer is decrypted in place and the return value is the plain length, which the write
    // below uses instead of the sealed size.
    const int plain =
        purchase::EncryptedFile::decrypt(key.data(), key.size(), sealed->data, static_cast<std::size_t>(sealed->size));
    if (plain < 0) {
        return kArchiveDecryptFailed;
    }
    const std::string unsealed = local + kUnsealedSuffix;
    if (util::FileUtil::writeFile(unsealed, sealed->data, static_cast<std::size_t>(plain), kFileMode) < 0) {
        return kArchiveTmpWriteFailed;
    }
    const int verified = purchase::verifyArchive(unsealed.c_str(), installTarget().c_str());
    if (verified < 0) {
        debugPrint("archive %s is damaged (%d): nothing is installed\n", name.c_str(), verified);
        return kArchiveUnpackFailed;
    }
    return 0;
}

// Needs the decrypted copy that unsealArchive left, and deletes it after a successful unpacking.
std::int32_t PatchDownloader::extractArchive(const std::string& name)
{
    const std::string unsealed = patchDirectory() + name + kUnsealedSuffix;
    const std::string target = installTarget();
    debugPrint("extract archive %s to %s\n", unsealed.c_str(), target.c_str());
    const ListedEntries listed = listedEntries(name);
    // Asked about entries while unpacking: a name absent from the list is logged and refused, and
    // the rest of the archive goes on.
    const auto named = [&listed, &name](const char* entry) {
        if (listed.names(entry)) {
            return true;
        }
        debugPrint("archive %s: <%s> is not in the list, not installed\n", name.c_str(), entry);
        return false;
    };
    if (purchase::unpackArchive(unsealed.c_str(), target.c_str(), nullptr, named) < 0) {
        return kArchiveUnpackFailed;
    }
    util::FileControl::unlink(unsealed);
    return 0;
}

// The parent of the data folder, because entry names in the archives begin with the data folder's
// own name.
std::string PatchDownloader::installTarget() const
{
    return host_.dataPath() + "/../";
}

// Collects the names this archive may install. Unchanged files of the archive are included, while
// files dropped by the configured filters are missing from fileEntries_ and so are refused. For a
// data path /app/data, the entry ui/a.png gives the file data/ui/a.png and the folders data and
// data/ui.
PatchDownloader::ListedEntries PatchDownloader::listedEntries(const std::string& archive) const
{
    // The archives hold their files below the data folder's own name.
    const std::string dataPath = host_.dataPath();
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole path serves as the
    // folder name.
    const std::string prefix = dataPath.substr(dataPath.rfind('/') + 1) + "/";
    ListedEntries listed;
    for (const FileEntry& entry : fileEntries_) {
        const auto index = static_cast<std::size_t>(entry.archiveIndex);
        if (index >= archiveNames_.size() || archiveNames_[index] != archive) {
            continue;
        }
        const std::string file = prefix + entry.path;
        listed.files.insert(file);
        // Every slash ends one parent folder, so all levels above the file are admitted, not just
        // the nearest.
        for (std::size_t slash = file.find('/'); slash != std::string::npos; slash = file.find('/', slash + 1)) {
            listed.folders.insert(file.substr(0, slash));
        }
    }
    return listed;
}

// A folder entry is spelled with a trailing "/." and is looked up without it: data/ui/. matches
// the folder data/ui. Other entries must equal a listed file exactly.
bool PatchDownloader::ListedEntries::names(std::string_view entry) const
{
    constexpr std::string_view kFolderMark = "/.";
    if (entry.size() > kFolderMark.size() && entry.substr(entry.size() - kFolderMark.size()) == kFolderMark) {
        return folders.count(std::string(entry.substr(0, entry.size() - kFolderMark.size()))) != 0;
    }
    return files.count(std::string(entry)) != 0;
}

// Reached after a successful extraction, or when the list has no entries or nothing to download.
// The archives are removed first, then the list changes its name, and the checker's digest is
// updated last, once the new list is in place.
void PatchDownloader::commitFileList(const thread::JobManager::JobStartInfo&)
{
    const std::string workDirectory = patchDirectory();
    // An empty identifier would name the work directory itself.
    if (patchInfo_ && !patchInfo_->shortName.empty()) {
        const std::string archives = workDirectory + patchInfo_->shortName;
        util::FileUtil::removeDirectoryTree(archives);
        util::FileUtil::removeDirectory(archives);
    }
    util::FileControl::rename(workDirectory + kDownloadedListName, workDirectory + kAppliedListName, true);
    updateListDigest(workDirectory, host_.versionChecker());
}

} // namespace dravel::fw::frame
