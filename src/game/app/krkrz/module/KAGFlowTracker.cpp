// The flow tracker's chapters: which flow files are loaded, how scenarios
// are created with their chapter's flow file, and how the next scenario is
// built within a chapter or across a chapter jump.
#include "game/app/krkrz/module/KAGFlowTracker.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "dravel/fw/db/Database.h"
#include "dravel/fw/util/StringUtil.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/gamedata/ScenarioName.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/base/KagBacklog.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/loader/Loader.h"
#include "hiscore/HiScore.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kTrackerLogSource = "KAGFlowTracker";
constexpr const char* kPrologueFcf = "prologue.fcf";
// The flower-card game's scenarios have no flow file.
constexpr std::string_view kCardGamePrefix = "花札-";
constexpr const char* kFirstBootKey =
    "_app_sys_"
    "_sys_1st_boot";
constexpr const char* kPrologueAchievement = "achievement_0006";
// The loader keeps resource names shorter than this.
constexpr std::size_t kMaxResourceName = 256;

std::string afterLastSeparator(const std::string& path)
{
    // Both separators count, so "fcf/a\b.fcf" gives "b.fcf"; a path that ends in a separator gives
    // an empty name.
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

} // namespace

std::string KAGFlowTracker::makeScenarioFileName(const std::string& chapter, std::int32_t id)
{
    char number[16];
    // 7 becomes "07", 12 stays "12" and 123 keeps its three digits. The buffer holds the longest
    // 32-bit number with its sign and the leading zero.
    std::snprintf(number, sizeof number, id < 10 ? "0%d" : "%d", static_cast<int>(id));
    return chapter + "-" + number + ".ks";
}

std::string KAGFlowTracker::chapter() const
{
    std::string name = afterLastSeparator(fcfname_);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) {
        name.resize(dot);
    }
    return name;
}

std::shared_ptr<KAGFcf> KAGFlowTracker::findFcf(const std::string& name) const
{
    // A null result covers two cases: a name with no entry, and the empty entry that
    // `requestChapterOf` leaves while its request is under way.
    const auto found = fcfs_.find(name);
    return found != fcfs_.end() ? found->second : nullptr;
}

void KAGFlowTracker::readPrologueFcf()
{
    // Unlike `requestFcf`, this reads and parses before returning, so `findFcf` can deliver the
    // prologue's chart straight away.
    storeFcf(kPrologueFcf, Kag::readTextFile(KAGResource::makePath(kPrologueFcf)));
}

std::shared_ptr<KagScenario> KAGFlowTracker::createScenario(const char* name, LoadedCallback onloaded,
                                                            std::int32_t startLine)
{
    scenario_ = name != nullptr ? name : "";
    auto scenario = std::make_shared<KagScenario>(scenario_.c_str(), startLine, std::move(onloaded));
    // Must come before the '-' test: these names contain a '-' too and would otherwise be taken
    // for a chapter whose flow file gets requested.
    if (scenario_.starts_with(kCardGamePrefix)) {
        fcfname_.clear();
    } else if (scenario_.find('-') == std::string::npos) {
        // A name without '-' tells no chapter by itself; only the configured list ties it to the
        // prologue's flow file.
        if (KAGConfig::listContains("scenario_prologue", scenario_.c_str())) {
            fcfname_ = kPrologueFcf;
            readPrologueFcf();
        } else {
            fcfname_.clear();
        }
    } else {
        setFcfName(getChapterName(scenario_).c_str());
        if (fcfname_ == kPrologueFcf) {
            readPrologueFcf();
        } else {
            // The chart arrives later through `updateFlowInfo`; the scenario's own load below does
            // not wait for it here.
            requestFcf(fcfname_);
        }
    }
    scenario->load(nullptr, KagScenario::kNoStartLine);
    return scenario;
}

void KAGFlowTracker::setFcfName(const char* name)
{
    if (name == nullptr) {
        fcfname_.clear();
        return;
    }
    std::string candidate = makeFcfFileName(name);
    bool ascii = false;
    // The condition is evaluated before either branch, so `candidate` is still whole when it is
    // tested and moved from only afterwards. Names that are not UTF-8 are converted, which keeps
    // `fcfname_` comparable with the UTF-8 keys.
    fcfname_ = dravel::fw::StringUtil::isUtf8(candidate, ascii) ? std::move(candidate)
                                                                : dravel::fw::StringUtil::consoleToUtf8(candidate);
}

void KAGFlowTracker::requestFcf(const std::string& name)
{
    const std::shared_ptr<loader::Loader> loader = loader::Loader::getInstance();
    // Chapter names come from flow files: one the loader cannot hold is refused here.
    const bool fits = !name.empty() && name.size() < kMaxResourceName;
    const std::int32_t handle = loader != nullptr && fits ? loader->requestLoad(name.c_str(), "fcf", 1) : -1;
    // A refused request would be waited for in vain.
    if (handle <= 0) {
        kagLogV(300, kTrackerLogSource, __LINE__, "fcf request refused: %s", name.c_str());
        return;
    }
    fcfloads_.push_back(handle);
}

