#pragma once
// The game's resource loader. Callers ask for resources by name and collect
// them later by handle; a worker thread resolves names through the file
// database (with language variants and loose-file overrides), three decode
// threads read and decode them, and each run of loads is published together
// in request order.
//
// Lock order: fileLock_ before queueLock_; nothing takes them the other way.
//
// It is also the game's source of sound data (a sound resource provider for
// the media library) and of movie data (IMovieFile): both read from the
// packs, and a pack read that fails queues the resource for the download
// machine, stepped by update on the main thread, and waits for it.
//
// Sections: object | file database | requests and results | worker |
// executing a load | downloads | sound and movie faces
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dravel/fw/media/SoundResource.h"
#include "game/app/loader/CommandQueue.h"
#include "game/app/loader/DownloadListener.h"
#include "game/app/loader/FileDatabase.h"
#include "game/app/loader/FileImage.h"
#include "game/app/loader/ImageCache.h"
#include "game/app/loader/LoadCommand.h"
#include "game/app/loader/Semaphore.h"
#include "game/app/loader/IMovieFile.h"
#include "orlet/OlMemory.h"
#include "purchase/Client.h"

namespace mirel::app::loader {

// The image scale for a physical-memory text ("<MiB>MB"): 0.5 at 2100 MB or
// less, else 1.0 (also without a number before "MB").
float imageScaleForMemoryText(const std::string& text);

// One published result.
struct LoadedEntry {
    std::int32_t handle = -1;
    char hint[32] = {};
    std::shared_ptr<FileImage> image;
    // 1 for a loaded-list entry served from the resident list.
    std::int32_t reused = 0;
};

class Loader : public orlet::OlMemoryObjectAttr<orlet::noncopyable>,
               public tvn::sound::ISoundResourceProvider,
               public media::IMovieFile {
public:
    static constexpr std::int32_t kFirstHandle = 100;
    static constexpr int kDecodeThreadCount = 3;

    // --- object ---------------------------------------------------------------------
    // Fixes the roots, the image scale and (with developer_support) the debug
    // resource map. Starts no thread.
    Loader();
    // Stops a worker still running, then empties the file database, dumps
    // and releases the loaded list.
    ~Loader();

    static void setInstance(std::shared_ptr<Loader> loader);
    static std::shared_ptr<Loader> getInstance();

    const std::string& getResourceRoot() const { return resourceRoot_; }
    float getImageScale() const { return imageScale_; }
    FileImageLoader& getImageCache() { return imageCache_; }
    // True from the file database build until the worker leaves.
    bool isReady() const { return ready_.load(std::memory_order_acquire); }

    // --- file database ----------------------------------------------------------------
    // Worker thread only, before any command is served.
    void buildFileDatabase();
    void clearFileDatabase();
    const FileEntry* lookupEntry(int pack, const std::string& base) const;
    // Logs "load <base> ext <ext>"; null for an empty base or extension.
    const FileEntry* resolveEntry(const std::string& base, const std::string& ext) const;
    // Splits at the last '.' and resolves; `logged` false skips the load line (a sound's pieces after the
    // size asked for it).
    const FileEntry* resolveResource(const std::string& name, bool logged = true) const;
    // The developer override for a load name (quotes, last '.').
    bool findDebugResource(const char* name, std::string& path) const;
    // The developer override path of a sound name, or null.
    const std::string* findDebugSound(const char* name) const;

    // --- requests and results --------------------------------------------------------
    // The new handle, or -1 (logged) when the command queue is full.
    std::int32_t requestLoad(const char* name, const char* hint, std::int32_t flags);
    // A copy of the loaded-list entry, so it stays valid whatever the worker
    // does next; empty while pending or after release. A failed load is
    // finished without data: an entry whose image is null.
    std::optional<LoadedEntry> findLoaded(std::int32_t handle) const;
    void release(std::int32_t handle);
    void releaseByName(const char* name);
    void requestUnloadAll();
    // Drops queued loads and releases; other commands stay in order.
    void cancelPendingRequests();
    bool hasPendingWork() const;
    // Resumable start and stop steps: true when done.
    bool startWorker();
    bool stopWorker();
    // Per-frame step, main thread: the image cache's trim and one step of
    // the download machine.
    void update(float dt);
    // Logs the loaded list.
    void dumpResources() const;

    // --- executing a load (decode threads) ------------------------------------------
    std::shared_ptr<FileImage> executeLoad(const LoadCommand& command);

    // --- downloads ---------------------------------------------------------------------
    static constexpr std::size_t kDownloadQueueSlots = 2048; // 2,047 usable
    // False (the name is dropped) when the queue is full.
    bool pushDownloadName(const char* name);
    // One step of the download machine; main thread.
    void stepDownloads();
    // A name is queued or the machine is not idle.
    bool isDownloading() const;
    // Cancels the server operation and empties the name queue; callers then
    // poll isDownloading.
    void abortDownloads();
    // Sub-frames that show download progress permit downloads while active.
    void enableDownloads();
    void disableDownloads();
    std::int32_t downloadPermits() const { return downloadPermits_; }
    bool downloadAbortRequested() const { return abortFlag_.load(); }
    // Not owned; null removes it.
    void setDownloadListener(IDownloadListener* listener);
    // The machine's state (0 idle ... 9 finished).
    std::int32_t downloadState() const;
    const DownloadProgress& downloadProgress() const { return progress_; }
    // How long a sound or movie read waits for a download before it fails.
    static constexpr std::chrono::milliseconds kDefaultDownloadWait{std::chrono::minutes(5)};
    void setDownloadWaitTimeout(std::chrono::milliseconds timeout);

    // --- sound face (media library threads) -----------------------------------------
    std::int32_t getSize(const tvn::sound::SoundResourceId& id) override;
    std::int32_t readData(const tvn::sound::SoundResourceId& id, std::int32_t offset, void* buffer,
                          std::int32_t size) override;

    // --- movie face (movie player threads) ------------------------------------------
    std::intptr_t open(const char* name) override;
    std::int64_t read(void* buffer, std::size_t elementSize, std::size_t count, std::intptr_t handle) override;
    std::int64_t seek(std::intptr_t handle, std::int32_t offset, std::int32_t origin) override;
    std::int32_t close(std::intptr_t handle) override;
    std::int64_t tell(std::intptr_t handle) override;

private:
    struct DecodeSlot;

    // requests
    bool postCommand(const LoadCommand& command);
    std::int32_t takeHandle();

    // worker
    void workerMain();
    void decodeMain(DecodeSlot& slot);
    void executeCommand(const LoadCommand& command);
    void executeRun(const std::vector<QueuedCommand>& batch, std::size_t first, std::size_t end,
                    DecodeSlot (&slots)[kDecodeThreadCount]);
    void publish(const LoadCommand& command, std::shared_ptr<FileImage> image);

    // executing a load
    std::shared_ptr<FileImage> loadLooseScript(const LoadCommand& command, const std::string& base,
                                               const std::string& ext);
    std::shared_ptr<FileImage> loadDebugFile(const std::string& path, const LoadCommand& command);
    std::shared_ptr<FileImage> makeImage(const LoadCommand& command, const FileEntry& entry, OlBytes bytes,
                                         std::int32_t count);
    std::shared_ptr<FileImage> readPackEntry(const FileEntry& entry, const LoadCommand& command);
    bool scaleDecodedImage(const LoadCommand& command, OlBytes& pixels, std::int32_t& width, std::int32_t& height,
                           float& magnification);
    std::int32_t resolutionDivisor();

    // object
    void scanDebugResources(const std::string& folder);

    // downloads
    // One read waiting for a download, listed while it waits.
    struct DownloadWait {
        std::string name;
        std::chrono::steady_clock::time_point deadline;
        bool listed = false;
        // The machine found nothing a download could mend for the name.
        bool nothingToDownload = false;
    };
    void checkDownload(const LoadCommand& command);
    void clearDownloadNames();
    void settleWaits(const std::string& name);
    void startBatch();
    void stepNextFile();
    void stepFind();
    void stepFailed();
    void finishFile();
    void failFile(std::int32_t code);

    // sound and movie faces
    // One per open: a copy of the entry, so a handle never points into a
    // file database that was rebuilt meanwhile.
    struct MovieHandle {
        std::int64_t position = 0;
        FileEntry entry;
        std::string datPath;
    };
    bool awaitDownload(DownloadWait& wait, std::atomic<std::int32_t>& waiting);
    void endWait(DownloadWait& wait);
    std::chrono::steady_clock::time_point downloadDeadline() const;

    std::string dataPath_;
    std::string prologueRoot_;
    std::string resourceRoot_;
    std::string packDirectory_;
    float imageScale_ = 1.0f;
    std::map<std::uint64_t, std::string> debugResources_;
    std::atomic<std::int32_t> nextHandle_{kFirstHandle};

    FileDatabase fileDatabase_;
    FileImageLoader imageCache_;

    mutable std::mutex fileLock_;
    mutable std::mutex queueLock_;
    std::mutex specialScaleLock_;
    CommandQueue queue_;
    std::list<LoadedEntry> loaded_;
    std::list<LoadedEntry> kept_;
    std::list<LoadedEntry> resident_;

    Semaphore workSignal_;
    // Decode threads post it when a slot is done, so the worker sleeps
    // instead of spinning while a run is in flight.
    Semaphore slotDoneSignal_;
    std::atomic<std::int32_t> busyCount_{0};
    std::atomic<bool> quit_{false};
    std::atomic<bool> ready_{false};
    std::thread worker_;
    std::int32_t startStep_ = 0;
    std::int32_t stopStep_ = 0;
    std::vector<QueuedCommand> batch_;

    std::once_flag divisorOnce_;
    std::int32_t resolutionDivisor_ = 1;

    // Download machine. The name queue and the list of waiting reads are
    // guarded by queueLock_; the rest belongs to the main thread, except
    // where a member says otherwise.
    std::array<std::string, kDownloadQueueSlots> downloadNames_;
    std::uint16_t downloadHead_ = 0;
    std::uint16_t downloadTail_ = 0;
    std::uint16_t downloadCount_ = 0;
    std::list<DownloadWait*> downloadWaits_;
    // Read by the waiting faces.
    std::atomic<std::int32_t> downloadState_{0};
    std::int32_t downloadPermits_ = 0;
    IDownloadListener* listener_ = nullptr;
    std::atomic<bool> abortFlag_{false};
    // Written by the worker's check (release) and read by the main thread
    // (acquire), which then reads currentUnit_ as the worker left it.
    std::atomic<std::int32_t> checkResult_{0};
    std::string currentUnit_;
    std::string currentName_;
    char foundFile_[512] = {};
    purchase::FileTransferProgress clientProgress_;
    DownloadProgress progress_;
    // Reads waiting for a download: counts, since several threads may wait.
    std::atomic<std::int32_t> movieWaiting_{0};
    std::atomic<std::int32_t> soundWaiting_{0};
    std::atomic<std::int64_t> downloadWaitMs_{kDefaultDownloadWait.count()};

    // Movie handles by id, guarded by fileLock_.
    std::map<std::intptr_t, MovieHandle> movieHandles_;
    std::intptr_t nextMovieHandle_ = 1;
};

} // namespace mirel::app::loader
