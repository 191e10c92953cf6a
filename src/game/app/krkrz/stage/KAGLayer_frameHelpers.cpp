// The drawing helpers of a layer that the slide and falldown paths and the
// transition animations (defocus, TV-off stretch) call.
#include <cmath>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

// The defocus displacement per unit of level.
constexpr float kDefocusScale = 0.00125f;

MeshDrawParams placedAt(const DrawPosition& position, std::uint32_t colour)
{
    MeshDrawParams params;
    params.hasPosition = true;
    params.position = position;
    params.color = colour;
    return params;
}

} // namespace

// Mesh 0 is the picture being revealed and is drawn first, at the origin; meshes 1 and 2 are the
// halves that part over it. With fewer than two meshes nothing is drawn.
void KAGLayer::drawSlide(float progress, const ColorMatrix& matrix)
{
    if (!visible_ || meshes_.size() < 2) {
        return;
    }
    ComponentMesh& revealed = *meshes_[0];
    revealed.shaderName = "simple";
    revealed.setColorMatrix(matrix.data());
    revealed.draw(placedAt({0.0f, 0.0f, 0.0f}, color_));

    // A closing slide never counts as open, so its halves are still drawn at progress 1. An opened
    // one ends here outside play mode; in play mode the loop still sets the halves' final offsets
    // but does not draw them.
    const bool open = !local_->slideclose_ && progress >= 1.0f;
    if (open && !Kag::checkPlayMode()) {
        return;
    }
    const float side =
        static_cast<float>(local_->slidevertical_ ? Renderer::framebufferHeight() : Renderer::framebufferWidth());
    // On a 1280 wide screen, progress 0.25 gives 160: mesh 1 goes to -160 and mesh 2 to +160. Once
    // open, 1 stands in for progress, so an overshoot cannot push them past 640.
    const float half = std::trunc(side) * 0.5f * (open ? 1.0f : progress);
    for (std::size_t i = 1; i < meshes_.size() && i <= 2; ++i) {
        ComponentMesh& mesh = *meshes_[i];
        const float offset = i == 1 ? -half : half;
        (local_->slidevertical_ ? mesh.offsetY : mesh.offsetX) = offset;
        if (open) {
            continue;
        }
        mesh.shaderName = "simple";
        mesh.setColorMatrix(matrix.data());
        MeshDrawParams params;
        params.color = color_;
        mesh.draw(params);
    }
}

// Mesh i belongs to piece i - 1, since mesh 0 is the revealed picture; the loop stops at the
// shorter list.
void KAGLayer::drawFalldown(std::int32_t now, const ColorMatrix& matrix)
{
    if (meshes_.empty()) {
        return;
    }
    ComponentMesh& revealed = *meshes_[0];
    revealed.shaderName = "simple";
    revealed.setColorMatrix(kIdentityColorMatrix.data());
    revealed.draw(placedAt({0.0f, 0.0f, 0.0f}, color_));
    for (std::size_t i = 1; i < meshes_.size() && i - 1 < local_->falldownpieces_.size(); ++i) {
        FalldownPiece& piece = local_->falldownpieces_[i - 1];
        ComponentMesh& mesh = *meshes_[i];
        const std::int32_t t = now - piece.starttime;
        // Before its start time a piece is drawn where its mesh stands. Once currenty has passed
        // limit it stops moving, but is still drawn at its last offset.
        if (t >= 0 && piece.currenty <= piece.limit) {
            piece.started = true;
            piece.startx = piece.x;
            // Taken from the start time on each call, so skipped frames do not bend the path.
            // Gravity 0.5 and t 20 fall 100, so y 40 gives currenty 140 and offset 100. Doubles
            // keep t * t from overflowing 32 bits.
            const double fall = static_cast<double>(local_->falldowngravity_) * 0.5 * static_cast<double>(t) * t;
            piece.currenty = static_cast<std::int32_t>(std::trunc(fall + piece.y));
            mesh.offsetX = 0.0f;
            mesh.offsetY = static_cast<float>(piece.currenty - piece.y);
        }
        mesh.shaderName = "simple";
        mesh.setColorMatrix(matrix.data());
        MeshDrawParams params;
        params.color = 0xFFFFFFFFu;
        mesh.draw(params);
    }
}

void KAGLayer::drawDefocus(float level, std::int32_t blurLevel, float displacement, const FramebufferObject& source)
{
    DrawPosition position{0.0f, 0.0f, 0.0f};
    if (nooffset_ == 0) {
        position = {local_->drawoffsetx_ + shakeoffsetx_, local_->drawoffsety_ + shakeoffsety_, local_->drawoffsetz_};
        if (local_->shake_) {
            position[0] += static_cast<float>(local_->shakedx_);
            position[1] += static_cast<float>(local_->shakedy_);
        }
    }
    // Made and dropped every frame: the one path that allocates per frame.
    const std::unique_ptr<FramebufferObject> copy = source.makeDefocusedCopy(displacement * kDefocusScale * level);
    // The mesh belongs to the copy, which therefore has to live until the draw below is done.
    ComponentMesh& mesh = copy->mesh();
    mesh.shaderName = "blur";
    mesh.uniforms.blurMix = level;
    mesh.uniforms.blurLevel = blurLevel;
    mesh.uniforms.blurTarget = 0;
    mesh.setColorMatrix(kIdentityColorMatrix.data());
    mesh.draw(placedAt(position, 0xFFFFFFFFu));
}

void KAGLayer::drawStretch(const std::array<float, 4>& rect, const std::array<float, 4>& colour,
                           FramebufferObject& source, bool quake)
{
    ComponentMesh& mesh = source.mesh();
    mesh.shaderName = "stretch";
    std::array<float, 4> shown = rect;
    if (quake) {
        // The picture quakes inside the fixed mesh.
        const float dx = static_cast<float>(Kag::quakeX()) / static_cast<float>(Renderer::framebufferWidth());
        const float dy = static_cast<float>(Kag::quakeY()) / static_cast<float>(Renderer::framebufferHeight());
        // Both edges of an axis move by the same fraction, so the shown part keeps its size: a
        // quake of 64 on a 1280 wide screen turns 0..1 into 0.05..1.05.
        shown = {rect[0] + dx, rect[1] + dy, rect[2] + dx, rect[3] + dy};
    }
    mesh.uniforms.stretchRect = shown;
    mesh.uniforms.noQuake = quake;
    mesh.colorVector = colour;
    mesh.setColorMatrix(local_->colormatrices_[0].data());
    MeshDrawParams params;
    params.color = color_;
    mesh.draw(params);
}

} // namespace mirel::app::krkrz
