#pragma once
// One drawable quad of a layer: the values a layer hands it (textures, flip
// mask, colour matrix and vector, haze values, shader, offsets).
//
// Stand-in: the renderer's mesh plugs in here; it keeps the values and its
// draw hands them to the renderer's draw record instead of GL.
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

// The values the shaders read beside the colour matrix and the haze values.
struct MeshUniforms {
    std::array<float, 3> noiseSeeds{};
    float waveAmplitude = 0.0f; // the renderer's CurH
    float waveFrequency = 0.0f; // the renderer's CurOmega
    std::int32_t mosaicSize = 0;
    float blurMix = 0.0f;
    std::int32_t blurLevel = 0;
    std::int32_t blurTarget = 0;
    std::array<float, 4> stretchRect{}; // left, top, right, bottom as screen fractions
    std::int32_t blendMode = 1;         // 0: blending off
    bool noQuake = false;               // keeps the screen quake off the mesh
    bool oneShotTexture = false;
    float defocus = 0.0f; // how far a defocused copy's picture was blurred
};

// What one draw of a mesh is given. Without a position the mesh's own
// offsets are used; without a pivot none is applied.
struct MeshDrawParams {
    bool hasPosition = false;
    std::array<float, 3> position{};
    std::array<float, 3> rotation{};
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
    std::uint32_t color = 0xFFFFFFFFu;
    bool hasPivot = false;
    std::array<float, 2> pivot{};
    float angle = 0.0f;
    float originScale = 1.0f;
    std::uint32_t flags = 0;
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
    // The slot-0 texture without taking a share of it (for per-frame reads).
    const ComponentTexture* imageTexture() const { return textures_[0].get(); }
    // The image size of the slot-0 texture; 0 without one.
    std::int32_t width() const;
    std::int32_t height() const;

    void buildCenteredQuad(std::uint32_t color, std::int32_t margin, bool noCorrection);
    // The same with the texture coordinates shifted by pixel offsets.
    void buildCenteredQuadOffset(std::int32_t offsetX, std::int32_t offsetY, bool noCorrection);
    // Rebuilds the mesh as one half of its texture: 0 left, 1 right, 2 top,
    // 3 bottom.
    void buildHalfQuad(std::int32_t type) { halfType_ = type; }
    // Rebuilds the mesh as a rectangle of its texture, at its place in the image.
    void buildPieceQuad(const std::array<std::int32_t, 4>& rect) { pieceRect_ = rect; }
    std::int32_t halfType() const { return halfType_; }
    const std::array<std::int32_t, 4>& pieceRect() const { return pieceRect_; }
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

    // Draws with the shader named by `shaderName` into the bound framebuffer.
    void draw(const MeshDrawParams& params) const;

    const MeshHazeValues& hazeValues() const { return haze_; }
    std::int32_t hazeWaveCount() const { return hazeWaveCount_; }
    std::int32_t hazeLWaveCount() const { return hazeLWaveCount_; }
    const HazeWaveList& hazeWaves() const { return hazeWaves_; }
    const HazeWaveList& hazeLWaves() const { return hazeLWaves_; }

    std::int32_t flipMask = 0;
    std::array<float, 16> colorMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<float, 4> colorVector{};
    std::string shaderName = "simple";
    MeshUniforms uniforms;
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
    std::int32_t halfType_ = -1;
    std::array<std::int32_t, 4> pieceRect_{};
    std::int32_t frameCount_ = 0;
    std::int32_t currentFrame_ = 0;
    MeshHazeValues haze_;
    std::int32_t hazeWaveCount_ = 0;
    std::int32_t hazeLWaveCount_ = 0;
    HazeWaveList hazeWaves_{};
    HazeWaveList hazeLWaves_{};
};

} // namespace mirel::app::krkrz
