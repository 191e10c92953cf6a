#pragma once
// The `Kag` module's play state that scenario play and the flow tracker
// use beside the clock (Kag.h): the pending jump request (its kinds in
// KagJumpRequests.h), the current text layer, auto play and skipping, the
// interaction state, and the flow tracker. The current text layer is the
// one the text window makes (Kag.h) or a caller installs; none before.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/krkrz/module/KagJumpRequests.h"
#include "game/app/krkrz/text/KagTextWindow.h"

namespace mirel::app::krkrz {

class KAGFlowTracker;
class KAGLayer;
class KAGTextConfig;
class KAGTextLayer;
class KagScenario;
class ScenarioSpan;

namespace Kag {

// Made by `initialize`, released by `terminate`; null outside.
KAGFlowTracker* flowTracker();
void createFlowTracker();
void releaseFlowTracker();

std::shared_ptr<JumpRequest> jumpRequest();
// Stores `request` when none is pending or the pending one has finished;
// otherwise refuses with an error line. True when stored.
bool setJumpRequest(std::shared_ptr<JumpRequest> request);
void clearJumpRequest();

// The current text layer; none until one is installed.
std::shared_ptr<KAGTextLayer> textLayer();
void setTextLayer(std::shared_ptr<KAGTextLayer> layer);
// Replaces the text configuration that `initialize` read (tools, tests).
void setTextConfig(std::shared_ptr<const KAGTextConfig> config);

bool autoPlay();
void setAutoPlay(bool on);
// 400 unless a wait tag changed it.
std::int32_t autoWaitTime();
void setAutoWaitTime(std::int32_t milliseconds);
// The story frame's skip request.
std::int32_t skipRequest();
void setSkipRequest(std::int32_t request);
std::int32_t interactionState();
void setInteractionState(std::int32_t state);

// The title of the current scene (the flow tracker's).
std::string getCurrentScenarioName();

// Back to the start values (tests); the flow tracker stays.
void resetPlayState();

} // namespace Kag
} // namespace mirel::app::krkrz
