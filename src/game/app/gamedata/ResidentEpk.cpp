// ResidentEpk's life and its resident batches: which table each loader bit
// reads, the "LoadEpkAll" batches and the file step every load goes through.
#include "game/app/gamedata/ResidentEpk.h"

#include <array>
#include <thread>

#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"

namespace mirel::app::gamedata {

namespace {

using dravel::fw::db::DatabasePackBase;
using dravel::fw::thread::JobManager;

// Every batch gets a fresh manager with this many workers. The script-text manager has one worker,
// so its slot loads never run side by side.
constexpr int kBatchWorkers = 4;
constexpr const char* kBatchJobManagerName = "LoadEpkAll";
constexpr const char* kTextJobManagerName = "LoadScriptTextEpk";

// A loader: the table's file name and its pack; its bit is its position.
struct ResidentTable {
    const char* fileName;
    // A function rather than a stored reference, because the packs have different types and belong
    // to an object that does not exist at compile time.
    DatabasePackBase& (*pack)(ResidentEpkPacks& packs);
};

// The order is part of the contract: a row's index is its loader bit in kSetMasks, startedMask_
// and loadedFiles_. Moving a row means changing the masks too.
constexpr std::array<ResidentTable, 16> kResidentTables = {{
    {"statictext", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.staticText; }},
    {"picture_data", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.pictureData; }},
    {"picture_flag", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.pictureFlag; }},
    {"talvek_data", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.talvekData; }},
    {"library_data", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.libraryData; }},
    {"patron_data", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.patronData; }},
    {"weapon_data", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.weaponData; }},
    {"bgm_data", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.bgmData; }},
    {"bgm_flag", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.bgmFlag; }},
    {"se_data", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.seData; }},
    {"se_flag", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.seFlag; }},
    {"uiconst", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.uiconst; }},
    {"uistring", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.uistring; }},
    {"timeline_data", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.timelineData; }},
    {"timeline_text", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.timelineText; }},
    {"correct_data", [](ResidentEpkPacks& p) -> DatabasePackBase& { return p.correctData; }},
}};

// Loader bits by set: 0 everything, 1 the tables the start-up waits for,
// 2 the rest, loaded while the GUI starts.
constexpr std::array<std::uint32_t, 3> kSetMasks = {0xFFFFFFFFu, 0xAF06u, 0x50F9u};
// Sets 1 and 2 must share no table and together cover all sixteen, so that loading both equals set
// 0. 0xAF06 has bits 1, 2, 8 to 11, 13 and 15; 0x50F9 has the other eight.
static_assert((kSetMasks[1] & kSetMasks[2]) == 0 && (kSetMasks[1] | kSetMasks[2]) == 0xFFFFu);

std::atomic<ResidentEpk*> residentEpkInstance{nullptr};

constexpr auto kReloadPollPause = std::chrono::milliseconds(2);

std::string residentEpkPath(const std::string& name)
{
    return dravel::fw::util::EnginePaths::dataPath().value_or(std::string()) + "/root/data/epk/" + name + ".epk";
}

} // namespace

ResidentEpk* ResidentEpk::instance()
{
    // Pairs with the release store in setInstance: a thread that sees the pointer also sees the
    // object as it was when the pointer was set.
    return residentEpkInstance.load(std::memory_order_acquire);
}

void ResidentEpk::setInstance(ResidentEpk* residentEpk)
{
    residentEpkInstance.store(residentEpk, std::memory_order_release);
}

// packs_ is declared before textJobs_, so the packs exist before the text worker starts. The batch
// manager is made later, by LoadEpkAll.
ResidentEpk::ResidentEpk() : packs_(new ResidentEpkPacks), textJobs_(JobManager::createAndStart(kTextJobManagerName, 1))
{
}

ResidentEpk::~ResidentEpk()
{
    // The workers go first: their jobs write into the packs.
    JobManager::destroyInstance(textJobs_);
    // Still set only when the last batch was not polled to its end.
    JobManager::destroyInstance(batchJobs_);
}

std::int32_t ResidentEpk::LoadEpkAll(std::int32_t set)
{
    // While a batch is open the call only polls it and ignores `set`. A new set is taken up on the
    // call after the one that returned kBatchDone from here.
    if (batchJobs_ != nullptr) {
        // Needed before the count is read: it releases finishBatch once the table jobs are
        // through.
        batchJobs_->update();
        if (batchJobs_->inFlight() != 0) {
            return kBatchRunning;
        }
        // The pointer has to be null afterwards, since it is what tells the next call to start a
        // batch and what ends the loop in reloadLocaleTables.
        JobManager::destroyInstance(batchJobs_);
        return kBatchDone;
    }

    std::uint32_t mask = 0;
    if (set >= 0 && set < std::int32_t(kSetMasks.size())) {
        mask = kSetMasks[std::size_t(set)];
    } else {
        // If execution continues, the mask stays 0 and the batch holds nothing but its finishing
        // job.
        DRAVEL_ASSERT_MSG(false, "LoadEpkAll: set is 0, 1 or 2");
    }
    successCount_.store(0);
    fileNotFoundCount_.store(0);
    errorCount_.store(0);
    batchJobs_ = JobManager::createAndStart(kBatchJobManagerName, kBatchWorkers);
    for (int bit = 0; bit < int(kResidentTables.size()); ++bit) {
        const std::uint32_t loader = 1u << bit;
        // Set 0 after set 1 therefore queues only the 0x50F9 tables. The bit is set on queueing,
        // not on success, so a table whose load failed is not tried again by a later batch.
        if ((mask & loader) != 0 && (startedMask_ & loader) == 0) {
            queueTableJob(bit);
            startedMask_ |= loader;
            batchMask_.fetch_or(loader);
        }
    }
    // After-idle jobs are released only by update(), which the next call
    // makes, so the mask read below is still this batch's.
    batchJobs_->post([this](const JobManager::JobStartInfo&) { finishBatch(); }, {}, {}, {},
                     JobManager::Queue::AfterIdle, false);
    // Even when this gives kBatchDone the manager is still there, and a further call has to poll
    // it away.
    return batchMask_.load() == 0 ? kBatchDone : kBatchRunning;
}

