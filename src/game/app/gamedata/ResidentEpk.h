#pragma once
// ResidentEpk: the one holder of the game's resident table packs. It owns the
// eighteen packs (fourteen tables, the static and timeline text and two
// scenario-text slots), loads the tables in background batches of four
// workers, and loads one scenario's script text at a time into a slot on its
// own one-worker job manager. The game frame creates it, sets the global
// pointer and deletes it when it terminates.
//
// Sections: resident batches (ResidentEpk.cpp) | script-text slots
// (ResidentEpk_scriptText.cpp)
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "dravel/fw/db/DatabasePackBase.h"
#include "game/app/gamedata/ResidentEpkPacks.h"
#include "orlet/OlMemory.h"

namespace dravel::fw::thread {
class JobManager;
}

namespace mirel::app::gamedata {

class ResidentEpk : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    using ReloadCallback = dravel::fw::db::DatabasePackBase::ReloadCallback;
    using ScriptTextRow = ScriptTextPack::Row;

    // LoadEpkAll's results and loadEpk's.
    static constexpr std::int32_t kBatchRunning = 0;
    static constexpr std::int32_t kBatchDone = 1;
    static constexpr std::int32_t kLoaded = 2;
    static constexpr std::int32_t kFileNotFound = -2;
    static constexpr std::int32_t kLoadError = -1;

    // A slot's language before its first load (valid languages are 0 to 11).
    static constexpr std::int32_t kNoSlotLanguage = 12;
    // How long findScriptText waits for a slot-2 load before it gives up.
    static constexpr std::chrono::milliseconds kScriptTextWaitTimeout{30000};

    // The instance the game frame set, or null.
    static ResidentEpk* instance();
    static void setInstance(ResidentEpk* residentEpk);

    ResidentEpk();
    virtual ~ResidentEpk();

    // Set 0 loads every table not started yet, set 1 the eight start-up
    // tables, set 2 the other eight. The first call starts a batch and returns
    // 1 only when it had nothing to queue; every later call polls the batch:
    // 0 while it runs, 1 once it has finished (the batch manager is gone).
    // Calls must not overlap; they may come from different threads.
    std::int32_t LoadEpkAll(std::int32_t set);
    // Loads "<data path>/root/data/epk/<name>.epk" (a locale copy preferred)
    // into `pack`: kLoaded, kFileNotFound or kLoadError, each failure logged.
    std::int32_t loadEpk(const std::string& name, dravel::fw::db::DatabasePackBase& pack, ReloadCallback callback);
    // After a language change: loads again, in one batch, every loaded table
    // whose file for the current language differs from the one it was read
    // from, and waits for the batch; with no such table it starts nothing.
    // False when the batch does not finish within `timeout` (logged) or
    // another batch is still running.
    bool reloadLocaleTables(std::chrono::milliseconds timeout);

    // A pack must not be read before the batch that loads it has finished.
    ResidentEpkPacks& packs() { return *packs_; }
    const ResidentEpkPacks& packs() const { return *packs_; }

    // --- script-text slots --------------------------------------------------

    // Queue a load of the scenario's text into slot 1 (the scenario being
    // played) or slot 2 (look-ups into any other scenario), unless the slot
    // already holds it for the current language. Callers wait for the text
    // job manager to be idle before reading the slot.
    void requestScriptText(const std::string& scenario);
    void requestOtherScriptText(const std::string& scenario);
    // Loads slot 1 again even when it holds this scenario already.
    void reloadScriptText(const std::string& scenario);
    // The row of `label` in the timeline text, then in slot 1 (only when it
    // was loaded for the current language), then in slot 2 after loading
    // `scenario` into it. Null when not found, and when the slot-2 load does
    // not finish within `timeout` (the wait logs that).
    ScriptTextRow findScriptText(const char* label, const char* scenario,
                                 std::chrono::milliseconds timeout = kScriptTextWaitTimeout);
    // The MD5 of the name as one 128-bit number in 26 base-32 digits "0-9a-v".
    static std::string makeScriptTextPackName(std::string_view scenario);
    // Slot 1's reload callback (debug use, monitor thread): hands the reload
    // of the running scenario to the main thread.
    void onScriptTextReloaded(const std::string& name, dravel::fw::db::DatabasePackBase& pack);
    // "LoadScriptTextEpk": its pending count is the slots' completion signal.
    dravel::fw::thread::JobManager& textJobManager() { return *textJobs_; }

    // The `Kag` module's hook, installed with its flow tracker: while a
    // scenario runs it loads the scenario's own file again at the line of
    // its current span and polls it until it is parsed; with no hook a
    // slot-1 reload changes nothing else. Set and run on the main thread
    // only.
    static void setScenarioReloadHook(std::function<void()> hook);

private:
    enum Slot : int { kSlot1 = 0, kSlot2 = 1 };

    struct SlotState {
        std::string name;
        std::int32_t language = kNoSlotLanguage;
    };

    void queueTableJob(int bit);
    void finishBatch();
    void requestSlot(Slot slot, const std::string& scenario);
    void loadSlot(Slot slot, const std::string& scenario, std::int32_t language);
    ScriptTextPack& slotPack(Slot slot);

    // Written by the text worker, read by requesting threads.
    std::mutex slotMutex_;
    SlotState slots_[2];

    std::unique_ptr<ResidentEpkPacks> packs_;
    // The file each loaded table was read from, by loader bit; written by
    // the table's job, read once its batch has finished.
    std::array<std::string, 16> loadedFiles_;
    // Changed only by the thread that calls LoadEpkAll.
    std::uint32_t startedMask_ = 0;
    // Cleared by the batch's finishing job.
    std::atomic<std::uint32_t> batchMask_{0};
    dravel::fw::thread::JobManager* batchJobs_ = nullptr;
    dravel::fw::thread::JobManager* textJobs_ = nullptr;

    std::atomic<std::int32_t> successCount_{0};
    std::atomic<std::int32_t> fileNotFoundCount_{0};
    std::atomic<std::int32_t> errorCount_{0};
};

} // namespace mirel::app::gamedata
