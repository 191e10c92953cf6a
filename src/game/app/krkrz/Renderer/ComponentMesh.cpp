#include "game/app/krkrz/Renderer/ComponentMesh.h"

#include <algorithm>

#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {

ComponentMesh::ComponentMesh(std::int32_t argument)
{
    (void)argument;
}

void ComponentMesh::setTexture(const std::shared_ptr<ComponentTexture>& texture, std::int32_t slot)
{
    if (slot >= 0 && slot < kTextureSlots) {
        textures_[static_cast<std::size_t>(slot)] = texture;
    }
}

std::shared_ptr<ComponentTexture> ComponentMesh::getTexture(std::int32_t slot) const
{
    if (slot < 0 || slot >= kTextureSlots) {
        return {};
    }
    return textures_[static_cast<std::size_t>(slot)];
}

std::int32_t ComponentMesh::width() const
{
    return textures_[0] ? textures_[0]->width() : 0;
}

std::int32_t ComponentMesh::height() const
{
    return textures_[0] ? textures_[0]->height() : 0;
}

void ComponentMesh::buildCenteredQuad(std::uint32_t color, std::int32_t margin, bool noCorrection)
{
    quadColor_ = color;
    quadMargin_ = margin;
    (void)noCorrection;
}

void ComponentMesh::buildCenteredQuadOffset(std::int32_t offsetX, std::int32_t offsetY, bool noCorrection)
{
    quadOffsetX_ = offsetX;
    quadOffsetY_ = offsetY;
    (void)noCorrection;
}

void ComponentMesh::prepareFrames(std::int32_t count)
{
    frameCount_ = std::max(count, 0);
    currentFrame_ = 0;
}

void ComponentMesh::selectFrame(std::int32_t index)
{
    if (index >= 0 && index < frameCount_) {
        currentFrame_ = index;
    }
}

void ComponentMesh::draw(const MeshDrawParams& params) const
{
    Renderer::recordDraw(*this, params);
}

void ComponentMesh::setColorMatrix(const float* matrix)
{
    std::copy(matrix, matrix + colorMatrix.size(), colorMatrix.begin());
}

void ComponentMesh::setHazeWaves(std::int32_t count, const HazeWaveList& waves, std::int32_t lcount,
                                 const HazeWaveList& lwaves)
{
    hazeWaveCount_ = std::clamp(count, 0, kMaxHazeWaves);
    hazeLWaveCount_ = std::clamp(lcount, 0, kMaxHazeWaves);
    hazeWaves_ = {};
    hazeLWaves_ = {};
    std::copy_n(waves.begin(), hazeWaveCount_, hazeWaves_.begin());
    std::copy_n(lwaves.begin(), hazeLWaveCount_, hazeLWaves_.begin());
}

} // namespace mirel::app::krkrz
