#pragma once
// The module room: the `Kag` module, the clock, the scenario's play and
// jumps with the resets a jump makes of the service (KAGService_reset.cpp),
// sound, the flow tracker and log, save and load. The story frame talks to it; only the tags sit above it, and it
// hands them their stage and host. The rooms below see the clock, the stage
// values and the text window through their own headers (base/KagClock.h,
// base/KagStageValues.h, text/KagTextWindow.h).
//
// The `Kag` module: the spine of the scenario runtime. The story frame (and
// the shrine frame) calls `initialize` once, `update` every frame and
// `terminate` at the end; between them the module owns the current
// scenario, the flow tracker and flow log, the text configuration and the
// renderer, keeps the scenario clock, carries out the pending jump and the
// save requests.
//
// Units: Kag.cpp (stage values and accessors) | Kag_lifecycle.cpp
// (initialize, terminate, the stage resets) | Kag_clock.cpp (the clock) |
// Kag_update.cpp (the per-frame update and its step loop) | Kag_position.cpp
// (save position, route information, read and running tests) |
// KagPlay.cpp (jump requests, text layer face, flow tracker) |
// Kag_layers.cpp (layer access, KagLayers.h; the layer sweeps of the stage
// resets and the play mode below) | Kag_textWindow.cpp (the message window)
// | Kag_buttons.cpp (pause, auto play, pointer buttons) |
// Kag_transitions.cpp (stage transitions) | Kag_quake.cpp (quake and shock)
// | Kag_blur.cpp (blur). The draws of a frame are in KagDraw.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/text/KagTextWindow.h"

