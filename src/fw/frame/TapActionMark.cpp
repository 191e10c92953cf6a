/*
 * Draws a short animation, built from textured layers, wherever the screen is tapped. The
 * constructor reads the layers from a configuration file and derives their drawing scale; spawn
 * then adds a record per layer for each touch, update advances the records and drops finished
 * ones, and draw shows what is left. Records point at their layers, so the layers must stay in
 * place while records exist.
 */
#include "fw/frame/TapActionMark.h"

#include <algorithm>
#include <cmath>

#include "dravel/fw/config/ConfigFile.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::frame {
namespace {

// The density the layers' sizes are drawn for.
constexpr float kTapDesignPpi = 200.0f;

} // namespace

TapActionMark::TapActionMark(std::string_view dataRoot, int width, int height, std::int32_t ppi)
    : dataDir_(marks::trimDataDir(dataRoot)), ppi_(ppi)
{
    loadConfig();
    // The configuration has to be loaded before this point, since the scale computed below depends
    // on its base size and layer scales. Negative sizes count as 0.
    createWidth_ = std::max(width, 0);
    createHeight_ = std::max(height, 0);
    onResolutionUpdated(createWidth_, createHeight_);
}

void TapActionMark::loadConfig()
{
    util::ConfigFile config(configName_);
    config.setPath(marks::joinPath(dataDir_, configName_));
    // When loading fails the layers get no textures, so taps still make records but nothing is
    // drawn.
    if (!config.load()) {
        orlet::OlLogger::debug("TapActionMark not config.isloaded");
        return;
    }
    orlet::OlLogger::debug("TapActionMark config.isloaded");
    const auto base = [&](std::string_view key) {
        const std::int32_t value = config.getInt(marks::kSection, key, 0);
        // Zero and negative sizes become 0, the same as a missing key.
        return value < 1 ? 0 : value;
    };
    baseWidth_ = base("base_screen_width");
    baseHeight_ = base("base_screen_height");
    showOnlyTouchDevice_ = config.getBool(marks::kSection, "show_only_touch_device", false);
    for (int index = 0; index < 2; ++index) {
        setLayer(config, index);
    }
}

void TapActionMark::setLayer(const util::ConfigFile& config, int index)
{
    TapLayer& layer = layers_[static_cast<std::size_t>(index)];
    const auto key = [index](bool imageKey, std::string_view suffix) {
        return marks::layerKey(index, imageKey, suffix);
    };
    // The plain texture comes first, followed by types 1 to 4, and typeIndex_ later selects by
    // position in the resulting list.
    std::vector<std::string> names{config.getString(marks::kSection, key(true, "texture"), "")};
    for (int type = 1; type <= 4; ++type) {
        names.push_back(config.getString(marks::kSection, key(true, "texture_type" + std::to_string(type)), ""));
    }
    bool first = true;
    for (const std::string& name : names) {
        if (name.empty()) {
            continue;
        }
        const std::string path = marks::joinPath(dataDir_, name);
        bool fileRead = false;
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture = marks::loadTexture(path, &fileRead);
        // An empty name or unreadable file leaves no gap: if only type 1 cannot be read, type 2
        // takes position 1.
        if (!fileRead) {
            continue;
        }
        // Only the list's first name sizes the layer.
        if (first && texture) {
            marks::readLayerImage(config, index, texture->getWidth(), texture->getHeight(), layer);
        }
        // Cleared by the first file that can be read, decoded or not; if that one did not decode,
        // no later texture sizes the layer.
        first = false;
        // A file that does not decode still takes its place in the list.
        layer.textures.push_back(std::move(texture));
    }
    marks::readLayerMotion(config, index, layer);
    const auto seconds = [&](std::string_view suffix) {
        return marks::positiveSeconds(config.getFloat(marks::kSection, key(false, suffix), 0.0f));
    };
    layer.scaleBegin = config.getFloat(marks::kSection, key(false, "scale_begin"), 0.0f);
    layer.scaleEnd = config.getFloat(marks::kSection, key(false, "scale_end"), 0.0f);
    layer.scaleSec = seconds("scale_sec");
    layer.fadeAlphaBegin = config.getFloat(marks::kSection, key(false, "fade_alpha_begin"), 0.0f);
    layer.fadeAlphaEnd = config.getFloat(marks::kSection, key(false, "fade_alpha_end"), 0.0f);
    layer.fadeStart = seconds("fade_start");
    layer.fadeSec = seconds("fade_sec");
}

void TapActionMark::onResolutionUpdated(int width, int height)
{
    screenWidth_ = width;
    screenHeight_ = height;
    // A 300 ppi screen gives 1.5, so the mark is drawn half as large again as at 200 ppi.
    const float density = static_cast<float>(ppi_) / kTapDesignPpi;
    orlet::OlLogger::debug("TapActionMark ppi = %d rscale %.2f\n", ppi_, static_cast<double>(density));
    screenScale_ = marks::fitScale(width, height, baseWidth_, baseHeight_, "TapActionMark") * density;
    for (TapLayer& layer : layers_) {
        // A layer without textures is never drawn, so its drawScale is left alone.
        if (!layer.textures.empty()) {
            layer.drawScale = screenScale_ * layer.scale;
        }
    }
}

