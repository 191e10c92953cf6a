// The GL helpers on the null backend: blend modes, primitive kinds, the
// error log line and the guarded-call convention, and the cache release
// that only flushes GL on the thread that uploads textures.
#include "game/app/krkrz/Renderer/RendererGL.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "NullGlTest.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/MeshVertex.h"
#include "game/app/loader/Loader.h"

namespace dravel::test::kagglhelpers {
namespace {

using mirel::app::krkrz::MeshVertex;
using mirel::app::krkrz::RendererGL;
using Blend = mirel::app::krkrz::NullGlBackend::BlendState;

using GlHelpers = NullGlTest;

TEST_F(GlHelpers, BlendModeTable)
{
    struct Case {
        int mode;
        Blend expected;
    };
    const Case cases[] = {
        {1, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE, GL_FUNC_ADD, true}},
        {2, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE, GL_FUNC_ADD, true}},
        {3, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE, GL_FUNC_ADD, true}},
        {4, {GL_ONE, GL_ONE, GL_ONE, GL_ONE, GL_FUNC_ADD, true}},
        {5, {GL_ONE, GL_ZERO, GL_ZERO, GL_ONE, GL_FUNC_ADD, true}},
        {6, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, false}},
        {7, {GL_ZERO, GL_ONE, GL_ONE, GL_ZERO, GL_FUNC_ADD, true}},
        {8, {GL_ZERO, GL_ZERO, GL_ONE, GL_ONE, GL_MAX, true}},
        {9, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE, GL_FUNC_ADD, true}},
        {-1, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE, GL_FUNC_ADD, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        // Start from mode 8 so a mode that forgets the equation shows.
        RendererGL::setBlendMode(8);
        RendererGL::setBlendMode(c.mode);
        const Blend& blend = gl().blend();
        EXPECT_TRUE(gl().isEnabled(GL_BLEND));
        EXPECT_EQ(blend.sourceColor, c.expected.sourceColor);
        EXPECT_EQ(blend.destinationColor, c.expected.destinationColor);
        EXPECT_EQ(blend.sourceAlpha, c.expected.sourceAlpha);
        EXPECT_EQ(blend.destinationAlpha, c.expected.destinationAlpha);
        EXPECT_EQ(blend.equation, c.expected.equation);
        EXPECT_EQ(blend.separate, c.expected.separate) << "glBlendFunc only for mode 6";
    }
    RendererGL::setBlendMode(0);
    EXPECT_FALSE(gl().isEnabled(GL_BLEND));
}

TEST_F(GlHelpers, DrawArraysPrimitiveKinds)
{
    const std::pair<int, GLenum> cases[] = {
        {0, GL_LINE_STRIP}, {1, GL_TRIANGLE_STRIP}, {2, GL_TRIANGLES}, {7, GL_TRIANGLES}, {-3, GL_TRIANGLES}};
    for (const auto& [primitive, mode] : cases) {
        RendererGL::drawArrays(primitive, 6);
        ASSERT_FALSE(gl().draws().empty());
        EXPECT_EQ(gl().draws().back().mode, mode) << "primitive " << primitive;
        EXPECT_EQ(gl().draws().back().first, 0);
        EXPECT_EQ(gl().draws().back().count, 6);
    }
}

TEST_F(GlHelpers, ErrorsAreLoggedByNameAndOnlyForTheirOwnCall)
{
    CapturingSink sink;
    RendererGL::logGLError("glFlush()", 0x505, "RendererGL", 12);
    RendererGL::logGLError("glFinish()", 0x507, "RendererGL", 13);
    RendererGL::logGLError("x", 0x500, "F", 1);
    RendererGL::logGLError("x", 0x506, "F", 1);
    const auto texts = sink.texts(); // each line with its newline
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "RendererGL(12): glFlush() -> error: GL_OUT_OF_MEMORY(505)\n");
    EXPECT_EQ(texts[1], "RendererGL(13): glFinish() -> error: ?\?\?(507)\n");
    EXPECT_EQ(texts[2], "F(1): x -> error: GL_INVALID_ENUM(500)\n");
    EXPECT_EQ(texts[3], "F(1): x -> error: GL_INVALID_FRAMEBUFFER_OPERATION(506)\n");

    // An error left by an earlier call is dropped before a guarded call; one
    // the guarded call makes is logged with its text.
    sink.clear();
    gl().scriptError("glFlush", GL_INVALID_VALUE, 1);
    gl().flush();
    KAG_GL_GUARDED("glFinish()", "Test", gl().finish());
    EXPECT_TRUE(sink.texts().empty()) << "the stale error is not charged to glFinish";
    gl().scriptError("glFinish", GL_INVALID_OPERATION, 1);
    KAG_GL_GUARDED("glFinish()", "Test", gl().finish());
    ASSERT_EQ(sink.texts().size(), 1u);
    EXPECT_NE(sink.texts()[0].find("glFinish() -> error: GL_INVALID_OPERATION(502)"), std::string::npos);
}

