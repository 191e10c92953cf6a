#pragma once
// The cursor the engine draws itself: the pointer cursor when the mouse drives
// a pad-like cursor, and the focus cursor the GUI's focus manager places over
// the focused node. Configured by "root/system/cursor.config": images with
// cell sheets and blinking, animations of moves and a turn, and the fade of
// the waiting marks, whose state every drawn cursor shares. Main thread.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/frame/MarkFade.h"
#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiCursor.h"

namespace dravel::fw::util {
class ConfigFile;
}

namespace dravel::fw::frame {

class DrawCursor final : public tvn::gui::GuiCursor {
public:
    static constexpr std::string_view kConfigName = "root/system/cursor.config";
    static constexpr std::string_view kDefaultImage = "root/system/cursor.png";
    // Counts read from the file are cut to these, so a corrupt count cannot
    // make the loader read files or allocate without end.
    static constexpr std::int32_t kMaxImages = 64;
    static constexpr std::int32_t kMaxAnimations = 64;
    static constexpr std::int32_t kMaxSteps = 64;

    struct CursorImage {
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
        std::string texturePath;
        std::int32_t offsetX = 0;
        std::int32_t offsetY = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        float baseScale = 1.0f;
        float alphaMax = 1.0f;
        std::int32_t patternWidth = 0;
        std::int32_t patternHeight = 0;
        float patternBaseScaleX = 0.0f;
        float patternBaseScaleY = 0.0f;
        std::int32_t patternsX = 0;
        std::int32_t patternsY = 0;
        std::int32_t patterns = 0;
        float patternSec = 0.0f;
        float blinkSec = 0.0f;
        float blinkAlphaBegin = 0.0f;
        float blinkAlphaEnd = 0.0f;
        float drawOffsetX = 0.0f;
        float drawOffsetY = 0.0f;
        float blinkTimer = 0.0f;
        float blinkAlpha = 1.0f;
        float fadeAlpha = 0.0f;
    };
    struct MoveStep {
        float sec = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        std::int32_t type = -1; // easeValue's curve
    };
    struct RotationStep {
        float sec = 0.0f;
        bool inverse = false;
    };
    // Read and kept; no step uses them.
    struct ScaleStep {
        float sec = 0.0f;
        float scale = 0.0f;
    };
    struct CursorAnimation {
        std::vector<MoveStep> moves;
        std::vector<RotationStep> rotations;
        std::vector<ScaleStep> scales;
        float totalMoveSec = 0.0f;
        float totalRotationSec = 0.0f;
        float totalScaleSec = 0.0f;
    };
    // What a mode shows; -1 is no animation.
    struct ModeSelect {
        std::int32_t image = 0;
        std::int32_t animation = -1;
    };

    // Reads `configName` below `configDirectory` for a width × height screen.
    DrawCursor(std::string_view configDirectory, std::string_view configName, int width, int height);
    DrawCursor(const DrawCursor&) = delete;
    DrawCursor& operator=(const DrawCursor&) = delete;
    ~DrawCursor() override;

    void load(std::string_view configDirectory, std::string_view configName, std::int32_t width,
              std::int32_t height) override;
    bool hasVisual() const override;
    bool isVisible() const override;
    void show(bool immediate) override;
    void hide(bool immediate) override;
    void onResolution(std::int32_t, std::int32_t) override {}
    void update(float dt) override;
    void setPosition(float x, float y, float z, float w) override { position_ = {x, y, z, w}; }
    void setNormalMode() override { mode_ = 0; }
    void setWaitMode() override { mode_ = 1; }
    float getAlpha() const override { return alpha_; }
    void setAlpha(float alpha) override { alpha_ = alpha; }
    tvn::gui::GuiCursorOffset getHotspot() const override;
    void setScale(float scale) override { scale_ = scale; }
    const tvn::gui::GuiCursorSprite* firstImage() const override;
    const tvn::gui::GuiCursorState* state() const override { return &drawnState_; }

    // The built-in cursor of the engine's forms: "root/system/cursor.png"
    // swinging 12 units right and back every second.
    void applyDefaults();

    // The fade state every drawn cursor shares.
    static std::int32_t fadeState();

    std::int32_t mode() const { return mode_; }
    float backAlpha() const { return backAlpha_; }
    float angle() const { return angle_; }
    float moveX() const { return moveX_; }
    float moveY() const { return moveY_; }
    std::int32_t currentPattern() const { return currentPattern_; }
    const std::vector<CursorImage>& images() const { return images_; }
    const std::vector<CursorAnimation>& animations() const { return animations_; }
    const std::array<ModeSelect, 2>& modeSelect() const { return modeSelect_; }
    const MarkFade& fade() const { return fade_; }

private:
    void readConfig(const util::ConfigFile& config);
    void readImage(const util::ConfigFile& config, std::int32_t number);
    void readAnimation(const util::ConfigFile& config, std::int32_t number);
    void stepImage(CursorImage& image, float dt);
    void stepAnimation(const CursorAnimation& animation, float dt);
    // The records the GUI reads, brought up to date.
    void publish();

    std::array<float, 4> position_{};
    float scale_ = 1.0f;
    float alpha_ = 1.0f;
    float angle_ = 0.0f;
    float moveX_ = 0.0f;
    float moveY_ = 0.0f;
    std::int32_t currentPattern_ = 0;
    std::int32_t baseWidth_ = 0;
    std::int32_t baseHeight_ = 0;
    std::int32_t hotspotX_ = 0;
    std::int32_t hotspotY_ = 0;
    float backAlphaMax_ = 0.0f;
    MarkFade fade_;
    std::int32_t screenWidth_ = 0;
    std::int32_t screenHeight_ = 0;
    float backAlpha_ = 0.0f;
    float patternTimer_ = 0.0f;
    float moveTimer_ = 0.0f;
    float rotationTimer_ = 0.0f;
    std::vector<CursorImage> images_;
    std::vector<CursorAnimation> animations_;
    std::string configDir_;
    std::string configName_;
    std::int32_t mode_ = 0;
    std::array<ModeSelect, 2> modeSelect_{};
    tvn::gui::GuiCursorSprite firstSprite_;
    tvn::gui::GuiCursorState drawnState_;
};

} // namespace dravel::fw::frame
