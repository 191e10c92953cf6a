// The downloader's life cycle, the list's URLs and the names it derives.
#include "fw/frame/PatchDownloader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/MD5.h"
#include "fw/frame/PatchDownloader_local.h"

namespace dravel::fw::frame {
namespace {

constexpr std::size_t kUrlBufferSize = 1024;
// The parts of an archive path the file-list URL's lists replace.
constexpr std::size_t kReplacedParts = 3;

// Empty parts are kept and there is always at least one: "a//b" gives "a", "", "b", and an empty
// path gives one empty part.
std::vector<std::string> splitParts(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t slash = path.find('/', begin);
        parts.push_back(path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin));
        if (slash == std::string::npos) {
            return parts;
        }
        begin = slash + 1;
    }
}

} // namespace

// Each word is stored atomically but the five are not one unit, so a reader on another thread can
// see new and old values mixed.
void PatchDownloader::Progress::set(std::int32_t total, std::int32_t current, std::int32_t totalBytes,
                                    std::int32_t doneBytes)
{
    totalCount.store(total, std::memory_order_relaxed);
    currentIndex.store(current, std::memory_order_relaxed);
    currentTotalBytes.store(totalBytes, std::memory_order_relaxed);
    currentDoneBytes.store(doneBytes, std::memory_order_relaxed);
    reserved.store(0, std::memory_order_relaxed);
}

PatchDownloader::PatchDownloader(Host& host) : host_(host) {}

PatchDownloader::~PatchDownloader()
{
    // The GUI manager may be gone by now: only the pool is ended.
    shutDownJobs();
}

void PatchDownloader::stop()
{
    // The jobs must have ended before anything below is cleared, because they work on these same
    // lists from the pool's thread.
    shutDownJobs();
    unloadRunLayouts();
    progress_.set(0, 0, 0, 0);
    fileListUrl_.clear();
    legacyFileListUrl_.clear();
    archiveNames_.clear();
    knownArchiveNames_.clear();
    fileEntries_.clear();
    filters_.reset();
    fetchList_.clear();
    confirmationText_.clear();
    moviePath_.clear();
    config_.resetToDefaults();
}

// The pool is destroyed only after waitAll returns: its jobs are member functions of this object,
// so none may still run when stop clears the fields or the destructor frees them. A null pointer
// means there is no pool to end.
void PatchDownloader::shutDownJobs()
{
    if (jobManager_ != nullptr) {
        jobManager_->close();
        jobManager_->cancelAll();
        jobManager_->waitAll();
        thread::JobManager::destroyInstance(jobManager_);
    }
}

// Both URLs share the same four leading parts and differ in the file name: the legacy one takes it
// from patchInfoName, the other is fixed to "patchinfo". Without patch information both keep their
// former values.
void PatchDownloader::buildFileListUrls()
{
    if (!patchInfo_) {
        return;
    }
    const PatchInfo& info = *patchInfo_;
    char url[kUrlBufferSize];
    std::snprintf(url, sizeof url, "%s/%s/%s/%s/%s.dat.enc", info.patchUrl.c_str(), info.shortName.c_str(),
                  info.patchEnvironment.c_str(), info.patchPlatform.c_str(), info.patchInfoName.c_str());
    // Copied out before the next snprintf overwrites the shared buffer; a URL of kUrlBufferSize
    // characters or more is cut short.
    legacyFileListUrl_ = url;
    std::snprintf(url, sizeof url, "%s/%s/%s/%s/patchinfo.dat.enc", info.patchUrl.c_str(), info.shortName.c_str(),
                  info.patchEnvironment.c_str(), info.patchPlatform.c_str());
    fileListUrl_ = url;
    debugPrint("filelist url <%s>\n", fileListUrl_.c_str());
    debugPrint("filelist legacy url <%s>\n", legacyFileListUrl_.c_str());
}

// The trailing "/" matters: updateListDigest appends the file name directly.
std::string PatchDownloader::patchDirectory() const
{
    return host_.dataPath() + "/.patch/";
}

void PatchDownloader::pause(double seconds) const
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds * pauseScale_));
}

// Swaps the first three parts for the short name, environment and platform of the patch
// information. With "s", "e" and "p" there, "a/b/c/d/x.epk" becomes "s/e/p/d/x.epk".
std::string PatchDownloader::archiveName(const std::string& archivePath, const PatchInfo& info, bool fromFileListUrl)
{
    if (!fromFileListUrl) {
        return archivePath;
    }
    const std::vector<std::string> parts = splitParts(archivePath);
    // With three parts or fewer nothing would follow the replaced prefix, so the path stays as it
    // is.
    if (parts.size() <= kReplacedParts) {
        return archivePath;
    }
    std::string name = info.shortName + "/" + info.patchEnvironment + "/" + info.patchPlatform;
    for (std::size_t i = kReplacedParts; i < parts.size(); ++i) {
        name += "/" + parts[i];
    }
    return name;
}

// "a/b/patchinfo.dat.enc" gives "patchinfo": the cut is at the first dot of the last component, so
// dots in folder names do not count. A name without a dot is returned whole, and a path ending in
// "/" gives an empty stem.
std::string PatchDownloader::nameStem(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::string(last.substr(0, last.find('.')));
}

PatchDownloader::ListDigest PatchDownloader::updateListDigest(const std::string& patchDirectory,
                                                              VersionChecker* checker)
{
    ListDigest digest{};
    std::uint8_t bytes[16] = {};
    // A negative result means no digest was made, and the fallback then makes a missing list
    // compare equal to an empty one.
    if (util::FileUtil::calcFilesMd5(patchDirectory + kAppliedListName, bytes) >= 0) {
        std::copy(std::begin(bytes), std::end(bytes), digest.begin());
    } else {
        digest = MD5::digest("", 0);
    }
    if (checker != nullptr) {
        checker->setListDigest(digest);
    }
    return digest;
}

} // namespace dravel::fw::frame
