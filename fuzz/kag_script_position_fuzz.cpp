// Reads the input as the script position text of a save and restores it:
// whatever the bytes, nothing crashes, a refused text changes nothing, and
// an accepted one queues a ".ks" scenario, hands at most the bounded number
// of call-stack entries on and requests a jump to a line of 0 or more.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/app/fw/backlog/BacklogManager.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/KAGSaveLoad.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagJumpRequests.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"

namespace {

namespace Kag = mirel::app::krkrz::Kag;
namespace KAGSaveLoad = mirel::app::krkrz::KAGSaveLoad;
using mirel::app::fw::backlog::BacklogManager;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::ToLineRequest;

// The runtime the restore talks to: the game data, the flow tracker and a
// running scenario with one backlog entry, which a refused text keeps.
struct Runtime {
    Runtime()
    {
        common.reset();
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(&common);
        mirel::app::gamedata::zym::GameDataRoot::setInstance(&product);
        Kag::createFlowTracker();
        running = std::make_shared<KagScenario>("start.ks", KagScenario::kNoStartLine, nullptr);
        Kag::setRunningScenario(running);
        BacklogManager::create().clear();
        BacklogManager::instance()->addText("start.ks", "kept", "", 0);
    }
    ~Runtime()
    {
        Kag::clearJumpRequest();
        Kag::clearPendingScenarios();
        Kag::setRunningScenario(nullptr);
        Kag::releaseFlowTracker();
        BacklogManager::destroy();
        mirel::app::gamedata::zym::GameDataRoot::setInstance(nullptr);
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    mirel::app::gamedata::cmn::GameDataRoot common;
    mirel::app::gamedata::zym::GameDataRoot product;
    std::shared_ptr<KagScenario> running;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Runtime runtime;
    runtime.common.context.kagsavedata.assign(reinterpret_cast<const char*>(data), size);
    if (!KAGSaveLoad::load()) {
        if (Kag::runningScenario() != runtime.running || Kag::jumpRequest() != nullptr ||
            !Kag::pendingScenarios().empty() || BacklogManager::instance()->entryCount() != 1) {
            std::abort();
        }
        return 0;
    }
    const std::shared_ptr<KagScenario> queued = Kag::runningScenario();
    const auto jump = std::dynamic_pointer_cast<ToLineRequest>(Kag::jumpRequest());
    if (queued == nullptr || queued == runtime.running || !queued->ksname().ends_with(".ks") || jump == nullptr ||
        jump->line() < 0 || Kag::pendingScenarios().size() > KAGSaveLoad::kMaxRestoredCalls ||
        BacklogManager::instance()->entryCount() != 0) {
        std::abort();
    }
    return 0;
}
