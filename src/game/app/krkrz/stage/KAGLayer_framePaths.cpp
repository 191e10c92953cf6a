// The effect drawing paths of a layer: noise, haze, the heart-tone beat,
// wave and prick.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGStageEffects.h"
#include "game/app/krkrz/base/KagRandom.h"
#include "game/app/krkrz/Renderer/ColorMath.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

// Noise seeds change on a fixed grid of this many ms.
constexpr std::int32_t kNoiseSeedStep = 100;
// The heart beat's sound category and play flags.
constexpr tvn::sound::SoundCategory kHeartSoundCategory = 6;
constexpr std::uint32_t kHeartSoundFlags = 2;
// The beat overlay's blend amount and its zoom at full strength.
constexpr std::int32_t kHeartBlendAmount = 128;
constexpr float kHeartZoom = 0.05f;

// Takes three draws from KagRandom per call; a draw of 32767 becomes 1.0.
void drawNewSeeds(std::array<float, 3>& seeds)
{
    for (float& seed : seeds) {
        seed = static_cast<float>(KagRandom::next()) / 32767.0f;
    }
}

// A framebuffer drawn over the whole screen.
MeshDrawParams bufferParams(std::uint32_t colour)
{
    MeshDrawParams params;
    params.color = colour;
    return params;
}

// Without a sound manager, or when no sound object comes back, the beat simply stays silent.
void playHeartSound(const std::string& name)
{
    tvn::sound::SoundManager* manager = tvn::sound::SoundManager::getInstance();
    if (manager == nullptr) {
        return;
    }
    if (const std::shared_ptr<tvn::sound::SoundObject> sound =
            manager->create(tvn::sound::SoundResourceId{name}, kHeartSoundCategory)) {
        tvn::sound::SoundPlayInfo info;
        info.flags = kHeartSoundFlags;
        sound->play(info);
    }
}

} // namespace

// Two ways to draw: "noisedodge" mixes the noise with a copy of the bound framebuffer, the other
// runs the "noise" shader on the layer's own meshes. Both share the seeds, which change at most
// once per call.
void KAGLayer::drawNoise(const DrawPosition& origin, std::int32_t now)
{
    setOpacity(local_->noiselevel_);
    if (local_->noiseseedtime_ == 0) {
        // The second modulo keeps the offset in 0..99 for a negative clock too: 12345 gives 45 and
        // a seed time of 12300, -30 gives 70 and -100.
        const std::int32_t offset = ((now % kNoiseSeedStep) + kNoiseSeedStep) % kNoiseSeedStep;
        local_->noiseseedtime_ = now - offset;
        drawNewSeeds(local_->noiseseeds_);
    } else if (now - local_->noiseseedtime_ >= kNoiseSeedStep) {
        // The remainder is dropped so the seed time stays on the grid: from 12300, a frame at
        // 12560 moves it to 12500. Several missed steps still bring just one new set of seeds.
        local_->noiseseedtime_ = now - (now - local_->noiseseedtime_) % kNoiseSeedStep;
        drawNewSeeds(local_->noiseseeds_);
    }
    const ColorMatrix& noiseMatrix = local_->noisemono_ ? stageMonochromeMatrix() : kIdentityColorMatrix;
    if (local_->noisedodge_) {
        FramebufferObject& bound = Renderer::boundFramebuffer();
        // Made on first use with the bound framebuffer's size and format, then kept for later
        // frames.
        if (!local_->noisebuffer_) {
            local_->noisebuffer_ = std::make_unique<FramebufferObject>(bound.width(), bound.height(), bound.format());
        }
        bound.copyTo(*local_->noisebuffer_);
        ComponentMesh& mesh = local_->noisebuffer_->mesh();
        mesh.shaderName = "noisedodge";
        mesh.uniforms.noiseSeeds = local_->noiseseeds_;
        mesh.uniforms.blendMode = 0;
        mesh.setColorMatrix(noiseMatrix.data());
        MeshDrawParams params = bufferParams(color_);
        // The position stays at its default here; origin is used only by the mesh path below.
        params.hasPosition = true;
        mesh.draw(params);
        return;
    }
    for (const std::unique_ptr<ComponentMesh>& mesh : meshes_) {
        mesh->uniforms.noiseSeeds = local_->noiseseeds_;
    }
    drawMeshes("noise", noiseMatrix, origin, color_, 0);
}

