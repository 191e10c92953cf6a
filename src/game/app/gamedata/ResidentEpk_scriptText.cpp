// The two scenario-text slots: their pack names, the loads on
// "LoadScriptTextEpk", the look-up across the text packs and the reload hook.
#include "game/app/gamedata/ResidentEpk.h"

#include <utility>

#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/thread/MainFrameJobs.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/util/Language.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/MD5.h"

namespace mirel::app::gamedata {

namespace {

using dravel::fw::thread::JobManager;

constexpr std::size_t kPackNameDigits = 26;
constexpr char kBase32Digits[] = "0123456789abcdefghijklmnopqrstuv";

// Main thread only (see setScenarioReloadHook).
std::function<void()>& scenarioReloadHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void ResidentEpk::setScenarioReloadHook(std::function<void()> hook)
{
    scenarioReloadHook() = std::move(hook);
}

std::string ResidentEpk::makeScriptTextPackName(std::string_view scenario)
{
    const dravel::fw::MD5::Digest digest = dravel::fw::MD5::digest(scenario.data(), scenario.size());
    // The digest as one big-endian 128-bit number, taken 5 bits at a time
    // from its low end; 26 digits hold 130 bits, so the first carries 3.
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        high = high << 8 | digest[i];
        low = low << 8 | digest[i + 8];
    }
    std::string name(kPackNameDigits, '0');
    for (std::size_t i = kPackNameDigits; i-- > 0;) {
        name[i] = kBase32Digits[low & 31u];
        low = low >> 5 | high << 59;
        high >>= 5;
    }
    return name;
}

void ResidentEpk::requestScriptText(const std::string& scenario)
{
    requestSlot(kSlot1, scenario);
}

void ResidentEpk::requestOtherScriptText(const std::string& scenario)
{
    requestSlot(kSlot2, scenario);
}

void ResidentEpk::reloadScriptText(const std::string& scenario)
{
    {
        std::lock_guard guard(slotMutex_);
        if (slots_[kSlot1].name == scenario) {
            // No longer matches the request below, which then loads again.
            slots_[kSlot1].name += "__";
        }
    }
    requestScriptText(scenario);
}

void ResidentEpk::requestSlot(Slot slot, const std::string& scenario)
{
    const std::int32_t language = dravel::fw::getLanguage();
    {
        std::lock_guard guard(slotMutex_);
        if (slots_[slot].language == language && slots_[slot].name == scenario) {
            return;
        }
    }
    textJobs_->post(
        [this, slot, scenario, language](const JobManager::JobStartInfo&) { loadSlot(slot, scenario, language); }, {},
        {}, {}, JobManager::Queue::Run, true);
    // Completes only after the load: the manager stays busy until then.
    textJobs_->post([](const JobManager::JobStartInfo&) {}, {}, {}, {}, JobManager::Queue::AfterIdle, false);
}

ScriptTextPack& ResidentEpk::slotPack(Slot slot)
{
    return slot == kSlot1 ? packs_->scenarioText1 : packs_->scenarioText2;
}

void ResidentEpk::loadSlot(Slot slot, const std::string& scenario, std::int32_t language)
{
    ScriptTextPack& pack = slotPack(slot);
    bool held = false;
    {
        // Set before the file is read, so the slot names the last request
        // even when its file is missing and that request is not retried.
        std::lock_guard guard(slotMutex_);
        held = !slots_[slot].name.empty();
        slots_[slot].name = scenario;
        slots_[slot].language = language;
    }
    if (held) {
        pack.unload();
    }
    ReloadCallback callback;
    if (dravel::fw::isDebugMode()) {
        if (slot == kSlot1) {
            callback = [this](const std::string& name, dravel::fw::db::DatabasePackBase& reloaded) {
                onScriptTextReloaded(name, reloaded);
            };
        } else {
            callback = [](const std::string&, dravel::fw::db::DatabasePackBase&) {};
        }
    }
    if (loadEpk(makeScriptTextPackName(scenario), pack, std::move(callback)) != kLoaded) {
        dravel::fw::debugPrint(slot == kSlot1 ? "ERROR: LoadEpkText [%s]" : "ERROR: LoadEpkText2 [%s]",
                               scenario.c_str());
    }
}

ResidentEpk::ScriptTextRow ResidentEpk::findScriptText(const char* label, const char* scenario,
                                                       std::chrono::milliseconds timeout)
{
    if (label == nullptr || *label == '\0') {
        return {};
    }
    if (ScriptTextRow row = packs_->timelineText.findByLabel(label)) {
        return row;
    }
    bool slot1Current = false;
    {
        std::lock_guard guard(slotMutex_);
        slot1Current = slots_[kSlot1].language == dravel::fw::getLanguage();
    }
    // Slot 1 is read as it stands, even while a load of it is queued.
    if (slot1Current) {
        if (ScriptTextRow row = packs_->scenarioText1.findByLabel(label)) {
            return row;
        }
    }
    if (scenario == nullptr || *scenario == '\0') {
        return {};
    }
    requestOtherScriptText(scenario);
    // waitAll sleeps between its polls and logs when it gives up.
    if (!textJobs_->waitAll(timeout)) {
        return {};
    }
    return packs_->scenarioText2.findByLabel(label);
}

void ResidentEpk::onScriptTextReloaded(const std::string&, dravel::fw::db::DatabasePackBase&)
{
    if (!dravel::fw::isDebugMode()) {
        return;
    }
    // Called on the monitor's thread: the scenario belongs to the main
    // thread, whose job manager runs its jobs in its per-frame update.
    if (JobManager* mainJobs = dravel::fw::frame::mainFrameJobManager()) {
        mainJobs->post(
            [](const JobManager::JobStartInfo&) {
                if (const std::function<void()>& hook = scenarioReloadHook()) {
                    hook();
                }
            },
            {}, {}, {}, JobManager::Queue::Run, true);
    }
}

} // namespace mirel::app::gamedata
