/*
 * Splices each setting into the configuration's text in memory, then loads the result in place of
 * the current configuration; the file on disk is only read. A missing or unreadable file counts as
 * empty text, which the settings can still fill. With no text at all nothing is parsed, and only
 * the section name is set.
 */
#include "ConfigSettings.h"

#include <filesystem>

#include "NumberArgs.h"
#include "WholeFile.h"
#include "dravel/fw/config/DravelConfig.h"

namespace dvtool {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;

constexpr const char* kApplicationSection = "zym2";

} // namespace

bool addSetting(std::string& text, const std::string& setting)
{
    std::string section;
    std::string assignment;
    std::string key;
    std::string value;
    // The first '.' and then the first '=' split the setting, so "a.b=1.5" gives section "a", key
    // "b" and value "1.5".
    if (!splitPair(setting, '.', section, assignment) || !splitPair(assignment, '=', key, value) || section.empty() ||
        key.empty() || section.find_first_of(" \t{}:=\r\n") != std::string::npos ||
        key.find_first_of(" \t{}:=\r\n") != std::string::npos || value.find_first_of("{}\r\n") != std::string::npos) {
        return false;
    }
    const std::string line = "\n    " + key + ": " + value + "\n";
    for (std::size_t at = text.find(section); at != std::string::npos; at = text.find(section, at + 1)) {
        // The search also hits the name inside longer words or values, so a hit counts only at a
        // line start with a brace after it.
        const bool startsLine = at == 0 || text[at - 1] == '\n';
        const std::size_t brace = text.find_first_not_of(" \t", at + section.size());
        if (startsLine && brace != std::string::npos && text[brace] == '{') {
            // At the section's end, so that it wins over the file's own key.
            const std::size_t end = text.find('}', brace + 1);
            text.insert(end != std::string::npos ? end : text.size(), line);
            return true;
        }
    }
    text += "\n" + section + " {" + line + "}\n";
    return true;
}

bool loadConfigWithSettings(const Arguments& settings, std::string& error)
{
    const std::string path = DravelConfig::getInstance().resolvePath();
    std::string text = std::filesystem::exists(path) ? readWholeFile(path).value_or("") : "";
    for (const std::string& setting : settings) {
        if (!addSetting(text, setting)) {
            // runOnOpenedChart recognises this case by the leading word "malformed" and answers
            // with the usage text.
            error = "malformed setting " + setting;
            return false;
        }
    }
    // Unloading waits until every setting has passed, so a malformed one leaves the loaded
    // configuration in place.
    DravelConfig::unload();
    if (!text.empty() && !DravelConfig::load(text)) {
        error = "the configuration does not parse";
        return false;
    }
    DravelConfig::setAppSectionName(kApplicationSection);
    return true;
}

} // namespace dvtool
