// The developer keys the main frame reads once at start-up: time scale,
// launch jump and text resolution divisor into the frame's fields, progress
// switches into the loaded game data, and the start-up log of the keys set.
#include "game/app/frame/DebugConfig.h"

#include <cstdarg>
#include <cstdint>
#include <limits>

#include "dravel/fw/config/DravelConfig.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::frame {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;

// Kept as plain integers because logMainFrame takes its level as one and casts it back to the
// logger's enum.
constexpr std::int32_t kLevelInfo = static_cast<std::int32_t>(orlet::OlLogLevel::Info);
constexpr std::int32_t kLevelWarn = static_cast<std::int32_t>(orlet::OlLogLevel::Warn);

// "debug_lock_weapon" n from 1 to this keeps weapon n locked.
constexpr std::int32_t kLockableWeapons = 17;

// Ties a config key to the route index that applyDebugProgressKeys hands to setRouteClear.
struct RouteClearKey {
    const char* key;
    std::int32_t route;
};
// Applied in this order; the pelora routes are numbered the other way round.
constexpr RouteClearKey kRouteClearKeys[] = {
    {"set_clear_kestle", 0},        {"set_clear_yunn_good", 1},   {"set_clear_yunn_true", 2},
    {"set_clear_pelora_normal", 4}, {"set_clear_pelora_true", 3},
};

// Selects both the getter and the format specifier in printLoadedDebugConfig; the two must agree,
// since variadic arguments are not converted to fit the format.
enum class LoggedAs { Bool, Int, Raw, Real };
struct LoggedKey {
    const char* key;
    LoggedAs form;
};
// The log follows this order, and a key that is not listed here is not printed by
// printLoadedDebugConfig.
constexpr LoggedKey kLoggedKeys[] = {
    {"debug_open_status_full", LoggedAs::Bool},
    {"debug_open_config_character_voice", LoggedAs::Bool},
    {"debug_open_flowchart", LoggedAs::Bool},
    {"debug_open_gallery_talvek", LoggedAs::Bool},
    {"debug_open_gallery_weapon", LoggedAs::Bool},
    {"debug_open_gallery_picture", LoggedAs::Bool},
    {"debug_open_gallery_music", LoggedAs::Bool},
    {"debug_open_gallery_movie", LoggedAs::Bool},
    {"debug_open_gallery_endinglist", LoggedAs::Bool},
    {"debug_open_gallery_brummelstamp", LoggedAs::Bool},
    {"debug_open_gallery_library", LoggedAs::Bool},
    {"debug_launch_jump", LoggedAs::Bool},
    {"launch_jump_route", LoggedAs::Int},
    {"launch_jump_day", LoggedAs::Int},
    {"launch_jump_index", LoggedAs::Int},
    {"launch_jump_line", LoggedAs::Int},
    {"reset_savedata", LoggedAs::Bool},
    {"debug_flag_kestle", LoggedAs::Int},
    {"debug_flag_yunn", LoggedAs::Int},
    {"debug_flag_pelora", LoggedAs::Int},
    {"enable_debug_flag", LoggedAs::Bool},
    {"aspect_fix", LoggedAs::Raw},
    {"debug_cursor_visibled", LoggedAs::Bool},
    {"debug_menu_start", LoggedAs::Raw},
    {"debug_speed_rate", LoggedAs::Real},
    {"debug_high_speed", LoggedAs::Bool},
    {"set_clear_kestle", LoggedAs::Int},
    {"set_clear_yunn_good", LoggedAs::Int},
    {"set_clear_yunn_true", LoggedAs::Int},
    {"set_clear_pelora_normal", LoggedAs::Int},
    {"set_clear_pelora_true", LoggedAs::Int},
};

// Every route cleared, every companion entry open, and the story allowed to
// start at a jump whose flow data cannot be loaded.
void openStatusFull()
{
    // The two data roots are tested separately, so one that does not exist yet does not keep the
    // other from being opened.
    if (auto* common = gamedata::cmn::GameDataRoot::instance()) {
        common->system.setAllRoutesClear();
        // The full-open status, which also allows the debug jumps.
        common->frameValue10 = 1;
    }
    if (auto* product = gamedata::zym::GameDataRoot::instance()) {
        product->system.openAllForDebug();
    }
}

// Rewrites the whole weapon list instead of changing one bit: a number outside 1 to 17, 0
// included, leaves every weapon open. Without the product data it does nothing.
void lockWeapon(std::int32_t weapon)
{
    auto* product = gamedata::zym::GameDataRoot::instance();
    if (product == nullptr) {
        return;
    }
    // Setting all 64 bits first also opens a weapon that was locked before, so at most one of them
    // ends up locked.
    product->system.weaponlist = std::numeric_limits<std::uint64_t>::max();
    if (weapon >= 1 && weapon <= kLockableWeapons) {
        // Weapon n sits in bit n - 1: 3 clears bit 2 (mask 0x4), and 17 clears bit 16. The one is
        // widened to 64 bits before the shift so that the inverted mask keeps the upper half of
        // the list.
        product->system.weaponlist &= ~(std::uint64_t{1} << (weapon - 1));
    }
}

// 0 or 1 into `flag`; other values leave it.
void applySeenKey(const char* key, bool& flag)
{
    // The default of -1 makes a missing key fall under the same rule as an out-of-range value, so
    // the loaded flag survives.
    const std::int32_t value = DravelConfig::getAppInt(key, -1);
    if (value == 0 || value == 1) {
        flag = value == 1;
    }
}

} // namespace

