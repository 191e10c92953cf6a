#pragma once
// The game's resource loader. Callers ask for resources by name and collect
// them later by handle; a worker thread resolves names through the file
// database (with language variants and loose-file overrides), three decode
// threads read and decode them, and each run of loads is published together
// in request order.
//
// Lock order: fileLock_ before queueLock_; nothing takes them the other way.
//
// Sections: object | file database | requests and results | worker |
// executing a load
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/app/loader/CommandQueue.h"
#include "game/app/loader/FileDatabase.h"
#include "game/app/loader/FileImage.h"
#include "game/app/loader/ImageCache.h"
#include "game/app/loader/LoadCommand.h"
#include "game/app/loader/Semaphore.h"
#include "orlet/OlMemory.h"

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

class Loader : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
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
    // Splits at the last '.' and resolves.
    const FileEntry* resolveResource(const std::string& name) const;
    // The developer override for a load name (quotes, last '.').
    bool findDebugResource(const char* name, std::string& path) const;
    // The developer override path of a sound name, or null.
    const std::string* findDebugSound(const char* name) const;

    // --- requests and results --------------------------------------------------------
    // The new handle, or -1 (logged) when the command queue is full.
    std::int32_t requestLoad(const char* name, const char* hint, std::int32_t flags);
    // A copy of the loaded-list entry, so it stays valid whatever the worker
    // does next; empty while pending, after failure or after release.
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
    // Per-frame step: the image cache's trim.
    void update(float dt);
    // Logs the loaded list.
    void dumpResources() const;

    // --- executing a load (decode threads) ------------------------------------------
    std::shared_ptr<FileImage> executeLoad(const LoadCommand& command);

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
};

} // namespace mirel::app::loader
