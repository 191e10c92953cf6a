#include "game/app/krkrz/base/KAGConfig.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "dravel/fw/util/FileUtil.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/krkrz/base/KAGJsonFile.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/base/KAGResource.h"

namespace mirel::app::krkrz::KAGConfig {
namespace {

// The log lines name this module as their source.
constexpr const char* kLogSource = "KAGConfig";

// The lists that name scenario files, in the order `IsExistScript` asks them.
constexpr const char* kScenarioLists[] = {"scenario_epilogue", "scenario_brummel", "scenario_prologue",
                                          "scenario_kestle",   "scenario_yunn",    "scenario_pelora",
                                          "scenario_ondrel"};
// Elements 4 to 43 of "scenario_brummel" are the 40 hint-corner scenarios.
constexpr std::int32_t kFirstBrummelElement = 4;
constexpr std::int32_t kLastBrummelElement = 43;

JsonValue kagConfigRoot;
// A file that keeps failing to parse is retried on every call; its failure
// is logged once, until a load succeeds or the root is released.
bool parseFailureLogged = false;

const char* textOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// The root after a load attempt when it was null; null when it stays so.
const json_t* loadedRoot()
{
    if (!kagConfigRoot) {
        load();
    }
    return kagConfigRoot.get();
}

const json_t* memberOf(const json_t* object, const char* key)
{
    return key != nullptr && json_is_object(object) ? json_object_get(object, key) : nullptr;
}

const json_t* arrayMember(const json_t* root, const char* key)
{
    const json_t* member = memberOf(root, key);
    return json_is_array(member) ? member : nullptr;
}

// Element `index` of the array `key` when it is a string, else null.
const char* stringElement(const json_t* root, const char* key, std::int32_t index)
{
    const json_t* array = arrayMember(root, key);
    if (array == nullptr || index < 0) {
        return nullptr;
    }
    return jsonStringOrNull(json_array_get(array, static_cast<std::size_t>(index)));
}

std::vector<std::string> stringsOf(const json_t* array)
{
    std::vector<std::string> strings;
    if (!json_is_array(array)) {
        return strings;
    }
    strings.reserve(json_array_size(array));
    for (std::size_t i = 0; i < json_array_size(array); ++i) {
        strings.emplace_back(textOrEmpty(jsonStringOrNull(json_array_get(array, i))));
    }
    return strings;
}

bool containsString(const json_t* array, std::string_view name)
{
    for (std::size_t i = 0; i < json_array_size(array); ++i) {
        const json_t* element = json_array_get(array, i);
        if (json_is_string(element) &&
            std::string_view(json_string_value(element), json_string_length(element)) == name) {
            return true;
        }
    }
    return false;
}

// The first hint-corner element contained in the name, as 0 to 39; -1 when
// none is.
std::int32_t findBrummelElement(const char* name)
{
    const json_t* root = loadedRoot();
    const std::string_view text(textOrEmpty(name));
    for (std::int32_t i = kFirstBrummelElement; i <= kLastBrummelElement; ++i) {
        const char* element = stringElement(root, "scenario_brummel", i);
        if (element != nullptr && element[0] != '\0' && text.find(element) != std::string_view::npos) {
            return i - kFirstBrummelElement;
        }
    }
    return -1;
}

} // namespace

void load()
{
    const std::string path = KAGResource::makePath(kFileName);
    if (path.empty()) {
        return;
    }
    const std::shared_ptr<dravel::fw::util::FileBuffer> file = dravel::fw::util::FileUtil::readFile(path, 0);
    if (!file) {
        return;
    }
    kagLogV(100, kLogSource, __LINE__, "LoadConfig %s", path.c_str());
    loadText(std::string_view(reinterpret_cast<const char*>(file->data), static_cast<std::size_t>(file->size)),
             kFileName);
}

void loadText(std::string_view text, const char* fileName)
{
    JsonValue root = parseKagJson(text, fileName, !parseFailureLogged);
    if (!root) {
        parseFailureLogged = true;
        return;
    }
    kagConfigRoot = std::move(root);
    parseFailureLogged = false;
}

void release()
{
    kagConfigRoot.reset();
    parseFailureLogged = false;
}

std::string getString(const char* section, const char* key)
{
    return textOrEmpty(jsonStringOrNull(memberOf(memberOf(loadedRoot(), section), key)));
}

std::string getRootString(const char* key)
{
    return textOrEmpty(jsonStringOrNull(memberOf(loadedRoot(), key)));
}

std::string getStringAt(const char* key, std::int32_t index)
{
    return textOrEmpty(stringElement(loadedRoot(), key, index));
}

std::vector<std::string> getStringList(const char* key)
{
    return stringsOf(arrayMember(kagConfigRoot.get(), key));
}

std::vector<std::string> getStringListAt(const char* key, std::int32_t index)
{
    const json_t* array = arrayMember(loadedRoot(), key);
    if (array == nullptr || index < 0) {
        return {};
    }
    json_t* element = json_array_get(array, static_cast<std::size_t>(index));
    if (!json_is_object(element)) {
        return {};
    }
    // Objects keep the order of the file, so the first member is the first
    // one written.
    return stringsOf(json_object_iter_value(json_object_iter(element)));
}

bool listContains(const char* key, const char* name)
{
    const json_t* array = arrayMember(loadedRoot(), key);
    return array != nullptr && name != nullptr && containsString(array, name);
}

bool IsExistScript(const char* name)
{
    for (const char* list : kScenarioLists) {
        if (listContains(list, name)) {
            return true;
        }
    }
    kagLogV(200, kLogSource, 219, "IsExistScript: not found(%s)", textOrEmpty(name));
    return false;
}

bool isBrummelScenario(const char* name)
{
    return findBrummelElement(name) >= 0;
}

std::int32_t getBrummelIndex(const char* name)
{
    const std::int32_t index = findBrummelElement(name);
    return index >= 0 ? index : 0;
}

bool isLastEpisode(const char* name)
{
    const char* episode = jsonStringOrNull(memberOf(loadedRoot(), "scenario_last_episode"));
    return episode != nullptr && episode[0] != '\0' && std::strstr(textOrEmpty(name), episode) != nullptr;
}

std::int32_t getTextureCorrection(const char* imageName, bool& found)
{
    // The table is the resident data's, but like every getter this one
    // loads the configuration when it is missing.
    loadedRoot();
    std::string lowered(textOrEmpty(imageName));
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    const gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    if (resident != nullptr) {
        const auto table = resident->packs().correctData.table();
        for (const auto* record : table->rows()) {
            const char* texture = record->texture();
            if (texture != nullptr && lowered.starts_with(texture)) {
                return record->correct();
            }
        }
    }
    found = false;
    return 0;
}

} // namespace mirel::app::krkrz::KAGConfig
