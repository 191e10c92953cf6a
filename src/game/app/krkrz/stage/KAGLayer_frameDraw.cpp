// A layer's drawing: the wind-up of a hidden layer, the one path chosen each
// frame, and the draw values every path shares (origin, colour matrix,
// mesh draw parameters); the plain, blur and dash paths.
#include <algorithm>
#include <cmath>

#include "orlet/OlSaturatingCast.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/util/GameLog.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/base/KagEasing.h"
#include "game/app/krkrz/Renderer/ColorMath.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

// Draw flag of the dash images.
constexpr std::uint32_t kDashDrawFlags = 16;

} // namespace

void KAGLayer::draw()
{
    draw({screenx_, screeny_, z_});
}

void KAGLayer::draw(const DrawPosition& position)
{
    if (!visible_ || meshes_.empty()) {
        windUpHidden();
        return;
    }
    const std::int32_t now = Kag::now();
    const DrawPosition origin = offsetDrawOrigin(position);
    const ColorMatrix matrix = currentColorMatrix(now);
    if (!drawChosenPath(origin, matrix, now) && local_->transanim_ && local_->transanim_->hasRunOut()) {
        // Another effect drew this layer over a TV-off's whole time: the
        // TV-off still ends, or the tags waiting for it would wait for ever.
        local_->transanim_.reset();
    }
}

// The one path this frame takes; true when it was the unhazed path, the one
// that steps the TV-off.
bool KAGLayer::drawChosenPath(const DrawPosition& origin, const ColorMatrix& matrix, std::int32_t now)
{
    if (local_->slidestart_ != 0) {
        // A slide without a length is open at once.
        const float p = local_->slidetime_ <= 0
                            ? 1.0f
                            : std::trunc(KagEasing::easeTime(static_cast<float>(local_->slidepower_),
                                                             now - local_->slidestart_, local_->slidetime_)) /
                                  static_cast<float>(local_->slidetime_);
        if (p < 1.0f) {
            drawSlide(local_->slideclose_ ? 1.0f - p : p, matrix);
        } else if (local_->slideclose_) {
            drawSlide(0.0f, matrix);
        } else {
            drawSlide(1.0f, matrix);
            if (meshes_.size() == 3) {
                meshes_[1]->setTexture(nullptr, 0);
                meshes_[2]->setTexture(nullptr, 0);
                meshes_.resize(1);
            }
            local_->slidestart_ = 0;
        }
        return false;
    }
    if (local_->falldownstart_ != 0) {
        drawFalldown(now, matrix);
        return false;
    }
    if (local_->noisestart_ != 0) {
        drawNoise(origin, now);
        return false;
    }
    if (hazestart_ != 0 && local_->heartstart_ != 0) {
        MIREL_LOG_INFO("haze dt : %d", now - hazestart_);
        if (local_->dash_) {
            drawDashPath(matrix);
            return false;
        }
        drawHaze(origin, matrix, now);
        if (local_->heartbuffer_) {
            Renderer::bindFramebuffer(*local_->heartbuffer_);
            MeshDrawParams buffer;
            Renderer::currentScreenBuffer().mesh().draw(buffer);
            Renderer::unbindFramebuffer();
        }
        if (drawHeartBeat(origin, now, false) == BeatResult::BeatsLeft) {
            drawUnhazed(origin, matrix, now, true);
            return true;
        }
        return false;
    }
    if (hazestart_ == 0) {
        drawUnhazed(origin, matrix, now, false);
        return true;
    }
    if (local_->dash_) {
        drawDashPath(matrix);
    } else {
        drawHaze(origin, matrix, now);
    }
    return false;
}

// Effects that need frames to finish are ended rather than left waiting.
void KAGLayer::windUpHidden()
{
    local_->transanim_.reset();
    local_->transanim2_.reset();
    if (local_->wavestart_ != 0) {
        local_->waveduration_ = 0;
    }
    if (local_->prickstart_ != 0) {
        local_->prickduration_ = 0;
        local_->prickstart_ = 0;
        local_->prickmaxsize_ = 0;
    }
}

void KAGLayer::drawUnhazed(const DrawPosition& origin, const ColorMatrix& matrix, std::int32_t now, bool heartDrawn)
{
    if (local_->transanim_) {
        if (Kag::checkPlayMode() && local_->dash_) {
            drawDashPath(matrix);
        }
        if (local_->transanim_->update() == 0) {
            local_->transanim_.reset();
        }
        return;
    }
    if (local_->transanim2_) {
        local_->transanim2_->update();
        return;
    }
    if (local_->waveduration_ != 0 && local_->wavestart_ != 0) {
        if (local_->dash_) {
            drawDashPath(matrix);
        } else {
            drawWave(origin, matrix, now);
        }
        return;
    }
    if (local_->prickduration_ != 0 && local_->prickstart_ != 0) {
        const float t = static_cast<float>(now - local_->prickstart_) / static_cast<float>(local_->prickduration_);
        if (t < 1.0f) {
            if (local_->dash_) {
                drawDashPath(matrix);
            } else {
                drawPrick(origin, matrix, t);
            }
            return;
        }
        endPrick();
    }
    if (local_->blurlevel_ != 0) {
        drawBlur(origin, matrix);
    } else if (local_->heartstart_ != 0 && !heartDrawn) {
        drawHeartTone(origin, matrix, now);
    } else if (local_->dash_) {
        drawDashPath(matrix);
    } else {
        drawPlain(origin, matrix);
    }
}

