// onInitialize steps 5 and 6: which scenario the story starts with. In
// order: a flow jump (a scene picked on the flowchart), an ending's
// epilogue, the play mode chosen on the title, a saved game, or a debug
// jump; the prologue's scenes start through the prologue's boot script and
// follow it in step 6.
#include <array>
#include <memory>
#include <string>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/util/FileControl.h"
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/debug/DebugKeys.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/util/GameLog.h"
#include "game/app/frame/story/StoryKagHost.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/gamedata/StoryScenario.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/frame/story/TextWindowDisplay.h"
#include "game/app/gamedata/GameData.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/module/KAGFlowLogger.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/KAGSaveLoad.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/tool/TimelineRecorder.h"

namespace mirel::app::frame::story {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;

// The prologue's scenes all start from its boot script, at the line that
// leads to the scene.
constexpr const char* kPrologueBoot = "prologue-00.ks";
constexpr const char* kPrologueMarker = "プロローグ";
constexpr float kMessageSeconds = 3.0f;
// An epilogue's scenario name is at most this long.
constexpr std::size_t kMaxEndingName = 1024;

bool isPrologue(const std::string& name)
{
    return name.find(kPrologueMarker) != std::string::npos;
}

// The boot script's line for the prologue scene `index` (1 to 3): a flow
// jump starts at 1, 3 or 5, a debug jump at the line after it.
std::int32_t prologueLine(std::int32_t index, bool debugJump)
{
    if (index < 1 || index > 3) {
        MIREL_ASSERT(false);
        return -1;
    }
    return 2 * index - 1 + (debugJump ? 1 : 0);
}

bool botRunning()
{
    return debug::DebugStoryBot::running() != nullptr;
}

void markLoadedGame()
{
    app::story::rootvalues::loadedGame() = 1;
    if (!botRunning()) {
        app::story::rootvalues::countAsPlayed() = 1;
    }
}

// The heroines' affinity flags from the debug keys that hold a value.
void applyDebugFlags()
{
    static constexpr std::array<const char*, 3> kKeys = {"debug_flag_kestle", "debug_flag_yunn", "debug_flag_pelora"};
    const std::array<std::int32_t, 3> values = {debug::debugFlagKestle(), debug::debugFlagYunn(),
                                                debug::debugFlagPelora()};
    auto& context = gamedata::cmn::GameDataRoot::instance()->context;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (DravelConfig::hasAppValue(kKeys[i])) {
            context.setLocalFlag("", gamedata::flowdata::affinityFlagNames()[i], values[i]);
        }
    }
}

void loadScenario(const std::string& name, std::int32_t startLine)
{
    krkrz::Kag::LoadScenario(name, nullptr, startLine);
}

} // namespace

bool SubFrameStory::chooseScenario()
{
    if (krkrz::Kag::initialize(storyKagHost()) == 0) {
        return false;
    }
    if (!loadRequested_ || debug::enableDebugFlag()) {
        applyDebugFlags();
    }
    // While the story bot runs it says where each run starts, unless an
    // ending is requested.
    std::array<std::int32_t, 3> flow = app::story::rootvalues::flowJump();
    app::story::rootvalues::flowJump() = {-1, -1, -1};
    if (auto* bot = debug::DebugStoryBot::running(); bot != nullptr && app::story::rootvalues::endingRequest() == 0) {
        bot->pickStartScenario(flow[0], flow[1], flow[2]);
    }
    const std::array<std::int32_t, 4> jump = app::story::rootvalues::debugJump();
    app::story::rootvalues::debugJump() = {-1, -1, -1, -1};
    app::story::rootvalues::loadedGame() = 0;
    app::story::rootvalues::flowLoaded() = 0;
    app::story::rootvalues::skipping() = 1;
    // The scene the story starts in plays: a scene read before is offered
    // for skipping only once the story moves on to it.
    krkrz::StoryFrameState::instance().skipOfferBlock = true;
    applyTextFont();

    if (flow[0] >= 0 && flow[1] >= 0 && flow[2] >= 0) {
        startFlowJump(flow[0], flow[1], flow[2]);
    } else if (jump[0] < 0 || (jump[1] < 0 && jump[2] < 0)) {
        startWithoutJump();
    } else {
        startDebugJump(jump);
    }
    applyTextConfig();
    resetTextWindowDisplay();
    return true;
}

void SubFrameStory::startFlowJump(std::int32_t route, std::int32_t day, std::int32_t index)
{
    MIREL_LOG_DEBUG("flow jump (%d, %d, %d)", static_cast<int>(route), static_cast<int>(day), static_cast<int>(index));
    std::string name;
    if (!gamedata::StoryScenario::getSpecialScenarioName(route, day, index, name)) {
        loadFailed_ = true;
        MIREL_LOG_ERROR("failed to load flow data");
        return;
    }
    const bool prologue = isPrologue(name);
    if (gamedata::GameData::loadContext(name)) {
        if (!app::story::rootvalues::sceneReplayMode() && !prologue) {
            if (krkrz::KAGFlowLogger* logger = krkrz::Kag::flowLogger()) {
                logger->setEntries(
                    gamedata::cmn::GameDataRoot::instance()->context.flowlogger.collectSpecialScenarioNames());
            }
        }
        MIREL_LOG_DEBUG("success to load flow data");
    } else if (app::story::rootvalues::debugJumpAllowed() == 0 && !debug::debugOpenFlowchart() && !botRunning()) {
        loadFailed_ = true;
        MIREL_LOG_ERROR("failed to load flow data");
        return;
    } else {
        app::story::rootvalues::playMode() = route;
        MIREL_LOG_DEBUG("skip load flow data for debug");
    }
    app::story::rootvalues::flowLoaded() = 1;
    markLoadedGame();
    const bool announceJump = app::story::rootvalues::jumpMessage() != 0;
    app::story::rootvalues::jumpMessage() = 0;
    storyframe::addSystemMessage(announceJump ? "string_msg_jump" : "string_msg_loadscene1", kMessageSeconds);
    if (prologue) {
        loadScenario(kPrologueBoot, prologueLine(index, false));
    } else {
        loadScenario(name, -1);
    }
}

