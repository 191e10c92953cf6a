// ComponentMesh: textures, the vertex list and its buffer object, sprite
// frames and the effect values. Builders are in ComponentMesh_build.cpp,
// the draw operations in ComponentMesh_draw.cpp.
#include "game/app/krkrz/Renderer/ComponentMesh.h"

#include <GL/glew.h>

#include <algorithm>

#include "game/app/krkrz/Renderer/GlBackend.h"

namespace mirel::app::krkrz {

ComponentMesh::ComponentMesh(std::int32_t texflip) : flipMask(texflip) {}

// The mesh is the sole owner of its buffer object, which is why copying is deleted. Deletion goes
// through the current backend, and a mesh that was never uploaded has nothing to release.
ComponentMesh::~ComponentMesh()
{
    if (vbo_ != 0) {
        GlBackend::current().deleteBuffer(vbo_);
    }
}

void ComponentMesh::setTexture(const std::shared_ptr<ComponentTexture>& texture, std::int32_t slot)
{
    if (slot < 0 || slot >= kTextureSlots) {
        return;
    }
    // The slot is filled before the hook runs, so an override already sees the new texture through
    // getTexture. A null texture empties the slot.
    textures_[static_cast<std::size_t>(slot)] = texture;
    onTextureChanged(texture, slot);
}

std::shared_ptr<ComponentTexture> ComponentMesh::getTexture(std::int32_t slot) const
{
    if (slot < 0 || slot >= kTextureSlots) {
        return {};
    }
    return textures_[static_cast<std::size_t>(slot)];
}

void ComponentMesh::onTextureChanged(const std::shared_ptr<ComponentTexture>& texture, std::int32_t slot)
{
    // Clearing slot 0 or changing slot 1 leaves the last size in place.
    if (texture && slot == 0) {
        takeSizeFrom(*texture);
    }
}

void ComponentMesh::takeSizeFrom(const ComponentTexture& texture)
{
    if ((texture.flags & ComponentTexture::kFlagScaledSize) != 0) {
        // The cast truncates: a width of 101 at scale 0.5 gives 50.
        width_ = static_cast<std::int32_t>(static_cast<float>(texture.width()) * texture.scale());
        height_ = static_cast<std::int32_t>(static_cast<float>(texture.height()) * texture.scale());
    } else {
        width_ = texture.width();
        height_ = texture.height();
    }
}

void ComponentMesh::uploadQuad(const std::array<MeshVertex, 4>& quad)
{
    vertices_.assign(quad.begin(), quad.end());
    GlBackend& gl = GlBackend::current();
    const auto bytes = static_cast<std::int64_t>(sizeof(MeshVertex) * quad.size());
    // An existing buffer is overwritten from its start and not resized, so one made by
    // resetVertexBuffer must have room for four vertices.
    if (vbo_ != 0) {
        gl.bindBuffer(GL_ARRAY_BUFFER, vbo_);
        gl.bufferSubData(0, bytes, quad.data());
    } else {
        vbo_ = gl.genBuffer();
        gl.bindBuffer(GL_ARRAY_BUFFER, vbo_);
        gl.bufferData(bytes, quad.data(), GL_DYNAMIC_DRAW);
    }
    // Unbinding keeps later vertex pointers from being taken as offsets into this buffer.
    gl.bindBuffer(GL_ARRAY_BUFFER, 0);
}

// Writes only the buffer object; vertices_ keeps its old content. The bytes must fit the size the
// buffer was created with, and without a buffer the call does nothing.
void ComponentMesh::uploadVertices(std::int64_t bytes, const void* data)
{
    if (vbo_ == 0) {
        return;
    }
    GlBackend& gl = GlBackend::current();
    gl.bindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.bufferSubData(0, bytes, data);
    gl.bindBuffer(GL_ARRAY_BUFFER, 0);
}

// Replaces the buffer object, which is how its size can change; vbo() returns a new name
// afterwards, and vertices_ is not touched.
void ComponentMesh::resetVertexBuffer(std::int64_t bytes, const void* data)
{
    GlBackend& gl = GlBackend::current();
    if (vbo_ != 0) {
        gl.deleteBuffer(vbo_);
    }
    vbo_ = gl.genBuffer();
    gl.bindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (data != nullptr) {
        gl.bufferData(bytes, data, GL_DYNAMIC_DRAW);
    } else {
        // Zeros are uploaded because a buffer created from a null pointer has undefined contents.
        // The max keeps a negative count from wrapping to a huge vector size.
        const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(std::max<std::int64_t>(bytes, 0)));
        gl.bufferData(bytes, zeros.data(), GL_DYNAMIC_DRAW);
    }
    gl.bindBuffer(GL_ARRAY_BUFFER, 0);
}

void ComponentMesh::refreshBuffer()
{
    uploadVertices(static_cast<std::int64_t>(vertices_.size() * sizeof(MeshVertex)), vertices_.data());
}

// Cuts a horizontal strip into equal frames that share the left edge and differ only in u. With 4
// frames and u from 0 to 1, frame 2 covers 0.5 to 0.75 and the quad is a quarter as wide.
void ComponentMesh::setupFrames(std::int32_t count)
{
    if (vertices_.size() != 4 || count <= 0) {
        return;
    }
    // Left-hand vertices are 0 and 1, right-hand 2 and 3.
    const float left = vertices_[0].x;
    const float width = vertices_[2].x - left;
    const float u0 = vertices_[0].u;
    const float span = vertices_[2].u - u0;
    const auto n = static_cast<float>(count);
    // A second split starts over instead of appending behind stale frames.
    frames_.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        std::vector<MeshVertex> frame = vertices_;
        const auto fi = static_cast<float>(i);
        for (std::size_t k = 0; k < 4; ++k) {
            const bool right = k >= 2;
            if (right) {
                frame[k].x = left + width / n;
            }
            frame[k].u = u0 + (right ? fi + 1.0f : fi) * span / n;
        }
        frames_.push_back(std::move(frame));
    }
    vertices_ = frames_[0];
    refreshBuffer();
    curframe_ = 0;
}

void ComponentMesh::selectFrame(std::int32_t index)
{
    if (index < 0 || index >= frameCount() || index == curframe_) {
        return;
    }
    // The stored frame replaces the whole vertex list, so changes made through mutableVertices()
    // are lost on a switch.
    vertices_ = frames_[static_cast<std::size_t>(index)];
    refreshBuffer();
    curframe_ = index;
}

// The source must hold 16 floats; they are copied, so it need not outlive the call.
void ComponentMesh::setColorMatrix(const float* matrix)
{
    std::copy(matrix, matrix + colorMatrix.size(), colorMatrix.begin());
}

void ComponentMesh::setHazeWaves(std::int32_t count, const HazeWaveList& waves, std::int32_t lcount,
                                 const HazeWaveList& lwaves)
{
    // Clamping comes before the copies, which would otherwise read past the three entries: 5
    // becomes 3 and -1 becomes 0. Entries beyond the count stay zero from the reset below.
    hazeWaveCount_ = std::clamp(count, 0, kMaxHazeWaves);
    hazeLWaveCount_ = std::clamp(lcount, 0, kMaxHazeWaves);
    hazeWaves_ = {};
    hazeLWaves_ = {};
    std::copy_n(waves.begin(), hazeWaveCount_, hazeWaves_.begin());
    std::copy_n(lwaves.begin(), hazeLWaveCount_, hazeLWaves_.begin());
}

} // namespace mirel::app::krkrz
