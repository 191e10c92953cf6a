#include "fw/frame/WaitingMark.h"

#include <algorithm>

#include "dravel/fw/config/ConfigFile.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::frame::standby {

WaitingMark::WaitingMark(std::string_view dataRoot, std::string_view configName, int width, int height)
    : configName_(configName)
{
    setDataDir(dataRoot);
    loadConfig();
    createWidth_ = std::max(width, 0);
    createHeight_ = std::max(height, 0);
    onResolutionUpdated(createWidth_, createHeight_);
}

void WaitingMark::setDataDir(std::string_view root)
{
    dataDir_ = marks::trimDataDir(root);
}

void WaitingMark::loadConfig()
{
    util::ConfigFile config(configName_);
    config.setPath(marks::joinPath(dataDir_, configName_));
    if (!config.load()) {
        orlet::OlLogger::debug("WaitingMark not config.isloaded");
        return;
    }
    orlet::OlLogger::debug("WaitingMark config.isloaded");
    const auto base = [&](std::string_view key) {
        const std::int32_t value = config.getInt(marks::kSection, key, 0);
        return value < 1 ? 0 : value;
    };
    baseWidth_ = base("base_screen_width");
    baseHeight_ = base("base_screen_height");
    fade_.readConfig(config);
    backAlphaMax_ = config.getFloat(marks::kSection, "back_alpha_max", 0.0f);
    for (int index = 0; index < 2; ++index) {
        setLayer(config, index);
    }
}

void WaitingMark::setLayer(const util::ConfigFile& config, int index)
{
    MarkLayer& layer = layers_[static_cast<std::size_t>(index)];
    const auto key = [index](bool imageKey, std::string_view suffix) {
        return marks::layerKey(index, imageKey, suffix);
    };
    const std::string name = config.getString(marks::kSection, key(true, "texture"), "");
    if (!name.empty()) {
        layer.texturePath = marks::joinPath(dataDir_, name);
        layer.texture = marks::loadTexture(layer.texturePath);
        if (layer.texture) {
            layer.textureWidth = layer.texture->getWidth();
            layer.textureHeight = layer.texture->getHeight();
            const float scale = config.getFloat(marks::kSection, key(true, "scale"), 0.0f);
            layer.scale = scale > 0.0f ? scale : 1.0f;
            const float alphaMax = config.getFloat(marks::kSection, key(true, "alpha_max"), 0.0f);
            layer.alphaMax = alphaMax > 0.0f && alphaMax < 1.0f ? alphaMax : 1.0f;
            setPattern(config, index);
        }
    }
    layer.offsetX = config.getInt(marks::kSection, key(false, "offset_x"), 0);
    layer.offsetY = config.getInt(marks::kSection, key(false, "offset_y"), 0);
    layer.rotationSec = marks::positiveSeconds(config.getFloat(marks::kSection, key(false, "rotation_sec"), 0.0f));
    layer.rotationInverse = config.getBool(marks::kSection, key(false, "rotation_inverse"), false);
    layer.blinkSec = marks::positiveSeconds(config.getFloat(marks::kSection, key(false, "blink_sec"), 0.0f));
    layer.blinkAlphaBegin = config.getFloat(marks::kSection, key(false, "blink_alpha_begin"), 0.0f);
    layer.blinkAlphaEnd = config.getFloat(marks::kSection, key(false, "blink_alpha_end"), 0.0f);
}

void WaitingMark::setPattern(const util::ConfigFile& config, int index)
{
    MarkLayer& layer = layers_[static_cast<std::size_t>(index)];
    if (layer.textureWidth == 0 || layer.textureHeight == 0) {
        return;
    }
    static_cast<marks::Sheet&>(layer) = marks::readSheet(config, index, layer.textureWidth, layer.textureHeight);
    layer.patternSec =
        marks::positiveSeconds(config.getFloat(marks::kSection, marks::layerKey(index, false, "pattern_sec"), 0.0f));
}

