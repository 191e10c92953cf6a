/*
 * Turns the marks' configuration and PNG files into textures, cell sheets and motion settings, and
 * computes their animation values. readLayerImage and readLayerMotion fill a LayerMotion, which
 * LayerClock::advance then plays by adding the frame time to its timers. Periods pass through
 * positiveSeconds when they are read, and advance relies on that: 0 means off, and any other value
 * can be divided by. The helpers hold no state; the timers belong to the caller's LayerClock.
 */
#include "fw/frame/MarkImage.h"

#include <algorithm>
#include <cmath>

#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/util/FileUtil.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlLogger.h"
#include "orlet/OlMemory.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/PngReader.h"

namespace dravel::fw::frame::marks {
namespace {

// Past this many whole periods in one step the remainder is taken at once.
constexpr float kStepwisePeriods = 64.0f;

// Called from inside libpng, where nothing may be thrown.
void logPngWarning(const char* message)
{
    try {
        orlet::OlLogger::warn("[mark] %s", message);
    } catch (...) {
        // A warning that cannot be logged is dropped.
    }
}

} // namespace

std::string trimDataDir(std::string_view root)
{
    // joinPath puts the separator back, so without this a root of "data/" would give "data//name".
    if (!root.empty() && root.back() == '/') {
        root.remove_suffix(1);
    }
    return std::string(root);
}

std::string joinPath(std::string_view dir, std::string_view name)
{
    if (dir.empty()) {
        return std::string(name);
    }
    std::string path(dir);
    path += '/';
    path += name;
    return path;
}

std::string layerKey(int index, bool imageKey, std::string_view suffix)
{
    std::string key = index != 0 ? "mark2_" : imageKey ? "mark_" : "";
    key += suffix;
    return key;
}

orlet::dw::OlRefPtr<orlet::dw::OlTexture> loadTexture(const std::string& path, bool* fileRead)
{
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    const std::shared_ptr<util::FileBuffer> file = util::FileUtil::readFile(path, 0);
    // Set before the checks below, so a file that was read but gave no texture still answers true.
    if (fileRead != nullptr) {
        *fileRead = file != nullptr;
    }
    // The size is tested while still signed; a negative one would become huge in the cast to
    // size_t below.
    if (file == nullptr || file->size <= 0 || orlet::dw::OlDwApi::getDrawEnv() == nullptr) {
        return texture;
    }
    tvn::gui::PngReadOptions options;
    options.warn = logPngWarning;
    tvn::gui::PngPixels decoded;
    if (tvn::gui::readPng(file->data, static_cast<std::size_t>(file->size), options, decoded) !=
        tvn::gui::PngReadStatus::Decoded) {
        return texture;
    }
    orlet::dw::OlTexture::create(texture, orlet::dw::kTextureRgba8888, decoded.width, decoded.height, decoded.pixels,
                                 orlet::dw::kFilterLinear, orlet::dw::kWrapClamp);
    // The decoded pixels are ours to release, whether or not the texture was created.
    orlet::OlMemoryProvider::deallocate(decoded.pixels);
    if (texture) {
        orlet::dw::OlDwApi::labelTexture(*texture, path.c_str());
    }
    return texture;
}

Sheet makeSheet(std::int32_t textureWidth, std::int32_t textureHeight, std::int32_t cellWidth, std::int32_t cellHeight,
                std::int32_t patterns)
{
    Sheet sheet;
    // Each side ends up between 1 and the texture's own side, so the divisions below are defined
    // and give at least one column and row. A 256 × 128 texture with 64 × 64 cells has 4 × 2 = 8
    // cells; `patterns` of 6 keeps 6, while 0 or 9 keeps all 8.
    sheet.patternWidth = cellWidth < 1 || cellWidth > textureWidth ? textureWidth : cellWidth;
    sheet.patternHeight = cellHeight < 1 || cellHeight > textureHeight ? textureHeight : cellHeight;
    sheet.columns = textureWidth / sheet.patternWidth;
    sheet.rows = textureHeight / sheet.patternHeight;
    sheet.patternCount = sheet.columns * sheet.rows;
    if (patterns >= 1 && patterns < sheet.patternCount) {
        sheet.patternCount = patterns;
    }
    return sheet;
}

Sheet readSheet(const util::ConfigFile& config, int index, std::int32_t textureWidth, std::int32_t textureHeight)
{
    const auto number = [&](std::string_view suffix) {
        return config.getInt(kSection, layerKey(index, false, suffix), 0);
    };
    return makeSheet(textureWidth, textureHeight, number("pattern_width"), number("pattern_height"),
                     number("patterns"));
}

void readLayerImage(const util::ConfigFile& config, int index, std::int32_t textureWidth, std::int32_t textureHeight,
                    LayerMotion& layer)
{
    layer.textureWidth = textureWidth;
    layer.textureHeight = textureHeight;
    const float scale = config.getFloat(kSection, layerKey(index, true, "scale"), 0.0f);
    layer.scale = scale > 0.0f ? scale : 1.0f;
    const float alphaMax = config.getFloat(kSection, layerKey(index, true, "alpha_max"), 0.0f);
    // Anything outside the open range 0 to 1, a missing key included, means fully opaque.
    layer.alphaMax = alphaMax > 0.0f && alphaMax < 1.0f ? alphaMax : 1.0f;
    // makeSheet would divide by zero here. The scale and the alpha limit have already been read
    // and stay set.
    if (textureWidth == 0 || textureHeight == 0) {
        return;
    }
    // Assigns only the Sheet part, so the offsets, scale and periods in `layer` are kept.
    static_cast<Sheet&>(layer) = readSheet(config, index, textureWidth, textureHeight);
    layer.patternSec = positiveSeconds(config.getFloat(kSection, layerKey(index, false, "pattern_sec"), 0.0f));
}

void readLayerMotion(const util::ConfigFile& config, int index, LayerMotion& layer)
{
    const auto seconds = [&](std::string_view suffix) {
        return positiveSeconds(config.getFloat(kSection, layerKey(index, false, suffix), 0.0f));
    };
    layer.offsetX = config.getInt(kSection, layerKey(index, false, "offset_x"), 0);
    layer.offsetY = config.getInt(kSection, layerKey(index, false, "offset_y"), 0);
    layer.rotationSec = seconds("rotation_sec");
    layer.rotationInverse = config.getBool(kSection, layerKey(index, false, "rotation_inverse"), false);
    layer.blinkSec = seconds("blink_sec");
    layer.blinkAlphaBegin = config.getFloat(kSection, layerKey(index, false, "blink_alpha_begin"), 0.0f);
    layer.blinkAlphaEnd = config.getFloat(kSection, layerKey(index, false, "blink_alpha_end"), 0.0f);
}

bool LayerClock::advance(const LayerMotion& motion, float dt)
{
    bool periodEnded = false;
    if (motion.patternSec != 0.0f) {
        patternTimer += dt;
        // Has to be read before takePeriods, which brings the timer back below the period.
        periodEnded = patternTimer >= motion.patternSec;
        const std::int32_t cells = takePeriods(patternTimer, motion.patternSec, motion.patternCount);
        if (motion.patternCount > 0) {
            // With 0.1 s per cell, 8 cells, cell 6 showing and 0.35 s on the timer, 3 periods are
            // taken and (6 + 3) % 8 shows cell 1.
            currentPattern = (currentPattern + cells) % motion.patternCount;
        }
    }
    if (motion.rotationSec != 0.0f) {
        rotationTimer += dt;
        periodEnded = periodEnded || rotationTimer >= motion.rotationSec;
        // The count is not needed, only the wrapped timer: the angle is computed afresh from it,
        // so rounding does not build up over the turns.
        takePeriods(rotationTimer, motion.rotationSec, 0);
        angle = turnAngle(rotationTimer, motion.rotationSec, motion.rotationInverse);
    }
    if (motion.blinkSec != 0.0f) {
        blinkTimer += dt;
        takePeriods(blinkTimer, motion.blinkSec, 0);
        blinkAlpha = marks::blinkAlpha(blinkTimer, motion.blinkSec, motion.blinkAlphaBegin, motion.blinkAlphaEnd);
    }
    return periodEnded;
}

CellUv cellUv(std::int32_t index, std::int32_t columns, std::int32_t rows)
{
    // Without a sheet the default coordinates show the whole texture.
    if (columns < 1 || rows < 1) {
        return {};
    }
    // Cell 5 of a 4 × 2 sheet is column 1, row 1, which gives left 0.25, top 0.5, right 0.5 and
    // bottom 1.
    const auto column = static_cast<float>(index % columns);
    const auto row = static_cast<float>(index / columns);
    const auto n = static_cast<float>(columns);
    const auto m = static_cast<float>(rows);
    return {column / n, row / m, (column + 1.0f) / n, (row + 1.0f) / m};
}

float positiveSeconds(float seconds)
{
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

std::int32_t takePeriods(float& timer, float period, std::int32_t modulus)
{
    // Written as a negation so that a NaN timer leaves here too.
    if (!(timer >= period)) {
        return 0;
    }
    const float whole = std::floor(timer / period);
    // Reached after a long pause or with a tiny period. A 25 s timer over 0.25 s holds 100
    // periods: the timer becomes 0 and, with a modulus of 8, the answer is 4. An infinite timer
    // restarts at 0.
    if (whole > kStepwisePeriods || !std::isfinite(whole)) {
        timer = std::isfinite(timer) ? std::fmod(timer, period) : 0.0f;
        // The remainder is taken in floating point because `whole` may be too large for an int32.
        return modulus > 0 && std::isfinite(whole) ? static_cast<std::int32_t>(std::fmod(whole, float(modulus))) : 0;
    }
    std::int32_t count = 0;
    // Kept short by the branch above, which has already dealt with large counts.
    while (timer >= period) {
        timer -= period;
        ++count;
    }
    return modulus > 0 ? count % modulus : count;
}

float turnAngle(float timer, float period, bool inverse)
{
    const float angle = kTwoPi / period * timer;
    // One second into a 4 s turn is a quarter turn, or three quarters when inverse. At timer 0 the
    // inverse angle is a full turn, which draws the same as 0.
    return inverse ? kTwoPi - angle : angle;
}

float blinkAlpha(float timer, float period, float begin, float end)
{
    // The cosine is mapped from -1..1 to 0..1. Blinking from 0.2 to 1.0, a quarter of the period
    // gives a wave of 0.5 and an alpha of 0.6.
    const float wave = std::cos(timer / period * kTwoPi) * 0.5f + 0.5f;
    return wave * (end - begin) + begin;
}

float fitScale(std::int32_t width, std::int32_t height, std::int32_t baseWidth, std::int32_t baseHeight,
               const char* owner)
{
    if (baseWidth < 1 || baseHeight < 1) {
        orlet::OlLogger::info("%s base screen %dx%d is not a size; scale 1.0", owner, baseWidth, baseHeight);
        return 1.0f;
    }
    // The width the design screen may take, limited by the real width or by the real height. For a
    // 1280 × 720 design, 2400 × 1080 gives min(2400, 1920) = 1920 and so a scale of 1.5.
    const float fitted =
        std::min(static_cast<float>(width),
                 static_cast<float>(height) * static_cast<float>(baseWidth) / static_cast<float>(baseHeight));
    return fitted / static_cast<float>(baseWidth);
}

std::uint8_t alphaByte(float alpha)
{
    const float scaled = alpha * 255.0f;
    // The negated test also catches NaN. Both limits are handled before the cast, which is
    // undefined for values outside the byte's range; 0.5 gives 127.5 and is cut to 127.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    return scaled >= 255.0f ? 255 : static_cast<std::uint8_t>(scaled);
}

} // namespace dravel::fw::frame::marks
