#pragma once
// The engine's save database: two key/value contexts in memory, the system
// context (index 0, entry "savesys.dat") and the game context (index 1,
// entries "save%05d.dat" for slots 0 to 299), persisted in one secure
// storage container by a dedicated exec thread.
//
// The main thread reads and writes values synchronously and queues slow work
// as numbered requests carried out in order. Every request sender returns
// the request's id (-1 when the queue is full) and takes an optional result
// pointer, which the exec thread fills before the request stops being
// pending (see RequestResult); read it once isRequestPending(id) is false.
//
// Sections: types | life cycle | requests | values | table packs
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "dravel/fw/db/DatabaseObject.h"
#include "dravel/fw/db/DatabaseStream.h"
#include "orlet/OlMemory.h"

namespace dravel::fw::db {

class DatabasePackBase;
class DatabaseSecureStorage;

// --- types -----------------------------------------------------------------

enum RequestType : std::int32_t {
    kRequestLoad = 0,
    kRequestSave = 1,
    kRequestThumbnailList = 2,
    kRequestThumbnailUnload = 3,
    kRequestCloudUpload = 7,
    kRequestCloudDownload = 8,
    kRequestCloudDownloadForced = 9,
    kRequestCloudInfo = 10,
    kRequestCloudResetUpload = 11,
    kRequestCloudReload = 12,
    kRequestCheckContainer = 13,
    kRequestRemove = 14,
    kRequestFlush = 15,
};

// What a request's result pointer receives. Negative values are the
// container's, the stream's or the file layer's error codes.
enum RequestResult : std::int32_t {
    kResultDone = 1,
    // Save: the context was empty. Remove: no such entry. Check: the
    // container and its previous generation were both unusable, were kept
    // aside, and an empty container took their place.
    kResultNothing = 0,
    // Load: the entry does not exist (the context is emptied).
    kResultNoData = -11065,
    // Cloud transfers: no cloud back-end is attached.
    kResultNoCloud = -11085,
    // Cloud transfers: the downloaded text is unreadable or too short.
    kResultCloudUnreadable = -11035,
    // The store client refused the upload.
    kResultCloudRefused = -13002,
    // The download failed, or what came is not a whole container.
    kResultCloudDownloadFailed = -13003,
    // The cloud request could not be queued.
    kResultCloudQueueFull = -13004,
    // No cloud information: the live service is logged in, or the store
    // flag is clear.
    kResultCloudNoInfo = -13005,
    // Nothing to upload (the container is empty or damaged), or no cloud file.
    kResultCloudNothing = -13007,
};

// What a cloud transfer learned: the local container's time and size, the
// cloud copy's time and size as the store client reports them.
struct CloudDataInfo {
    std::int64_t localStamp = 0;
    std::int32_t localSize = 0;
    std::int64_t cloudTime = 0;
    std::int32_t cloudSize = 0;
};

// The cloud request record: filled by the cloud-save conversation when free,
// turned into requests 7 to 11 by Database::updateCloudSave every frame.
struct DatabaseRequest {
    static constexpr std::uint8_t kKindNone = 255;
    static constexpr std::uint8_t kKindUpload = 0;
    static constexpr std::uint8_t kKindDownload = 1;
    using Completion = std::function<void(std::int32_t result, CloudDataInfo* info)>;

    std::uint8_t kind = kKindNone;
    std::uint8_t step = 0;
    std::uint8_t forceDownload = 0;     // download with type 9 rather than 8
    std::uint8_t resetBeforeUpload = 0; // upload with type 11 rather than 7
    std::uint8_t infoOnly = 0;          // gather the cloud information (type 10)
    std::int32_t result = 0;
    float timer = 0.0f;
    Completion onComplete;
    CloudDataInfo info;
    std::int32_t requestId = 0;

