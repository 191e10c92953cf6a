// dvtool game playctl [--soundflag N] STEP..: the story play controller
// driven step by step on a running scenario whose line is read, with a story
// menu and the media library's sound manager (no device). After each step it
// prints the mode, the status icon, the speed the voice category plays at and
// the stored sound speed, as "AUTO icon3 1.3 1.3" ("noicon" when none).
// Steps: auto0, auto1, auto2 (auto play as the story frame starts or retunes
// it), noauto (the story frame ends it), fast, unfast (fast mode on and off),
// rewind, unrewind (the story frame's start and end of rewind), pause,
// resume, stop.
//
// dvtool game scenename R,D,V..: the scenario file of each (route, day,
// variant), or "none".
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "NumberArgs.h"
#include "RecordingStoryOverlay.h"
#include "dravel/fw/media/SoundManager.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/gamedata/StoryScenario.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game_commands.h"

namespace dvtool {
namespace {

using mirel::app::frame::story::StoryPlayController;
namespace Kag = mirel::app::krkrz::Kag;

constexpr const char* kPlayctlScript = "playctl.ks";
constexpr tvn::sound::SoundCategory kVoiceCategory = 5;

const char* modeName(std::int32_t mode)
{
    static constexpr const char* kNames[] = {"NORMAL", "AUTO", "FAST", "REWIND", "PAUSED"};
    return mode >= 0 && mode <= StoryPlayController::PAUSED ? kNames[mode] : "?";
}

// The manager keeps the speed it plays a category at to itself; its
// diagnostic dump tells it.
std::vector<std::string> g_dumpLines;
void keepDumpLine(const char* line)
{
    g_dumpLines.emplace_back(line);
}

float playedSpeed(tvn::sound::SoundManager& sounds, tvn::sound::SoundCategory category)
{
    g_dumpLines.clear();
    sounds.enableDebugLog(true);
    sounds.setDebugLogCallback(keepDumpLine);
    sounds.dump();
    sounds.setDebugLogCallback(nullptr);
    sounds.enableDebugLog(false);
    const std::string prefix = "dump: category " + std::to_string(category) + " ";
    for (const std::string& line : g_dumpLines) {
        float volume = 0.0f;
        float speed = 0.0f;
        if (const std::size_t at = line.find(prefix);
            at != std::string::npos &&
            std::sscanf(line.c_str() + at + prefix.size(), "volume %f speed %f", &volume, &speed) == 2) {
            return speed;
        }
    }
    return -1.0f;
}

void startAuto(StoryPlayController& controller, std::int32_t index)
{
    if (controller.mode() == StoryPlayController::NORMAL) {
        controller.setResumeMode(StoryPlayController::NORMAL);
        controller.setMode(StoryPlayController::AUTO);
    }
    controller.startAutoPlay(index);
}

void setRewind(StoryPlayController& controller, bool on)
{
    controller.setSuspended(on, StoryPlayController::REWIND);
    mirel::app::krkrz::KagSound::stopAllVoices();
    mirel::app::krkrz::KagSound::stopAllSe();
    Kag::setReverseMode(on);
}

std::function<void(StoryPlayController&)> stepNamed(const std::string& name)
{
    for (std::int32_t index = 0; index < 3; ++index) {
        if (name == "auto" + std::to_string(index)) {
            return [index](StoryPlayController& c) { startAuto(c, index); };
        }
    }
    if (name == "noauto") {
        return [](StoryPlayController& c) {
            if (c.mode() == StoryPlayController::AUTO) {
                c.setMode(StoryPlayController::NORMAL);
                c.stopAutoPlay();
            }
        };
    }
    if (name == "fast" || name == "unfast") {
        const bool on = name == "fast";
        return [on](StoryPlayController& c) { c.setFastMode(on); };
    }
    if (name == "rewind" || name == "unrewind") {
        const bool on = name == "rewind";
        return [on](StoryPlayController& c) { setRewind(c, on); };
    }
    if (name == "pause") {
        return [](StoryPlayController& c) { c.pause(); };
    }
    if (name == "resume") {
        return [](StoryPlayController& c) { c.resume(); };
    }
    if (name == "stop") {
        return [](StoryPlayController& c) { c.stopPlayMode(); };
    }
    return nullptr;
}

std::string formatSpeed(float speed)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(speed));
    return text;
}

} // namespace

int game::playctl(const Arguments& args)
{
    std::int32_t soundflag = mirel::app::gamedata::cmn::GameDataConfig::kSoundAutoVoiceSpeed;
    std::size_t first = 0;
    if (args.size() >= 2 && args[0] == "--soundflag") {
        if (!parseInt32(args[1], INT32_MIN, INT32_MAX, soundflag)) {
            return kExitUsage;
        }
        first = 2;
    }
    std::vector<std::function<void(StoryPlayController&)>> steps;
    for (std::size_t i = first; i < args.size(); ++i) {
        steps.push_back(stepNamed(args[i]));
        if (!steps.back()) {
            return kExitUsage;
        }
    }
    if (steps.empty()) {
        return kExitUsage;
    }

    mirel::app::gamedata::cmn::GameDataRoot root;
    root.reset();
    root.config.soundflag = soundflag;
    root.system.setRead(kPlayctlScript, 0, 0);
    mirel::app::gamedata::cmn::GameDataRoot::setInstance(&root);
    tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::createInstance(nullptr, -1);
    const auto scenario = std::make_shared<mirel::app::krkrz::KagScenario>(kPlayctlScript, 0, nullptr);
    Kag::setRunningScenario(scenario);
    dravel::test::RecordingStoryOverlay menu;
    StoryPlayController::createInstance();
    StoryPlayController& controller = *StoryPlayController::instance();
    controller.setMenuStory(&menu);

    for (const auto& step : steps) {
        step(controller);
        const std::int32_t icon = menu.statusIcon();
        std::printf(
            "%s %s %s %s\n", modeName(controller.mode()),
            icon == mirel::app::menu::StoryOverlay::kNoIcon ? "noicon" : ("icon" + std::to_string(icon)).c_str(),
            formatSpeed(playedSpeed(*sounds, kVoiceCategory)).c_str(),
            formatSpeed(StoryPlayController::soundSpeed()).c_str());
    }

    StoryPlayController::destroyInstance();
    Kag::setRunningScenario(nullptr);
    Kag::setReverseMode(false);
    tvn::sound::SoundManager::releaseInstance();
    mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
    return kExitOk;
}

int game::scenename(const Arguments& args)
{
    std::vector<std::array<std::int32_t, 3>> triples;
    for (const std::string& word : args) {
        std::array<std::int32_t, 3> triple{};
        std::stringstream items(word);
        std::string item;
        std::size_t count = 0;
        while (std::getline(items, item, ',')) {
            if (count == triple.size() || !parseInt32(item, INT32_MIN, INT32_MAX, triple[count])) {
                return kExitUsage;
            }
            ++count;
        }
        if (count != triple.size()) {
            return kExitUsage;
        }
        triples.push_back(triple);
    }
    if (triples.empty()) {
        return kExitUsage;
    }
    for (const auto& triple : triples) {
        std::string name;
        const bool found =
            mirel::app::gamedata::StoryScenario::getSpecialScenarioName(triple[0], triple[1], triple[2], name);
        std::printf("%s\n", found ? name.c_str() : "none");
    }
    return kExitOk;
}

} // namespace dvtool
