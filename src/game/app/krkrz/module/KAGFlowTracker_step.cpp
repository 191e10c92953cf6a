// The flow tracker's per-frame step and what happens at the end of a
// scenario: flag effects, branches, choices; and the questions the scenario
// and the tag handlers ask about what lies ahead.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "dravel/fw/view/Service.h"
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/ScenarioName.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/module/KagWindows.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/base/KagStoryFrame.h"

namespace mirel::app::krkrz {
namespace {

// Runs the story from one scenario file to the next. On each frame, update either steps the
// running scenario or, while state_ is 1, waits for the answer to an open choice. An ended
// scenario is looked up as a node of its flow file: effects are applied first, then a branch or
// option target is picked, and advanceTo writes the next file name into scenario_ or opens a
// choice. Effects must come before branching, because branch conditions read the same flags. The
// queries at the end look from scenario_ at the same nodes without moving the story.
constexpr const char* kStepLogSource = "KAGFlowTracker";

// A choice whose flow-file line gave no options (a count of 0 or less) would
// open a dialog nobody can answer: the story goes on as past any other node
// it cannot follow.
void warnNoOptions(std::int32_t id)
{
    kagLogV(300, kStepLogSource, __LINE__, "choice node %d has no options", id);
}
constexpr std::string_view kCardGameScenarioPrefix = "花札-";

// Names starting with 'g' live in the system-wide flag map, all others are local flags of the
// current game. applyEffectRange splits names the same way, so both must change together. A
// missing data root, an empty name or a 'g' flag that was never set reads as 0.
std::int32_t readFlag(const std::string& name)
{
    const gamedata::cmn::GameDataRoot* root = KagHost::current().commonData();
    if (root == nullptr || name.empty()) {
        return 0;
    }
    if (name[0] == 'g') {
        const auto found = root->system.kaggameflags.find(name);
        return found != root->system.kaggameflags.end() ? found->second : 0;
    }
    return root->context.getLocalFlag(name);
}

// Compares the flag's present value with the condition's value. An unknown operator never holds,
// so it fails a branch that needs all its conditions.
bool conditionHolds(const KAGFcf::FlagEntry& condition)
{
    const std::int32_t v = readFlag(condition.name);
    switch (condition.op) {
    case 0:
        return v == condition.value;
    case 1:
        return v != condition.value;
    case 2:
        return v < condition.value;
    case 3:
        return v > condition.value;
    case 4:
        return v <= condition.value;
    case 5:
        return v >= condition.value;
    default:
        return false;
    }
}

// Removes each ".ks" found, not just one at the end. The search resumes where the last one was
// cut, so "a.ks.ks" becomes "a".
std::string withoutKs(std::string name)
{
    for (std::size_t at = name.find(".ks"); at != std::string::npos; at = name.find(".ks", at)) {
        name.erase(at, 3);
    }
    return name;
}

// Cuts at the last dot only: "a.b.ks" gives "a.b", and a name without a dot comes back whole.
std::string withoutExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A node's own label wins; its name is formatted only when the label is empty.
std::string titleOf(const KAGFcf::Node& node)
{
    return !node.label.empty() ? node.label : formatNodeTitle(node.name);
}

} // namespace

// Splits scenario_ at '-' into a flow file and a node id: "abc-12.ks" gives "abc.fcf" and 12, as
// atoi stops at the dot. A second part that doesn't start with a number gives id 0. With fewer
// than two parts the outputs stay untouched and the result is false, which callers take as a
// scenario outside any flow file.
bool KAGFlowTracker::currentNodeKey(std::string& fcf, std::int32_t& id) const
{
    const std::vector<std::string> parts = gamedata::splitStringNonEmpty(scenario_, '-');
    if (parts.size() < 2) {
        return false;
    }
    fcf = parts[0] + ".fcf";
    id = std::atoi(parts[1].c_str());
    return true;
}

// The text window stays up when a choice is the current node or the next one, so the text remains
// visible behind it. The answer depends on scenario_, so call this before advanceTo changes it.
void KAGFlowTracker::hideTextWindowUnlessLocked()
{
    if (!locateNode() && !KagHost::current().storyState().textShowingLock) {
        Kag::hideTextWindow(0, 1);
    }
}

// Returns 0 while there is nothing for the caller to do, and a nonzero result once the current
// scenario is over. When a choice is answered, 1 means scenario_ is settled and 0 means that
// another choice was opened right away.
std::int32_t KAGFlowTracker::update(KagStepRecord* record)
{
    StoryFrameState& frame = KagHost::current().storyState();
    // The skip mark is dropped on every frame, before either path runs, so it has to be set again
    // for each frame that needs it.
    frame.flags = static_cast<std::uint8_t>(frame.flags & ~StoryFrameState::kSkipUnread);
    if (state_ != 1) {
        const std::shared_ptr<KagScenario> running = Kag::runningScenario();
        bool jumping = false;
        const std::int32_t result = running != nullptr ? running->update(&jumping) : 0;
        if (record != nullptr) {
            record->jumping = jumping ? 1 : 0;
        }
        return result != 0 ? onScenarioEnd(result) : 0;
    }
    KagWindows& windows = KagWindows::installed();
    // A negative result means that no option has been picked yet.
    std::int32_t chosen = windows.getResult(selectid_);
    // The bot answers once the selection shows its options (at once when the
    // node has none), so each visit is one decision.
    auto* bot = debug::DebugStoryBot::running();
    if (bot != nullptr && (!windows.isOpen(selectid_) || windows.isShown(selectid_))) {
        // The bot gets -1 when there is no selection to describe, 0 for a yes/no question and
        // otherwise the number of options.
        std::int32_t count = -1;
        const SelectDescription* shown = windows.selectDescription(selectid_);
        if (shown != nullptr) {
            if (shown->yesNo) {
                count = 0;
            } else if (shown->count > 0) {
                count = shown->count;
            }
        }
        std::int32_t picked = -1;
        if (bot->selectChoice(fcfname_, selecternode_, count, picked)) {
            chosen = picked;
        }
    }
    // Still unanswered: state_ stays 1, so the next frame asks again.
    if (chosen < 0) {
        choice_ = -1;
        return 0;
    }

    hideTextWindowUnlessLocked();
    const std::shared_ptr<KagScenario> running = Kag::runningScenario();
    if (running != nullptr) {
        running->setSkipNext(false);
    }
    const std::shared_ptr<KAGTextLayer> text = Kag::textLayer();
    if (text != nullptr) {
        text->clearText();
    }
    if (gamedata::cmn::GameDataRoot* root = KagHost::current().commonData()) {
        // Stored under the file, node and option index that openChoice uses to mark options picked
        // before.
        root->system.setChosen(fcfname_, selecternode_, chosen);
    }
    choice_ = chosen;
    // This sets state_ back to 0, which must happen before advanceTo below: with any other state,
    // advanceTo would not open a choice that follows this one directly.
    openCurrentNode();
    frame.keyMode = StoryFrameState::KeyMode::inGame;
    if (frame.storyService != nullptr) {
        frame.storyService->changeView("story");
    }
    if (running != nullptr && running->playState() == KagScenario::kReplayingLastPage && text != nullptr) {
        text->rewindTo(nullptr);
    }

    std::string fcfName;
    std::int32_t id = 0;
    // Without a flow node there is no target to work out, so scenario_ keeps its name and the
    // caller is told to go on.
    if (!currentNodeKey(fcfName, id)) {
        return 1;
    }
    const std::shared_ptr<KAGFcf> fcf = findFcf(fcfName);
    if (fcf == nullptr) {
        return 1;
    }
    const KAGFcf::Node node = fcf->getNode(id);
    if (node.kind != KAGFcf::kSelecter) {
        applyEffects(node);
        return 1;
    }
    // Must run before advanceTo: local flags are stored under the present scenario_, and a branch
    // taken on the way may depend on the new values.
    applyOptionEffects(node, choice_);
    const bool valid = choice_ >= 0 && static_cast<std::size_t>(choice_) < node.targets.size();
    // An index without a target falls back to the first one, and a node without targets gives -1.
    // With targets {4, 7}, choice 1 leads to 7 and choice 2 leads to 4.
    const std::int32_t target =
        valid ? node.targets[static_cast<std::size_t>(choice_)] : (node.targets.empty() ? -1 : node.targets.front());
    return advanceTo(fcfName, target) ? 1 : 0;
}

// Undoes what openChoice set up: closes the selection, gives input back to the story, rewinds the
// text and leaves the waiting state. The close request needs selectid_, so the id is cleared last.
void KAGFlowTracker::openCurrentNode()
{
    KagWindows::installed().requestClose(selectid_);
    StoryFrameState& frame = KagHost::current().storyState();
    frame.storyInput = 1;
    if (const std::shared_ptr<KAGTextLayer> text = Kag::textLayer()) {
        text->rewindTo(nullptr);
    }
    frame.keyMode = StoryFrameState::KeyMode::inGame;
    state_ = 0;
    selectid_ = 0;
}

// Takes the nonzero result of the scenario's own update and turns it into the flow's answer: -1
// when the flow stops here, 1 when scenario_ names the next file, 0 when a choice now waits. Where
// the flow file has no say, the scenario's result is passed through.
std::int32_t KAGFlowTracker::onScenarioEnd(std::int32_t result)
{
    // The read mark belongs to the scenario that just ended, so it is set before advanceTo can
    // rename scenario_.
    Kag::markScenarioRead(scenario_);
    KagHost::current().storyState().flowJumpMarkers = {};
    std::string fcfName;
    std::int32_t id = 0;
    if (!currentNodeKey(fcfName, id)) {
        hideTextWindowUnlessLocked();
        return result;
    }
    const std::shared_ptr<KAGFcf> fcf = findFcf(fcfName);
    if (fcf == nullptr) {
        return result;
    }
    const KAGFcf::Node node = fcf->getNode(id);
    switch (node.kind) {
    case KAGFcf::kScene:
        hideTextWindowUnlessLocked();
        // Effects come first so that chooseBranch sees the flags this scene has just changed.
        applyEffects(node);
        // A scene without branches is the end of a route; isRouteEnd tests for the same thing.
        if (node.branches.empty()) {
            return -1;
        }
        return advanceTo(fcfName, chooseBranch(node)) ? 1 : 0;
    case KAGFcf::kSelecter:
        if (state_ != 0) {
            return result;
        }
        // A scene replayed from the flowchart ends at its choice.
        if (KagHost::current().storyState().flowchartReplay) {
            return -1;
        }
        if (node.options.empty()) {
            warnNoOptions(id);
            return -1;
        }
        openChoice(node, id);
        Kag::setInteractionState(0);
        // From the next frame on, update polls the selection instead of stepping the scenario.
        state_ = 1;
        return 0;
    default:
        hideTextWindowUnlessLocked();
        return result;
    }
}

// Returns true when scenario_ is ready to be started and false when a choice was opened and must
// be answered first. A target with a listed script is taken as it is; only a target without one is
// looked up in the flow file.
bool KAGFlowTracker::advanceTo(const std::string& fcf, std::int32_t id)
{
    scenario_ = makeScenarioFileName(chapter(), id);
    if (KAGConfig::IsExistScript(scenario_.c_str())) {
        return true;
    }
    const std::shared_ptr<KAGFcf> file = findFcf(fcf);
    if (file == nullptr) {
        return true;
    }
    const KAGFcf::Node node = file->getNode(id);
    switch (node.kind) {
    case KAGFcf::kSelecter: {
        const StoryFrameState& frame = KagHost::current().storyState();
        // Both marks are needed here, while onScenarioEnd stops at a choice for a replay alone.
        if (frame.flowchartJump && frame.flowchartReplay) {
            return true;
        }
        if (state_ != 0) {
            return true;
        }
        if (node.options.empty()) {
            warnNoOptions(id);
            return true;
        }
        openChoice(node, id);
        Kag::setInteractionState(0);
        state_ = 1;
        return false;
    }
    case KAGFcf::kScene:
        // A scene without a script of its own is passed over: scenario_ takes the name of the node
        // its branch picks, and the scene's effects are not applied.
        scenario_ = makeScenarioFileName(chapter(), chooseBranch(node));
        return true;
    default:
        return true;
    }
}

// Branches are tried in file order and the first that fits wins, so one without conditions hides
// those behind it. If none fits, the last branch is taken whatever its conditions say. Only a node
// without branches gives -1.
std::int32_t KAGFlowTracker::chooseBranch(const KAGFcf::Node& node) const
{
    if (node.branches.empty()) {
        return -1;
    }
    for (const KAGFcf::Branch& branch : node.branches) {
        if (branch.conditions.empty()) {
            return branch.target;
        }
        std::size_t holding = 0;
        for (const KAGFcf::FlagEntry& condition : branch.conditions) {
            holding += conditionHolds(condition) ? 1 : 0;
        }
        // Mode 2 needs a single condition to hold, any other mode needs all of them. With 1 of 3
        // holding, a mode 2 branch is taken and the others are not.
        const bool taken = branch.mode == 2 ? holding > 0 : holding == branch.conditions.size();
        if (taken) {
            return branch.target;
        }
    }
    return node.branches.back().target;
}

namespace {

// Applies effects from begin up to, but not including, end, cut to the list's length. Each one
// reads its flag afresh, so a later effect on the same flag builds on the earlier one.
void applyEffectRange(const std::vector<KAGFcf::FlagEntry>& effects, std::size_t begin, std::size_t end,
                      const std::string& scenario)
{
    gamedata::cmn::GameDataRoot* root = KagHost::current().commonData();
    if (root == nullptr) {
        return;
    }
    for (std::size_t i = begin; i < end && i < effects.size(); ++i) {
        const KAGFcf::FlagEntry& effect = effects[i];
        // A repeated effect keeps no name: it changes nothing.
        if (effect.name.empty()) {
            continue;
        }
        // Amounts come from the data: sums saturate instead of overflowing.
        std::int64_t value = readFlag(effect.name);
        switch (effect.op) {
        case 1:
            value += effect.value;
            break;
        case 2:
            value -= effect.value;
            break;
        case 3:
            value = effect.value;
            break;
        // An unknown operator leaves the value alone, and the same value is then written back.
        default:
            break;
        }
        // 2147483647 plus 1 is computed in 64 bits and stored as 2147483647, so a counter stops at
        // its limit and does not turn negative.
        value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max());
        if (effect.name[0] == 'g') {
            root->system.setGameFlag(effect.name, static_cast<std::int32_t>(value));
        } else {
            root->context.setLocalFlag(scenario, effect.name, static_cast<std::int32_t>(value));
        }
    }
}

} // namespace