// Each job touches only its own pack and its own loadedFiles_ element, so the workers need no
// lock; the counters they share are atomic.
void ResidentEpk::queueTableJob(int bit)
{
    batchJobs_->post(
        [this, bit](const JobManager::JobStartInfo&) {
            const ResidentTable& table = kResidentTables[std::size_t(bit)];
            DatabasePackBase& pack = table.pack(*packs_);
            switch (loadEpk(table.fileName, pack, {})) {
            case kLoaded:
                // Recorded only after a successful load. reloadLocaleTables resolves the same path
                // again and compares it with this one to see whether the language now calls for
                // another file.
                loadedFiles_[std::size_t(bit)] = pack.resolvePackPath(residentEpkPath(table.fileName));
                successCount_.fetch_add(1);
                break;
            case kFileNotFound:
                fileNotFoundCount_.fetch_add(1);
                break;
            default:
                errorCount_.fetch_add(1);
                break;
            }
        },
        {}, {}, {}, JobManager::Queue::Run, true);
}

// Runs after the batch's table jobs, so the counts are final: a first batch of set 1 with every
// file in order prints success=8.
void ResidentEpk::finishBatch()
{
    batchMask_.store(0);
    dravel::fw::debugPrint("LoadEpkAll: success=%d, fileNotFound=%d, error=%d", successCount_.load(),
                           fileNotFoundCount_.load(), errorCount_.load());
}

bool ResidentEpk::reloadLocaleTables(std::chrono::milliseconds timeout)
{
    // A running batch may still be writing loadedFiles_, and LoadEpkAll would poll it instead of
    // starting the reload. A finished batch that was not polled to its end also counts as open.
    if (batchJobs_ != nullptr) {
        return false;
    }
    bool changed = false;
    for (int bit = 0; bit < int(kResidentTables.size()); ++bit) {
        std::string& loaded = loadedFiles_[std::size_t(bit)];
        const ResidentTable& table = kResidentTables[std::size_t(bit)];
        // An empty entry is a table that was not loaded or failed to load; there is no earlier
        // file to compare with.
        if (!loaded.empty() && loaded != table.pack(*packs_).resolvePackPath(residentEpkPath(table.fileName))) {
            loaded.clear();
            // Without this LoadEpkAll would take the table as already started and skip it.
            startedMask_ &= ~(1u << bit);
            changed = true;
        }
    }
    if (!changed) {
        return true;
    }
    // Polled until the batch is gone: a first call with nothing to queue
    // reports done while its finishing job is still pending.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Set 0 takes every table whose started bit is clear, so tables that were not started before
    // are loaded along with the changed ones.
    LoadEpkAll(0);
    while (batchJobs_ != nullptr) {
        if (std::chrono::steady_clock::now() > deadline) {
            dravel::fw::debugPrint("[ERROR] LoadEpkAll: locale tables not reloaded within %lld ms",
                                   static_cast<long long>(timeout.count()));
            // The batch is left open and its jobs go on; later LoadEpkAll calls must poll it to
            // its end before another reload can start.
            return false;
        }
        std::this_thread::sleep_for(kReloadPollPause);
        LoadEpkAll(0);
    }
    // Says that the batch has ended, not that each table loaded; failures show in the log and the
    // batch's counts.
    return true;
}

std::int32_t ResidentEpk::loadEpk(const std::string& name, DatabasePackBase& pack, ReloadCallback callback)
{
    // The existence test is made on the plain path; the load may then prefer
    // a locale copy of it.
    const std::string path = residentEpkPath(name);
    if (!dravel::fw::util::FileUtil::exists(path)) {
        dravel::fw::debugPrint("[ERROR] %s", ("epk file not found: " + path).c_str());
        return kFileNotFound;
    }
    if (!pack.loadByNameWatched(path, std::move(callback))) {
        const std::string message = "epk file load error: " + path;
        dravel::fw::debugPrint("[ERROR] %s", message.c_str());
        // A file that exists but does not load also raises the assertion, whereas a missing file
        // is only logged.
        DRAVEL_ASSERT_MSG(false, message.c_str());
        return kLoadError;
    }
    return kLoaded;
}

} // namespace mirel::app::gamedata
