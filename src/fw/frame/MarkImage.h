#pragma once
// What the system marks (waiting, tap action) and the drawn cursor share of
// their configuration: texture paths below the data root, PNG textures, cell
// sheets, animation periods, the fit to the design screen and alpha bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "orlet/OlDwResource.h"

namespace orlet::dw {
class OlTexture;
}

namespace dravel::fw::util {
class ConfigFile;
}

namespace dravel::fw::frame::marks {

// Every key of the marks' and the cursor's files is in this section.
constexpr std::string_view kSection = "dravel";
// In single precision, as the animations were tuned with them.
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;

// The root with one trailing "/" removed.
std::string trimDataDir(std::string_view root);
// `dir` + "/" + `name`, or the name alone when `dir` is empty.
std::string joinPath(std::string_view dir, std::string_view name);

// A key of layer `index` of a two-layer mark: the first layer's image keys
// carry "mark_" ("mark_texture", "mark_scale") and its others none
// ("offset_x"); every key of the second carries "mark2_".
std::string layerKey(int index, bool imageKey, std::string_view suffix);

// The PNG at `path` (engine file API) as a linear, clamped texture labelled
// with the path; empty when the file is missing, does not decode or there is
// no draw environment to upload to. `fileRead`, when given, tells whether the
// file itself could be read.
orlet::dw::OlRefPtr<orlet::dw::OlTexture> loadTexture(const std::string& path, bool* fileRead = nullptr);

// A pattern sheet: cells of patternWidth × patternHeight, read row by row.
struct Sheet {
    std::int32_t patternWidth = 0;
    std::int32_t patternHeight = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t patternCount = 0;
};
// A cell side below 1 or past the texture is the whole side; a count below 1
// or past the cells there are means all of them. Both texture sides must be
// above 0.
Sheet makeSheet(std::int32_t textureWidth, std::int32_t textureHeight, std::int32_t cellWidth, std::int32_t cellHeight,
                std::int32_t patterns);

// The sheet of layer `index` of a two-layer mark from its keys
// ("pattern_width", "pattern_height", "patterns" and their "mark2_" twins)
// over a texture of that size.
Sheet readSheet(const util::ConfigFile& config, int index, std::int32_t textureWidth, std::int32_t textureHeight);

// What a layer of either mark reads of its keys beside its sheet: where it
// stands, how large and opaque it is drawn, and its pattern, turn and blink
// periods. The sheet and the image keys stay at their defaults while no
// texture sizes the layer.
struct LayerMotion : Sheet {
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::int32_t textureWidth = 0;
    std::int32_t textureHeight = 0;
    float scale = 1.0f;
    float drawScale = 0.0f;
    float alphaMax = 1.0f;
    float patternSec = 0.0f;
    float rotationSec = 0.0f;
    bool rotationInverse = false;
    float blinkSec = 0.0f;
    float blinkAlphaBegin = 0.0f;
    float blinkAlphaEnd = 0.0f;
};

// Where a layer's animation stands: its cell, turn and blink.
struct LayerClock {
    float patternTimer = 0.0f;
    std::int32_t currentPattern = 0;
    float rotationTimer = 0.0f;
    float angle = 0.0f;
    float blinkTimer = 0.0f;
    float blinkAlpha = 1.0f;

    // Advances the pattern, turn and blink of `motion` by `dt`; true when a
    // pattern or turn period ended in it (a blink never ends anything).
    bool advance(const LayerMotion& motion, float dt);
};

// Layer `index` sized by a texture of that size: "scale" (above 0, else 1),
// "alpha_max" (inside 0..1, else 1), the sheet and "pattern_sec".
void readLayerImage(const util::ConfigFile& config, int index, std::int32_t textureWidth, std::int32_t textureHeight,
                    LayerMotion& layer);
// The offset, turn and blink keys of layer `index`.
void readLayerMotion(const util::ConfigFile& config, int index, LayerMotion& layer);

// Texture coordinates of cell `index` of a sheet (v = 0 on the first row).
struct CellUv {
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
};
CellUv cellUv(std::int32_t index, std::int32_t columns, std::int32_t rows);

// Finite positive seconds, else 0. A period of an animation that steps
// "while timer ≥ period" that is anything else would loop for ever, so it
// switches the animation off; a fade or delay of 0 is instant.
float positiveSeconds(float seconds);

// Takes whole periods off `timer` (which stays below `period`, a valid
// positiveSeconds) and answers how many, modulo `modulus` when it is above 0.
// A period far below the frame step is taken off at once rather than one
// subtraction at a time.
std::int32_t takePeriods(float& timer, float period, std::int32_t modulus);

// The angle of a turn of `period` seconds at `timer`, the other way round
// with `inverse`.
float turnAngle(float timer, float period, bool inverse);
// A blink of `period` seconds at `timer`: the end alpha at the start of a
// period, the begin alpha halfway.
float blinkAlpha(float timer, float period, float begin, float end);

// min(w, h × baseWidth / baseHeight) / baseWidth: the design screen fitted
// into the real one. A base side below 1 would divide by zero; it gives 1.0
// and a log line naming `owner`.
float fitScale(std::int32_t width, std::int32_t height, std::int32_t baseWidth, std::int32_t baseHeight,
               const char* owner);

// alpha × 255 truncated and clamped to 0..255; NaN reads as 0.
std::uint8_t alphaByte(float alpha);

} // namespace dravel::fw::frame::marks