// For nodes without options: the whole list applies.
void KAGFlowTracker::applyEffects(const KAGFcf::Node& node)
{
    applyEffectRange(node.effects, 0, node.effects.size(), scenario_);
}

// Only the taken option's range: applying the whole list would apply the
// options that were not taken too.
void KAGFlowTracker::applyOptionEffects(const KAGFcf::Node& node, std::int32_t option)
{
    // An option's effects run from its own start to the start of the next, so the list needs one
    // entry more than there are options. With starts {0, 2, 5}, option 0 applies effects 0 and 1,
    // and option 1 applies 2 to 4. Option 2 has no end entry and applies nothing.
    if (option < 0 || static_cast<std::size_t>(option) + 1 >= node.effectstarts.size()) {
        return;
    }
    // A negative start counts as 0; cast directly to an unsigned type it would become a huge
    // index.
    const auto begin = static_cast<std::size_t>(std::max(node.effectstarts[static_cast<std::size_t>(option)], 0));
    const auto end = static_cast<std::size_t>(std::max(node.effectstarts[static_cast<std::size_t>(option) + 1], 0));
    applyEffectRange(node.effects, begin, end, scenario_);
}

// Builds the selection from the node's options, opens it and takes input away from the story until
// openCurrentNode gives it back. The callers set state_ to 1 afterwards, which makes update wait
// for the answer.
void KAGFlowTracker::openChoice(const KAGFcf::Node& node, std::int32_t id)
{
    SelectDescription description;
    description.count = static_cast<std::int32_t>(node.options.size());
    description.fitTitle = true;
    // Set before the loop, since the getChosen lookup uses it, and kept for update to record the
    // answer under.
    selecternode_ = id;
    description.title = makeChoiceTitle();
    const gamedata::cmn::GameDataRoot* root = KagHost::current().commonData();
    gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    for (std::size_t i = 0; i < node.options.size() && i < description.entries.size(); ++i) {
        SelectDescription::Entry& entry = description.entries[i];
        entry.marked = root != nullptr && root->system.getChosen(fcfname_, selecternode_, static_cast<std::int32_t>(i));
        entry.label = node.options[i];
        if (resident != nullptr) {
            // The option text doubles as the lookup key. Without a matching row the key itself is
            // shown; a row without text gives an empty label.
            if (const auto row = resident->packs().scenarioText1.findByLabel(node.options[i])) {
                entry.label = row->text() != nullptr ? row->text() : "";
            }
        }
    }
    StoryFrameState& frame = KagHost::current().storyState();
    frame.storyInput = 0;
    selectid_ = KagWindows::installed().openSelect(description);
    frame.keyMode = StoryFrameState::KeyMode::inGameAlt;
}

