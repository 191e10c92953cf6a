// The `Kag` module's play state beside the clock and the pending jump request.
#include "game/app/krkrz/module/KagPlay.h"

#include <chrono>
#include <thread>
#include <utility>

#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/text/KAGTextLayer.h"

namespace mirel::app::krkrz {
namespace {

constexpr std::int32_t kDefaultAutoWait = 400;
constexpr std::chrono::seconds kReloadTimeout{30};

// The auto-play wait, the skip request and the interaction state; the flow
// tracker, the pending jump, the text layer and the auto-play mode are the
// module state's.
struct PlayState {
    std::int32_t autoWait = kDefaultAutoWait;
    std::int32_t skipRequest = 0;
    std::int32_t interaction = 0;
};

PlayState& playState()
{
    static PlayState state;
    return state;
}

// The script text of the running scenario was reloaded (debug): its own
// file is read again at the line of its current span.
void reloadRunningScenario()
{
    const std::shared_ptr<KagScenario> running = Kag::runningScenario();
    if (running == nullptr || Kag::moduleState().flowTracker == nullptr) {
        return;
    }
    const ScenarioSpan* span = running->currentSpan();
    running->load(nullptr, span != nullptr ? span->line() : 0);
    const auto deadline = std::chrono::steady_clock::now() + kReloadTimeout;
    while (running->poll()) {
        if (std::chrono::steady_clock::now() > deadline) {
            kagLog(400, "Kag", __LINE__, "scenario reload timed out");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

namespace Kag {

KAGFlowTracker* flowTracker()
{
    return moduleState().flowTracker.get();
}

void createFlowTracker()
{
    moduleState().flowTracker = std::make_shared<KAGFlowTracker>();
    // A script whose end leads to a choice shows its last page at once.
    KagScenario::setLastPageReplayHook([](KagScenario& scenario) {
        if (KAGFlowTracker* tracker = flowTracker(); tracker != nullptr && tracker->locateNode()) {
            scenario.replayLastPage();
        }
    });
    gamedata::ResidentEpk::setScenarioReloadHook(reloadRunningScenario);
}

void releaseFlowTracker()
{
    KagScenario::setLastPageReplayHook(nullptr);
    gamedata::ResidentEpk::setScenarioReloadHook(nullptr);
    moduleState().flowTracker.reset();
}

std::shared_ptr<JumpRequest> jumpRequest()
{
    return moduleState().requests.pendingJump;
}

bool setJumpRequest(std::shared_ptr<JumpRequest> request)
{
    std::shared_ptr<JumpRequest>& pending = moduleState().requests.pendingJump;
    if (pending != nullptr && (pending->flags & JumpRequest::kFinished) == 0) {
        kagLog(400, "Kag", __LINE__, "setJumpRequest: まだ処理されてないリクエストがあるので設定できない");
        return false;
    }
    pending = std::move(request);
    return true;
}

void clearJumpRequest()
{
    moduleState().requests.pendingJump.reset();
}

std::shared_ptr<KAGTextLayer> textLayer()
{
    return moduleState().textLayer;
}

void setTextLayer(std::shared_ptr<KAGTextLayer> layer)
{
    moduleState().textLayer = std::move(layer);
}

std::shared_ptr<KAGLayer> windowImageLayer()
{
    return moduleState().windowLayer;
}

void setTextConfig(std::shared_ptr<const KAGTextConfig> config)
{
    moduleState().textConfig = std::move(config);
}

bool autoPlay()
{
    return moduleState().autoPlay != 0;
}

void setAutoPlay(bool on)
{
    moduleState().autoPlay = on ? 1 : 0;
}

std::int32_t autoWaitTime()
{
    return playState().autoWait;
}

void setAutoWaitTime(std::int32_t milliseconds)
{
    playState().autoWait = milliseconds;
}

std::int32_t skipRequest()
{
    return playState().skipRequest;
}

void setSkipRequest(std::int32_t request)
{
    playState().skipRequest = request;
}

std::int32_t interactionState()
{
    return playState().interaction;
}

void setInteractionState(std::int32_t state)
{
    playState().interaction = state;
}

std::string getCurrentScenarioName()
{
    KAGFlowTracker* tracker = flowTracker();
    return tracker != nullptr ? tracker->getCurrentTitle() : std::string();
}

void resetPlayState()
{
    playState() = PlayState();
    KagModuleState& module = moduleState();
    module.requests.pendingJump.reset();
    module.textLayer.reset();
    module.autoPlay = 0;
}

} // namespace Kag

// A text span lasts as long as its text takes to appear on the text layer;
// the span's class is the compiler's, the layer the module's.
std::int64_t kscmd::Text::duration() const
{
    const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
    if (layer == nullptr) {
        return 0;
    }
    const std::string* text = parameter("text");
    return layer->computeDisplayTime(text != nullptr ? *text : std::string());
}

} // namespace mirel::app::krkrz
