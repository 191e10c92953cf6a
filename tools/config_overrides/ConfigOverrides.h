#pragma once
// Keys of "dravel.config" set for one run of the player by a tool (the boot
// probe's --set KEY=VALUE, the story walk's bot keys). KEY is "SECTION.KEY",
// or a bare key of the game's application section "zym2". The data folder is
// left as it is: the merged text goes to a file of its own that the engine
// configuration reads instead.
#include <string>
#include <string_view>
#include <vector>

namespace config_overrides {

struct ConfigSetting {
    std::string section;
    std::string key;
    std::string value;
};

// "SECTION.KEY=VALUE" or "KEY=VALUE"; false when the key or the section is
// empty or holds a blank or a brace.
bool parseConfigSetting(std::string_view text, ConfigSetting& out);

// `text` with each setting written into its section: a line "KEY: ..." of
// the section is replaced, else the key is added at the section's start; a
// missing section is appended.
std::string applyConfigSettings(std::string_view text, const std::vector<ConfigSetting>& settings);

// Writes the data folder's "dravel.config" (none: an empty text) with the
// settings to a new file under the temporary folder and points the engine
// configuration at it. The file's path, empty on failure.
std::string installConfigSettings(const std::string& dataDirectory, const std::vector<ConfigSetting>& settings);

} // namespace config_overrides
