/*
 * Parses settings given as text, merges them line by line into a copy of the configuration, and
 * points the engine at the merged temporary file. The merge knows only lines that open a section,
 * set a key or close with "}", and passes other lines through as they are. Settings are applied in
 * turn to the same lines, so a later one for the same key replaces an earlier one.
 */
#include "ConfigOverrides.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "dravel/fw/config/DravelConfig.h"

namespace config_overrides {
namespace {

constexpr std::string_view kApplicationSection = "zym2";

// These characters structure the file or the argument: a name holding one could not be found again
// by opensSection or setsKey.
bool isName(std::string_view text)
{
    return !text.empty() && text.find_first_of(" \t{}:=") == std::string_view::npos;
}

std::string_view trim(std::string_view text)
{
    // "\r" counts as blank, so lines of a file with CRLF endings still match.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "NAME {" opens a section.
bool opensSection(std::string_view line, std::string_view section)
{
    line = trim(line);
    if (line.empty() || line.back() != '{') {
        return false;
    }
    return trim(line.substr(0, line.size() - 1)) == section;
}

bool setsKey(std::string_view line, std::string_view key)
{
    line = trim(line);
    const std::size_t colon = line.find(':');
    // Only the text before the first colon is compared, so a value may hold colons itself.
    return colon != std::string_view::npos && trim(line.substr(0, colon)) == key;
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::istringstream stream{std::string(text)};
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

void applyOne(std::vector<std::string>& lines, const ConfigSetting& setting)
{
    const std::string entry = "    " + setting.key + ": " + setting.value;
    for (std::size_t open = 0; open < lines.size(); ++open) {
        if (!opensSection(lines[open], setting.section)) {
            continue;
        }
        // The search stops at the section's "}", so a key of the same name in a later section is
        // not touched.
        for (std::size_t at = open + 1; at < lines.size() && trim(lines[at]) != "}"; ++at) {
            if (setsKey(lines[at], setting.key)) {
                lines[at] = entry;
                return;
            }
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(open) + 1, entry);
        return;
    }
    lines.push_back(setting.section + " {");
    lines.push_back(entry);
    lines.push_back("}");
}

} // namespace

bool parseConfigSetting(std::string_view text, ConfigSetting& out)
{
    // The split is at the first "=" and then at the first dot before it: "a.b.c=x=y" gives section
    // "a", key "b.c" and value "x=y". An empty value is accepted.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    const std::string_view name = text.substr(0, equals);
    const std::size_t dot = name.find('.');
    ConfigSetting setting;
    setting.section = std::string(dot == std::string_view::npos ? kApplicationSection : name.substr(0, dot));
    setting.key = std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
    setting.value = std::string(text.substr(equals + 1));
    // A newline in the value would add lines of its own to the merged file. `out` is written only
    // once all checks pass.
    if (!isName(setting.section) || !isName(setting.key) || setting.value.find('\n') != std::string::npos) {
        return false;
    }
    out = std::move(setting);
    return true;
}

std::string applyConfigSettings(std::string_view text, const std::vector<ConfigSetting>& settings)
{
    std::vector<std::string> lines = splitLines(text);
    for (const ConfigSetting& setting : settings) {
        applyOne(lines, setting);
    }
    std::string merged;
    for (const std::string& line : lines) {
        merged += line;
        merged += '\n';
    }
    return merged;
}

std::string installConfigSettings(const std::string& dataDirectory, const std::vector<ConfigSetting>& settings)
{
    std::ifstream in(dataDirectory + "/data/" + std::string(dravel::fw::util::DravelConfig::kFileName));
    std::stringstream original;
    original << in.rdbuf();

    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/dravel-run-XXXXXX.config";
    // mkstemps replaces the X's in `path` itself; 7 is the length of the ".config" suffix that it
    // leaves alone.
    const int fd = ::mkstemps(path.data(), 7);
    if (fd < 0) {
        std::perror("run configuration file");
        return {};
    }
    const std::string merged = applyConfigSettings(original.str(), settings);
    // A short write counts as failure too: the partial file is removed and the engine's path stays
    // unchanged.
    const bool written = ::write(fd, merged.data(), merged.size()) == static_cast<ssize_t>(merged.size());
    ::close(fd);
    if (!written) {
        std::perror("run configuration file");
        ::unlink(path.c_str());
        return {};
    }
    dravel::fw::util::DravelConfig::getInstance().setPath(path);
    // The file outlives this call, and deleting it after the run is left to the caller.
    return path;
}

} // namespace config_overrides