    // Kind none, step 0, flags and result cleared, no completion, info zeroed.
    void reset();
    bool isFree() const { return (kind & 0x80) != 0; }
};

struct DatabaseRequestEntry {
    std::int32_t type = 0;
    std::int32_t contextNum = 0;
    std::int32_t index = 0;
    std::int32_t id = 0;
    std::int32_t* result = nullptr;
    CloudDataInfo* info = nullptr;
};

class Database : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    static constexpr std::int32_t SAVE_CONTEXT_MAX_NUM = 300;
    static constexpr std::int32_t kQueueSize = 128;
    static constexpr std::int32_t kMaxThumbnailReaders = 4;
    static constexpr const char* kThumbnailKey = "_thumbnail_";
    static constexpr const char* kSystemStringPrefix = "_app_sys_";

    // --- life cycle ------------------------------------------------------------

    // The process-wide database; create makes it unless one exists.
    static Database* create();
    static void destroy();
    static Database* getInstance();

    // The server environment that names the container ("udat_" + env +
    // ".bin"). The engine main frame hands its environment name here before
    // setup; "rel" until then.
    static void setServerEnvironment(std::string_view environment);
    // The engine's project name: the container's copy on the live service
    // and in the local simulation is project + "_" + its cloud name. The
    // engine main frame hands it here; empty until then.
    static void setProjectName(std::string_view name);
    // The exec thread's pauses after a transfer: 1,000 ms for the local
    // simulation, 3,000 ms for the store client. Tests shorten them.
    static void setCloudPauses(std::uint32_t localMilliseconds, std::uint32_t storeMilliseconds);

    Database();
    ~Database();

    // Resumable: 0 until the container is open and the exec thread runs, then 1.
    std::int32_t setup(std::string_view dataRoot, bool memoryMode);
    // Resumable: carries out the queued requests, ends the exec thread and
    // frees the contexts; 0 until done, then 1.
    std::int32_t terminate();

    const std::string& getContainerPath() const { return containerPath_; }
    const std::string& getTimeStampPath() const { return timeStampPath_; }

    // --- requests (main thread) --------------------------------------------------

    std::int32_t loadSaveDataRequest(std::int32_t index, std::int32_t contextnum, std::int32_t* result = nullptr);
    // Stores `thumbnail` (copied) with a snapshot of the context and queues
    // its save; the working context keeps no "_thumbnail_".
    std::int32_t saveSaveDataRequestWithThumbnail(std::int32_t index, std::int32_t contextnum,
                                                  const ThumbnailInfo* thumbnail, std::int32_t* result = nullptr);
    // The system context (index 0, no context number) with an empty record.
    std::int32_t saveSystemSaveDataRequest(std::int32_t* result = nullptr);
    std::int32_t loadSaveDataThumbnailListRequest(std::int32_t* result = nullptr);
    std::int32_t unloadSaveDataThumbnailListRequest(std::int32_t* result = nullptr);
    // Commits the container to disk (memory-file mode).
    std::int32_t flushSaveDataRequest(std::int32_t* result = nullptr);
    std::int32_t removeSaveDataRequest(std::int32_t contextnum, std::int32_t* result = nullptr);
    // Empties the container, then loads the system context.
    std::int32_t requestCloudReload(std::int32_t* result = nullptr);
    // Checks the container and repairs it from the previous generation.
    std::int32_t requestRemoveCloudFile(std::int32_t* result = nullptr);

    bool isBusy() const;
    bool isRequestPending(std::int32_t requestId) const;

    // --- cloud transfer (main thread) ---------------------------------------------------

    // The container path without any "_rel"; its file name is the name the
    // container travels under.
    std::string getCloudUdatPath() const;
    // The record the cloud-save conversation fills while it is free.
    DatabaseRequest& cloudRequest() { return cloudRequest_; }
    // The record's per-frame step: queues its request, waits for it, frees
    // the record and calls its completion.
    void updateCloudSave(float seconds);

    // --- values (main thread) ---------------------------------------------------------

    void setString(std::int32_t index, std::string_view key, std::string_view value);
    // Leaves `out` untouched unless the key holds a string.
    void getString(std::int32_t index, std::string_view key, std::string& out) const;
    // In the system context.
    void setInteger(std::string_view key, std::int64_t value);
    std::int64_t getInteger(std::string_view key, std::int64_t fallback) const;
    void setSystemString(std::string_view name, std::string_view value);
    void getSystemString(std::string_view name, std::string& out) const;
    // Queues a system save the first time it is called for this save data.
    bool checkRemovedPatchVersionCheckerRestriction();

