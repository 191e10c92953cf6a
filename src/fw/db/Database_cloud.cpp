// The save database's cloud requests on the exec thread: upload (7, and 11
// after emptying the container), download (8 only when the cloud copy is
// newer than the last transfer, 9 always), cloud information (10), and the
// time stamp of the last transfer. The back-ends are in
// Database_cloudTransfer.cpp.
#include <ctime>
#include <memory>

#include "CloudPayload.h"
#include "DurableFile.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/DatabaseSecureStorage.h"
#include "dravel/fw/online/CloudStorage.h"
#include "dravel/fw/online/KuvManager.h"
#include "dravel/fw/util/BigEndian.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "hiscore/HiScore.h"

namespace dravel::fw::db {
namespace {

namespace FileControl = util::FileControl;
namespace FileUtil = util::FileUtil;

constexpr std::uint32_t kTimeStampMode = 0700;

} // namespace

std::int32_t Database::executeCloudUpload(bool resetFirst)
{
    if (resetFirst) {
        storage_->removeContainer();
        const std::int32_t created = storage_->createIfMissing();
        if (created < 0) return created;
    }
    // Memory-file mode uploads the disk file, so the image goes there first.
    const std::int32_t committed = storage_->commit();
    if (committed < 0) return committed;
    if (!storage_->hasContent() || storage_->verifyDigest() != 0) return kResultCloudNothing;

    debugPrint("read <%s>\n", containerPath_.c_str());
    logContainerDigest();
    const std::shared_ptr<util::FileBuffer> container = FileUtil::readFile(containerPath_, 0);
    if (!container) return kResultNoData;
    const std::string cloudPath = getCloudUdatPath();
    debugPrint("getCloudUdatPath <%s> size = %d\n", cloudPath.c_str(), container->size);
    std::int64_t time = 0;
    const std::int32_t saved = SaveToCloud(cloudPath, container->data, container->size, time);
    debugPrint("saveToCloud <ret = %d>\n", saved);
    // Every back-end reports success as 0 or more.
    if (saved < 0) return saved;
    writeTimeStamp();
    return kResultDone;
}

std::int32_t Database::executeCloudDownload(bool force)
{
    std::vector<std::uint8_t> container;
    std::int64_t cloudTime = 0;
    const std::int32_t loaded = loadFromCloud(getCloudUdatPath(), container, cloudTime);
    if (loaded < 0) return loaded;
    if (loaded == 0) return kResultCloudDownloadFailed;
    debugPrint("bufsize = %d\n", std::int32_t(container.size()));
    if (!force && readTimeStamp() >= cloudTime) return kResultDone;
    if (!CloudPayload::isWholeContainer(container.data(), container.size())) {
        debugPrint("cloud copy of <%s> is not a whole save container\n", containerPath_.c_str());
        return kResultCloudDownloadFailed;
    }
    debugPrint("write to <%s>\n", containerPath_.c_str());
    const std::int32_t installed = installDownload(container);
    if (installed < 0) return installed;
    logContainerDigest();
    writeTimeStamp();
    return kResultDone;
}

std::int32_t Database::installDownload(const std::vector<std::uint8_t>& container)
{
    // Never rewritten in place: the download goes to the temporary file, and
    // the current container stays beside it as the previous generation.
    const std::string temporary = storage_->temporaryPath();
    std::int32_t result = DurableFile::writeFlushed(temporary, container.data(), container.size());
    if (result == 0) result = DurableFile::commitReplacement(temporary, containerPath_, storage_->previousPath());
    // The container is opened afresh: memory-file mode must hold the
    // download, not an image whose next commit would overwrite it, and file
    // mode must not keep the old directory. Opening also finishes a
    // replacement that stopped between its renames.
    storage_ = std::make_unique<DatabaseSecureStorage>(memoryMode_, containerPath_);
    return result;
}

std::int32_t Database::executeCloudInfo(CloudDataInfo* info)
{
    kuv::IKuvManager* kuv = online::kuvManager();
    if ((kuv != nullptr && kuv->isLoggedIn()) || !online::isStoreActive()) return kResultCloudNoInfo;
    debugPrint("getCloudDataInfo:\n");
    std::int32_t result = 0;
    std::int64_t cloudTime = 0;
    std::int32_t cloudSize = 0;
    if (hiscore::IHiScore* store = hiscore::getImpl()) {
        result = store->getCloudFileInfo(FileControl::basename(getCloudUdatPath()).c_str(), &cloudTime, &cloudSize);
        if (result == hiscore::kErrorNoCloudFile) {
            result = 0;
            cloudTime = 0;
            cloudSize = 0;
        }
    }
    if (result < 0 || info == nullptr) return result;
    // Both modes measure the file on disk: the memory image has no disk
    // time of its own.
    const std::int32_t size = FileControl::getFileSize(containerPath_);
    info->localSize = size < 0 ? kResultNoData : size;
    info->localStamp = size < 0 || !anySlotHoldsData() ? 0 : FileControl::getModifiedTime(containerPath_);
    info->cloudTime = cloudTime;
    info->cloudSize = cloudSize;
    return result;
}

bool Database::anySlotHoldsData()
{
    if (storage_->loadDirectory() < 0) return false;
    std::vector<std::uint8_t> stream;
    for (std::int32_t slot = 0; slot < SAVE_CONTEXT_MAX_NUM; ++slot) {
        if (decodeNamedEntry(entryNameOf(slot), stream) > 0) return true;
    }
    return false;
}

void Database::logContainerDigest()
{
    std::uint8_t d[16];
    FileUtil::calcFilesMd5(containerPath_, d);
    debugPrint("digest %02x:%02x:%02x:%02x:%02x:%02x:%02x:%02x:%02x:%02x:%02x:%02x:%02x:%02x:%02x:%02x\n", d[0], d[1],
               d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], d[10], d[11], d[12], d[13], d[14], d[15]);
}

// --- time stamp of the last transfer ----------------------------------------------

std::int64_t Database::readTimeStamp()
{
    std::int64_t stamp = 0;
    const std::shared_ptr<util::FileBuffer> file = FileUtil::readFile(timeStampPath_, 0);
    if (file && file->size == 8) stamp = std::int64_t(be::get64(file->data));
    debugPrint("************** READ TIME STAMP %d\n", std::int32_t(std::uint32_t(std::uint64_t(stamp))));
    return stamp;
}

void Database::writeTimeStamp()
{
    const std::int64_t now = std::int64_t(std::time(nullptr));
    std::uint8_t bytes[8];
    be::put64(bytes, std::uint64_t(now));
    const std::int32_t written = FileUtil::writeFile(timeStampPath_, bytes, sizeof bytes, kTimeStampMode);
    if (written < 0) debugPrint("time stamp <%s> not written: %d\n", timeStampPath_.c_str(), written);
    debugPrint("************** WRITE TIME STAMP %d\n", std::int32_t(now));
}

} // namespace dravel::fw::db