TEST_F(GlHelpers, CacheReleaseFlushesOnlyOnTheUploadThread)
{
    const auto loader = std::make_shared<mirel::app::loader::Loader>();
    mirel::app::loader::Loader::setInstance(loader);
    CapturingSink sink;

    // A decoding thread clears the cache but never calls GL.
    std::thread decoder([] { RendererGL::clearImageCacheAndFinish(); });
    decoder.join();
    EXPECT_TRUE(sink.contains("<FileImageLoader::clearCache>"));
    EXPECT_TRUE(gl().calls().empty());

    // This thread becomes the GL thread by uploading a texture.
    mirel::app::krkrz::ComponentTexture texture("t", 2, 2);
    RendererGL::uploadTexture(texture, nullptr, 0, 0);
    EXPECT_TRUE(RendererGL::isGlThread());
    const std::size_t before = gl().calls().size();
    RendererGL::clearImageCacheAndFinish();
    ASSERT_EQ(gl().calls().size(), before + 2);
    EXPECT_STREQ(gl().calls()[before], "glFlush");
    EXPECT_STREQ(gl().calls()[before + 1], "glFinish");

    mirel::app::loader::Loader::setInstance(nullptr);
    // Without a loader there is no cache to clear; GL is still finished.
    RendererGL::clearImageCacheAndFinish();
    EXPECT_EQ(gl().countCalls("glFinish"), 2u);
}

TEST_F(GlHelpers, NullBackendKeepsUnitsAndAttributesInGlRange)
{
    // A texture deleted while bound leaves its units empty; parameters set
    // afterwards reach no texture, and a new one starts without them.
    const std::uint32_t name = gl().genTexture();
    RendererGL::bindTexture(name, 3, 1, 0);
    EXPECT_EQ(gl().texture(name)->parameters.at(GL_TEXTURE_WRAP_S), GL_REPEAT);
    gl().deleteTexture(name);
    EXPECT_EQ(gl().boundTexture(3), 0u);
    gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    const std::uint32_t next = gl().genTexture();
    EXPECT_TRUE(gl().texture(next)->parameters.empty());
    EXPECT_EQ(gl().getError(), static_cast<std::uint32_t>(GL_NO_ERROR));

    // Out of GL's minimum ranges: the errors GL gives, and no state touched.
    gl().activeTexture(GL_TEXTURE0 + 32);
    EXPECT_EQ(gl().getError(), static_cast<std::uint32_t>(GL_INVALID_ENUM));
    gl().bindTexture(GL_TEXTURE_2D, next);
    EXPECT_EQ(gl().boundTexture(3), next) << "unit 3 stays selected";
    gl().enableVertexAttribArray(16);
    EXPECT_EQ(gl().getError(), static_cast<std::uint32_t>(GL_INVALID_VALUE));
    gl().vertexAttribPointer(16, 2, GL_FLOAT, false, 8, nullptr);
    EXPECT_EQ(gl().getError(), static_cast<std::uint32_t>(GL_INVALID_VALUE));
    gl().drawArrays(GL_TRIANGLES, 0, 3);
    ASSERT_EQ(gl().draws().size(), 1u);
    EXPECT_TRUE(gl().draws()[0].enabledAttributes.empty());
}

TEST_F(GlHelpers, NullBackendReadsClientArraysAtDraw)
{
    // Calls unrecorded, as the drawing benchmarks run: the draw still reads.
    gl().setRecordCalls(false);
    std::vector<MeshVertex> vertices(4);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].x = static_cast<float>(i);
        vertices[i].color = 0x01020300u + static_cast<std::uint32_t>(i);
    }
    constexpr auto kStride = static_cast<std::int32_t>(sizeof(MeshVertex));
    gl().enableVertexAttribArray(0);
    gl().vertexAttribPointer(0, 4, GL_FLOAT, false, kStride, &vertices[0].x);
    gl().enableVertexAttribArray(2);
    gl().vertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, true, kStride, &vertices[0].color);
    // An attribute of its own array, and one whose pointer is an offset into
    // a buffer object (here one that would widen the span if it were read).
    const std::array<float, 8> coordinates{0.5f, 0.25f, 1.5f, 1.25f, 2.5f, 2.25f, 3.5f, 3.25f};
    gl().enableVertexAttribArray(1);
    gl().vertexAttribPointer(1, 2, GL_FLOAT, false, 0, coordinates.data());
    const std::uint32_t buffer = gl().genBuffer();
    gl().bindBuffer(GL_ARRAY_BUFFER, buffer);
    gl().enableVertexAttribArray(3);
    gl().vertexAttribPointer(3, 2, GL_FLOAT, false, kStride, &vertices[0].mu);
    gl().bindBuffer(GL_ARRAY_BUFFER, 0);

    gl().drawArrays(GL_TRIANGLES, 1, 2);
    // Vertices 1 and 2 up to the end of vertex 2's colour, once; pairs 1 and 2 of the coordinates.
    const auto* interleaved = reinterpret_cast<const std::uint8_t*>(&vertices[1]);
    std::vector<std::uint8_t> first(interleaved, interleaved + sizeof(MeshVertex) + offsetof(MeshVertex, color) + 4);
    const auto* separate = reinterpret_cast<const std::uint8_t*>(&coordinates[2]);
    std::vector<std::uint8_t> second(separate, separate + 4 * sizeof(float));
    if (std::less<const void*>()(coordinates.data(), vertices.data())) {
        std::swap(first, second);
    }
    std::vector<std::uint8_t> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    vertices[1].x = 99.0f; // read at the draw: a later change is not seen
    EXPECT_EQ(gl().lastClientVertices(), expected);

    gl().drawArrays(GL_TRIANGLES, 0, 0);
    EXPECT_TRUE(gl().lastClientVertices().empty());
    gl().setRecordCalls(true);
}

} // namespace
} // namespace dravel::test::kagglhelpers
