#pragma once
// The engine configuration: one process-wide ConfigFile for "dravel.config"
// with the engine section "dravel" and the application section that the game
// names. Loaded, reloaded and released on the main thread. Any module may
// also call the ConfigFile getters on getInstance() with either section name.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "dravel/fw/config/ConfigFile.h"

namespace dravel::fw::util::DravelConfig {

inline constexpr std::string_view kFileName = "dravel.config";
inline constexpr std::string_view kEngineSection = "dravel";

// The process-wide holder, built before the entry point runs.
ConfigFile& getInstance();

// The application section's name; empty until the standby sub-frame sets it
// to the build's project name, and while it is empty every application
// lookup gives its default.
const std::string& getAppSectionName();
void setAppSectionName(std::string_view name);

// true at once when a document is held; otherwise ConfigFile::load.
bool load();
// Parses `text` instead of the file, unless a document is held.
bool load(std::string_view text);
// Releases the document; true when there was one.
bool unload();
// Releases the document, then reads the file again; its result.
bool reload();

// In the section "dravel".
std::string getString(std::string_view key, std::string_view fallback);
bool getBool(std::string_view key, bool fallback);
bool hasValue(std::string_view key);
bool isValueEmpty(std::string_view key);

// In the application section.
bool hasAppValue(std::string_view key);
std::int32_t getAppInt(std::string_view key, std::int32_t fallback);
float getAppFloat(std::string_view key, float fallback);
bool getAppBool(std::string_view key, bool fallback);
const char* getAppRawValue(std::string_view key);

// "debug_speed_rate", in either section, multiplies every frame's time. The
// debug keys offer rates up to 4; a rate far above that makes frame steps
// whose times overflow the timers' integer counts, so it is held to this.
inline constexpr float kMaxSpeedRate = 16.0f;
// The rate a read of the setting gives: 0 (none) unless it is above 0 (NaN
// is not), else at most kMaxSpeedRate.
inline float speedRateOf(float value)
{
    return value > 0.0f ? std::min(value, kMaxSpeedRate) : 0.0f;
}

} // namespace dravel::fw::util::DravelConfig
