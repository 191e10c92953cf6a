// Which scenario file is current and how the next one is chosen: loads with
// and without a return point, route starts, jumps to another file, the page
// navigation's crossings of file borders and the end of a file.
#include "game/app/krkrz/module/KagScenarioSwitch.h"

#include "game/app/krkrz/base/KagHost.h"

#include <cstdlib>
#include <iterator>
#include <utility>

#include "game/app/gamedata/GameData.h"
#include "game/app/gamedata/GameNames.h"
#include "game/app/gamedata/ScenarioName.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/compile/KAGFcf.h"
#include "game/app/krkrz/module/KAGFlowLogger.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/module/KagRecorder.h"

namespace mirel::app::krkrz::Kag {
namespace {

constexpr const char* kLogSource = "Kag";
constexpr const char* kPrologueStart = "prologue-00.ks";
constexpr const char* kPrologueThirdDay = "プロローグ3日目.ks";
// Start-line arguments of the file crossings: the end of the file, the start.
constexpr std::int32_t kAtEnd = KagScenario::kStartAtEnd;
constexpr std::int32_t kAtStart = 0;

std::vector<KagReturnPoint>& returnPoints()
{
    static std::vector<KagReturnPoint> points;
    return points;
}

std::string currentScenarioFile()
{
    const std::shared_ptr<KagScenario> current = runningScenario();
    return current != nullptr ? current->ksname() : std::string();
}

// The flow tracker's current file, which the flow log records.
std::string trackedFile()
{
    const KAGFlowTracker* tracker = flowTracker();
    return tracker != nullptr ? tracker->scenario() : std::string();
}

// A resumed return point loads its file again at its own line, so the
// points of one file can share one scenario: files that call each other
// then keep one compiled script each, however deep the calls go.
std::shared_ptr<KagScenario> sharedReturnScenario(const std::shared_ptr<KagScenario>& current)
{
    for (const KagReturnPoint& point : returnPoints()) {
        if (point.scenario != nullptr && point.fileName == current->ksname()) {
            return point.scenario;
        }
    }
    return current;
}

void hideCursorsAndRefreshLayout()
{
    if (const std::shared_ptr<KAGTextLayer> text = textLayer()) {
        text->lineCursor().setVisible(false);
        text->pageCursor().setVisible(false);
    }
    refreshTextLayout();
}

// Every load goes through the flow tracker; the callback runs once the file
// is known. Without a tracker (outside initialize/terminate) nothing loads.
void createCurrent(const std::string& name, std::int32_t startLine, KagScenario::LoadedCallback onChosen)
{
    KAGFlowTracker* tracker = flowTracker();
    if (tracker == nullptr) {
        kagLogV(400, kLogSource, __LINE__, "no flow tracker to load %s", name.c_str());
        return;
    }
    setScenario(tracker->createScenario(name.c_str(), std::move(onChosen), startLine));
}

// The flag-1 callback of the file crossings: the switch is always recorded.
KagScenario::LoadedCallback crossingCallback()
{
    return [previous = trackedFile()](const std::string& chosen) { onScenarioFileChosen(previous, chosen, true); };
}

} // namespace

std::string kestleFirstDayScenario()
{
    namespace names = gamedata::GameNames;
    return std::string(names::heroineRoutes()[names::kRouteKestle].routeWord) + names::dayNumeral(1) +
           std::string(names::kDayWordEnd) + "-00.ks";
}

void setScenario(std::shared_ptr<KagScenario> scenario)
{
    const bool switching = runningScenario() != nullptr && scenario != nullptr;
    // The outgoing scenario's loading layer leaves with it; the resets below
    // only see the new scenario's.
    clearLoadingLayer();
    setRunningScenario(std::move(scenario));
    if (switching) {
        resetColorAndOverlays(false, true);
    } else {
        resetStage(true);
    }
}

std::int32_t LoadScenario(const std::string& name, const ScenarioSpan* returnSpan, std::int32_t startLine)
{
    kagLogV(100, kLogSource, __LINE__, "LoadScenario(%s) start", name.c_str());
    const std::shared_ptr<KagScenario> current = runningScenario();
    if (current == nullptr || current->ksname() != name) {
        // A return point needs a file to return to.
        const bool returns = returnSpan != nullptr && current != nullptr;
        if (returns && returnPoints().size() >= kMaxCallDepth) {
            kagLogV(400, kLogSource, __LINE__, "%s: call of %s refused: the calls are %zu deep already",
                    current->ksname().c_str(), name.c_str(), returnPoints().size());
            return kCallRefused;
        }
        // A return's autosave wait belongs to the file it ended.
        setReturnSaveWaiting(false);
        if (returns) {
            returnPoints().push_back({sharedReturnScenario(current), current->ksname(), returnSpan->line()});
        }
        createCurrent(name, startLine, [previous = currentScenarioFile()](const std::string& chosen) {
            onScenarioFileChosen(previous, chosen, false);
        });
    }
    const std::shared_ptr<KagScenario> loaded = runningScenario();
    return loaded == nullptr || !loaded->poll() ? 1 : 0;
}

bool startRouteScenario(std::uint32_t type, std::int32_t index)
{
    std::string name;
    if (type <= 2) {
        name = KAGConfig::getStringAt("scenario_kestle", 0);
    } else if (type == 3) {
        name = kPrologueStart;
    } else if (type == 4) {
        name = KAGConfig::getStringAt("scenario_epilogue", index);
    } else if (type <= 6) {
        name = KAGConfig::getStringAt("scenario_brummel", index);
    } else {
        name = KAGConfig::getStringAt("scenario_prologue", index);
    }
    return LoadScenario(name, nullptr, KagScenario::kNoStartLine) != 0;
}

bool setNextScenario(const std::string& name)
{
    if (name.empty() || name.find(".ks") == std::string::npos) {
        return false;
    }
    if (KAGFlowTracker* tracker = flowTracker(); tracker != nullptr && tracker->state() == 1) {
        tracker->openCurrentNode();
    }
    std::vector<KagReturnPoint>& points = returnPoints();
    auto match = points.begin();
    while (match != points.end() && match->fileName.find(name) == std::string::npos) {
        ++match;
    }
    if (match == points.end()) {
        points.clear();
    } else {
        // The last entry takes the matching one's place.
        points.erase(match, points.end() - 1);
    }
    createCurrent(name, kAtStart, [previous = currentScenarioFile()](const std::string& chosen) {
        if (!previous.empty()) {
            onScenarioFileChosen(previous, chosen, true);
        }
    });
    hideCursorsAndRefreshLayout();
    return true;
}

bool openPreviousScenario()
{
    if (!returnPoints().empty()) {
        loadScenarioFile(-1);
        return true;
    }
    const KAGFlowLogger* logger = flowLogger();
    const std::shared_ptr<KAGFlowEntry> previous = logger != nullptr ? logger->findPrevious(trackedFile()) : nullptr;
    if (previous == nullptr || previous->name.empty()) {
        return false;
    }
    const std::string name = previous->name == kPrologueStart ? std::string(kPrologueThirdDay) : previous->name;
    createCurrent(name, kAtEnd, crossingCallback());
    return true;
}

bool openNextScenario()
{
    if (!returnPoints().empty()) {
        loadScenarioFile(1);
        return true;
    }
    const KAGFlowLogger* logger = flowLogger();
    if (logger == nullptr) {
        return false;
    }
    const std::string current = trackedFile();
    const auto& entries = logger->entries();
    auto at = entries.begin();
    while (at != entries.end() && (*at)->name != current) {
        ++at;
    }
    if (at == entries.end() || std::next(at) == entries.end() || (*std::next(at))->name.empty()) {
        return false;
    }
    const std::string& following = (*std::next(at))->name;
    const std::string name = following == kPrologueThirdDay ? kestleFirstDayScenario() : following;
    createCurrent(name, kAtStart, crossingCallback());
    hideCursorsAndRefreshLayout();
    return true;
}

void loadScenarioFile(std::int32_t offset)
{
    std::vector<KagReturnPoint>& points = returnPoints();
    if (points.empty()) {
        return;
    }
    // Taken off before the load: the load's callback may queue a new one.
    const KagReturnPoint point = std::move(points.back());
    points.pop_back();
    if (KAGFlowTracker* tracker = flowTracker()) {
        tracker->setScenario(point.fileName);
    }
    setScenario(point.scenario);
    if (point.scenario != nullptr) {
        point.scenario->load(nullptr, offset + point.mode);
    }
    hideCursorsAndRefreshLayout();
}

std::int32_t onScenarioEnd()
{
    KagHost::current().storyState().skipOfferBlock = false;
    KAGFlowTracker* tracker = flowTracker();
    if ((tracker == nullptr || !tracker->locateNode()) && !KagHost::current().storyState().textShowingLock) {
        hideTextWindow(0, 1);
    }
    if (returnPoints().empty()) {
        // While recording the story scene must not end: the recorder ends it.
        return KagRecorder::installed().isRecording() ? 0 : 1;
    }
    const std::shared_ptr<KagScenario> finished = runningScenario();
    if (finished != nullptr && !finished->ksname().empty()) {
        // The page a return ends is read as much as the one a flow's end
        // leaves: without its mark a called file's last page (all of it,
        // in a file without page labels) never counts as read, and skip
        // stops there on every later visit.
        if (gamedata::cmn::GameDataRoot* root = KagHost::current().commonData()) {
            root->system.setRead(finished->ksname(), finished->page(), finished->pageLine());
        }
        markScenarioRead(finished->ksname());
    }
    loadScenarioFile(1);
    return 2;
}

void onScenarioFileChosen(const std::string& previous, const std::string& next, bool flag)
{
    gamedata::GameData::saveContext(next);
    if (KAGFlowLogger* logger = flowLogger()) {
        logger->recordSwitch(previous, next);
    }
    if (gamedata::cmn::GameDataRoot* root = KagHost::current().commonData()) {
        root->context.recordScenarioFlow(previous, next, flag);
    }
    if (!flag) {
        return;
    }
    std::string title;
    std::int32_t route = -1;
    std::int32_t day = -1;
    std::int32_t index = -1;
    if (!KAGFcfParser::parseScenarioName(next, title, route, day, index) ||
        route != gamedata::GameNames::kRoutePrologue) {
        return;
    }
    // A later prologue day goes back to the prologue start when it ends, at
    // the line that follows that day in it.
    const std::int32_t mode = index == 2 ? 3 : index == 3 ? 5 : 1;
    returnPoints().clear();
    returnPoints().push_back(
        {std::make_shared<KagScenario>(kPrologueStart, KagScenario::kNoStartLine, nullptr), kPrologueStart, mode});
}

void loadChapterFlowchart(const std::string& name)
{
    KAGFlowTracker* tracker = flowTracker();
    const std::vector<std::string> parts = gamedata::splitStringNonEmpty(name, '-');
    if (tracker == nullptr || parts.size() < 2) {
        return;
    }
    const std::shared_ptr<KAGFcf> chart = tracker->findFcf(parts[0] + ".fcf");
    if (chart == nullptr) {
        return;
    }
    tracker->setCurrentNode(chart->getNode(std::atoi(parts[1].c_str())));
}

const std::vector<KagReturnPoint>& pendingScenarios()
{
    return returnPoints();
}

void pushReturnPoint(KagReturnPoint point)
{
    returnPoints().push_back(std::move(point));
}

void clearPendingScenarios()
{
    returnPoints().clear();
}

} // namespace mirel::app::krkrz::Kag
