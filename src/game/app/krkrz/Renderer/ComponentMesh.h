#pragma once
// The drawable of every KAG layer, glyph run, framebuffer copy and
// transition: a short vertex list (as a rule one quad of four, in clip
// space), up to two textures, a named shader and the parameters of its
// effect. Builders turn a texture into a quad; the three draw operations
// compose a matrix and end in the effect pass (EffectPass.h).
//
// Clip space: x and y are both divided by the screen width W (the effect
// pass corrects y by the target's aspect), depth is z / 65535.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/MeshVertex.h"

namespace mirel::app::krkrz {

inline constexpr std::array<float, 16> kIdentityMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Frequency factor, phase and amplitude of one haze wave component.
struct HazeWave {
    float factor = 0.0f;
    float phase = 0.0f;
    float amplitude = 0.0f;
};
inline constexpr std::int32_t kMaxHazeWaves = 3;
using HazeWaveList = std::array<HazeWave, kMaxHazeWaves>;

struct MeshHazeValues {
    float phase = 0.0f; // "Theta"
    float cycle = 0.0f; // "Cycle" over the picture height
    float upper = 0.0f; // band factors
    float center = 0.0f;
    float lower = 0.0f;
    float upperpow = 0.0f;
    float centerpow = 0.0f;
    float lowerpow = 0.0f;
    float level = 0.0f; // "Per"
};

// The effect parameters the shaders read beside the colour matrix, the
// colour vector and the haze values.
struct MeshUniforms {
    std::array<float, 3> noiseSeeds{};  // "SeedR", "SeedG", "SeedB"
    float waveAmplitude = 0.0f;         // source of "CurH"
    float waveFrequency = 0.0f;         // source of "CurOmega"
    std::int32_t mosaicSize = 0;        // "mosaicLevel"
    float blurMix = 0.0f;               // the transition progress, "fInterpValue"
    std::int32_t blurLevel = 0;         // chooses the blur program
    std::int32_t blurTarget = 0;        // the layer's own page choice (the pass hands Kag's selector)
    std::int32_t blurExtra = 0;         // written by the blur animation, not read by the pass
    std::int32_t blurKind = 0;          // 0 graded by level, 1 "blurb"
    std::array<float, 4> stretchRect{}; // "Rect": left, top, right, bottom as picture fractions
    std::int32_t blendMode = 1;         // blend mode code; 0 blending off
    std::int32_t depthMode = 1;         // 0 less-or-equal test, 1 test off, other: left alone
    std::int32_t primitive = 1;         // 0 line strip, 1 triangle strip, other triangles
    float vague = 1.0f;                 // rule-edge softness
    std::int32_t scrollVertical = 0;    // "vert" of the scroll program
    bool wipeout = false;               // "wipeout" of the rule transition
    bool noQuake = false;               // the mesh ignores the quake offset
    bool noQuakeOnce = false;           // set around one draw to ignore it
    bool outline = false;               // the simple program adds a red outline
    bool oneShotTexture = false;        // next simple draw: the built-in white for the built-in black
    float defocus = 0.0f;               // defocus displacement factor
};

// What one `draw` is given; position, rotation, scale and pivot are optional.
struct MeshDrawParams {
    bool hasPosition = false;
    std::array<float, 3> position{};
    std::array<float, 3> rotation{};
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
    std::uint32_t color = 0xFFFFFFFFu;
    bool hasPivot = false;
    std::array<float, 2> pivot{};
    float angle = 0.0f;
    float originScale = 1.0f; // the pivot scale
    std::uint32_t flags = 0;
};

// Draw flag bits shared by the draw operations and the effect pass.
enum MeshDrawFlag : std::uint32_t {
    kDrawQuakeZoom = 1,
    kDrawNearest = 2,
    kDrawNoQuake = 4,
    kDrawMarginShift = 8,
    kDrawNoColorMatrix = 16,
    kDrawColorMatrixAlpha = 32,
};

class ComponentMesh {
public:
    static constexpr std::int32_t kTextureSlots = 2;
    static constexpr std::uint8_t kFlipLeftRight = 1;
    static constexpr std::uint8_t kFlipTopBottom = 2;

    // `texflip` is the initial flip mask of slot 0.
    explicit ComponentMesh(std::int32_t texflip);
    virtual ~ComponentMesh();
    ComponentMesh(const ComponentMesh&) = delete;
    ComponentMesh& operator=(const ComponentMesh&) = delete;

    // Stores the texture in its slot (others are ignored) and calls the hook.
    void setTexture(const std::shared_ptr<ComponentTexture>& texture, std::int32_t slot);
    std::shared_ptr<ComponentTexture> getTexture(std::int32_t slot) const;
    const ComponentTexture* imageTexture() const { return textures_[0].get(); }
    // The texture in a slot without taking a share of it; null for other slots.
    const ComponentTexture* textureAt(std::int32_t slot) const
    {
        return slot >= 0 && slot < kTextureSlots ? textures_[static_cast<std::size_t>(slot)].get() : nullptr;
    }
    virtual std::int32_t width() const { return width_; }
    virtual std::int32_t height() const { return height_; }

