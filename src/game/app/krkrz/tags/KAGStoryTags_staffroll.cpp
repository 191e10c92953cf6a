// The staff-roll tag: starts the roll, and once it plays and the route's
// last flow file is in, stores the ending the route reached and marks the
// route's final scenes read. It never completes; the story scene leaves it
// through the root's ending request.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dravel/fw/debug/EventTrace.h"
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/gamedata/GameNames.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStoryTags_local.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/standin/KagTextTagStandIn.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

namespace names = gamedata::GameNames;

// staffroll_ steps through these values and the tag does not step it back: idle until the first
// call with an id, running while the roll plays and the flow file loads, done once the ending has
// been handled.
constexpr std::int32_t kRollIdle = 0;
constexpr std::int32_t kRollRunning = 1;
constexpr std::int32_t kRollDone = 2;
// The yunn ending reached on the pelora route counts as pelora's own.
constexpr std::int32_t kPeloraYunnEnding = 6;

// The last day of an ending's route and the scenes marked read at its end.
struct EndingRoute {
    // The id is the one endingId gives, not always the one written in the script. The route
    // indexes heroineRoutes() without a check, so a new row needs a valid route constant. The
    // final scenes are the numbers that sceneFile puts into the file name.
    std::int32_t id;
    std::int32_t route;
    std::int32_t day;
    std::vector<std::int32_t> finalScenes;
};

const std::vector<EndingRoute>& endingRoutes()
{
    // The table is built on the first call and lives until the program ends, so the row pointers
    // findEndingRoute hands out stay valid.
    static const std::vector<EndingRoute> table = {
        {0, names::kRouteYunn, 14, {15}},   {1, names::kRouteKestle, 15, {17}}, {2, names::kRouteYunn, 14, {16}},
        {3, names::kRoutePelora, 16, {13}}, {6, names::kRoutePelora, 16, {12}},
    };
    return table;
}

const EndingRoute* findEndingRoute(std::int32_t id)
{
    // Ids are not positions: 6 stands in the fifth row, and 4 and 5 have none. A missing row gives
    // null, which the caller has to check.
    for (const EndingRoute& entry : endingRoutes()) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

// The route word and day of the scenario-name table: "<route>十五日目".
std::string dayStem(const EndingRoute& entry)
{
    // The route's flow file and its scene files are both built on this stem, so a change here
    // moves both.
    return std::string(names::heroineRoutes()[entry.route].routeWord) + names::dayNumeral(entry.day) +
           std::string(names::kDayWordEnd);
}

std::string sceneFile(const EndingRoute& entry, std::int32_t scene)
{
    // The scene number is padded to two digits: 9 gives "-09.ks" and 12 gives "-12.ks". Sixteen
    // bytes hold even the longest 32-bit number with its sign, the dash, the suffix and the
    // terminator.
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%02d.ks", scene);
    return dayStem(entry) + suffix;
}

std::int32_t endingId(const char* text)
{
    // A written "0" becomes 6 while the thumbnail route is pelora and stays 0 on other routes; a
    // written "3" stays 3 everywhere. The route is read at each call, so the answer follows the
    // current route info.
    const std::int32_t id = readDecimal(text);
    return id == 0 && Kag::getThumbnailRouteInfo().route == names::kRoutePelora ? kPeloraYunnEnding : id;
}

void markReadWithChart(const std::string& file)
{
    Kag::markScenarioRead(file);
    Kag::loadChapterFlowchart(file);
}

bool listHolds(const std::vector<std::string>& list, const std::string& file)
{
    return std::find(list.begin(), list.end(), file) != list.end();
}

// The pelora ending of the yunn scenes also went through scene 09 when the
// preloaded list or the play's special scenarios hold scenes 09 and 12.
bool wentThroughSceneNine(KagHost& host, const EndingRoute& entry)
{
    // Without common data this list stays empty and the preloaded list alone decides.
    std::vector<std::string> special;
    if (const gamedata::cmn::GameDataRoot* root = host.commonData()) {
        special = root->context.flowlogger.collectSpecialScenarioNames();
    }
    const std::vector<std::string>& preloaded = TextTagStandIn::preloadedScenarios();
    // The two scenes may come from different lists: 09 preloaded and 12 among the special
    // scenarios is enough.
    const auto held = [&](const std::string& file) { return listHolds(preloaded, file) || listHolds(special, file); };
    return held(sceneFile(entry, 9)) && held(sceneFile(entry, 12));
}

void markRouteEnd(KagHost& host, const EndingRoute& entry)
{
    // Scene 09 is not among the final scenes of ending 6, because only some plays pass through it;
    // it is marked here, ahead of scene 12.
    if (entry.id == kPeloraYunnEnding && wentThroughSceneNine(host, entry)) {
        markReadWithChart(sceneFile(entry, 9));
    }
    for (const std::int32_t scene : entry.finalScenes) {
        markReadWithChart(sceneFile(entry, scene));
    }
}

void reportEnding(const char* id)
{
    // The observer receives the number after endingId, so "0" on the pelora route is reported as
    // 6. Without an observer nothing happens.
    if (dravel::fw::debug::EventObserver* observer = dravel::fw::debug::eventObserver()) {
        observer->onStaffRoll(endingId(id));
    }
}

} // namespace