void SubFrameStory::startWithoutJump()
{
    if (app::story::rootvalues::endingRequest() != 0) {
        const std::int32_t index = app::story::rootvalues::endingKind();
        MIREL_ASSERT((index == 2) || (index == 5));
        const char* label =
            index == 2 ? "string_ending_res_yunn_epilogue_sub" : "string_ending_res_brummel_epilogue_sub";
        if (index == 5) {
            epilogueStarted_ = true;
        }
        if (const auto row = gamedata::GameDataUtil::findUiconst(label)) {
            loadScenario(std::string(row->string_value()).substr(0, kMaxEndingName), -1);
        } else {
            // Without its scenario name the epilogue cannot start.
            loadFailed_ = true;
        }
        app::story::rootvalues::endingRequest() = 0;
        app::story::rootvalues::endingKind() = 0;
        return;
    }
    if (!loadRequested_) {
        // The timeline recorder's capture file names the scenario by its
        // file name.
        if (const auto& capture = tool::TimelineRecorder::getInstance()->file()) {
            loadScenario(dravel::fw::util::FileControl::basename(capture->ksPath()), -1);
            return;
        }
        startByPlayMode();
        return;
    }
    if (loadFailed_) {
        return;
    }
    if (krkrz::KAGSaveLoad::load()) {
        storyframe::addSystemMessage(quickLoadRequested_ ? "string_msg_qload" : "string_msg_loadscene1",
                                     kMessageSeconds);
        app::story::rootvalues::loadedGame() = 1;
    } else {
        loadFailed_ = true;
    }
}

void SubFrameStory::startByPlayMode()
{
    const std::int32_t mode = app::story::rootvalues::playMode();
    const std::int32_t sub = app::story::rootvalues::playSubIndex();
    std::uint32_t type = 0;
    std::int32_t index = 0;
    switch (mode) {
    case 0:
    case 1:
    case 2:
        type = app::story::rootvalues::routeStart() != 0 ? static_cast<std::uint32_t>(mode) : 3u;
        break;
    case 3:
        type = 3;
        break;
    case 4:
        type = 4;
        index = sub > 4 ? 5 : sub;
        break;
    case 5:
        type = 5;
        index = sub > 2 ? 3 : sub;
        break;
    case 6:
        type = 6;
        index = sub + 4;
        break;
    default:
        MIREL_ASSERT(false);
        // A mode no title offers: nothing can start.
        loadFailed_ = true;
        return;
    }
    krkrz::Kag::startRouteScenario(type, index);
}

void SubFrameStory::startDebugJump(const std::array<std::int32_t, 4>& jump)
{
    std::string name;
    if (!gamedata::StoryScenario::getSpecialScenarioName(jump[0], jump[1], jump[2], name)) {
        loadFailed_ = true;
        MIREL_LOG_ERROR("failed to load debug jump data");
        return;
    }
    if (!isPrologue(name)) {
        loadScenario(name, -1);
        krkrz::Kag::requestJumpToLine(jump[3], {});
        return;
    }
    loadScenario(kPrologueBoot, prologueLine(jump[2], true));
    // Step 6 follows the boot script into the scene itself.
    app::story::rootvalues::debugJump() = jump;
    markLoadedGame();
}

bool SubFrameStory::followPrologue()
{
    if (loadFailed_) {
        return true;
    }
    const std::shared_ptr<krkrz::KagScenario> current = krkrz::Kag::runningScenario();
    if (current == nullptr) {
        return true;
    }
    // Scripts load on the loader's worker: the boot script is followed once
    // it has loaded, not only when it happened to load at once.
    if (current->poll()) {
        return false;
    }
    const std::array<std::int32_t, 4> jump = app::story::rootvalues::debugJump();
    app::story::rootvalues::debugJump() = {-1, -1, -1, -1};
    std::string name;
    if (jump[0] < 0 || (jump[1] < 0 && jump[2] < 0) ||
        !gamedata::StoryScenario::getSpecialScenarioName(jump[0], jump[1], jump[2], name) || !isPrologue(name)) {
        return true;
    }
    // The scene returns to the boot script after the line the boot script
    // was started at, as it would from the boot script's own call.
    krkrz::Kag::LoadScenario(name, current->currentSpan(), -1);
    krkrz::Kag::requestJumpToLine(jump[3], {});
    return true;
}

} // namespace mirel::app::frame::story
