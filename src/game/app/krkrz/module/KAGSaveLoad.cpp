// The script position document, the thumbnail record of a save, the save
// itself and the restore of a loaded position.
#include "game/app/krkrz/module/KAGSaveLoad.h"

#include <jansson.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "dravel/fw/time/Time.h"
#include "dravel/fw/util/StringUtil.h"
#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/compile/KAGFcf.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagBacklog.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/saveload/SaveloadManager.h"

namespace mirel::app::krkrz {
namespace {

// Turns the running script position into a JSON document and back. Saving writes file, page, line
// and call stack into the game data's kagsavedata, then fills a thumbnail record and hands both
// jobs to the save manager. Loading parses kagsavedata, checks the file name and passes the
// document to loadScript, which sets the next scenario, restores the call stack and requests a
// jump to the line. That name check happens only in load, so loadScript relies on its caller for
// it.
constexpr const char* kSaveLoadLogSource = "KAGSaveLoad";
constexpr std::int32_t kSaveLoadDebug = 100;
constexpr std::int32_t kSaveLoadInfo = 200;
constexpr std::int32_t kSaveLoadWarn = 300;
// The save list cuts the title and the text at these lengths to find the
// label and the file name behind them.
constexpr std::size_t kLabelledTitleLength = 29;
constexpr std::size_t kNamedTextLength = 28;
constexpr std::int32_t kHintCornerRoute = 5;
constexpr const char* kSoloFlag = "ソロ";

// Gives back the one reference that a PositionJson holds; the document is freed when the last
// reference goes.
struct PositionJsonDeleter {
    void operator()(json_t* json) const { json_decref(json); }
};
using PositionJson = std::unique_ptr<json_t, PositionJsonDeleter>;

// The ascii result is required by the call but not needed here.
bool isUtf8Name(std::string_view text)
{
    bool ascii = false;
    return dravel::fw::StringUtil::isUtf8(text, ascii);
}

// The line of the current span, else of the track's first span, else 0.
std::int32_t positionLine(const KagScenario* scenario)
{
    if (scenario == nullptr) {
        return 0;
    }
    if (const ScenarioSpan* span = scenario->currentSpan()) {
        return span->line();
    }
    if (scenario->track() != nullptr && scenario->track()->head() != nullptr) {
        return static_cast<const ScenarioSpan*>(scenario->track()->head())->line();
    }
    return 0;
}

// Copies at most the field's size less one byte; the record was zeroed.
template <std::size_t N>
void copyThumbnailField(char (&field)[N], const std::string& text)
{
    // For a field of 8 bytes and three characters of 3 bytes each, length starts at 7. Byte 7 lies
    // inside the third character, so it steps back to 6, where that character begins, and two
    // whole characters are kept. A text that fits skips the loop.
    std::size_t length = std::min(text.size(), N - 1);
    // A text cut to fit ends before the character the cut would split: the
    // save list shows the field as UTF-8.
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    std::copy_n(text.data(), length, field);
    field[length] = '\0';
}

// Drops each ".ks" wherever it stands in the name, not just at the end.
std::string withoutKsSuffixes(std::string name)
{
    for (std::size_t at = name.find(".ks"); at != std::string::npos; at = name.find(".ks", at)) {
        name.erase(at, 3);
    }
    return name;
}

// A saved member read as a number: missing gives `missing`, a non-integer
// 0, and a value past 32 bits the nearest 32-bit one.
std::int32_t readPositionNumber(const json_t* document, const char* key, std::int32_t missing)
{
    const json_t* member = json_object_get(document, key);
    if (member == nullptr) {
        return missing;
    }
    if (!json_is_integer(member)) {
        return 0;
    }
    // Clamped while still 64 bits wide: a cast alone could turn a large saved value into a
    // negative or unrelated number.
    return static_cast<std::int32_t>(std::clamp<json_int_t>(json_integer_value(member),
                                                            std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Saves come from files: only a plain ".ks" name below the resource root
// may become the scenario that is loaded.
bool isLoadableScriptName(std::string_view name)
{
    // The size test refuses a bare ".ks". The other tests refuse absolute paths, backslashes,
    // embedded zero bytes and names that climb to a parent folder.
    return name.size() > 3 && name.ends_with(".ks") && !name.starts_with('/') &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos &&
           !dravel::fw::StringUtil::hasParentPiece(name);
}

// The file member as a string; empty when missing or not a string.
std::string readPositionFile(const json_t* document)
{
    // A missing member comes back as null, which json_is_string answers with false.
    const json_t* file = json_object_get(document, "file");
    return json_is_string(file) ? std::string(json_string_value(file), json_string_length(file)) : std::string();
}

// At most kMaxRestoredCalls entries of the saved stack, oldest first; the
// stack itself when it is short enough.
PositionJson boundedCallStack(const json_t* stack)
{
    if (!json_is_array(stack) || json_array_size(stack) <= KAGSaveLoad::kMaxRestoredCalls) {
        // Takes an extra reference, so the caller releases the result the same way whether it is
        // the original stack or a shortened one. The cast is needed because counting a reference
        // changes the object. A null stack stays null.
        return PositionJson(stack != nullptr ? json_incref(const_cast<json_t*>(stack)) : nullptr);
    }
    kagLogV(kSaveLoadWarn, kSaveLoadLogSource, __LINE__, "call stack of %zu entries: only the first %zu are restored",
            json_array_size(stack), KAGSaveLoad::kMaxRestoredCalls);
    PositionJson bounded(json_array());
    for (std::size_t index = 0; index < KAGSaveLoad::kMaxRestoredCalls; ++index) {
        // json_array_get only lends the entry and json_array_append adds its own reference, so the
        // original stack stays intact.
        json_array_append(bounded.get(), json_array_get(stack, index));
    }
    return bounded;
}

} // namespace

namespace KAGSaveLoad {

json_t* makeScriptJson()
{
    const std::shared_ptr<KagScenario> scenario = Kag::runningScenario();
    json_t* document = json_object();
    const std::string name = scenario != nullptr ? scenario->ksname() : std::string();
    // JSON strings must be UTF-8. For any other name the member is left out, and load later
    // refuses the document because it names no file.
    if (isUtf8Name(name)) {
        json_object_set_new(document, "file", json_stringn(name.data(), name.size()));
    }
    const std::int32_t page = scenario != nullptr ? scenario->page() : 0;
    // Written as an unsigned number: a page of -1 would appear as 4294967295.
    json_object_set_new(document, "page", json_integer(static_cast<std::uint32_t>(page)));
    json_object_set_new(document, "line", json_integer(std::max(positionLine(scenario.get()), 0)));
    json_object_set_new(document, "callstack", KagScenario::saveCallStack());
    return document;
}

// The text made here is what load parses again.
std::string formatScriptJson(const json_t* document)
{
    return gamedata::dumpJson(document);
}

void makeThumbnailInfo(dravel::fw::db::ThumbnailInfo& info)
{
    const ThumbnailRouteInfo route = Kag::getThumbnailRouteInfo();
    const std::shared_ptr<KagScenario> scenario = Kag::runningScenario();
    // Without a running scenario the page is -1, which composeThumbnailInfo shows as 0.
    composeThumbnailInfo(info, route, scenario != nullptr ? scenario->page() : -1);
}

// Fills the record from the route info, the page and the flow tracker. Texts that don't fit are
// cut at a character border by copyThumbnailField.
void composeThumbnailInfo(dravel::fw::db::ThumbnailInfo& info, const ThumbnailRouteInfo& route, std::int32_t page)
{
    std::int32_t day = route.day;
    std::int32_t routeNumber = route.route;
    std::int32_t index = route.index;
    KAGFlowTracker* tracker = Kag::flowTracker();
    // While a choice is open, the tracker's scenario_ can be the choice node itself, which has no
    // listed script to take numbers from.
    if (tracker != nullptr && tracker->state() == 1 && !KAGConfig::IsExistScript(tracker->scenario().c_str())) {
        // A choice after an unlisted scenario: the nearest listed one names the save.
        std::string listed;
        std::string title;
        std::int32_t listedRoute = 0;
        std::int32_t listedDay = 0;
        std::int32_t listedIndex = 0;
        // The three numbers are replaced together, and only if a listed script was found and its
        // name could be parsed. Otherwise those of the route info stay.
        if (findLastExistingScript(listed) &&
            KAGFcfParser::parseScenarioName(listed, title, listedRoute, listedDay, listedIndex)) {
            day = listedDay;
            routeNumber = listedRoute;
            index = listedIndex;
        }
    }
    const bool dated = KagHost::current().storyState().dateSaveMark;
    const std::string label = positionLabel(day, routeNumber, index, std::max(page, 0), dated);
    std::string title = route.title;
    // The label goes behind a title of exactly 29 bytes, where the save list looks for it. A dated
    // save gets it whatever the title's length. Day 3, route 1, index 2 and page 7 add
    // "03day_1route_02_0007".
    if (dated || title.size() == kLabelledTitleLength) {
        title += label;
    }
    std::string text = route.currentText;
    // As with the title, the file name is only added where the cut at 28 bytes will find it.
    if (text.size() == kNamedTextLength) {
        text += withoutKsSuffixes(route.scenarioName);
    }

    copyThumbnailField(info.text1, title);
    copyThumbnailField(info.text2, text);
    copyThumbnailField(info.text3, std::to_string(getRouteInfo(route)));
    dravel::fw::time::Time now;
    dravel::fw::time::Time::getCurrentUtc(now);
    info.time = static_cast<std::int64_t>(now.epoch / 1000);
}

// A dated label ends in "_date" in place of the page number. If day, route or index is negative,
// the first part is empty and only the ending remains, such as "_0007".
std::string positionLabel(std::int32_t day, std::int32_t route, std::int32_t index, std::int32_t page, bool dated)
{
    std::string label;
    formatThumbnailLabel(day, route, index, label);
    if (dated) {
        return label + "_date";
    }
    char pageText[16];
    std::snprintf(pageText, sizeof pageText, "_%04d", page);
    return label + pageText;
}

// The running scenario's name is used if there is one, else the one in the route info. Routes 0 to
// 4 stand for themselves, 5 and 6 both give 5, and others give -1 unless the scenario is in the
// configured list.
std::int32_t getRouteInfo(const ThumbnailRouteInfo& info)
{
    const std::shared_ptr<KagScenario> scenario = Kag::runningScenario();
    const std::string name = scenario != nullptr ? scenario->ksname() : info.scenarioName;
    std::int32_t result = -1;
    if (KAGConfig::listContains("scenario_brummel", name.c_str())) {
        result = kHintCornerRoute;
    } else if (info.route >= 0 && info.route <= 4) {
        result = info.route;
    } else if (info.route == 5 || info.route == 6) {
        result = kHintCornerRoute;
    }
    const gamedata::cmn::GameDataRoot* root = KagHost::current().commonData();
    // Checked last so that it overrides the result above, even one that came from the list: route
    // 1 with this flag set gives 0.
    if (info.route == 1 && root != nullptr && root->context.getLocalFlag(kSoloFlag) != 0) {
        result = 0;
    }
    return result;
}

// The returned pointer belongs to out and is valid only until out is changed or destroyed. A
// negative number clears out and returns null.
const char* formatThumbnailLabel(std::int32_t day, std::int32_t route, std::int32_t index, std::string& out)
{
    if (day < 0 || route < 0 || index < 0) {
        out.clear();
        return nullptr;
    }
    char label[64];
    std::snprintf(label, sizeof label, "%02dday_%droute_%02d", day, route, index);
    out = label;
    return out.c_str();
}

// Starts at the last place where the running scenario appears in the logged names and walks
// towards the front until a listed script turns up. With names a, b, c, where c is running but
// unlisted and b is listed, the result is b. If the running scenario was never logged, the result
// is false and out stays as it was.
bool findLastExistingScript(std::string& out)
{
    const gamedata::cmn::GameDataRoot* root = KagHost::current().commonData();
    if (root == nullptr) {
        return false;
    }
    const std::vector<std::string> names = root->context.flowlogger.collectSpecialScenarioNames();
    const std::shared_ptr<KagScenario> scenario = Kag::runningScenario();
    const std::string current = scenario != nullptr ? scenario->ksname() : std::string();
    // Empty names are skipped, as they would otherwise match when no scenario is running.
    auto at = std::find_if(names.rbegin(), names.rend(),
                           [&current](const std::string& name) { return !name.empty() && name == current; });
    for (; at != names.rend(); ++at) {
        if (!at->empty() && KAGConfig::IsExistScript(at->c_str())) {
            out = *at;
            return true;
        }
    }
    return false;
}

bool load()
{
    const gamedata::cmn::GameDataRoot* root = KagHost::current().commonData();
    if (root == nullptr) {
        return false;
    }
    const std::string text = root->context.kagsavedata;
    json_error_t error;
    // Parsed by length, not up to a zero byte. Text that isn't valid JSON, including an empty one,
    // gives null and ends the load.
    const PositionJson document(json_loadb(text.data(), text.size(), 0, &error));
    if (document == nullptr) {
        return false;
    }
    const json_t* file = json_object_get(document.get(), "file");
    // The check comes before loadScript, which clears the backlog and sets the next scenario; a
    // refused position therefore leaves the present play untouched.
    if (!json_is_string(file) || !isLoadableScriptName({json_string_value(file), json_string_length(file)})) {
        kagLogV(kSaveLoadWarn, kSaveLoadLogSource, __LINE__,
                "Load Script refused: the position names no loadable script");
        return false;
    }
    Kag::loadScript(document.get());
    return true;
}

} // namespace KAGSaveLoad

namespace Kag {

// True means that a save was handed to the manager, not that it has been written. Without a
// running scenario or a tracked name there is no position to save and nothing is changed.
bool saveState(std::int32_t slot, std::int32_t kind)
{
    KAGFlowTracker* tracker = flowTracker();
    const std::string name = tracker != nullptr ? tracker->scenario() : std::string();
    if (runningScenario() == nullptr || name.empty()) {
        kagLog(kSaveLoadDebug, kSaveLoadLogSource, __LINE__, "Ignore save");
        return false;
    }
    const PositionJson document(KAGSaveLoad::makeScriptJson());
    if (gamedata::cmn::GameDataRoot* root = KagHost::current().commonData()) {
        // The position goes into the game data before the manager is asked to save, as load reads
        // it from there.
        root->context.kagsavedata = KAGSaveLoad::formatScriptJson(document.get());
    }
    saveload::SaveloadManager* manager = saveload::SaveloadManager::instance();
    if (manager == nullptr) {
        kagLog(kSaveLoadDebug, kSaveLoadLogSource, __LINE__, "Ignore save");
        return false;
    }
    dravel::fw::db::ThumbnailInfo info;
    KAGSaveLoad::makeThumbnailInfo(info);
    const KagRequests& options = moduleState().requests;
    const bool flush = options.saveFlush != 0;
    // Kinds 0 and 1 select an extra slot by their own number and slot is ignored; any other kind
    // saves to slot.
    if (kind == 0 || kind == 1) {
        if (options.saveWithSystem != 0) {
            manager->saveGameAndSystemDataAsyncToExSlot(kind, info, flush);
        } else {
            manager->saveGameDataAsyncToExSlot(kind, info, flush);
        }
    } else if (options.saveWithSystem != 0) {
        manager->saveGameAndSystemDataAsync(slot, info, flush);
    } else {
        manager->saveGameDataAsync(slot, info, flush);
    }
    return true;
}

// Expects a document whose file name was already checked, as load does. Missing numbers read as
// -1. The page is only logged; the position itself is restored from the line.
void loadScript(const json_t* document)
{
    const std::string file = readPositionFile(document);
    const std::int32_t page = readPositionNumber(document, "page", -1);
    const std::int32_t line = readPositionNumber(document, "line", -1);
    kagLogV(kSaveLoadInfo, kSaveLoadLogSource, __LINE__, "Load Script(%s, %d, %d)", file.c_str(), page, line);
    // Entries from the play before the load do not belong to the restored position.
    if (auto* backlog = KagBacklog::installed()) {
        backlog->clearForLoad();
    }
    setNextScenario(file);
    // A document without a call stack skips the restore altogether.
    if (const json_t* stack = json_object_get(document, "callstack")) {
        // The shortened stack is a temporary that is released as soon as this call is done.
        KagScenario::restoreCallStack(boundedCallStack(stack).get());
    }
    // The restored position wins over a jump still pending from the play
    // before, which would otherwise refuse it and start the file at its top.
    clearJumpRequest();
    // A missing or negative line becomes 0, the start of the file.
    requestJumpToLine(std::max(line, 0), nullptr);
}

} // namespace Kag
} // namespace mirel::app::krkrz
