/*
 * Packs line and triangle strips into one vertex array so that many of them reach the batch target
 * in a single draw. The array belongs to one render state and one primitive type, so a change to
 * either flushes what is queued before the new value is stored. Textures are kept in a small table
 * and vertices name them by slot number. Adding a strip goes through the primitive, then the room,
 * then the texture slot, as each of these may flush and empty both the array and the table.
 */
#include "orlet/OlDwQueue.h"

#include <algorithm>
#include <cstring>

#include "orlet/OlTexture.h"

namespace orlet::dw {

namespace {

// Red sits in the lowest byte of the packed colour and alpha in the highest, so 0x80FF0000 becomes
// r 0, g 0, b 255, a 128.
OlDwVertex withColor(OlDwVertex vertex, std::uint32_t color)
{
    vertex.r = static_cast<std::uint8_t>(color);
    vertex.g = static_cast<std::uint8_t>(color >> 8);
    vertex.b = static_cast<std::uint8_t>(color >> 16);
    vertex.a = static_cast<std::uint8_t>(color >> 24);
    return vertex;
}

OlDwVertex lineVertex(const OlDwPoint& point, std::uint32_t color)
{
    OlDwVertex vertex;
    vertex.x = point.x;
    vertex.y = point.y;
    vertex.z = point.z;
    vertex.slot = 0.0f;
    return withColor(vertex, color);
}

bool sameMatrix(const Matrix44& a, const Matrix44& b)
{
    // The comparison is bitwise, so 0.0 and -0.0 count as different. That costs an extra flush but
    // never merges two different transforms.
    return std::memcmp(a.m.data(), b.m.data(), sizeof(a.m)) == 0;
}

} // namespace

OlDwQueue::OlDwQueue(OlDwBatchTarget& target) : target_(target) {}

OlDwQueue::~OlDwQueue()
{
    releaseTextures();
}

void OlDwQueue::reset()
{
    // Vertices still queued are dropped here without being drawn, so call flush() first if they
    // are wanted.
    releaseTextures();
    vertexCount_ = 0;
    state_ = OlDwRenderState{};
}

void OlDwQueue::flush(bool explicitFlush)
{
    // An empty queue neither draws nor counts as a flush, which lets the state setters call this
    // freely.
    if (vertexCount_ == 0) {
        return;
    }
    OlTexture* textures[kTextureCapacity] = {};
    for (int i = 0; i < textureCount_; ++i) {
        textures[i] = textures_[i].get();
    }
    target_.draw(OlDwBatch{state_, vertices_, vertexCount_, textures, textureCount_, explicitFlush});
    // The batch holds raw pointers into the texture table, so the references may go only after
    // draw() has returned.
    releaseTextures();
    vertexCount_ = 0;
    ++flushCount_;
}

void OlDwQueue::addLineStrip(const OlDwPoint* points, int count, std::uint32_t color)
{
    if (count <= 0) {
        return;
    }
    if (count > kMaxStripLength) {
        // Consecutive chunks share their end point, so the line stays whole.
        for (int start = 0; start < count - 1; start += kMaxStripLength - 1) {
            // With a limit of 4, six points go out as points 0 to 3 and 3 to 5. Stopping at count
            // - 1 avoids a last chunk holding nothing but a point already drawn.
            addLineStrip(points + start, std::min(kMaxStripLength, count - start), color);
        }
        return;
    }
    // This and makeRoomFor() may both flush, so they come before the test for a previous strip.
    // After a flush there is nothing to join to.
    usePrimitive(kPrimitiveLineStrip);
    makeRoomFor(count);
    if (vertexCount_ > 0) {
        // A transparent segment from the previous strip to this one.
        OlDwVertex last = vertices_[vertexCount_ - 1];
        last.slot = 0.0f;
        // Repeating the end point with alpha 0, and starting the new strip the same way, puts the
        // fade from colour to transparent on segments of zero length, where it does not show.
        append(withColor(last, 0));
        append(lineVertex(points[0], 0));
    }
    for (int i = 0; i < count; ++i) {
        append(lineVertex(points[i], color));
    }
}

void OlDwQueue::addTriangleStrip(const OlDwVertex* vertices, int count, OlTexture* texture)
{
    if (count <= 0) {
        return;
    }
    if (count > kMaxStripLength) {
        // Chunks overlap by two vertices and start on even vertices, so no
        // triangle is lost and every triangle keeps its winding.
        constexpr int kStep = kMaxStripLength - 2;
        static_assert(kStep % 2 == 0);
        for (int start = 0;; start += kStep) {
            const int length = std::min(kMaxStripLength, count - start);
            // With a limit of 6 the step is 4, and 11 vertices go out as 0 to 5, 4 to 9 and 8 to
            // 10. That makes 4 + 4 + 1 triangles, the 9 of the whole strip.
            addTriangleStrip(vertices + start, length, texture);
            if (start + length >= count) {
                break;
            }
        }
        return;
    }
    usePrimitive(kPrimitiveTriangleStrip);
    makeRoomFor(count);
    // The slot is taken after makeRoomFor(), because a later flush would release the texture and
    // make the number stale. It is taken before the join test, because a full table flushes here
    // too.
    const float slot = slotFor(texture);
    if (vertexCount_ > 0) {
        // Two degenerate triangles join the previous strip to this one.
        append(vertices_[vertexCount_ - 1]);
        OlDwVertex first = vertices[0];
        first.slot = slot;
        append(first);
    }
    for (int i = 0; i < count; ++i) {
        OlDwVertex vertex = vertices[i];
        vertex.slot = slot;
        append(vertex);
    }
}

void OlDwQueue::setBlendMode(int mode)
{
    if (mode != state_.blendMode) {
        // Queued vertices were added under the old mode, so they have to be drawn before it is
        // replaced. The other setters follow the same order.
        flush(false);
        state_.blendMode = mode;
    }
}

void OlDwQueue::setCullMode(int mode)
{
    if (mode != state_.cullMode) {
        flush(false);
        state_.cullMode = mode;
    }
}

void OlDwQueue::setDepthState(bool test, bool write)
{
    if (test != state_.depthTest || write != state_.depthWrite) {
        flush(false);
        state_.depthTest = test;
        state_.depthWrite = write;
    }
}

void OlDwQueue::setScissor(bool enabled, int x, int y, int width, int height)
{
    // The box is compared even when the scissor is disabled on both sides, so a change of its
    // numbers alone also ends the batch.
    if (enabled != state_.scissorEnabled || x != state_.scissorX || y != state_.scissorY ||
        width != state_.scissorWidth || height != state_.scissorHeight) {
        flush(false);
        state_.scissorEnabled = enabled;
        state_.scissorX = x;
        state_.scissorY = y;
        state_.scissorWidth = width;
        state_.scissorHeight = height;
    }
}

void OlDwQueue::setTransform(const Matrix44& transform)
{
    if (!sameMatrix(transform, state_.transform)) {
        flush(false);
        state_.transform = transform;
    }
}

void OlDwQueue::setColorMatrix(const Matrix44& colorMatrix)
{
    if (!sameMatrix(colorMatrix, state_.colorMatrix)) {
        flush(false);
        state_.colorMatrix = colorMatrix;
    }
}

// Going through the setters means at most one real flush: the first difference empties the queue
// and later ones find nothing to draw. The primitive is not taken over, since the add methods
// choose it.
void OlDwQueue::setState(const OlDwRenderState& state)
{
    setTransform(state.transform);
    setColorMatrix(state.colorMatrix);
    setBlendMode(state.blendMode);
    setDepthState(state.depthTest, state.depthWrite);
    setCullMode(state.cullMode);
    setScissor(state.scissorEnabled, state.scissorX, state.scissorY, state.scissorWidth, state.scissorHeight);
}

void OlDwQueue::usePrimitive(int primitive)
{
    if (state_.primitive != primitive) {
        flush(false);
        state_.primitive = primitive;
    }
}

void OlDwQueue::makeRoomFor(int count)
{
    // Join vertices are counted even if the queue is empty. With a capacity of 100, 2 join
    // vertices and 60 queued, a strip of 37 stays at 99, while one of 38 reaches 100 and flushes.
    // Callers split long strips first, so count is at most kMaxStripLength.
    if (vertexCount_ + count + kJoinVertexCount >= kVertexCapacity) {
        flush(false);
    }
}

float OlDwQueue::slotFor(OlTexture* texture)
{
    if (!texture) {
        // No sampler in the fragment shader matches -1, so such vertices keep their plain colour
        // and can share a batch with textured ones.
        return -1.0f;
    }
    for (int i = 0; i < textureCount_; ++i) {
        if (textures_[i].get() == texture) {
            return static_cast<float>(i);
        }
    }
    // The flush sets textureCount_ back to 0, so the new texture then takes slot 0 of the next
    // batch.
    if (textureCount_ >= std::min(target_.maxTextureCount(), kTextureCapacity)) {
        flush(false);
    }
    textures_[textureCount_].reset(texture);
    return static_cast<float>(textureCount_++);
}

void OlDwQueue::releaseTextures()
{
    for (int i = 0; i < textureCount_; ++i) {
        textures_[i].release();
    }
    textureCount_ = 0;
}

} // namespace orlet::dw
