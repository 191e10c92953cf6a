#pragma once
// One drawable quad of a layer: the values a layer hands it (textures, flip
// mask, colour matrix and vector, haze values, shader, offsets).
//
// Stand-in: the renderer's mesh plugs in here; it keeps the values and
// draws nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/app/krkrz/Renderer/ComponentTexture.h"

namespace mirel::app::krkrz {

// Frequency factor, phase and amplitude of one haze wave component.
struct HazeWave {
    float factor = 0.0f;
    float phase = 0.0f;
    float amplitude = 0.0f;
};
inline constexpr std::int32_t kMaxHazeWaves = 3;
using HazeWaveList = std::array<HazeWave, kMaxHazeWaves>;

struct MeshHazeValues {
    float phase = 0.0f;
    float cycle = 0.0f;
    float upper = 0.0f;
    float center = 0.0f;
    float lower = 0.0f;
    float upperpow = 0.0f;
    float centerpow = 0.0f;
    float lowerpow = 0.0f;
    float level = 0.0f;
};

class ComponentMesh {
public:
    static constexpr std::int32_t kTextureSlots = 4;
    static constexpr std::uint8_t kFlipLeftRight = 1;
    static constexpr std::uint8_t kFlipTopBottom = 2;

    explicit ComponentMesh(std::int32_t argument);

    // An empty texture empties the slot; indices outside the slots are ignored.
    void setTexture(const std::shared_ptr<ComponentTexture>& texture, std::int32_t slot);
    std::shared_ptr<ComponentTexture> getTexture(std::int32_t slot) const;
    // The image size of the slot-0 texture; 0 without one.
    std::int32_t width() const;
    std::int32_t height() const;

    void buildCenteredQuad(std::uint32_t color, std::int32_t margin, bool noCorrection);
    // The same with the texture coordinates shifted by pixel offsets.
    void buildCenteredQuadOffset(std::int32_t offsetX, std::int32_t offsetY, bool noCorrection);
    std::uint32_t quadColor() const { return quadColor_; }
    std::int32_t quadMargin() const { return quadMargin_; }
    std::int32_t quadOffsetX() const { return quadOffsetX_; }
    std::int32_t quadOffsetY() const { return quadOffsetY_; }

    // Sprite-strip frames: an index that names no frame is ignored.
    void prepareFrames(std::int32_t count);
    void selectFrame(std::int32_t index);
    std::int32_t currentFrame() const { return currentFrame_; }

    void setColorMatrix(const float* matrix);
    void setHazeValues(const MeshHazeValues& values) { haze_ = values; }
    // Counts are limited to kMaxHazeWaves.
    void setHazeWaves(std::int32_t count, const HazeWaveList& waves, std::int32_t lcount, const HazeWaveList& lwaves);

    const MeshHazeValues& hazeValues() const { return haze_; }
    std::int32_t hazeWaveCount() const { return hazeWaveCount_; }
    std::int32_t hazeLWaveCount() const { return hazeLWaveCount_; }
    const HazeWaveList& hazeWaves() const { return hazeWaves_; }
    const HazeWaveList& hazeLWaves() const { return hazeLWaves_; }

    std::int32_t flipMask = 0;
    std::array<float, 16> colorMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<float, 4> colorVector{};
    std::string shaderName = "simple";
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float offsetZ = 0.0f;
    std::uint8_t noCorrection = 0;

private:
    std::array<std::shared_ptr<ComponentTexture>, kTextureSlots> textures_;
    std::uint32_t quadColor_ = 0xFFFFFFFFu;
    std::int32_t quadMargin_ = 0;
    std::int32_t quadOffsetX_ = 0;
    std::int32_t quadOffsetY_ = 0;
    std::int32_t frameCount_ = 0;
    std::int32_t currentFrame_ = 0;
    MeshHazeValues haze_;
    std::int32_t hazeWaveCount_ = 0;
    std::int32_t hazeLWaveCount_ = 0;
    HazeWaveList hazeWaves_{};
    HazeWaveList hazeLWaves_{};
};

} // namespace mirel::app::krkrz