void WaitingMark::onResolutionUpdated(int width, int height)
{
    screenWidth_ = width;
    screenHeight_ = height;
    scale_ = marks::fitScale(width, height, baseWidth_, baseHeight_, "WaitingMark");
    for (MarkLayer& layer : layers_) {
        if (layer.texture) {
            layer.drawOffsetX = static_cast<float>(layer.offsetX) * scale_;
            layer.drawOffsetY = static_cast<float>(layer.offsetY) * scale_;
            layer.drawScale = layer.scale * scale_;
        }
    }
}

bool WaitingMark::hasVisual() const
{
    return backAlphaMax_ != 0.0f || layers_[0].texture || layers_[1].texture;
}

void WaitingMark::update(float dt)
{
    const MarkFade::Step step = fade_.step(state_, dt);
    if (step.fadeInStarted) {
        for (MarkLayer& layer : layers_) {
            layer.patternTimer = 0.0f;
            layer.currentPattern = 0;
            layer.rotationTimer = 0.0f;
            layer.angle = 0.0f;
            layer.blinkTimer = 0.0f;
            layer.blinkAlpha = 1.0f;
        }
    }
    if (step.hasLevel) {
        backAlpha_ = step.level * backAlphaMax_;
        for (MarkLayer& layer : layers_) {
            layer.fadeAlpha = step.level * layer.alphaMax;
        }
    }
    if (!step.animates) {
        return;
    }
    for (MarkLayer& layer : layers_) {
        if (layer.patternSec != 0.0f) {
            layer.patternTimer += step.dt;
            const std::int32_t cells = marks::takePeriods(layer.patternTimer, layer.patternSec, layer.patternCount);
            if (layer.patternCount > 0) {
                layer.currentPattern = (layer.currentPattern + cells) % layer.patternCount;
            }
        }
        if (layer.rotationSec != 0.0f) {
            layer.rotationTimer += step.dt;
            marks::takePeriods(layer.rotationTimer, layer.rotationSec, 0);
            layer.angle = marks::turnAngle(layer.rotationTimer, layer.rotationSec, layer.rotationInverse);
        }
        if (layer.blinkSec != 0.0f) {
            layer.blinkTimer += step.dt;
            marks::takePeriods(layer.blinkTimer, layer.blinkSec, 0);
            layer.blinkAlpha =
                marks::blinkAlpha(layer.blinkTimer, layer.blinkSec, layer.blinkAlphaBegin, layer.blinkAlphaEnd);
        }
    }
}

void WaitingMark::draw(MarkDrawPass& pass)
{
    if (backAlpha_ == 0.0f && layers_[0].fadeAlpha == 0.0f && layers_[1].fadeAlpha == 0.0f) {
        return;
    }
    pass.prepare(screenWidth_, screenHeight_);
    if (backAlpha_ != 0.0f) {
        pass.fillBlack(marks::alphaByte(backAlpha_));
    }
    drawLayers(pass);
}

void WaitingMark::drawLayers(MarkDrawPass& pass)
{
    for (const MarkLayer& layer : layers_) {
        if (!layer.texture) {
            continue;
        }
        const float alpha = layer.blinkAlpha * layer.fadeAlpha;
        if (alpha == 0.0f) {
            continue;
        }
        const float halfWidth = static_cast<float>(layer.patternWidth) * layer.drawScale * 0.5f;
        const float halfHeight = static_cast<float>(layer.patternHeight) * layer.drawScale * 0.5f;
        pass.drawCell(layer.texture.get(), marks::cellUv(layer.currentPattern, layer.columns, layer.rows), halfWidth,
                      halfHeight, layer.angle, static_cast<float>(screenWidth_) * 0.5f + layer.drawOffsetX,
                      static_cast<float>(screenHeight_) * 0.5f + layer.drawOffsetY, marks::alphaByte(alpha));
    }
}

} // namespace dravel::fw::frame::standby