void KAGLayer::drawHaze(const DrawPosition& origin, const ColorMatrix& matrix, std::int32_t now)
{
    (void)now; // the phase is taken from the same clock by applyHazeToMesh
    if (local_->hazebuffer_) {
        local_->hazebuffer_->captureScreen(local_->hazeusesaved_);
        ComponentMesh& mesh = local_->hazebuffer_->mesh();
        applyHazeToMesh(mesh);
        // Has to follow applyHazeToMesh, which puts the layer's own current matrix on the mesh;
        // the other order would lose the caller's matrix.
        mesh.setColorMatrix(matrix.data());
        MeshDrawParams params = meshParams(origin, color_, 0);
        // The captured screen is not placed at the layer's origin, so only the other values of
        // meshParams are kept.
        params.hasPosition = false;
        mesh.draw(params);
        return;
    }
    const MeshDrawParams params = meshParams(origin, color_, 0);
    for (const std::unique_ptr<ComponentMesh>& mesh : meshes_) {
        applyHazeToMesh(*mesh);
        mesh->setColorMatrix(matrix.data());
        mesh->draw(params);
    }
}

// Advances the beat and draws its overlay. Drawn means the beat is still running, even when there
// is no buffer to draw; BeatsLeft and Ended come back without an overlay, and the caller decides
// what to show instead.
KAGLayer::BeatResult KAGLayer::drawHeartBeat(const DrawPosition& origin, std::int32_t now, bool heartPath)
{
    // A beat without a length is over at once.
    const float j = local_->hearttime_ <= 0
                        ? 1.0f
                        : static_cast<float>(now - local_->heartstart_) / static_cast<float>(local_->hearttime_);
    if (j >= 1.0f) {
        --local_->heartcount_;
        // The next beat starts at this frame, not at the exact end of the last one, so it runs its
        // full length after a late frame.
        local_->heartstart_ = now;
        local_->heartsounded_ = false;
        if (local_->heartcount_ <= 0) {
            endHeartTone();
            return BeatResult::Ended;
        }
        return BeatResult::BeatsLeft;
    }
    // Played once per beat, on the first running frame past 40 percent: after 400 ms of a 1000 ms
    // beat. The flag is cleared when the beat ends.
    if (j > 0.4f && !local_->heartsounded_) {
        playHeartSound(local_->heartsound_);
        local_->heartsounded_ = true;
    }
    // A rise and fall, cubed to sharpen the peak: j 0.25 and 0.75 both give 0.5 cubed, so k is
    // 0.125, and j 0.5 gives 1.
    const float u = 2.0f * j;
    const float k = std::min(1.0f, std::pow(u > 1.0f ? 2.0f - u : u, 3.0f));
    if (!local_->heartbuffer_) {
        return BeatResult::Drawn;
    }
    ColorMatrix overlay{};
    makeColorBlendMatrix(overlay.data(), local_->heartcolor_, kHeartBlendAmount);
    if (heartPath && local_->heartmode_ == 2) {
        overlay[0] = 0.9f;
        overlay[5] = 1.0f;
        overlay[10] = 1.0f;
    }
    ComponentMesh& mesh = local_->heartbuffer_->mesh();
    mesh.shaderName = "simple";
    mesh.setColorMatrix(overlay.data());
    mesh.uniforms.oneShotTexture = true;
    // The overlay peaks at alpha 128, about half opaque; k 0.125 gives 16. The layer's own alpha
    // is replaced and its lower 24 colour bits are kept.
    const auto alpha = static_cast<std::uint32_t>(std::trunc(k * 128.0f));
    MeshDrawParams params = meshParams(origin, (alpha << 24) | (color_ & 0x00FFFFFFu), 0);
    // The zoom follows the same curve, from 1.0 up to 1.05 at the peak.
    params.scale[0] *= 1.0f + kHeartZoom * k;
    params.scale[1] *= 1.0f + kHeartZoom * k;
    mesh.draw(params);
    return BeatResult::Drawn;
}

