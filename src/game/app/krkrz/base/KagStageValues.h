#pragma once
// The stage values the `Kag` module keeps that the renderer, the layers and
// the transitions read while they update and draw: the quake offsets, the
// blur and draw switches, the stage's blend mode, the current text layer's
// levels, the play mode and the running scenario. The module writes them
// (Kag.cpp, Kag_quake.cpp, Kag_blur.cpp, Kag_textWindow.cpp); this header is
// the part of its face that the rooms below it need.
#include <cstdint>
#include <memory>
#include <string>

namespace mirel::app::krkrz {

class KAGLayer;
class KagScenario;

namespace Kag {

// The current scenario; empty while none runs.
std::shared_ptr<KagScenario> runningScenario();
void setRunningScenario(std::shared_ptr<KagScenario> scenario);

// True in the story play modes in which layers, colour conditions, moves and
// effects follow the story rules: the game statics' entry mode 1, 2 or 5,
// mode 6 with a sub-index from 14 to 39, or mode 4 while the running
// scenario is a last episode.
bool checkPlayMode();
// Sets the game statics' entry mode and sub-index.
void setPlayMode(std::int32_t mode, std::int32_t subIndex = 0);

// Where debug lines say the script stands: the running scenario's file, the
// line of its current span plus one and that span's command; empty, 0 and
// empty without a scenario or a current span.
struct ScriptLogPosition {
    std::string file;
    std::int32_t line = 0;
    std::string command;
};
ScriptLogPosition scriptLogPosition();

// The quake (Kag_quake.cpp) and the blur (Kag_blur.cpp) write the values
// below; the text layer's still plug in by hand.

// True while a crossfade or a rule transition runs: a retired base layer
// stays on screen until it ends.
bool isBaseTransitionRunning();

// The screen quake offsets in pixels; 0 without a quake.
std::int32_t quakeX();
std::int32_t quakeY();
void setQuakeOffsets(std::int32_t x, std::int32_t y);

// The smudge tags' "colorblend": a blurred layer is drawn with its animated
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

// The installed service's state manager's blend mode (the `blendmode` tag):
// 0 clears the colour-matrix alpha bit of every effect pass, 1 sets it, any
// other value (-1 without a state manager) leaves it as drawn.
std::int32_t stageBlendMode();

// Selector of the blurred pages handed to the blur shader: 0 back, 1 fore,
// 2 all (the default).
std::int32_t blurPage();
void setBlurPage(std::int32_t page);

// The text layer's opacity carried to its glyph levels; the layer's fade
// step calls it.
void applyTextOpacityToGlyphs();

} // namespace Kag
} // namespace mirel::app::krkrz