std::shared_ptr<KAGFcf> KAGFlowTracker::storeFcf(const std::string& name, std::string_view text)
{
    // Keys carry no directory, so a file the loader names by its path is found under the same
    // short name that `findFcf` is asked for.
    const std::string key = afterLastSeparator(name);
    std::shared_ptr<KAGFcf> fcf = KAGFcfParser::parse(text, key.c_str());
    // Replaces an empty placeholder or an earlier parse; whoever still holds the earlier chart
    // keeps it alive through the shared pointer.
    fcfs_[key] = fcf;
    return fcf;
}

bool KAGFlowTracker::updateFlowInfo()
{
    if (fcfloads_.empty()) {
        return false;
    }
    const std::shared_ptr<loader::Loader> loader = loader::Loader::getInstance();
    if (loader == nullptr) {
        return true;
    }
    // One handle still on its way holds back all of them, so the files are handed on together and
    // in the order of their requests.
    for (const std::int32_t handle : fcfloads_) {
        if (!loader->findLoaded(handle)) {
            return true;
        }
    }
    // The list is emptied before any file is handed on, so a request made during `onFcfLoaded`
    // lands in a fresh list and not in the one being walked.
    const std::vector<std::int32_t> handles = std::move(fcfloads_);
    fcfloads_.clear();
    for (const std::int32_t handle : handles) {
        const std::optional<loader::LoadedEntry> entry = loader->findLoaded(handle);
        if (!entry || entry->image == nullptr) {
            debug::DebugAssert::assertFailed(kTrackerLogSource, 288, "pInfo != 0");
            // A failed load is published without data and held until released.
            loader->release(handle);
            continue;
        }
        const std::string name = entry->image->name;
        // A loose file's bytes end in the loader's zero padding, which is no
        // line of the flow file.
        std::string_view bytes(reinterpret_cast<const char*>(entry->image->data.get()),
                               static_cast<std::size_t>(std::max(entry->image->size, 0)));
        // Without a NUL, `find` gives npos and the whole text is kept.
        bytes = bytes.substr(0, bytes.find('\0'));
        // Name and text are copied before the release, so parsing does not depend on what the
        // loader does with the entry afterwards.
        const std::string text(bytes);
        loader->release(handle);
        onFcfLoaded(name, text);
    }
    return false;
}

void KAGFlowTracker::onFcfLoaded(const std::string& name, std::string_view text)
{
    const std::shared_ptr<KAGFcf> fcf = storeFcf(name, text);
    if (pendingscenario_ == nullptr) {
        return;
    }
    // A node id is set only by a chapter jump, whose script name could not be known before its
    // chart was parsed. It is reset at once so that a later file is not resolved against it.
    if (pendingnode_ >= 0) {
        scenario_ = resolveScenarioName(*fcf, pendingnode_);
        pendingnode_ = -1;
        if (!scenario_.empty()) {
            pendingscenario_->load(scenario_.c_str(), KagScenario::kNoStartLine);
        } else {
            pendingscenario_->load(nullptr, KagScenario::kNoStartLine);
        }
    } else {
        pendingscenario_->load(nullptr, KagScenario::kNoStartLine);
    }
    // Dropped after its load has started, so that the next flow file to arrive does not load the
    // same scenario again.
    pendingscenario_.reset();
}

std::string KAGFlowTracker::resolveScenarioName(KAGFcf& fcf, std::int32_t id)
{
    // Each search starts with an empty set, since a node met in an earlier search may be valid now
    // that `chooseBranch` can answer differently.
    std::set<std::int32_t> visited;
    return resolveScenarioName(fcf, id, visited);
}

// Nodes that lead to one another without a listed file would never end:
// a node met a second time ends the search.
std::string KAGFlowTracker::resolveScenarioName(KAGFcf& fcf, std::int32_t id, std::set<std::int32_t>& visited)
{
    if (!visited.insert(id).second) {
        return {};
    }
    const KAGFcf::Node node = fcf.getNode(id);
    const std::string base = chapter();
    // The name is built from `fcfname_`, not from `fcf`, so `fcfname_` must already name the chart
    // being searched. Say node 3 of chapter "a" is a scene: "a-03.ks" is tried first, then, if its
    // branch leads to 5, "a-05.ks", then whatever node 5 leads to. Should 5 lead back to 3, the
    // search ends empty.
    std::string candidate = makeScenarioFileName(base, node.id);
    if (KAGConfig::IsExistScript(candidate.c_str())) {
        return candidate;
    }
    std::int32_t next = -1;
    switch (node.kind) {
    case KAGFcf::kScene:
    case KAGFcf::kSelecter:
        next = chooseBranch(node);
        break;
    case KAGFcf::kOuterLabel:
        next = node.outertarget;
        break;
    default:
        return {};
    }
    // Negative means that the node leads nowhere.
    if (next < 0) {
        return {};
    }
    candidate = makeScenarioFileName(base, next);
    if (KAGConfig::IsExistScript(candidate.c_str())) {
        return candidate;
    }
    return resolveScenarioName(fcf, next, visited);
}