void TapActionMark::spawn(const int* xs, const int* ys, int count, bool fromMouse)
{
    if (showOnlyTouchDevice_ && fromMouse) {
        return;
    }
    // Touches beyond kMaxTouches are ignored, and a count of 0 or less adds nothing.
    for (int i = 0; i < std::min(count, kMaxTouches); ++i) {
        active_ = true;
        // New records go to the back, so the two erased here are the oldest.
        if (records_.size() >= kMaxRecords) {
            records_.erase(records_.begin(), records_.begin() + 2);
        }
        for (const TapLayer& layer : layers_) {
            TapRecord record;
            record.layer = &layer;
            if (!layer.textures.empty()) {
                record.x = static_cast<float>(xs[i] + layer.offsetX);
                record.y = static_cast<float>(ys[i] + layer.offsetY);
            }
            record.alphaMax = layer.alphaMax;
            records_.push_back(record);
        }
    }
}

bool TapActionMark::step(TapRecord& record, float dt) const
{
    const TapLayer& layer = *record.layer;
    // A record ends with its first pattern, turn or grow period.
    bool finished = record.advance(layer, dt);
    if (layer.scaleSec != 0.0f) {
        record.scaleTimer += dt;
        // Stays 1 once the time is up, which marks the record finished below; until then it
        // follows the sine.
        float eased = 1.0f;
        if (record.scaleTimer >= layer.scaleSec) {
            record.scale = layer.scaleEnd;
        } else {
            // The quarter sine wave starts fast and slows towards the end: growing from 0 to 1 in
            // 0.2 s, the scale at 0.1 s is about 0.71.
            eased = std::sin(record.scaleTimer / layer.scaleSec * marks::kHalfPi);
            record.scale = (layer.scaleEnd - layer.scaleBegin) * eased + layer.scaleBegin;
        }
        finished = finished || eased >= 1.0f;
    }
    // The fade never ends a record.
    if (layer.fadeSec != 0.0f) {
        record.fadeTimer += dt;
        if (record.fadeTimer >= layer.fadeSec) {
            // The end value holds for as long as the record's other motions keep it alive.
            record.fadeAlpha = layer.fadeAlphaEnd;
        } else if (record.fadeTimer > layer.fadeStart) {
            record.fadeAlpha =
                (record.fadeTimer - layer.fadeStart) / layer.fadeSec * (layer.fadeAlphaEnd - layer.fadeAlphaBegin) +
                layer.fadeAlphaBegin;
        } else {
            record.fadeAlpha = layer.fadeAlphaBegin;
        }
    }
    return finished;
}

void TapActionMark::update(float dt)
{
    // Records are dropped while the mark is disabled, so old taps do not resume when it is enabled
    // again.
    if (!active_ || !enabled_) {
        records_.clear();
        return;
    }
    // A finished record leaves the list at once.
    records_.erase(
        std::remove_if(records_.begin(), records_.end(), [this, dt](TapRecord& record) { return step(record, dt); }),
        records_.end());
}

void TapActionMark::draw(MarkDrawPass& pass)
{
    // If no record could show, the pass is not even prepared.
    const bool anyAlpha =
        std::any_of(records_.begin(), records_.end(), [](const TapRecord& record) { return record.alphaMax != 0.0f; });
    if (!enabled_ || !anyAlpha) {
        return;
    }
    pass.prepare(screenWidth_, screenHeight_);
    drawRecords(pass);
}

void TapActionMark::drawRecords(MarkDrawPass& pass)
{
    for (const TapRecord& record : records_) {
        const TapLayer& layer = *record.layer;
        // A list entry whose file did not decode has no picture to show.
        if (typeIndex_ < 0 || static_cast<std::size_t>(typeIndex_) >= layer.textures.size() ||
            !layer.textures[static_cast<std::size_t>(typeIndex_)]) {
            continue;
        }
        // The three factors multiply, so any one of them at 0 hides the record for this frame
        // without ending it.
        const float alpha = record.alphaMax * record.blinkAlpha * record.fadeAlpha;
        if (alpha == 0.0f) {
            continue;
        }
        // A pattern 64 wide at drawScale 1.5 and record scale 0.5 gives 64 * 1.5 * 0.5 * 0.5 = 24.
        const float halfWidth = static_cast<float>(layer.patternWidth) * layer.drawScale * record.scale * 0.5f;
        const float halfHeight = static_cast<float>(layer.patternHeight) * layer.drawScale * record.scale * 0.5f;
        pass.drawCell(layer.textures[static_cast<std::size_t>(typeIndex_)].get(),
                      marks::cellUv(record.currentPattern, layer.columns, layer.rows), halfWidth, halfHeight,
                      record.angle, record.x, record.y, marks::alphaByte(alpha));
    }
}

} // namespace dravel::fw::frame