int KagScenario::tag_showstaffrole(KagExecContext* context, ScenarioData* data, int)
{
    // The bot's skip reports the ending and completes the tag at once, without starting a roll or
    // requesting the ending.
    if (const auto* bot = debug::DebugStoryBot::running(); bot != nullptr && bot->skipStaffRoll()) {
        if (const char* id = findAttribute(data->attributes(), "id")) {
            reportEnding(id);
        }
        staffroll_ = kRollRunning;
        return 1;
    }
    if (staffroll_ == kRollIdle) {
        // With no id the tag completes while still idle, so no roll is started.
        const char* id = requiredAttribute(*data, "id");
        if (id == nullptr) {
            return 1;
        }
        reportEnding(id);
        TextTagStandIn::startStaffRoll();
        staffroll_ = kRollRunning;
        if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
            keys->inputFlags = 0;
        }
        // The flow file of the ending's last day is requested while the roll plays, so that it can
        // be in by the end. An ending without a row requests none.
        const EndingRoute* entry = findEndingRoute(endingId(id));
        if (KAGFlowTracker* tracker = Kag::flowTracker(); tracker != nullptr && entry != nullptr) {
            tracker->requestFcf(dayStem(*entry) + ".fcf");
        }
        return 0;
    }
    // This also catches the done state, so later calls neither close the roll nor store the ending
    // a second time.
    if (staffroll_ != kRollRunning || !TextTagStandIn::hasStaffRollObject()) {
        return 0;
    }
    // A true result holds the tag for another call. Without a tracker there is nothing to wait
    // for.
    if (KAGFlowTracker* tracker = Kag::flowTracker(); tracker != nullptr && tracker->updateFlowInfo()) {
        return 0;
    }
    TextTagStandIn::closeStaffRoll();
    const char* id = requiredAttribute(*data, "id");
    if (id != nullptr) {
        markReadWithChart(ksname_);
        for (const std::string& file : TextTagStandIn::preloadedScenarios()) {
            markReadWithChart(file);
        }
        // The id is resolved once here, so the requested ending and the row used for the final
        // scenes agree. An ending without a row is still requested; it just marks no further
        // scenes.
        const std::int32_t ending = endingId(id);
        hostOf(context).requestEnding(ending);
        if (const EndingRoute* entry = findEndingRoute(ending)) {
            markRouteEnd(hostOf(context), *entry);
        }
    }
    // Set even when the id is missing, so that the closing work runs only once.
    staffroll_ = kRollDone;
    return 0;
}

KagTagFamily storyStaffrollTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"showstaffrole", nullptr, &KagScenario::tag_showstaffrole, nullptr, KagCommandType::showstaffrole},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
