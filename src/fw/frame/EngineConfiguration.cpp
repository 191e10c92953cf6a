// The root frame's keys of "dravel.config" (section "dravel"), read once at
// start-up. Their defaults come from the build marker's environment, never
// from the file, and a release build does not read the file at all.
#include "dravel/fw/config/DravelConfig.h"
#include "fw/frame/MainFrame_local.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/util/Language.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::frame {
namespace {

using util::DravelConfig::kEngineSection;

util::ConfigFile& config()
{
    return util::DravelConfig::getInstance();
}

bool readBool(std::string_view key, bool fallback)
{
    return util::DravelConfig::getBool(key, fallback);
}

// A text key applies only when its value is not empty.
void readText(std::string_view key, std::string& target)
{
    // A missing key and an empty value look alike here, and both leave the target as it was.
    std::string value = util::DravelConfig::getString(key, "");
    if (!value.empty()) {
        target = std::move(value);
    }
}

} // namespace

// Works in layers: the defaults first, then the file's keys, which mostly take the current member
// as their fallback, and last the switches that need the final values.
void MainFrameLocal::readEngineConfiguration()
{
    if (isRelease_) {
        // The block that reads the keys runs only for a loaded configuration, so a release stays
        // on the defaults.
        util::DravelConfig::unload();
    } else {
        util::DravelConfig::load();
    }

    // Taken before "server_env" is read. A file that sets it to "dev" on another build changes
    // serverenv_ further down, but dispDebugString_ stays false unless its own key sets it.
    const bool dev = serverenv_ == "dev";
    dispDebugString_ = dev;
    dispDebugMenu_ = dev;
    debugLogPrintf_ = !isRelease_;
    networkingMark_ = true;
    accessingMark_ = true;
    enablePatch_ = false;
    enableDatabasePackMonitor_ = true;
    debugMode_ = dev;
    setDebugMode(dev);

    if (config().isLoaded()) {
        dispDebugString_ = readBool("disp_debug_string", dispDebugString_);
        dispDebugMenu_ = readBool("disp_debug_menu", dispDebugMenu_);
        debugLogPrintf_ = readBool("debug_log_printf", debugLogPrintf_);
        networkingMark_ = readBool("networking_mark", networkingMark_);
        accessingMark_ = readBool("accessing_mark", accessingMark_);
        enablePatch_ = readBool("enable_patch", enablePatch_);
        enableDatabasePackMonitor_ = readBool("enable_database_pack_monitor", enableDatabasePackMonitor_);
        debugMode_ = readBool("debug_mode", debugMode_);
        // Applied a second time because the file may have changed the default set above.
        setDebugMode(debugMode_);
        // The cast keeps the low 8 bits, so 256 is stored as 0.
        dispDebugMode_ = static_cast<uint8_t>(config().getInt(kEngineSection, "disp_debug_mode", dispDebugMode_));
        debugHeapInfoMode_ =
            static_cast<uint8_t>(config().getInt(kEngineSection, "debug_heap_info_mode", debugHeapInfoMode_));
        const float speedRate =
            util::DravelConfig::speedRateOf(config().getFloat(kEngineSection, "debug_speed_rate", 0.0f));
        // A rate that is not above 0 leaves speedRate_ alone.
        if (speedRate > 0.0f) {
            speedRate_ = speedRate;
        }
        readText("server_env", serverenv_);
        readText("server_env_ex", serverenvex_);
        readText("patch_platform", patchPlatform_);
        readText("debug_projectname", projectname_);
        tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance();
        if (readBool("debug_sound_log", false) && sound != nullptr) {
            sound->enableDebugLog(true);
        }
        // The key can only switch this on; false in the file does not clear a value set earlier.
        if (readBool("gui_texture_low", false)) {
            guiTextureLow_ = true;
        }
        mousepad_ = readBool("mousepad", mousepad_);
        // Depends on mousepad_, which must be read first: without the mousepad, automatic
        // switching is off whatever the file says.
        autoswitchMousepad_ = readBool("autoswitch_mousepad", autoswitchMousepad_) && mousepad_;
        saveStorageReliable_ = readBool("save_storage_reliable", saveStorageReliable_);
        const std::string language = util::DravelConfig::getString("lang", "");
        if (!language.empty()) {
            setLanguageFromCode(language.c_str());
        }
        applyLogLevelThreshold(util::DravelConfig::getString("log_level_threshold", ""));
    }

    // Passed on only now, so the switches get the values left after the file was read. Of the
    // debug modes, only 1 turns the second switch on.
    setDispDebugString(dispDebugString_);
    setDispDebugMode(dispDebugMode_ == 1);
    bootState_ = 0;
}

} // namespace dravel::fw::frame