// Draws the picture under the beat first, by mode: the dash path, the heart buffer or the plain
// meshes. drawHeartBeat then lays its overlay on top.
void KAGLayer::drawHeartTone(const DrawPosition& origin, const ColorMatrix& matrix, std::int32_t now)
{
    if (local_->heartmode_ == 2) {
        drawDashPath(matrix);
    } else if (local_->heartmode_ == 1) {
        if (local_->heartbuffer_) {
            ComponentMesh& mesh = local_->heartbuffer_->mesh();
            mesh.shaderName = "simple";
            mesh.setColorMatrix(local_->colormatrices_[0].data());
            mesh.draw(bufferParams(0xFFFFFFFFu));
        }
    } else {
        drawMeshes("simple", matrix, origin, color_, 0);
    }
    // Read before drawHeartBeat, which calls endHeartTone on the last beat; the Ended case must
    // judge by the mode this frame was drawn with.
    const std::int32_t mode = local_->heartmode_;
    switch (drawHeartBeat(origin, now, true)) {
    case BeatResult::Drawn:
        break;
    case BeatResult::BeatsLeft:
        // The frame that closes a beat has no overlay, so the layer is drawn by its ordinary path
        // instead.
        if (local_->dash_) {
            drawDashPath(matrix);
        } else {
            drawPlain(origin, matrix);
        }
        break;
    case BeatResult::Ended:
        if (mode > 0 && local_->heartrelease_) {
            releaseTransitionMesh();
        }
        break;
    }
}

// Needs a non-zero waveduration_, since the elapsed time is divided by it.
void KAGLayer::drawWave(const DrawPosition& origin, const ColorMatrix& matrix, std::int32_t now)
{
    const float elapsed = static_cast<float>(now - local_->wavestart_) / static_cast<float>(local_->waveduration_);
    const float u = std::min(1.0f, elapsed);
    // Swells from 0 to 1 at the middle and back to about 0, so the wave starts and ends flat.
    const float strength = std::sin(u * std::numbers::pi_v<float>);
    float frequency = local_->wavefrequency_;
    // With a frequency of 8 at u 0.25, mode 0 gives about 5.7, mode 1 gives 6 and mode 2 gives 2;
    // other modes keep 8 throughout.
    if (local_->wavemode_ == 0) {
        frequency *= strength;
    } else if (local_->wavemode_ == 1) {
        frequency *= 1.0f - u;
    } else if (local_->wavemode_ == 2) {
        frequency *= u;
    }
    std::array<float, 4> colour{};
    lerpColor(colour.data(), local_->wavecolorfrom_, local_->wavecolorto_, u);
    for (const std::unique_ptr<ComponentMesh>& mesh : meshes_) {
        mesh->uniforms.waveAmplitude = strength * local_->waveamplitude_;
        mesh->uniforms.waveFrequency = frequency;
        mesh->colorVector = colour;
    }
    drawMeshes("wave", matrix, origin, color_, 0);
    // Tested on the unclamped value and after drawing, so the final state is shown once before the
    // duration is zeroed.
    if (elapsed >= 1.0f) {
        local_->waveduration_ = 0;
    }
}

void KAGLayer::drawPrick(const DrawPosition& origin, const ColorMatrix& matrix, float t)
{
    // Rises to 1 at t 0.5 and falls back to 0. With prickmaxsize_ 34, t 0.25 gives 32 * 0.5 + 2 =
    // 18, the middle gives 34 and both ends give 2.
    const float q = t > 0.5f ? (1.0f - t) * 2.0f : t * 2.0f;
    // In doubles, clamped to the 32-bit range before the cast: a script's
    // "maxsize" may be any number.
    const double exact = std::trunc((static_cast<double>(local_->prickmaxsize_) - 2.0) * q + 2.0);
    const auto size = static_cast<std::int32_t>(std::clamp(exact, double{INT32_MIN}, double{INT32_MAX}));
    // The buffered picture is drawn in plain white without the origin; the layer's meshes below
    // use both the origin and color_.
    if (local_->prickbuffer_) {
        ComponentMesh& mesh = local_->prickbuffer_->mesh();
        mesh.shaderName = "mosaic";
        mesh.uniforms.mosaicSize = size;
        mesh.setColorMatrix(matrix.data());
        mesh.draw(bufferParams(0xFFFFFFFFu));
        return;
    }
    for (const std::unique_ptr<ComponentMesh>& mesh : meshes_) {
        mesh->uniforms.mosaicSize = size;
    }
    drawMeshes("mosaic", matrix, origin, color_, 0);
}

} // namespace mirel::app::krkrz