// Joins the last texts of the running scenario into the heading of the choice. It is empty when no
// scenario runs, no texts were collected or the resident pack isn't there.
std::string KAGFlowTracker::makeChoiceTitle() const
{
    const std::shared_ptr<KagScenario> running = Kag::runningScenario();
    if (running == nullptr) {
        return {};
    }
    std::vector<std::string> keys;
    running->collectLastTexts(keys);
    gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    if (keys.empty() || resident == nullptr) {
        return {};
    }
    const std::string scenario = withoutKs(scenario_);
    std::string title;
    // Walked from back to front: collected keys "b", "a" without rows give the title "ab".
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        // A run the parser found no row for is shown as written: it is the
        // text before the choice itself.
        if (const auto row = resident->findScriptText(key->c_str(), scenario.c_str())) {
            title += row->text() != nullptr ? row->text() : "";
        } else {
            title += *key;
        }
    }
    return title;
}

// True if the current node, or the one its branch would lead to now, is of the given kind. It
// looks one step ahead and reads the flags as they stand, so the answer can change when effects
// are applied.
bool KAGFlowTracker::isKindAhead(std::int32_t kind, bool assertMissing)
{
    std::string fcfName;
    std::int32_t id = 0;
    if (!currentNodeKey(fcfName, id)) {
        return false;
    }
    const std::shared_ptr<KAGFcf> fcf = findFcf(fcfName);
    if (fcf == nullptr) {
        if (assertMissing) {
            debug::DebugAssert::assertFailed(kStepLogSource, 909, "0");
        } else {
            kagLog(200, kStepLogSource, __LINE__, "fcf filename not found in memory");
        }
        return false;
    }
    const KAGFcf::Node node = fcf->getNode(id);
    if (node.kind == kind) {
        return true;
    }
    const std::int32_t target = chooseBranch(node);
    if (target < 0) {
        return false;
    }
    const std::string next = makeScenarioFileName(chapter(), target);
    // A target with a listed script is a scenario of its own and doesn't count. advanceTo makes
    // the same distinction before it opens a choice.
    return !KAGConfig::IsExistScript(next.c_str()) && fcf->hasNode(target) && fcf->getNode(target).kind == kind;
}