void KAGFlowTracker::requestChapterOf(const std::string& scenario)
{
    if (scenario.find('-') == std::string::npos) {
        return;
    }
    const std::string chapterName = getChapterName(scenario);
    // The prologue is left out because `createScenario` reads it directly when one of its
    // scenarios starts.
    if (chapterName == "prologue") {
        return;
    }
    const std::string key = makeFcfFileName(chapterName.c_str());
    if (!fcfs_.contains(key)) {
        // The null entry marks the chapter as asked for, so further calls for its scenarios do not
        // request it again. `storeFcf` fills it in when the file arrives.
        fcfs_.emplace(key, nullptr);
        requestFcf(key);
    }
}

std::shared_ptr<KagScenario> KAGFlowTracker::prepareOuterScenario(const std::string& path, std::int32_t id,
                                                                  LoadedCallback onloaded)
{
    // The order matters for the later resolution: `fcfname_` gives the chapter part of the script
    // name and `pendingnode_` the number, and both must stand when `onFcfLoaded` runs.
    setFcfName(afterLastSeparator(path).c_str());
    scenario_.clear();
    pendingnode_ = id;
    requestFcf(fcfname_);
    // Nameless for now. The caller gets the same object that `onFcfLoaded` later loads, so it can
    // hold the scenario before its script is known.
    pendingscenario_ = std::make_shared<KagScenario>("", KagScenario::kNoStartLine, std::move(onloaded));
    return pendingscenario_;
}

std::shared_ptr<KagScenario> KAGFlowTracker::nextScenario(LoadedCallback onloaded)
{
    const std::vector<std::string> parts = gamedata::splitStringNonEmpty(scenario_, '-');
    if (parts.size() < 2) {
        return nullptr;
    }
    const std::string fcfName = parts[0] + ".fcf";
    const std::shared_ptr<KAGFcf> fcf = findFcf(fcfName);
    if (fcf == nullptr) {
        return nullptr;
    }
    // For "prologue-03.ks" the second part is "03.ks", and atoi stops at the '.', giving node 3.
    const KAGFcf::Node node = fcf->getNode(std::atoi(parts[1].c_str()));
    gamedata::zym::GameDataRoot* product = KagHost::current().productData();
    switch (node.kind) {
    case KAGFcf::kOuterLabel: {
        // The first boot is recorded before the exit request is looked at,
        // so that leaving at the prologue's end still counts.
        if (fcfName == kPrologueFcf) {
            if (product != nullptr) {
                product->system.prologueflag = true;
                // Besides recording the route, this lets the prologue pass the range check on the
                // route further down.
                product->context.route = 0;
            }
            hiscore::unlockAchievement(kPrologueAchievement);
            if (dravel::fw::db::Database* database = dravel::fw::db::Database::getInstance()) {
                database->setInteger(kFirstBootKey, 1);
                database->saveSaveDataRequestWithThumbnail(0, -1, nullptr);
            }
        }
        StoryFrameState& frame = KagHost::current().storyState();
        if (frame.storyExitRequest) {
            // The request is used up here, so it stops this jump only and not the next one.
            frame.storyExitRequest = false;
            return nullptr;
        }
        // Without product data the route is -1, which ends the story here just as a route outside
        // 0 to 2 does.
        const std::int32_t route = product != nullptr ? product->context.route : -1;
        if (route < 0 || route > 2) {
            return nullptr;
        }
        return prepareOuterScenario(makeFcfFileName(node.name.c_str()), node.outertarget, std::move(onloaded));
    }
    case KAGFcf::kOption:
        return nullptr;
    default: {
        if (auto* backlog = KagBacklog::installed()) {
            if (const std::shared_ptr<KagScenario> running = Kag::runningScenario()) {
                // The spans from the current one to the end of the running scenario go into the
                // backlog before its successor is built, so text not yet reached is still logged.
                for (const ScenarioSpan* span = running->currentSpan(); span != nullptr; span = span->nextSpan()) {
                    backlog->addFromSpan(span);
                }
            }
            backlog->forgetSpans();
        }
        // `scenario_` is not moved on here: it must already name the scene to play when this is
        // called. Its chart was found above, so no flow file is requested.
        auto scenario =
            std::make_shared<KagScenario>(scenario_.c_str(), KagScenario::kNoStartLine, std::move(onloaded));
        scenario->load(nullptr, KagScenario::kNoStartLine);
        return scenario;
    }
    }
}

} // namespace mirel::app::krkrz