DrawPosition KAGLayer::computeDrawOrigin(const DrawPosition& position) const
{
    const RendererScreen& screen = Renderer::screen();
    const auto screenWidth = static_cast<float>(screen.targetWidth);
    const auto screenHeight = static_cast<float>(screen.targetHeight);
    const ComponentTexture* image = meshes_.empty() ? nullptr : meshes_[0]->imageTexture();
    const float w = image ? static_cast<float>(image->width()) : 0.0f;
    const float h = image ? static_cast<float>(image->height()) : 0.0f;
    const float scale = zoom_ * originscale_;
    return {position[0] + w * 0.5f * scale - screenWidth * 0.5f,
            position[1] + std::trunc(h * 0.5f - 0.5f) * scale - screenHeight * 0.5f, position[2]};
}

ColorMatrix KAGLayer::currentColorMatrix(std::int32_t now)
{
    ColorMatrix& current = local_->colormatrices_[0];
    if (local_->matrixtime_ != 0 && local_->matrixstart_ != 0) {
        const float d = static_cast<float>(now - local_->matrixstart_) / static_cast<float>(local_->matrixtime_);
        if (d < 1.0f) {
            for (std::size_t i = 0; i < current.size(); ++i) {
                current[i] = (1.0f - d) * local_->colormatrices_[1][i] + d * local_->colormatrices_[2][i];
            }
        } else {
            current = local_->colormatrices_[2];
        }
    }
    // Most layers have no condition blend: the product would be the current
    // matrix itself, so the per-frame multiply is skipped.
    const ColorMatrix& condition = local_->colormatrices_[3];
    if (Matrix4::isIdentity(condition.data())) {
        return current;
    }
    ColorMatrix result{};
    Matrix4::multiply(result.data(), current.data(), condition.data());
    return result;
}

DrawPosition KAGLayer::offsetDrawOrigin(const DrawPosition& position) const
{
    DrawPosition origin = computeDrawOrigin(position);
    if (nooffset_ == 0) {
        origin[0] += local_->drawoffsetx_;
        origin[1] += local_->drawoffsety_;
        origin[2] += local_->drawoffsetz_;
        origin[0] += shakeoffsetx_;
        origin[1] += shakeoffsety_;
        if (local_->shake_) {
            origin[0] += static_cast<float>(local_->shakedx_);
            origin[1] += static_cast<float>(local_->shakedy_);
        }
    }
    return origin;
}

MeshDrawParams KAGLayer::meshParams(const DrawPosition& origin, std::uint32_t colour, std::uint32_t flags) const
{
    MeshDrawParams params;
    params.hasPosition = true;
    params.position = origin;
    params.rotation = {0.0f, 0.0f, local_->angle_};
    params.scale = {zoom_, zoom_, 1.0f};
    params.color = colour;
    params.hasPivot = affine_;
    params.pivot = {originx_, originy_};
    params.angle = originangle_;
    params.originScale = originscale_;
    params.flags = flags;
    return params;
}

void KAGLayer::drawMeshes(std::string_view shader, const ColorMatrix& matrix, const DrawPosition& origin,
                          std::uint32_t colour, std::uint32_t flags)
{
    const MeshDrawParams params = meshParams(origin, colour, flags);
    for (const std::unique_ptr<ComponentMesh>& mesh : meshes_) {
        // Most frames keep the shader of the last one.
        if (mesh->shaderName != shader) {
            mesh->shaderName = shader;
        }
        mesh->setColorMatrix(matrix.data());
        mesh->draw(params);
    }
}

void KAGLayer::drawPlain(const DrawPosition& origin, const ColorMatrix& matrix)
{
    // A text layer in display mode 2 shows the layer with its full first value.
    const float first = Kag::textLayerDisplayMode() == 2 ? 1.0f : animvaluea_;
    // The second value may be the configured window alpha: a NaN product
    // (an infinite value times 0) draws nothing.
    const double opacity = static_cast<double>(color_ >> 24) / 255.0 * static_cast<double>(first * animvalueb_) * 255.0;
    const std::uint32_t alpha = std::min(orlet::saturatingCast<std::uint32_t>(opacity), 255u);
    drawMeshes("simple", matrix, origin, (alpha << 24) | (color_ & 0x00FFFFFFu), Kag::drawMode() & 1u);
}

void KAGLayer::drawBlur(const DrawPosition& origin, const ColorMatrix& matrix)
{
    const ColorMatrix& used = Kag::blurTransition() ? matrix : local_->colormatrices_[0];
    for (const std::unique_ptr<ComponentMesh>& mesh : meshes_) {
        mesh->uniforms.blurMix = local_->blurmix_;
        mesh->uniforms.blurLevel = local_->blurlevel_;
        mesh->uniforms.blurTarget = local_->blurtarget_;
        mesh->uniforms.blurKind = local_->blurkind_;
    }
    drawMeshes("blur", used, origin, color_, 0);
}

void KAGLayer::drawDashPath(const ColorMatrix& matrix)
{
    // The dash runs on after its end with its last picture; the layer keeps
    // it until it is replaced or released, whatever the update answers.
    if (local_->dash_) {
        local_->dash_->setColorMatrix(matrix.data());
        local_->dash_->update();
    }
}

void KAGLayer::drawDash(const DrawPosition& position)
{
    const DrawPosition origin = offsetDrawOrigin(position);
    const ColorMatrix matrix = currentColorMatrix(Kag::now());
    for (const std::unique_ptr<ComponentMesh>& mesh : meshes_) {
        mesh->colorVector = local_->colorvector_;
    }
    drawMeshes("simple", matrix, origin, color_, kDashDrawFlags);
}

} // namespace mirel::app::krkrz
