// Where a table's file is: the locale folder of the pack's language, then
// "us", then the plain epk folder.
#include <algorithm>

#include "dravel/fw/db/DatabasePackBase.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/Language.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::db {

namespace {

constexpr std::int32_t kJapanese = 0;
constexpr std::int32_t kUsEnglish = 1;
constexpr std::string_view kEpkFolder = "/epk/";

// "c:/x" and "rom:/x" are absolute, while "dlc::item" is relative because its colons are not
// followed by a slash. Names under three characters count as relative, even with a leading slash.
bool isRelative(std::string_view name)
{
    if (name.size() < 3) {
        return true;
    }
    if (name.front() == '/') {
        return false;
    }
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == ':' && (name[i + 1] == '/' || name[i + 1] == '\\')) {
            return false;
        }
    }
    return true;
}

// An empty file counts as absent, so the search goes on to the next folder.
bool isUsable(const std::string& path)
{
    return util::FileUtil::exists(path) && util::FileUtil::getFileSize(path) > 0;
}

std::string localeFolder(const std::string& code)
{
    return code.empty() ? std::string(kEpkFolder) : "/locale/" + code + std::string(kEpkFolder);
}

// The first usable candidate made by `candidate` from a locale folder
// ("/locale/<code>/epk/"), else `fallback`.
template <class Candidate>
std::string pickLocale(std::int32_t language, const Candidate& candidate, std::string fallback)
{
    // US English skips this step because the next one looks in the same folder; Japanese skips
    // both and takes the fallback. The fallback is returned unchecked, so the result may name a
    // file that does not exist.
    if (language != kJapanese && language != kUsEnglish) {
        std::string path = candidate(localeFolder(getLanguageCode(language)));
        if (isUsable(path)) {
            return path;
        }
    }
    if (language != kJapanese) {
        std::string path = candidate(localeFolder(getLanguageCode(kUsEnglish)));
        if (isUsable(path)) {
            return path;
        }
    }
    return fallback;
}

} // namespace

std::string DatabasePackBase::resolvePackPath(std::string_view name) const
{
    const std::int32_t lang = language();
    if (isRelative(name)) {
        std::string base = util::EnginePaths::dataPath().value_or(std::string());
        std::string file(name);
        // "dlc::item.epk" looks for item.epk under the data path's "/.dlc" folder, with
        // "/.dlc/epk/item.epk" as its fallback.
        const std::vector<std::string> parts = StringUtil::split(name, "::");
        if (parts.size() >= 2) {
            base += "/." + parts[0];
            file = parts[1];
        }
        return pickLocale(
            lang, [&](const std::string& folder) { return base + folder + file; },
            base + std::string(kEpkFolder) + file);
    }
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::size_t epk = path.find(kEpkFolder);
    // Without an "/epk/" folder there is nothing to swap for a locale folder, so the path is
    // returned with only its slashes changed.
    if (path.size() < 5 || epk == std::string::npos) {
        return path;
    }
    // For a language whose code is "fr", "/data/epk/item.epk" is tried as
    // "/data/locale/fr/epk/item.epk", then under "us", and is otherwise used as given.
    return pickLocale(
        lang,
        [&](const std::string& folder) { return path.substr(0, epk) + folder + path.substr(epk + kEpkFolder.size()); },
        path);
}

} // namespace dravel::fw::db