    // (slot, thumbnail) in slot order; valid until the next list request is
    // carried out, and read only while the database is not busy.
    std::vector<std::pair<std::int32_t, const ThumbnailInfo*>> getSaveDataThumbnailPairList() const;
    std::int32_t getCurrentContextNum(std::int32_t index) const;

    // --- table packs ------------------------------------------------------------------

    void addPack(DatabasePackBase* pack);
    void removePack(DatabasePackBase* pack);
    std::vector<DatabasePackBase*> getPacks() const;

private:
    class Semaphore {
    public:
        void postIfOpen();
        void wait();
        void close();

    private:
        std::mutex mutex_;
        std::condition_variable signal_;
        std::int32_t count_ = 0;
    };

    struct ThumbnailSlot;

    std::int32_t queueRequest(std::int32_t id, std::int32_t type, std::int32_t contextNum, std::int32_t index,
                              std::int32_t* result, CloudDataInfo* info = nullptr);
    void execThreadMain();
    void carryOut(const DatabaseRequestEntry& request);
    std::int32_t executeLoad(const DatabaseRequestEntry& request);
    std::int32_t executeSave(const DatabaseRequestEntry& request);
    std::int32_t executeThumbnailList();
    std::int32_t executeRemove(const DatabaseRequestEntry& request);
    std::int32_t executeCheckContainer();
    void readThumbnail(ThumbnailSlot& slot);
    // The entry's object stream; its length, or a negative code.
    std::int32_t decodeNamedEntry(const std::string& entryName, std::vector<std::uint8_t>& stream);
    void freeThumbnailList();
    void clearContext(ContextMap& context);

    // Cloud transfer: the record's requests are queued on the main thread
    // and carried out on the exec thread.
    std::int32_t queueCloudRequest(std::int32_t type, std::int32_t* result, CloudDataInfo* info);
    std::int32_t executeCloudUpload(bool resetFirst);
    std::int32_t executeCloudDownload(bool force);
    std::int32_t executeCloudInfo(CloudDataInfo* info);
    std::int32_t installDownload(const std::vector<std::uint8_t>& container);
    bool anySlotHoldsData();
    void logContainerDigest();
    std::int64_t readTimeStamp();
    void writeTimeStamp();
    // The container to the available back-end; 1 or 0 and more on success.
    std::int32_t SaveToCloud(const std::string& name, const std::uint8_t* data, std::int32_t size, std::int64_t& time);
    // The container from the available back-end with its cloud time; above
    // 0 on success.
    std::int32_t loadFromCloud(const std::string& name, std::vector<std::uint8_t>& data, std::int64_t& time);

    std::uint8_t setupStep_ = 0;
    std::uint8_t terminateStep_ = 0;
    bool memoryMode_ = false;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> threadRunning_{false};
    std::atomic<bool> busy_{false};
    std::int32_t currentRequestId_ = 0;

    std::uint16_t head_ = 0;
    std::uint16_t tail_ = 0;
    std::atomic<std::int16_t> count_{0};
    DatabaseRequestEntry queue_[kQueueSize];

    Semaphore requestSignal_;
    mutable std::mutex queueMutex_;
    mutable std::mutex dataMutex_;
    std::thread execThread_;

    DatabaseRequest cloudRequest_;

    std::string dataRoot_;
    std::string containerPath_;
    std::string timeStampPath_;
    std::unique_ptr<DatabaseSecureStorage> storage_;

    std::int32_t currentContextNum_[2] = {-1, -1};
    ContextMap contexts_[2];
    // The copies waiting to be written, one per queued save request (by its
    // id), so that two saves queued back to back each write their own copy.
    std::map<std::int32_t, ContextMap> snapshots_;
    std::mutex snapshotMutex_;

    std::int32_t thumbnailCount_ = 0;
    std::vector<ThumbnailInfo> thumbnails_;
    std::vector<std::int32_t> thumbnailSlots_;

    mutable std::mutex packsMutex_;
    std::vector<DatabasePackBase*> packs_;
};

} // namespace dravel::fw::db
