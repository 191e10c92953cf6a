// Batching rules of the draw queue, checked on what reaches a recording
// target instead of GL.
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace orlet::dw {
namespace {

// A copy of one draw. The batch hands over bare pointers and counts, so the vertices are copied to
// be read after the queue has moved on. Textures are kept as plain pointers without a count, so a
// test must hold them itself while it compares.
struct RecordedBatch {
    OlDwRenderState state;
    std::vector<OlDwVertex> vertices;
    std::vector<OlTexture*> textures;
    bool explicitFlush;
};

class RecordingTarget : public OlDwBatchTarget {
public:
    // The queue asks for this limit while strips are added, so a test can change maxTextures
    // between batches.
    int maxTextureCount() const override { return maxTextures; }
    void draw(const OlDwBatch& batch) override
    {
        batches.push_back({batch.state,
                           {batch.vertices, batch.vertices + batch.vertexCount},
                           {batch.textures, batch.textures + batch.textureCount},
                           batch.explicitFlush});
    }

    int maxTextures = 32;
    std::vector<RecordedBatch> batches;
};

// x grows by one per vertex from x0, so in the recorded batches x tells which source vertex is
// being looked at. The joins and splits are checked that way.
std::vector<OlDwVertex> strip(int count, float x0)
{
    std::vector<OlDwVertex> vertices(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        vertices[i].x = x0 + static_cast<float>(i);
        vertices[i].y = static_cast<float>(i % 2);
        vertices[i].r = 200;
        vertices[i].a = 255;
        vertices[i].slot = 7.0f; // replaced by the queue
    }
    return vertices;
}

class DrawQueueBatch : public ::testing::Test {
protected:
    // Wraps a made-up GL name. It needs no real image, since the target records the batch and
    // samples nothing. The returned holder has the one count.
    OlRefPtr<OlTexture> fakeTexture(uint32_t name)
    {
        OlRefPtr<OlTexture> texture;
        OlTexture::wrapGlTexture(texture, name, 4, 4);
        return texture;
    }

    // The vertices die when this returns, usually before the batch is drawn, so these tests also
    // rely on the queue copying what it is given.
    void addQuad(float x0, OlTexture* texture = nullptr)
    {
        const std::vector<OlDwVertex> quad = strip(4, x0);
        queue->addTriangleStrip(quad.data(), 4, texture);
    }

    // Declared before the queue, which keeps referring to it: members are built in this order and
    // destroyed in reverse, so the target outlives the queue.
    RecordingTarget target;
    std::unique_ptr<OlDwQueue> queue = std::make_unique<OlDwQueue>(target);
};

TEST_F(DrawQueueBatch, SettersFlushOnlyWhenTheValueChanges)
{
    const Matrix44 tinted = [] {
        Matrix44 m = Matrix44::identity();
        m.at(0, 0) = 0.5f;
        return m;
    }();
    struct Case {
        const char* name;
        std::function<void(OlDwQueue&)> setSame;
        std::function<void(OlDwQueue&)> setOther;
        std::function<bool(const OlDwRenderState&)> holdsOther;
    };
    // setSame passes the value that reset leaves behind, so a changed default has to be changed
    // here too. The scissor row alters only the height while the scissor is off, and that still
    // counts as a change.
    const Case cases[] = {
        {"blend", [](OlDwQueue& q) { q.setBlendMode(0); }, [](OlDwQueue& q) { q.setBlendMode(5); },
         [](const OlDwRenderState& s) { return s.blendMode == 5; }},
        {"cull", [](OlDwQueue& q) { q.setCullMode(0); }, [](OlDwQueue& q) { q.setCullMode(2); },
         [](const OlDwRenderState& s) { return s.cullMode == 2; }},
        {"depth", [](OlDwQueue& q) { q.setDepthState(false, false); },
         [](OlDwQueue& q) { q.setDepthState(false, true); },
         [](const OlDwRenderState& s) { return !s.depthTest && s.depthWrite; }},
        {"scissor", [](OlDwQueue& q) { q.setScissor(false, 0, 0, 16, 16); },
         [](OlDwQueue& q) { q.setScissor(false, 0, 0, 16, 17); },
         [](const OlDwRenderState& s) { return s.scissorHeight == 17; }},
        {"transform", [](OlDwQueue& q) { q.setTransform(Matrix44::identity()); },
         [&](OlDwQueue& q) { q.setTransform(tinted); },
         [&](const OlDwRenderState& s) { return s.transform == tinted; }},
        {"colour matrix", [](OlDwQueue& q) { q.setColorMatrix(Matrix44::identity()); },
         [&](OlDwQueue& q) { q.setColorMatrix(tinted); },
         [&](const OlDwRenderState& s) { return s.colorMatrix == tinted; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its other value set. Without the reset, state would leak from one
        // row into the next.
        queue->reset();
        target.batches.clear();
        // A flush can be seen only if vertices are waiting, as an empty queue draws nothing.
        addQuad(0);
        c.setSame(*queue);
        EXPECT_TRUE(target.batches.empty());
        EXPECT_EQ(queue->getVertexCount(), 4);

        // The setter has to flush before it stores the new value, or the waiting quad would be
        // drawn with state meant for later strips.
        c.setOther(*queue);
        ASSERT_EQ(target.batches.size(), 1u);
        EXPECT_FALSE(c.holdsOther(target.batches[0].state)) << "the batch is drawn with the old value";
        EXPECT_FALSE(target.batches[0].explicitFlush);
        EXPECT_TRUE(c.holdsOther(queue->getState()));
        EXPECT_EQ(queue->getVertexCount(), 0);
    }
}

TEST_F(DrawQueueBatch, LineStripsShareOneDrawJoinedByTransparentVertices)
{
    const OlDwPoint first[] = {{1, 2, 0}, {3, 4, 0}};
    const OlDwPoint second[] = {{5, 6, 0}, {7, 8, 0}, {9, 10, 0}};
    queue->addLineStrip(first, 2, 0x80FF2010u);
    queue->addLineStrip(second, 3, 0xFF0000FFu);
    queue->flushExplicit();

    ASSERT_EQ(target.batches.size(), 1u);
    const RecordedBatch& batch = target.batches[0];
    EXPECT_EQ(batch.state.primitive, kPrimitiveLineStrip);
    EXPECT_TRUE(batch.explicitFlush);
    // 2 vertices, 2 for the join and 3 more.
    ASSERT_EQ(batch.vertices.size(), 7u);
    // The packed colour is 0xAABBGGRR, so 0x80FF2010 has its red, 0x10, in the lowest byte and its
    // alpha, 0x80, in the highest.
    EXPECT_EQ(batch.vertices[0].r, 0x10);
    EXPECT_EQ(batch.vertices[0].g, 0x20);
    EXPECT_EQ(batch.vertices[0].b, 0xFF);
    EXPECT_EQ(batch.vertices[0].a, 0x80);
    // The joining segment runs from the first strip's end to the second's
    // start and is fully transparent.
    EXPECT_EQ(batch.vertices[2].x, 3.0f);
    EXPECT_EQ(batch.vertices[3].x, 5.0f);
    for (int i : {2, 3}) {
        const OlDwVertex& v = batch.vertices[i];
        // The OR of the four channels is 0 only if each of them is 0.
        EXPECT_EQ(v.r | v.g | v.b | v.a, 0) << "join vertex " << i;
    }
    for (const OlDwVertex& v : batch.vertices) {
        // Line vertices carry slot 0, unlike triangle strips without a texture, which are marked
        // with -1.
        EXPECT_EQ(v.slot, 0.0f);
    }
    EXPECT_EQ(batch.vertices[4].x, 5.0f);
    EXPECT_EQ(batch.vertices[4].a, 0xFF);
    EXPECT_EQ(queue->getFlushCount(), 1);
}

TEST_F(DrawQueueBatch, TriangleStripsJoinWithDegenerateCopiesAndShareTextureSlots)
{
    OlRefPtr<OlTexture> a = fakeTexture(11);
    OlRefPtr<OlTexture> b = fakeTexture(12);
    addQuad(0, a.get());
    addQuad(10, nullptr);
    addQuad(20, a.get());
    addQuad(30, b.get());
    // One count is this test's and one the queue's, although the texture was queued twice: a
    // texture already in the batch is not counted again.
    EXPECT_EQ(a->getRefCount(), 2) << "the queue holds one count per queued texture";
    queue->flush(false);

    ASSERT_EQ(target.batches.size(), 1u);
    const RecordedBatch& batch = target.batches[0];
    EXPECT_EQ(batch.state.primitive, kPrimitiveTriangleStrip);
    // Four quads of 4 vertices and three joins of 2 make 22.
    ASSERT_EQ(batch.vertices.size(), 4u * 4 + 3 * 2);
    EXPECT_EQ(batch.textures, (std::vector<OlTexture*>{a.get(), b.get()}));
    // The first texture takes slot 0 and is found there again by the third strip. -1 marks the
    // strip without a texture, which uses up no slot.
    const float expectedSlots[] = {0, -1, 0, 1};
    for (int strip = 0; strip < 4; ++strip) {
        // A quad and the join after it take 6 vertices, so the strips begin at 0, 6, 12 and 18.
        // Even starts keep the winding of each strip as it was.
        const size_t begin = strip * 6;
        for (size_t i = begin; i < begin + 4; ++i) {
            EXPECT_EQ(batch.vertices[i].slot, expectedSlots[strip]) << "vertex " << i;
        }
        if (strip > 0) {
            // copy of the previous strip's last vertex, then of this strip's first
            EXPECT_EQ(batch.vertices[begin - 2].x, batch.vertices[begin - 3].x);
            // With both copies in place, each triangle that spans the join has two equal corners
            // and so no area.
            EXPECT_EQ(batch.vertices[begin - 1].x, batch.vertices[begin].x);
            EXPECT_EQ(batch.vertices[begin - 1].slot, expectedSlots[strip]);
        }
    }
    EXPECT_EQ(a->getRefCount(), 1) << "a flush gives the counts back";
    EXPECT_EQ(b->getRefCount(), 1);
}

TEST_F(DrawQueueBatch, TextureBeyondTheShaderSetsMaximumStartsANewBatchAtSlotZero)
{
    // Two limits show that the number comes from the target and is not fixed in the queue.
    for (int maxTextures : {32, 4}) {
        SCOPED_TRACE(maxTextures);
        target.maxTextures = maxTextures;
        target.batches.clear();
        // Holding the textures here keeps them alive after the flush, so the recorded pointers can
        // still be compared.
        std::vector<OlRefPtr<OlTexture>> textures;
        // One texture more than fits: with a limit of 4, textures 0 to 3 fill slots 0 to 3 and the
        // fifth forces the flush.
        for (int i = 0; i <= maxTextures; ++i) {
            textures.push_back(fakeTexture(100 + i));
            addQuad(static_cast<float>(i), textures.back().get());
        }
        ASSERT_EQ(target.batches.size(), 1u);
        EXPECT_EQ(target.batches[0].textures.size(), static_cast<size_t>(maxTextures));
        EXPECT_EQ(target.batches[0].vertices.back().slot, static_cast<float>(maxTextures - 1));
        EXPECT_EQ(queue->getTextureCount(), 1);
        // A join would have made it 6. The new batch has no earlier strip to be joined to.
        EXPECT_EQ(queue->getVertexCount(), 4) << "no join after the flush";
        queue->flush(false);
        ASSERT_EQ(target.batches.size(), 2u);
        EXPECT_EQ(target.batches[1].vertices[0].slot, 0.0f);
        EXPECT_EQ(target.batches[1].textures[0], textures.back().get());
    }
}

TEST_F(DrawQueueBatch, StripThatWouldReachTheCapacityGoesIntoAFreshBatch)
{
    const std::vector<OlDwVertex> big = strip(4000, 0);
    queue->addTriangleStrip(big.data(), 4000, nullptr);
    const std::vector<OlDwVertex> fits = strip(93, 0); // 4000 + 2 + 93 = 4095
    queue->addTriangleStrip(fits.data(), 93, nullptr);
    EXPECT_TRUE(target.batches.empty());
    // 4095 is the most a batch may hold here, as a strip that would bring it to 4096 is sent on to
    // the next batch.
    EXPECT_EQ(queue->getVertexCount(), 4095);

    const std::vector<OlDwVertex> one = strip(1, 0); // 4095 + 2 + 1 reaches 4096
    queue->addTriangleStrip(one.data(), 1, nullptr);
    ASSERT_EQ(target.batches.size(), 1u);
    EXPECT_EQ(target.batches[0].vertices.size(), 4095u);
    // The two join vertices counted in the capacity check are not added once the batch is fresh.
    EXPECT_EQ(queue->getVertexCount(), 1);
}

TEST_F(DrawQueueBatch, StripsLongerThanABatchAreSplitWithoutLosingTriangles)
{
    const int count = 5000;
    const std::vector<OlDwVertex> longStrip = strip(count, 0);
    queue->addTriangleStrip(longStrip.data(), count, nullptr);
    queue->flush(false);
    ASSERT_EQ(target.batches.size(), 2u);
    // These refer into the recorded batches, so they must not be used after the clear below.
    const auto& first = target.batches[0].vertices;
    const auto& second = target.batches[1].vertices;
    ASSERT_EQ(first.size(), static_cast<size_t>(OlDwQueue::kMaxStripLength));
    // The second chunk repeats the first chunk's last two vertices and starts
    // on an even vertex, so the winding of its triangles is unchanged.
    EXPECT_EQ(second.front().x, first[first.size() - 2].x);
    // x equals the source index here, so this checks that the chunk starts at an even index. An
    // odd start would flip the facing of its triangles.
    EXPECT_EQ(static_cast<int>(second.front().x) % 2, 0);
    EXPECT_EQ(second.back().x, static_cast<float>(count - 1));
    // The two repeated vertices are counted once, so the chunks add up to the 5000 given.
    EXPECT_EQ(first.size() + second.size() - 2, static_cast<size_t>(count));

    target.batches.clear();
    std::vector<OlDwPoint> points(count);
    for (int i = 0; i < count; ++i) {
        points[i].x = static_cast<float>(i);
    }
    queue->addLineStrip(points.data(), count, 0xFFFFFFFFu);
    queue->flush(false);
    ASSERT_EQ(target.batches.size(), 2u);
    // A line needs just one shared vertex to go on without a gap, where a triangle strip needs
    // two.
    EXPECT_EQ(target.batches[1].vertices.front().x, target.batches[0].vertices.back().x);
    EXPECT_EQ(target.batches[1].vertices.back().x, static_cast<float>(count - 1));
}

TEST_F(DrawQueueBatch, PrimitiveChangeFlushesAndEmptyFlushesDrawNothing)
{
    queue->flushExplicit();
    EXPECT_TRUE(target.batches.empty());
    // A flush that finds nothing queued is not counted, so the count gives real draws.
    EXPECT_EQ(queue->getFlushCount(), 0);

    const OlDwPoint line[] = {{0, 0, 0}, {1, 1, 0}};
    queue->addLineStrip(line, 2, 0xFFFFFFFFu);
    // Lines and triangles cannot share one draw call, so adding the quad sends the waiting line
    // out first.
    addQuad(0);
    ASSERT_EQ(target.batches.size(), 1u);
    EXPECT_EQ(target.batches[0].state.primitive, kPrimitiveLineStrip);
    queue->flush(false);
    // Both kinds count: the flush forced by the change of primitive and the one asked for.
    EXPECT_EQ(queue->getFlushCount(), 2);
    queue->resetFlushCount();
    EXPECT_EQ(queue->getFlushCount(), 0);
}

TEST_F(DrawQueueBatch, ResetDropsQueuedWorkAndRestoresDefaults)
{
    OlRefPtr<OlTexture> texture = fakeTexture(5);
    // State is set before the quad is queued. Set afterwards, it would flush the quad, and the
    // check that nothing was drawn would fail.
    queue->setBlendMode(9);
    queue->setScissor(true, 1, 2, 3, 4);
    addQuad(0, texture.get());
    queue->reset();

    EXPECT_TRUE(target.batches.empty()) << "reset draws nothing";
    EXPECT_EQ(queue->getVertexCount(), 0);
    EXPECT_EQ(queue->getTextureCount(), 0);
    // Dropped work must give its texture counts back just as drawn work does, or the texture would
    // never be deleted.
    EXPECT_EQ(texture->getRefCount(), 1);
    const OlDwRenderState& state = queue->getState();
    EXPECT_EQ(state.primitive, kPrimitiveNone);
    EXPECT_EQ(state.blendMode, 0);
    EXPECT_FALSE(state.scissorEnabled);
    EXPECT_EQ(state.scissorWidth, 16);
    EXPECT_EQ(state.scissorHeight, 16);
    EXPECT_EQ(state.lineWidth, 1.0f);
    EXPECT_TRUE(state.transform.isIdentity());
}

} // namespace
} // namespace orlet::dw