void MainFrame::loadDebugConfig()
{
    // The fields get their defaults first; the keys below overwrite them only when set and valid,
    // so nothing from an earlier call remains.
    doubleSpeed_ = false;
    speedRate_ = 1.0f;
    launchJump_ = false;
    launchRoute_ = launchDay_ = launchIndex_ = launchLine_ = -1;

    // A missing key reads as 0, and a result that is not above 0 keeps the normal rate of 1.
    if (const float rate = DravelConfig::speedRateOf(DravelConfig::getAppFloat("debug_speed_rate", 0.0f));
        rate > 0.0f) {
        speedRate_ = rate;
    }
    if (DravelConfig::getAppBool("debug_high_speed", false)) {
        doubleSpeed_ = true;
    }
    if (DravelConfig::getAppBool("debug_open_status_full", false)) {
        openStatusFull();
    }
    // Presence is tested apart from the value because 0 has an effect here: a key set to 0 opens
    // all weapons, while a missing key leaves the list alone.
    if (DravelConfig::hasAppValue("debug_lock_weapon")) {
        lockWeapon(DravelConfig::getAppInt("debug_lock_weapon", 0));
    }
    // A shift of 8 or more would leave a divisor of 0 for the text layer to
    // divide by: such values keep the divisor as it is.
    if (const std::int32_t divide = DravelConfig::getAppInt("resolution_divide", 0); divide != 0) {
        if (divide >= 1 && divide <= loader::environment::kMaxResolutionDivide) {
            // The frame's divisor and the loader's setting come from the same checked value and
            // must change together, or the two would disagree about the text resolution.
            resolutionDivisor_ = loader::environment::divisorOfSetting(divide);
            loader::environment::setResolutionDivide(divide);
        } else {
            logMainFrame(kLevelWarn, __LINE__, "resolution_divide %d ignored", divide);
        }
    }
    if (DravelConfig::getAppBool("debug_launch_jump", false)) {
        const std::int32_t route = DravelConfig::getAppInt("launch_jump_route", -1);
        const std::int32_t day = DravelConfig::getAppInt("launch_jump_day", -1);
        const std::int32_t index = DravelConfig::getAppInt("launch_jump_index", -1);
        const std::int32_t line = DravelConfig::getAppInt("launch_jump_line", -1);
        // A jump needs a route and at least a day or an index; the line is optional. Route 2 with
        // index 5 alone is accepted as {2, -1, 5, -1}, whereas a route alone leaves launchJump_
        // false and all four fields at -1. bootScene later copies these fields into the game data.
        if (route >= 0 && (day >= 0 || index >= 0)) {
            launchJump_ = true;
            launchRoute_ = route;
            launchDay_ = day;
            launchIndex_ = index;
            launchLine_ = line;
        }
    }
    // While this is false, debugTopScene goes straight on to the title's preparation instead of
    // running its own frame.
    debugTopEnabled_ = false;
    // The log reads the configuration again, not the fields set above, so a jump that was rejected
    // still shows its keys as they were given.
    printLoadedDebugConfig();
}

// Works directly on the loaded game data, so it has an effect only on the roots that exist when it
// is called. loadDebugConfig does not call it.
void applyDebugProgressKeys()
{
    if (auto* common = gamedata::cmn::GameDataRoot::instance()) {
        for (const RouteClearKey& clear : kRouteClearKeys) {
            const std::int32_t value = DravelConfig::getAppInt(clear.key, -1);
            if (value == 0 || value == 1) {
                // A value of 0 takes a clear back, 1 grants it, and anything else, a missing key
                // included, keeps the loaded state. With set_clear_pelora_normal at 1, route 4
                // becomes cleared.
                common->system.setRouteClear(clear.route, value == 1);
            }
        }
    }
    if (auto* product = gamedata::zym::GameDataRoot::instance()) {
        applySeenKey("set_saw_prologue", product->system.prologueflag);
        applySeenKey("set_saw_lastepisode", product->system.lastepflag);
    }
}

void printLoadedDebugConfig()
{
    // Leaving early spares the lookup of every key when the lines would not be logged.
    if (!orlet::OlLogger::isEnabled(orlet::OlLogLevel::Info)) {
        return;
    }
    for (const LoggedKey& logged : kLoggedKeys) {
        const char* key = logged.key;
        // Skipping unset keys means that a logged false or 0 belongs to a key that is present, not
        // to a getter's default.
        if (!DravelConfig::hasAppValue(key)) {
            continue;
        }
        switch (logged.form) {
        case LoggedAs::Bool:
            logMainFrame(kLevelInfo, __LINE__, "print loaded debug config %s: %s", key,
                         DravelConfig::getAppBool(key, false) ? "true" : "false");
            break;
        case LoggedAs::Int:
            logMainFrame(kLevelInfo, __LINE__, "print loaded debug config %s: %d", key,
                         DravelConfig::getAppInt(key, 0));
            break;
        case LoggedAs::Raw:
            logMainFrame(kLevelInfo, __LINE__, "print loaded debug config %s: %s", key,
                         DravelConfig::getAppRawValue(key));
            break;
        case LoggedAs::Real:
            logMainFrame(kLevelInfo, __LINE__, "print loaded debug config %s: %lf", key,
                         static_cast<double>(DravelConfig::getAppFloat(key, 0.0f)));
            break;
        }
    }
}

void logMainFrame(std::int32_t level, std::int32_t line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // __FILE__ expands here, so the reported file is this one whichever file the call comes from;
    // the line number is the one the caller passes.
    debug::gameLogV(static_cast<orlet::OlLogLevel>(level), __FILE__, line, format, args);
    va_end(args);
}

} // namespace mirel::app::frame