namespace mirel::app::krkrz {

class ComponentTexture;
class KAGFlowLogger;
class KAGTransBlur;
class KAGTransQuake;
class KAGTextConfig;
class KagScenario;
class KAGLayer;
class KAGTextLayer;
struct KagExecContext;
struct ThumbnailRouteInfo;

namespace Kag {

// ---- Life cycle (Kag_lifecycle.cpp) ----

// Builds the module state with `host` installed (KagHost.h): the story
// frame hands itself over here, and the tags reach it through the host
// alone. The renderer, the KAG configuration, the colour conditions and the
// flow tracker are made only when no renderer exists yet. Returns 1.
std::int32_t initialize(KagHost& host = KagHost::current());
// Tears the module down and puts the detached host back; the next
// `initialize` starts from scratch.
void terminate();

// The stage back to its start (`full` also restores the text window), and
// the lighter reset of a context switch.
void resetStage(bool full);
void resetColorAndOverlays(bool resetWindow, bool keepColours);
// Removes the layer the current scenario shows while its files load.
void clearLoadingLayer();

// ---- Clock and update (Kag_clock.cpp, Kag_update.cpp) ----

// The per-frame step with the frame time in seconds: 0 keeps playing,
// non-zero ends the story.
std::int32_t update(float frameTime);
// The one callable the update calls once a frame with the frame time in
// seconds (the petal effect's update); an empty one removes it.
void setFrameHook(std::function<void(float seconds)> hook);
// The clock step; true when the clock moved.
bool advanceClock(float frameTime, bool fixedStep);
// One drawn frame of a jump's fast-forward. Returns 1.
std::int32_t drawJumpFrame(std::int32_t loop);

// 1 when the last clock advance counted, 0 when the fixed-step mode skipped
// the frame; the story and shrine frames copy it after each update.
std::uint8_t stepped();
float frameInterval();
void setFrameInterval(float seconds);
bool fixedStep();
void setFixedStep(bool on);
bool paused();
void setPaused(bool on);

// ---- Requests the update carries out ----

// Leave the story once no save is being written.
void requestExit();
void requestQuickSave();
void requestSlotSave(std::int32_t slot);
// With `hold` the timeline waits until the save has been issued.
void requestAutoSave(bool hold);
// Options of the next save; cleared after every save request.
void setSaveOptions(bool withSystem, bool flush);
// Whether an automatic save waits for the update.
bool isAutoSaveRequested();
// The automatic save deferred until the current scenario has loaded: the
// load then requests it with both options; the update clears it with the
// save it serves.
void requestSaveAfterLoad();
bool saveAfterLoad();
// Raises the deferred save (`KagScenario::poll` once loaded); nothing while
// none is deferred.
void raiseSaveAfterLoad();
// Set by the return tag while its save request is outstanding; cleared by it
// once the request is done, and by `initialize`.
bool returnSaveWaiting();
void setReturnSaveWaiting(bool on);
// Every update asks for a jump to the last input of the previous page.
bool reverseMode();
void setReverseMode(bool on);
// A jump to `line` of the current script; `onFinished` (may be empty) runs
// when the jump is over.
void requestJumpToLine(std::int32_t line, std::function<void(bool)> onFinished);
// Flag bit value 4 of the pending jump request; false when none is pending.
bool isPendingJumpFlagged();

// ---- Position (Kag_position.cpp) ----

struct SavePosition {
    std::string file;
    std::int32_t page = -1;
};
SavePosition getSavePosition();
ThumbnailRouteInfo getThumbnailRouteInfo();
// Some front-page layer holds a mover that has not ended.
bool isAnyMoverRunning();
// Some layer of the stage runs a slide that has not ended.
bool isAnyTransitionRunning();

// The flow log of the current play: made by `initialize`; null before.
KAGFlowLogger* flowLogger();

// ---- Layer operations of the stage resets ----

// Ends the haze of every layer at once.
void stopAllHaze();
// Every layer drops its mover without finishing it.
void clearAllMovers();
// Removes the first live layer named "superpose" of `page` from the layer
// set; at most one per call.
void removeSuperposeLayers(std::int32_t page);

// ---- Stage transitions (Kag_transitions.cpp) ----

// The back base layer's picture becomes a new held front base layer; the
// old front base retires in its favour. Nothing without a back base layer
// or without its picture.
void flipBaseLayer(bool keepEffects);
// A scroll of `time` ms (type 0 from the right, 1 from the top, 2 from the
// left, 3 from the bottom); a running one ends first.
void startBaseTransition(std::int32_t time, std::int32_t type, bool keepEffects);
// Ends the scroll: the front base shows the new picture alone.
void endBaseTransition();
// The back-page image layers become held front-page layers; the front ones
// they replace, and those without a back counterpart, are retired.
void exchangePages(bool keepEffects);
// A rule transition through `rule` over max(`time`, 1) ms with the edge
// softness `vague` (0 to 255); a running one ends first.
void startRuleTransition(std::shared_ptr<ComponentTexture> rule, std::int32_t time, std::int32_t vague, bool crystal);
void endRuleTransition();
// The crossfade's start on the clock; 0 while none runs.
std::int32_t crossfadeStart();
// Any of the rule transition, crossfade, wave or scroll runs.
bool isTransitionRunning();

// ---- Quake and shock (Kag_quake.cpp) ----

// A quake of `time` ms (0: until stopped) with the amplitudes scaled from
// the 600-high virtual screen; the layer `name` ("base" the base layer, may
// be empty) stays still. Any quake in the animation list is dropped first.
void startQuake(std::int32_t time, std::int32_t vmax, std::int32_t hmax, const std::string& name);
// Ends the live quake at once; nothing without one.
void stopQuake();
// The quake started last while it is alive; null otherwise.
std::shared_ptr<KAGTransQuake> currentQuake();
// A damped sine shake of `duration` ms whose angle reaches `angle` at its
// end; the image layer `ignore` keeps still; the switches widen the quads.
void startShock(std::int32_t duration, float angle, std::int32_t ampX, std::int32_t ampY, const std::string& ignore,
                bool useMargin, bool bottomMargin, bool sideMargin, bool topBottomMargin);
// One shock step on the clock (the update's step loop); the end puts the
// layers back.
void stepShock();
// The fore base layers moved by (x, y), their quads widened to cover the
// edges in the play modes; the fore image layers (bars and the ignored one
// left alone) the same by the margin switches.
void shakeBaseLayers(float x, float y);
void shakeImageLayers(float x, float y);

// ---- Blur (Kag_blur.cpp) ----

// A blur fading in over `duration` ms: per layer (`perLayer`) or over the
// whole stage through a blur animation; `selector` 0 back, 1 fore, 2 all.
void startBlur(std::int32_t selector, std::int32_t duration, std::int32_t level, bool perLayer, std::int32_t extra,
               std::int32_t kind, bool colourBlend);
// The stage blur fades out over `milliseconds` from now: the fore page,
// fade-in off, fade-out on.
void startBlurFadeOut(std::int32_t milliseconds);
// The blur values onto the layers and the whole-stage animation, run in
// every iteration of the update's step loop.
void updateBlur();
// The whole-stage blur (replaces and releases the previous one); clearBlur
// releases it.
void setBlur(std::shared_ptr<KAGTransBlur> blur);
void clearBlur();
const std::shared_ptr<KAGTransBlur>& currentBlur();
// The blur told to end at the next update (the stage reset's end).
void endBlurAtOnce();

// ---- Line watch and pointer buttons ----

// Watches for the scenario reaching `line` on any page (the page is -1); the
// callable replaces any earlier watch.
void setLineWatch(std::int32_t line, std::function<void(bool)> callback);
std::int32_t watchPage();
std::int32_t watchLine();
const std::function<void(bool)>& lineWatch();

// The layer whose button is held down; null forgets it.
void setPressedButton(std::shared_ptr<KAGLayer> layer);
const std::shared_ptr<KAGLayer>& pressedButton();

// ---- Text window, text runs and glyph levels (Kag_textWindow.cpp) ----

// The first call makes the window image layer and the text layer; later
// calls load `image` into the window unless `accept` takes the text layer.
void setTextWindowImage(const std::string& image, const std::function<bool(KAGTextLayer&)>& accept);
// The text layer emptied and shown in the scenario text mode.
void refreshTextLayout();
// The visibleframe tag: the window picture fades in to opacity 255.
void applyVisibleFrame();
// The invisibleframe tag: the window picture aims at opacity 0 and drops to
// it at once, unless it is fading or the text layer is in text mode 2.
void applyInvisibleFrame();
// 1 once the window is hidden; `milliseconds` below 0 means 300.
std::int32_t hideTextWindow(std::int32_t milliseconds, bool immediate);
// Both layers invisible and dropped to opacity 0 after their holds, unless
// the text-showing lock is set.
void restoreTextWindow();
void setTextWindowInvisible();
void fadeInTextWindow(std::int32_t milliseconds);
void fadeOutTextWindow(std::int32_t milliseconds);
bool isTextWindowFading();
// A text run of `context`'s span handed to the text layer.
void appendText(const std::string& text, const KagExecContext* context);
void saveTextLayerState();
bool isTextStillAppearing();
void showAllTextAtOnce();
// The blink level of `phase` (0 to 1): up to 105000 over the first half,
// down to 255 over the second.
std::int32_t blinkLevelAt(float phase);
void updateBlinkingGlyphs(float phase);

// ---- Pause, auto play and pointer buttons (Kag_buttons.cpp) ----

// The new pause state; unchanged without a scenario or under its switch lock.
bool switchPause();
void switchAutoPlay(std::uint8_t mode);
// x and y from 0 to 1 across the screen.
void hoverButtonAt(float x, float y);
void pressButtonAt(float x, float y);
std::shared_ptr<KAGLayer> findButtonLayerAt(float x, float y);
std::shared_ptr<KAGLayer> findButtonLayer(const std::string& code, bool visibleOnly);
void resetButtonStates();
void applyButtonFrames();

} // namespace Kag
} // namespace mirel::app::krkrz
