// The save container's back-ends, tried in order: the live service while it
// is logged in, the store client's cloud files (raw bytes), and the local
// simulation "dsk" in the user's private temporary folder. The live service
// and "dsk" carry the container as CloudPayload text under the engine's
// project name + "_" + the container's cloud name.
#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>

#include "CloudPayload.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/online/CloudStorage.h"
#include "dravel/fw/online/KuvManager.h"
#include "dravel/fw/time/ThreadUtil.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/platform/posix/PrivateTempFolder.h"
#include "hiscore/HiScore.h"

namespace dravel::fw::db {
namespace {

namespace FileControl = util::FileControl;
namespace FileUtil = util::FileUtil;
namespace PrivateTempFolder = platform::PrivateTempFolder;

// Owner read and write only, for the temporary file that fetchLocalCopy leaves in the data root.
constexpr std::uint32_t kCloudFileMode = 0600;

// setProjectName writes the name and cloudPathOf reads it, both under this mutex, so a transfer on
// another thread cannot meet a half-replaced string.
struct ProjectSetting {
    std::mutex mutex;
    std::string name;
};

// Built at first use, so it is ready even for a caller that runs during static initialisation; the
// language makes that first construction thread-safe.
ProjectSetting& projectSetting()
{
    static ProjectSetting setting;
    return setting;
}

// Both pauses are in milliseconds, so 1000 is one second. They are atomics because setCloudPauses
// may change them while a transfer is under way on another thread.
std::atomic<std::uint32_t> g_localPause{1000};
std::atomic<std::uint32_t> g_storePause{3000};

// Project name + "_" + the name without its folder.
std::string cloudPathOf(const std::string& fileName)
{
    // The lock covers the whole concatenation, since the name could be replaced between reading it
    // and copying it. Project "abc" and file "save.dat" give "abc_save.dat".
    std::lock_guard lock(projectSetting().mutex);
    return projectSetting().name + "_" + fileName;
}

// A missing manager counts as not logged in, which sends the transfer on to the store or the
// simulation.
bool isLiveServiceLoggedIn(kuv::IKuvManager* kuv)
{
    return kuv != nullptr && kuv->isLoggedIn();
}

// The store keeps the container's bytes; its file time is the cloud time.
std::int32_t loadFromStore(hiscore::IHiScore& store, const std::string& fileName, std::vector<std::uint8_t>& data,
                           std::int64_t& time)
{
    debugPrint("getCloudDataInfo:\n");
    std::int64_t fileTime = 0;
    std::int32_t size = 0;
    const int found = store.getCloudFileInfo(fileName.c_str(), &fileTime, &size);
    // Only the missing file gets a code of its own. Other negative codes, an empty file and one
    // above the limit become a failed download before a buffer is allocated.
    if (found == hiscore::kErrorNoCloudFile) return kResultCloudNothing;
    if (found < 0 || size < 1 || size > hiscore::IHiScore::kMaxCloudBytes) return kResultCloudDownloadFailed;
    data.resize(std::size_t(size));
    debugPrint("loadFromCloud: %s\n", fileName.c_str());
    const std::int32_t read = store.loadFromCloud(fileName.c_str(), data.data(), size);
    // The pause follows the read whether it succeeded or not, but the early returns above skip it.
    time::ThreadUtil::sleepMilliseconds(g_storePause.load());
    if (read < 1) {
        data.clear();
        return kResultCloudDownloadFailed;
    }
    // The buffer was sized from the reported size, so a shorter read has to trim it: with 100
    // bytes announced and 80 read, 80 remain and no zero bytes trail the container.
    data.resize(std::size_t(std::min(read, size)));
    time = fileTime;
    return read;
}

// The local simulation's file copied to `temporary`; 0 or negative.
std::int32_t fetchLocalCopy(const std::string& cloudPath, const std::string& temporary)
{
    // A failed read keeps its code and writes nothing, so the caller sees the first error. The
    // pause is taken in either case.
    std::vector<std::uint8_t> text;
    std::int32_t result = PrivateTempFolder::readFile(cloudPath, text);
    if (result == 0) result = FileUtil::writeFile(temporary, text.data(), text.size(), kCloudFileMode);
    time::ThreadUtil::sleepMilliseconds(g_localPause.load());
    return result;
}

} // namespace

void Database::setProjectName(std::string_view name)
{
    std::lock_guard lock(projectSetting().mutex);
    projectSetting().name = name;
}

// Each value is read at the moment of a pause, so a transfer that is already sleeping finishes
// with the old length.
void Database::setCloudPauses(std::uint32_t localMilliseconds, std::uint32_t storeMilliseconds)
{
    g_localPause.store(localMilliseconds);
    g_storePause.store(storeMilliseconds);
}

std::int32_t Database::SaveToCloud(const std::string& name, const std::uint8_t* data, std::int32_t size,
                                   std::int64_t& time)
{
    if (size < 1) return kResultCloudNothing;
    time = 0;
    kuv::IKuvManager* kuv = online::kuvManager();
    // The login state is sampled once, so that the choice of back-end cannot change halfway
    // through the call.
    const bool live = isLiveServiceLoggedIn(kuv);
    const std::string fileName = FileControl::basename(name);
    hiscore::IHiScore* store = hiscore::getImpl();
    // The store receives the raw bytes and `time` stays 0 here; the stamp for this path comes from
    // the store's own file time when loadFromStore reads the file back.
    if (!live && store != nullptr) {
        debugPrint("saveToCloud: %s\n", fileName.c_str());
        const bool accepted = store->saveToCloud(fileName.c_str(), data, size);
        time::ThreadUtil::sleepMilliseconds(g_storePause.load());
        return accepted ? kResultDone : kResultCloudRefused;
    }

    // One stamp goes both into the encoded text and to the caller. It is set before the transfer
    // runs, so `time` is also filled when the result is an error, and the result has to be checked
    // first.
    const std::int64_t now = std::int64_t(std::time(nullptr));
    time = now;
    debugPrint("saveToCloud size = %d\n", size + std::int32_t(CloudPayload::kTimeBytes));
    const std::string text = CloudPayload::encode(now, data, std::size_t(size));
    const std::string cloudPath = cloudPathOf(fileName);
    debugPrint("cpath = %s\n", cloudPath.c_str());
    debugPrint("base64strlen = %d\n", std::int32_t(text.size()));
    // This code stands when the live service is logged out, there is no store and the storage kind
    // is not "dsk".
    std::int32_t result = kResultNoCloud;
    if (live) {
        debugPrint("kuv save\n");
        result = kuv->saveToKuvGame(text.c_str());
    } else if (online::cloudStorageKind() == "dsk") {
        time::ThreadUtil::sleepMilliseconds(g_localPause.load());
        debugPrint("get download path %s\n", (PrivateTempFolder::path() + "/" + cloudPath).c_str());
        result = PrivateTempFolder::writeFile(cloudPath, text.data(), text.size());
    }
    debugPrint("db::Database::SaveToCloud result = %d\n", result);
    return result;
}

// Empties both outputs first, so an early failure leaves no older container in them. The store
// fills `data` directly; the other two back-ends meet in one temporary file, which is then
// decoded.
std::int32_t Database::loadFromCloud(const std::string& name, std::vector<std::uint8_t>& data, std::int64_t& time)
{
    time = 0;
    data.clear();
    kuv::IKuvManager* kuv = online::kuvManager();
    const bool live = isLiveServiceLoggedIn(kuv);
    const std::string fileName = FileControl::basename(name);
    hiscore::IHiScore* store = hiscore::getImpl();
    if (!live && store != nullptr) return loadFromStore(*store, fileName, data, time);

    const std::string temporary = dataRoot_ + "/.cloud.dat";
    const std::string cloudPath = cloudPathOf(fileName);
    debugPrint("cpath = %s\n", cloudPath.c_str());
    debugPrint("tmpfilepath = %s\n", temporary.c_str());
    std::int32_t result = kResultNoCloud;
    if (live) {
        result = kuv->downloadFile(temporary.c_str());
    } else if (online::cloudStorageKind() == "dsk") {
        result = fetchLocalCopy(cloudPath, temporary);
    }
    debugPrint("dravelLoadFromCloud result = %d\n", result);
    // A failed transfer may have left part of a file behind, so it is removed before the code is
    // passed on.
    if (result < 0) {
        FileControl::unlink(temporary);
        return result;
    }

    // The size is checked before reading, so an oversized file is never brought into memory. A
    // negative size, meaning the file cannot be measured, ends in the same null buffer.
    const std::int32_t textSize = FileControl::getFileSize(temporary);
    const std::shared_ptr<util::FileBuffer> file = textSize >= 0 && std::size_t(textSize) <= CloudPayload::kMaxTextBytes
                                                       ? FileUtil::readFile(temporary, 0)
                                                       : nullptr;
    if (!file) {
        debugPrint("can't read %s\n", temporary.c_str());
        FileControl::unlink(temporary);
        return kResultCloudUnreadable;
    }
    debugPrint("tmpfilesize = %d filename = %s\n", file->size, temporary.c_str());
    // The file can go before decoding because its contents are in memory; `file` must outlive
    // `text`, which only points into that buffer.
    FileControl::unlink(temporary);
    const std::string_view text(reinterpret_cast<const char*>(file->data), std::size_t(file->size));
    return CloudPayload::decode(text, data, time);
}

} // namespace dravel::fw::db
