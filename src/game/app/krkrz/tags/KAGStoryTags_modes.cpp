// The system mode tags: the demo (attract) mode that plays the story
// hands-free, the switches that decide how the quake, the wipe and the stage
// buffer draw, whether music survives a scenario change and whether shown
// pictures count as opened, and two one-shot actions (unlocking an
// achievement, looking a layer up). The switches live where their readers
// are (the Kag module, the state manager, the text layer, the game data);
// these handlers only set them. None waits.
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "dravel/fw/util/LogOutput.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw_local.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/tags/KagTagTables.h"
#include "hiscore/HiScore.h"

namespace mirel::app::krkrz {
namespace {

// Non-zero makes the text layer show text at the fixed demo speed.
constexpr float kDemoTextSpeed = 1.0f;

// The "enable" rule of the switch tags: exactly "true" switches on, exactly
// "false" off; any other spelling ("TRUE", "1", "on") or no attribute leaves
// the switch as it was.
std::optional<bool> enableWord(const ScenarioData& data)
{
    const char* value = findAttribute(data.attributes(), "enable");
    if (value == nullptr) {
        return std::nullopt;
    }
    if (std::strcmp(value, "true") == 0) {
        return true;
    }
    if (std::strcmp(value, "false") == 0) {
        return false;
    }
    return std::nullopt;
}

void setFixedTextSpeed(float speed)
{
    if (const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer()) {
        layer->revealStyle().instantFactor = speed;
    }
}

void setSaveBlockBit(KagHost& host, std::uint32_t bit, bool on)
{
    std::uint32_t& mask = host.storyState().saveBlockMask;
    mask = on ? (mask | bit) : (mask & ~bit);
}

} // namespace

void KagScenario::leaveDemoMode()
{
    setDemoMode(false);
    setSaveBlockBit(KagHost::current(), StoryFrameState::kDemoMode, false);
    setFixedTextSpeed(0.0f);
}

int KagScenario::tag_demomode(KagExecContext* context, ScenarioData*, int)
{
    setDemoMode(true);
    // Both waits start afresh at the next line or page wait.
    setDemoMark(0, 0);
    setDemoMark(1, 0);
    setSaveBlockBit(hostOf(context), StoryFrameState::kDemoMode, true);
    setFixedTextSpeed(kDemoTextSpeed);
    return 1;
}

int KagScenario::tag_demomode_off(KagExecContext*, ScenarioData*, int)
{
    leaveDemoMode();
    return 1;
}

int KagScenario::tag_setwipemode(KagExecContext*, ScenarioData* data, int)
{
    // Unlike "enable", any value other than "true" switches the mode off.
    if (const char* offset = findAttribute(data->attributes(), "offset")) {
        Kag::moduleState().stage.wipeMode = std::strcmp(offset, "true") == 0 ? 1 : 0;
    }
    return 1;
}

int KagScenario::tag_tvnlv2cond(KagExecContext* context, ScenarioData* data, int)
{
    if (const std::optional<bool> on = enableWord(*data)) {
        stageOf(context).stateManager()->colorCondition().tagactive_ = *on;
    }
    return 1;
}

int KagScenario::tag_setantiquakemode(KagExecContext*, ScenarioData* data, int)
{
    if (const std::optional<bool> on = enableWord(*data)) {
        const std::uint8_t options = Kag::drawMode();
        Kag::setDrawMode(*on ? static_cast<std::uint8_t>(options | Kag::kAntiQuakeBit)
                             : static_cast<std::uint8_t>(options & ~Kag::kAntiQuakeBit));
    }
    return 1;
}

int KagScenario::tag_setnocameraresetmode(KagExecContext*, ScenarioData* data, int)
{
    if (const std::optional<bool> on = enableWord(*data)) {
        Kag::moduleState().stage.noCameraReset = *on ? 1 : 0;
    }
    return 1;
}

int KagScenario::tag_setnopictureopenmode(KagExecContext* context, ScenarioData* data, int)
{
    gamedata::cmn::GameDataRoot* root = hostOf(context).commonData();
    if (const std::optional<bool> on = enableWord(*data); on.has_value() && root != nullptr) {
        root->system.nopicflag = *on;
    }
    return 1;
}

int KagScenario::tag_setbgmnonstopmode(KagExecContext*, ScenarioData* data, int)
{
    if (const std::optional<bool> on = enableWord(*data)) {
        KagSound::setBgmNonStopMode(*on);
    }
    return 1;
}

int KagScenario::tag_texturemag(KagExecContext*, ScenarioData* data, int)
{
    if (const std::optional<bool> on = enableWord(*data)) {
        Kag::moduleState().textureMag = *on ? 1 : 0;
    }
    return 1;
}

// Kept for the scripts that carry them; the modes they named are gone.
int KagScenario::tag_setignorecinescoautofitmode(KagExecContext*, ScenarioData*, int)
{
    return 1;
}

int KagScenario::tag_clickskip(KagExecContext*, ScenarioData*, int)
{
    return 1;
}

int KagScenario::tag_unlockachievement(KagExecContext*, ScenarioData* data, int)
{
    if (const char* id = findAttribute(data->attributes(), "id")) {
        dravel::fw::debugPrint("unlockAchievement <%s>\n", id);
        hiscore::unlockAchievement(id);
    }
    return 1;
}

int KagScenario::tag_find(KagExecContext* context, ScenarioData* data, int)
{
    stageOf(context).stateManager()->findLayerNoByStorage(data->attributes());
    return 1;
}

KagTagFamily storyModesTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"demomode", nullptr, &KagScenario::tag_demomode, nullptr, KagCommandType::demomode},
        {"demomode_off", nullptr, &KagScenario::tag_demomode_off, nullptr, KagCommandType::demomode_off},
        {"clickskip", nullptr, &KagScenario::tag_clickskip, nullptr, KagCommandType::none},
        {"find", nullptr, &KagScenario::tag_find, nullptr, KagCommandType::none},
        {"texturemag", nullptr, &KagScenario::tag_texturemag, nullptr, KagCommandType::none},
        {"setwipemode", nullptr, &KagScenario::tag_setwipemode, nullptr, KagCommandType::none},
        {"setnocameraresetmode", nullptr, &KagScenario::tag_setnocameraresetmode, nullptr,
         KagCommandType::setnocameraresetmode},
        {"setantiquakemode", nullptr, &KagScenario::tag_setantiquakemode, nullptr, KagCommandType::setantiquakemode},
        {"setbgmnonstopmode", nullptr, &KagScenario::tag_setbgmnonstopmode, nullptr, KagCommandType::none},
        {"setignorecinescoautofitmode", nullptr, &KagScenario::tag_setignorecinescoautofitmode, nullptr,
         KagCommandType::none},
        {"setnopictureopenmode", nullptr, &KagScenario::tag_setnopictureopenmode, nullptr, KagCommandType::none},
        {"unlockachievement", nullptr, &KagScenario::tag_unlockachievement, nullptr, KagCommandType::none},
        {"tvnlv2cond", nullptr, &KagScenario::tag_tvnlv2cond, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
