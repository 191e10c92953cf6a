#include "kag_run_save_trace.h"

#include <jansson.h>

#include <cstdio>
#include <memory>
#include <string>

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/standin/KagSaveStandIn.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dvtool {
namespace {

// The "file" of the script position the last save stored; "-" without one.
std::string savedPositionFile()
{
    const auto* root = mirel::app::gamedata::cmn::GameDataRoot::instance();
    if (root == nullptr) {
        return "-";
    }
    json_error_t error;
    json_t* document = json_loads(root->context.kagsavedata.c_str(), 0, &error);
    const char* file = json_string_value(json_object_get(document, "file"));
    std::string name = file != nullptr ? file : "-";
    json_decref(document);
    return name;
}

// The line of the span the resumed file goes on at; -1 while it has none
// (its script still loads).
int resumeLine(const mirel::app::krkrz::KagScenario& scenario)
{
    const mirel::app::krkrz::ScenarioSpan* span = scenario.currentSpan();
    return span != nullptr ? static_cast<int>(span->line()) : -1;
}

} // namespace

void SaveTrace::start()
{
    if (auto* product = mirel::app::gamedata::zym::GameDataRoot::instance()) {
        product->autosave.setDefaults();
    }
    saves_ = mirel::app::menu::SaveloadManager::saves().size();
    returnPoints_ = mirel::app::krkrz::Kag::pendingScenarios().size();
}

void SaveTrace::afterFrame()
{
    namespace Kag = mirel::app::krkrz::Kag;
    const auto& saves = mirel::app::menu::SaveloadManager::saves();
    for (; saves_ < saves.size(); ++saves_) {
        const mirel::app::menu::SaveRecord& save = saves[saves_];
        if (save.slot < 0) {
            std::printf("save exslot %d %s\n", static_cast<int>(save.kind), savedPositionFile().c_str());
        } else {
            std::printf("save slot %d %s\n", static_cast<int>(save.slot), savedPositionFile().c_str());
        }
    }
    const std::size_t points = Kag::pendingScenarios().size();
    const std::shared_ptr<mirel::app::krkrz::KagScenario> running = Kag::runningScenario();
    if (points < returnPoints_ && running != nullptr) {
        std::printf("resume %s line %d\n", running->ksname().c_str(), resumeLine(*running));
    }
    returnPoints_ = points;
}

} // namespace dvtool