bool KAGFlowTracker::locateNode()
{
    // Names with this prefix are answered without a flow file lookup.
    if (scenario_.starts_with(kCardGameScenarioPrefix)) {
        return false;
    }
    return isKindAhead(KAGFcf::kSelecter, false);
}

bool KAGFlowTracker::isOuterLabelAhead()
{
    // Unlike locateNode, a flow file that can't be found raises an assertion here.
    return isKindAhead(KAGFcf::kOuterLabel, true);
}

bool KAGFlowTracker::isRouteEnd() const
{
    std::string fcfName;
    std::int32_t id = 0;
    if (!currentNodeKey(fcfName, id)) {
        return false;
    }
    const std::shared_ptr<KAGFcf> fcf = findFcf(fcfName);
    // The id must be known before nodes().at below, which throws for a missing key.
    if (fcf == nullptr || !fcf->hasNode(id)) {
        return false;
    }
    const KAGFcf::Node& node = fcf->nodes().at(id);
    return node.kind == KAGFcf::kScene && node.branches.empty();
}

// Tries the flow node's title first, then the prologue and epilogue lists, and ends with the file
// name without its extension.
std::string KAGFlowTracker::getCurrentTitle()
{
    if (scenario_.empty()) {
        return {};
    }
    std::string name = scenario_;
    // Only the first "sub" is cut out, so such a scenario shares the title of the one it is named
    // after.
    if (const std::size_t sub = name.find("sub"); sub != std::string::npos) {
        name.erase(sub, 3);
    }
    // Reads parts[1] unchecked: call it only for names that split into at least two parts, as both
    // callers below make sure.
    const auto nodeTitle = [this](const std::string& scenario) -> std::string {
        const std::vector<std::string> parts = gamedata::splitStringNonEmpty(scenario, '-');
        const std::shared_ptr<KAGFcf> fcf = findFcf(parts[0] + ".fcf");
        return fcf != nullptr ? titleOf(fcf->getNode(std::atoi(parts[1].c_str()))) : std::string();
    };
    if (gamedata::splitStringNonEmpty(name, '-').size() >= 2) {
        return nodeTitle(name);
    }
    if (KAGConfig::listContains("scenario_prologue", name.c_str())) {
        const std::vector<std::string> prologue = KAGConfig::getStringList("scenario_prologue");
        // The position in the list gives the node: the second entry is node 2 of prologue.fcf. A
        // name listed after the third falls through to the plain file name.
        for (std::size_t i = 0; i < 3 && i < prologue.size(); ++i) {
            if (prologue[i] == name) {
                const std::shared_ptr<KAGFcf> fcf = findFcf("prologue.fcf");
                return fcf != nullptr ? titleOf(fcf->getNode(static_cast<std::int32_t>(i) + 1)) : std::string();
            }
        }
    } else if (KAGConfig::listContains("scenario_epilogue", name.c_str())) {
        // An epilogue scenario borrows the title of the last pending scenario when that one names
        // a flow node.
        const std::vector<KagReturnPoint>& pending = Kag::pendingScenarios();
        if (pending.empty()) {
            return {};
        }
        if (gamedata::splitStringNonEmpty(pending.back().fileName, '-').size() >= 2) {
            return nodeTitle(pending.back().fileName);
        }
    }
    return withoutExtension(name);
}

// Uses the first two parts split at '/': "a/b/c" gives "a - b", "a" stays "a", and a text without
// parts gives "unknown".
std::string formatNodeTitle(const std::string& text)
{
    const std::vector<std::string> parts = gamedata::splitStringNonEmpty(text, '/');
    if (parts.empty()) {
        return "unknown";
    }
    if (parts.size() == 1) {
        return parts[0];
    }
    return parts[0] + " - " + parts[1];
}

} // namespace mirel::app::krkrz
