#pragma once
// The story engine's per-frame module, as far as the stage model and the
// script compiler read it: the play mode test, the KAG clock and the running
// scenario.
//
// Stand-in: the scenario runtime's `Kag` module plugs in here; the play mode,
// the clock's frame step and the running scenario are set by hand until the
// game frames, the story play controller and scenario play exist.
#include <cstdint>
#include <functional>
#include <memory>

namespace mirel::app::krkrz {

class KAGFlowLogger;
class KagScenario;
class KAGLayer;

namespace Kag {

// The story engine's start: loads the KAG configuration and the colour
// conditions and starts the service's font creator. Its end stops the font
// creator, releases both files, empties the runtime layer set, so that the
// next start reads the files again, and forgets the picture requests still
// waited on.
void initialize();
void terminate();

// The per-frame step with the frame time in seconds: 0 keeps playing,
// non-zero ends the story.
std::int32_t update(float frameTime);
// The clock step; true when the clock moved.
bool advanceClock(float frameTime, bool fixedStep);

// The stage back to its start (`full` also restores the text window), and
// the lighter reset of a context switch.
void resetStage(bool full);
void resetColorAndOverlays(bool resetWindow, bool keepColours);

// The flow log of the current play: made by `initialize`, released by
// `terminate`; null outside.
KAGFlowLogger* flowLogger();

// True in the story play modes in which layers, colour conditions, moves and
// effects follow the story rules: play mode 1, 2 or 5, or mode 6 with a
// sub-index from 14 to 39. Mode 4 asks whether the running scenario is the
// last episode; with no running scenario it is false.
bool checkPlayMode();
void setPlayMode(std::int32_t mode, std::int32_t subIndex = 0);

// The KAG clock's current time in milliseconds.
std::int32_t now();
void setNow(std::int32_t milliseconds);

// The length of the last frame step of the KAG clock in milliseconds; the
// story-flag replays hand it to their schedules.
std::int32_t frameStep();
void setFrameStep(std::int32_t milliseconds);

// The scenario that is playing; empty while none runs.
std::shared_ptr<KagScenario> runningScenario();
void setRunningScenario(std::shared_ptr<KagScenario> scenario);

// ---- Stage resets of a jump (the KAG service's context resets) ----
// Stand-in: the Kag module's own forms of these plug in here; until then
// they work on the runtime layer set directly.

// Ends the haze of every layer at once.
void stopAllHaze();
// Every layer drops its mover without finishing it.
void clearAllMovers();
// Removes every live layer named "superpose" of `page` from the layer set.
void removeSuperposeLayers(std::int32_t page);

// ---- Stage values that the layers' frame update and drawing read ----

// Each frame: every layer of the runtime stage updates and draws itself;
// one that answers false leaves its layer set.
void updateLayers();

// Stand-in: the scenario runtime's transitions, screen quake, blur and text
// layer set these; until they exist they are set by hand.

// The two base-layer transition values (`which` 0 or 1); non-zero while a
// base-layer crossfade or transition runs.
void setBaseTransitionState(std::int32_t which, std::int32_t value);
bool isBaseTransitionRunning();

// The screen quake offsets in pixels; 0 without a quake.
std::int32_t quakeX();
std::int32_t quakeY();
void setQuakeOffsets(std::int32_t x, std::int32_t y);

// Set while the blur transition asks the layers' blur path for the animated
// colour matrix.
bool blurTransition();
void setBlurTransition(bool on);

// Bit 0 goes to the plain path's draw flags.
std::uint8_t drawMode();
void setDrawMode(std::uint8_t mode);

// The current text layer (may be none) and its display mode (0 without one).
std::int32_t textLayerDisplayMode();
void setCurrentTextLayer(KAGLayer* layer, std::int32_t displayMode);
// Copies the current text layer's opacity x 1000 to its glyphs; nothing
// without a text layer.
void applyTextLayerOpacity();
std::int32_t textGlyphOpacity();

// Selector of the blurred pages handed to the blur shader: 0 back, 1 fore,
// 2 all (the default).
std::int32_t blurPage();
void setBlurPage(std::int32_t page);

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

} // namespace Kag
} // namespace mirel::app::krkrz
