// dvtool kag run --switches (kag_run_switches.h).
#include "kag_run_switches.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "hiscore/HiScore.h"
// The module switches have no accessors of their own; the report reads them
// where the drawing code does.
#include "game/app/krkrz/module/KagModuleState.h"

namespace dvtool {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;

void printSwitch(const char* name, bool on)
{
    std::printf("%s %d\n", name, on ? 1 : 0);
}

// Values whose owner may be absent fall back to 0: without a running scenario, a text layer or a
// game-data root. For the mode fields, every nonzero value counts as on.
void printSwitches()
{
    const std::shared_ptr<krkrz::KagScenario> scenario = Kag::runningScenario();
    printSwitch("demo", scenario != nullptr && scenario->demoMode());
    // Read from the story frame state, not from the scenario as above, so the report shows when
    // the two differ.
    printSwitch("demobit", (krkrz::StoryFrameState::instance().saveBlockMask & krkrz::StoryFrameState::kDemoMode) != 0);
    const std::shared_ptr<krkrz::KAGTextLayer> text = Kag::textLayer();
    std::printf("textspeed %g\n", text != nullptr ? static_cast<double>(text->revealStyle().instantFactor) : 0.0);
    const krkrz::KagModuleState& module = Kag::moduleState();
    printSwitch("wipeoffset", module.stage.wipeMode != 0);
    printSwitch("antiquake", (Kag::drawMode() & 1u) != 0);
    printSwitch("nocamerareset", module.stage.noCameraReset != 0);
    printSwitch("condgating", krkrz::KAGService::instance().stateManager()->colorCondition().tagactive_);
    const auto* root = mirel::app::gamedata::cmn::GameDataRoot::instance();
    printSwitch("nopicture", root != nullptr && root->system.nopicflag);
    printSwitch("bgmnonstop", krkrz::KagSound::bgmNonStopMode());
    printSwitch("texturemag", module.textureMag != 0);
}

} // namespace

void SwitchReport::observe()
{
    // The callback keeps this pointer, so the report must stay alive and in place until the
    // observer is removed.
    krkrz::SubSchedule::setCallObserver(
        [this](const krkrz::SubSchedule& host, const krkrz::ScenarioData& command, std::int32_t, bool) {
            // Lets through only the call at which the host's count stands at 1, so a command that
            // is called again over later frames prints once.
            if (host.commandCallCount() == 1) {
                onFirstCall(command);
            }
        });
}

void SwitchReport::onFirstCall(const krkrz::ScenarioData& command)
{
    // The first command sets the zero of the times: with commands at 500 and 1700 on the clock,
    // the lines begin with 0 and 1200.
    if (!start_.has_value()) {
        start_ = Kag::now();
    }
    std::string line = std::to_string(Kag::now() - *start_) + " " + command.name;
    for (const auto& [key, value] : command.attributes()) {
        if (key != "__line__") {
            line += " " + key + "=" + value;
        }
    }
    std::printf("%s\n", line.c_str());
    printSwitches();
    const std::vector<std::string> queued = hiscore::pendingAchievements();
    // A list shorter than last time has lost the entries already printed, so what it holds is
    // taken as new: with 3 seen and 1 queued now, printing starts at index 0.
    if (queued.size() < queuedSeen_) {
        queuedSeen_ = 0;
    }
    // With 2 seen and 3 queued, only index 2 is printed.
    for (std::size_t i = queuedSeen_; i < queued.size(); ++i) {
        std::printf("queued %s\n", queued[i].c_str());
    }
    queuedSeen_ = queued.size();
}

} // namespace dvtool
