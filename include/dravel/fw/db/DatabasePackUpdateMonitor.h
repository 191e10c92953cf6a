#pragma once
// Reloads watched tables whose files change, for editing data while the game
// runs (debug use only). One process-wide monitor, made by the engine main
// frame at start-up when `debug_mode` and `enable_database_pack_monitor` are
// on; its scan runs on a one-thread job manager and looks at every watched
// file every 3.75 s (150 waits of 25 ms).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "dravel/fw/db/DatabasePackBase.h"
#include "dravel/fw/thread/JobManager.h"

namespace dravel::fw::db {

class DatabasePackUpdateMonitor {
public:
    using ReloadCallback = DatabasePackBase::ReloadCallback;

    static constexpr const char* kJobManagerName = "DatabasePackUpdateMonitor";
    static constexpr int kScanWaits = 150;
    static constexpr std::chrono::milliseconds kScanWaitStep{25};

    // A bare pack used only to find and read files.
    class Pack final : public DatabasePackBase {
    public:
        int verifyRows() override { return 0; }
        bool load(const char*, std::size_t) override { return true; }
        void unload() override {}
    };

    // `enable_database_pack_monitor` of the engine configuration (default
    // on). Stands in for the engine main frame's field, which will set it.
    static void setConfigSwitch(bool on);
    // `debug_mode` and `enable_database_pack_monitor` both on.
    static bool isEnabled();

    // Makes the process's monitor when there is none and returns it.
    static DatabasePackUpdateMonitor* create();
    // Stops the scan, waits for it and deletes the monitor.
    static void destroy();
    // The monitor, or null.
    static DatabasePackUpdateMonitor* instance();

    // Registers the table `name` (its file at `path`) or refreshes its watch,
    // and takes the name and the pack off the forget lists. Starts the scan on
    // the first watch. Nothing unless isEnabled().
    void watch(const std::string& name, const std::string& path, DatabasePackBase& pack, ReloadCallback callback);
    // Queues the pack's watches for removal by the next scan; nothing unless
    // the monitor exists and isEnabled().
    static void forgetPack(DatabasePackBase& pack);
    // Removes the pack's watches at once; the scan touches a pack only under
    // the monitor's lock, so afterwards the pack may go away.
    static void detach(DatabasePackBase& pack);

    // The names with a watch, in name order.
    std::vector<std::string> watchedNames();

private:
    struct Watch {
        std::string path;
        DatabasePackBase* pack = nullptr;
        std::int64_t modifiedTime = 0;
        ReloadCallback callback;
    };

    DatabasePackUpdateMonitor() = default;
    ~DatabasePackUpdateMonitor();

    void run(const thread::JobManager::JobStartInfo& info);
    void scan();
    void reload(const std::string& name, const Watch& seen, std::int64_t modifiedTime);
    void waitForNextScan();

    std::map<std::string, Watch> watches_;
    std::vector<std::string> namesToForget_;
    std::vector<DatabasePackBase*> packsToForget_;
    // Recursive: a reload callback may watch or forget packs itself.
    std::recursive_mutex lock_;
    thread::JobManager* jobs_ = nullptr;
    Pack reader_;
    std::atomic<bool> running_{true};
};

} // namespace dravel::fw::db
