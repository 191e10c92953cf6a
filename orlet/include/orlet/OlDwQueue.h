#pragma once
// Immediate-mode batcher: line strips and textured triangle strips collect
// under one render state and go out as one draw when the state changes, when
// the queue is full or when asked. GL thread only.
#include <cstdint>

#include "orlet/OlDwMatrix44.h"
#include "orlet/OlDwResource.h"

namespace orlet::dw {

class OlTexture;

// The layout handed to GL: 28 bytes.
struct OlDwVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    float slot = -1.0f; // index of the queued texture to sample, -1 for none
};
static_assert(sizeof(OlDwVertex) == 28, "the vertex layout is fixed");

struct OlDwPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

enum OlDwPrimitive : int {
    kPrimitiveNone = 0,
    kPrimitiveLineStrip = 3,     // GL_LINE_STRIP
    kPrimitiveTriangleStrip = 5, // GL_TRIANGLE_STRIP
};

// Everything a queued batch is drawn with.
struct OlDwRenderState {
    int primitive = kPrimitiveNone;
    Matrix44 transform = Matrix44::identity();
    Matrix44 colorMatrix = Matrix44::identity();
    int blendMode = 0;
    bool depthTest = false;
    bool depthWrite = false;
    int cullMode = 0;
    float lineWidth = 1.0f;
    bool scissorEnabled = false;
    int scissorX = 0;
    int scissorY = 0;
    int scissorWidth = 16;
    int scissorHeight = 16;
};

struct OlDwBatch {
    const OlDwRenderState& state;
    const OlDwVertex* vertices;
    int vertexCount;
    OlTexture* const* textures; // slot order
    int textureCount;
    bool explicitFlush;
};

// Where a flushed batch goes: GL in the program, a recorder in tests.
class OlDwBatchTarget {
public:
    virtual ~OlDwBatchTarget() = default;
    // The most distinct textures one batch may hold.
    virtual int maxTextureCount() const = 0;
    virtual void draw(const OlDwBatch& batch) = 0;
};

class OlDwQueue {
public:
    static constexpr int kVertexCapacity = 4096;
    static constexpr int kTextureCapacity = 32;
    // Room a strip needs besides its own vertices: the two joining vertices.
    static constexpr int kJoinVertexCount = 2;
    // The longest strip that fits one batch; longer strips are split.
    static constexpr int kMaxStripLength = kVertexCapacity - kJoinVertexCount;

    // The process-wide queue, drawing through OlDwApi.
    static OlDwQueue& getInstance();

    explicit OlDwQueue(OlDwBatchTarget& target);
    ~OlDwQueue();
    OlDwQueue(const OlDwQueue&) = delete;
    OlDwQueue& operator=(const OlDwQueue&) = delete;

    // Drops what is queued (giving back the texture counts) and restores
    // every state field to its reset value.
    void reset();
    // Draws and empties the queue; nothing happens when it is empty.
    void flush(bool explicitFlush);
    void flushExplicit() { flush(true); }

    // `color` packs red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
    void addLineStrip(const OlDwPoint* points, int count, std::uint32_t color);
    // Each vertex's slot is replaced by the slot `texture` gets (-1 for null).
    void addTriangleStrip(const OlDwVertex* vertices, int count, OlTexture* texture);

    // Each setter flushes first when the new value differs from the queued one.
    void setBlendMode(int mode);
    void setCullMode(int mode);
    void setDepthState(bool test, bool write);
    void setScissor(bool enabled, int x, int y, int width, int height);
    void setTransform(const Matrix44& transform);
    void setColorMatrix(const Matrix44& colorMatrix);

    // Every field through its setter, so only real changes flush.
    void setState(const OlDwRenderState& state);
    const OlDwRenderState& getState() const { return state_; }
    int getVertexCount() const { return vertexCount_; }
    int getTextureCount() const { return textureCount_; }
    // Draws made since the count was last zeroed.
    int getFlushCount() const { return flushCount_; }
    void resetFlushCount() { flushCount_ = 0; }

private:
    void usePrimitive(int primitive);
    void makeRoomFor(int count);
    float slotFor(OlTexture* texture);
    void append(const OlDwVertex& vertex) { vertices_[vertexCount_++] = vertex; }
    void releaseTextures();

    OlDwBatchTarget& target_;
    OlDwRenderState state_;
    OlDwVertex vertices_[kVertexCapacity];
    int vertexCount_ = 0;
    OlRefPtr<OlTexture> textures_[kTextureCapacity];
    int textureCount_ = 0;
    int flushCount_ = 0;
};

} // namespace orlet::dw