    // Builders: each reads slot 0 and does nothing without it (or with a
    // storage width of 0), then uploads four vertices.
    void buildCenteredQuad(std::uint32_t color, std::int32_t margin, bool ignoreOffset);
    void buildCenteredQuadOffset(std::int32_t marginX, std::int32_t marginY, bool ignoreOffset);
    void buildBottomExtendedQuad(std::int32_t extra);
    // The rule-image quad; `shift` is the transition's horizontal shift.
    void buildRuleQuad(float shift);
    // 0 left, 1 right, 2 top, 3 bottom half; any other value is degenerate.
    void buildHalfQuad(std::int32_t half);
    // (x, y, w, h) in image pixels, kept at its place in the centred image.
    void buildSubRectQuad(const std::array<std::int32_t, 4>& rect);
    // The framebuffer picture: v 0 at the bottom.
    void buildQuadFromTexture();

    void uploadQuad(const std::array<MeshVertex, 4>& quad);
    void uploadVertices(std::int64_t bytes, const void* data);
    void resetVertexBuffer(std::int64_t bytes, const void* data);
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    std::vector<MeshVertex>& mutableVertices() { return vertices_; }
    std::uint32_t vbo() const { return vbo_; }

    // Sprite strips: only on a four-vertex mesh; an unknown or the current index is ignored.
    void setupFrames(std::int32_t count);
    void prepareFrames(std::int32_t count) { setupFrames(count); }
    void selectFrame(std::int32_t index);
    std::int32_t currentFrame() const { return curframe_; }
    std::int32_t frameCount() const { return static_cast<std::int32_t>(frames_.size()); }

    void setColorMatrix(const float* matrix);
    void setHazeValues(const MeshHazeValues& values) { haze_ = values; }
    // Counts are limited to kMaxHazeWaves.
    void setHazeWaves(std::int32_t count, const HazeWaveList& waves, std::int32_t lcount, const HazeWaveList& lwaves);
    const MeshHazeValues& hazeValues() const { return haze_; }
    std::int32_t hazeWaveCount() const { return hazeWaveCount_; }
    std::int32_t hazeLWaveCount() const { return hazeLWaveCount_; }
    const HazeWaveList& hazeWaves() const { return hazeWaves_; }
    const HazeWaveList& hazeLWaves() const { return hazeLWaves_; }

    // Draws at a position (plus the offsets) with optional rotation, scale and pivot.
    virtual void draw(const MeshDrawParams& params);
    // Draws with an explicit matrix (optional) and blend mode, depth test off.
    void drawWithMatrix(std::int32_t blend, const float* matrix, std::uint32_t color, const float* pivot, float angle,
                        float pivotScale, std::uint32_t flags);
    // Draws the whole texture into a window rectangle given from the top-left corner.
    void drawRect(const float* matrix, float x, float y, float w, float h, std::uint32_t color, std::int32_t blend,
                  std::uint32_t flags);
    void drawRect(const float* matrix, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                  std::uint32_t color, std::int32_t blend, std::uint32_t flags);

    std::int32_t flipMask = 0; // flips of slot 0 (bit 0 u, bit 1 v)
    std::int32_t maskFlip = 0; // the same for slot 1
    std::array<float, 16> colorMatrix = kIdentityMatrix;
    std::array<float, 4> colorVector{};
    std::string shaderName = "simple";
    MeshUniforms uniforms;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float offsetZ = 0.0f;
    // Written by the page exchange of the Kag module; not read here.
    std::uint8_t noCorrection = 0;
    // The two hold words: both set while a stage transition holds the layer
    // and draws it into the stage capture; the Kag module writes and reads
    // them, the mesh does not.
    std::array<std::uint32_t, 2> holdWords{};

protected:
    // Called by setTexture; takes the size from a slot-0 texture.
    virtual void onTextureChanged(const std::shared_ptr<ComponentTexture>& texture, std::int32_t slot);

private:
    void takeSizeFrom(const ComponentTexture& texture);
    void refreshBuffer();
    // The first `count` vertices take `color`; the buffer object is
    // refreshed when that changed one.
    void recolor(std::size_t count, std::uint32_t color);
    // Slot 1 coordinates (0 to its image/storage ratios, or 0 to 1 without one).
    void maskRange(float& right, float& bottom) const;
    // Flips, colour and the upload shared by the builders; x, y in clip units.
    void finishQuad(std::array<MeshVertex, 4>& quad, std::uint32_t color, float maskRight, float maskBottom);
    // finishQuad over slot 1's whole range.
    void finishMaskedQuad(std::array<MeshVertex, 4>& quad, std::uint32_t color);
    // After finishQuad: slot 1's near edges away from 0, the mask flips kept;
    // uploaded again.
    void setMaskEdges(float left, float top, float right, float bottom);

    std::array<std::shared_ptr<ComponentTexture>, kTextureSlots> textures_;
    std::vector<MeshVertex> vertices_;
    std::uint32_t vbo_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<std::vector<MeshVertex>> frames_;
    std::int32_t curframe_ = 0;
    MeshHazeValues haze_;
    std::int32_t hazeWaveCount_ = 0;
    std::int32_t hazeLWaveCount_ = 0;
    HazeWaveList hazeWaves_{};
    HazeWaveList hazeLWaves_{};
};

} // namespace mirel::app::krkrz
