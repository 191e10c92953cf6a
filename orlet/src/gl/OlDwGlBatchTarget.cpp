// Draws the process-wide queue's batches with GL through the shader set.
#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "orlet/OlDwApi.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlShaderSet.h"

namespace orlet::dw {

namespace {

// Vertices are interleaved, so each attribute steps by a whole vertex.
constexpr GLsizei kStride = sizeof(OlDwVertex);

// Rounds to nearest, halves upward: 101 * 0.5 = 50.5 gives 51. The product must stay within 0 to
// 255 to fit the byte.
std::uint8_t scaled(std::uint8_t channel, float factor)
{
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(channel) * factor));
}

// Draws each batch through the shared draw environment: it puts the batch's matrices and textures
// there, lets beginDraw() hand them to the shaders, and restores the matrices afterwards. Texture
// slots are left empty, not restored.
class OlDwGlBatchTarget final : public OlDwBatchTarget {
public:
    int maxTextureCount() const override
    {
        const OlShaderSet* shaderSet = OlDwApi::getShaderSet();
        // 0 until OlDwApi::initialize has created the shader set.
        return shaderSet ? shaderSet->getMaxTextureCount() : 0;
    }

    void draw(const OlDwBatch& batch) override
    {
        OlDrawEnv* env = OlDwApi::getDrawEnv();
        OlShaderSet* shaderSet = OlDwApi::getShaderSet();
        if (!env || !shaderSet) {
            // Before OlDwApi::initialize there is nothing to draw with.
            return;
        }
        ScopedGlDebugGroup group(batch.explicitFlush ? "OlDwQueue::flush (explicit)" : "OlDwQueue::flush");
        // Runs at draw time, so the blend mode and scissor box follow the render target and
        // viewport current now, not those at the time of queueing.
        applyState(batch.state);

        const Matrix44 savedTransform = env->transform;
        const Matrix44 savedSecond = env->secondMatrix;
        const Matrix44 savedColorMatrix = env->colorMatrix;
        env->transform = batch.state.transform;
        env->secondMatrix = Matrix44::identity();
        env->colorMatrix = batch.state.colorMatrix;
        const OlDwVertex* vertices = batch.vertices;
        float tint[4];
        // A colour matrix that amounts to one factor per channel is multiplied into the vertex
        // colours here. The environment's matrix then has to become identity, or the tint would be
        // applied twice.
        if (colorMatrixInUse(*env) && colorMatrixAsTint(env->colorMatrix, tint)) {
            vertices = tintedCopy(batch, tint);
            env->colorMatrix = Matrix44::identity();
        }
        // Empties the slots that this batch does not fill, so no earlier texture shows through.
        env->clearTextures();
        for (int i = 0; i < batch.textureCount && i < OlDrawEnv::kTextureSlotCount; ++i) {
            env->textures[i] = batch.textures[i];
        }

        // Has to follow the environment setup, which it passes to the shaders, and precede the
        // attribute pointers, which need the buffers unbound.
        OlDwApi::beginDraw();
        const GLint attributes[] = {
            pointAttribute(*shaderSet, kSemanticPosition, 3, GL_FLOAT, GL_FALSE, &vertices->x),
            pointAttribute(*shaderSet, kSemanticColor0, 4, GL_UNSIGNED_BYTE, GL_TRUE, &vertices->r),
            pointAttribute(*shaderSet, kSemanticTexCoord0, 2, GL_FLOAT, GL_FALSE, &vertices->u),
            pointAttribute(*shaderSet, kSemanticTexCoord1, 1, GL_FLOAT, GL_FALSE, &vertices->slot),
        };
        // GL reads the client-side vertices during this call, so the batch's array or tinted_ must
        // stay unchanged until it returns.
        glDrawArrays(static_cast<GLenum>(batch.state.primitive), 0, batch.vertexCount);
        for (GLint location : attributes) {
            if (location >= 0) {
                // An array left enabled would make later draws read through a pointer to vertices
                // that may be gone.
                glDisableVertexAttribArray(static_cast<GLuint>(location));
            }
        }
        OlDwApi::endDraw();

        // Leaves no texture of this batch in the shared environment after the draw.
        env->clearTextures();
        env->transform = savedTransform;
        env->secondMatrix = savedSecond;
        env->colorMatrix = savedColorMatrix;
    }

private:
    const OlDwVertex* tintedCopy(const OlDwBatch& batch, const float (&tint)[4])
    {
        // The batch's vertices are const, so the tint goes into a copy. The buffer is reused, and
        // the returned pointer holds good only until the next tinted batch.
        std::copy_n(batch.vertices, batch.vertexCount, tinted_.begin());
        for (OlDwVertex& vertex : std::span(tinted_).first(static_cast<std::size_t>(batch.vertexCount))) {
            vertex.r = scaled(vertex.r, tint[0]);
            vertex.g = scaled(vertex.g, tint[1]);
            vertex.b = scaled(vertex.b, tint[2]);
            vertex.a = scaled(vertex.a, tint[3]);
        }
        return tinted_.data();
    }

    static void applyState(const OlDwRenderState& state)
    {
        OlDwApi::applyCullMode(state.cullMode);
        OlDwApi::applyDepthState(state.depthTest, state.depthWrite);
        OlDwApi::applyBlendMode(state.blendMode);
        glLineWidth(state.lineWidth);
        OlDwApi::applyScissor(state.scissorEnabled, state.scissorX, state.scissorY, state.scissorWidth,
                              state.scissorHeight);
    }

    // Points the current program's attribute for `semantic` at the vertex
    // array; returns its location, -1 when the program lacks it.
    static GLint pointAttribute(const OlShaderSet& shaderSet, int semantic, GLint size, GLenum type,
                                GLboolean normalized, const void* first)
    {
        const GLint location = shaderSet.getAttribLocation(semantic);
        if (location >= 0) {
            glVertexAttribPointer(static_cast<GLuint>(location), size, type, normalized, kStride, first);
            glEnableVertexAttribArray(static_cast<GLuint>(location));
        }
        return location;
    }

    // A batch never holds more than the queue's capacity.
    std::array<OlDwVertex, OlDwQueue::kVertexCapacity> tinted_;
};

} // namespace

OlDwQueue& OlDwQueue::getInstance()
{
    // Declared before the queue because the queue is built on it; statics are destroyed in reverse
    // order, so the target outlives the queue.
    static OlDwGlBatchTarget target;
    static OlDwQueue queue(target);
    return queue;
}

} // namespace orlet::dw
