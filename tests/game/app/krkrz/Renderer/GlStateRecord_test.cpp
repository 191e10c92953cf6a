// The state record in the GL backend seam, seen from the null backend: what
// a call asks that GL holds already does not reach it; a deleted name and
// the GUI library's drawing leave nothing behind that a later call trusts.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "NullGlTest.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"

namespace dravel::test::kagglstate {
namespace {

namespace krkrz = mirel::app::krkrz;

class GlStateRecord : public NullGlTest {
protected:
    void TearDown() override
    {
        krkrz::RendererGLSL::destroyShaderTable();
        NullGlTest::TearDown();
    }

    // A "simple" quad of a 64 x 64 picture, drawn into an 800 x 600 target.
    static std::unique_ptr<krkrz::ComponentMesh> pictureQuad()
    {
        const std::vector<std::uint8_t> pixels(std::size_t{64} * 64 * 4, 0x7F);
        auto mesh = std::make_unique<krkrz::ComponentMesh>(0);
        mesh->setTexture(krkrz::ComponentTexture::CreateTextureRO(0, 64, 64, pixels.data(), 1.0f, "pic", 0), 0);
        mesh->buildCenteredQuad(0xFFFFFFFFu, 0, false);
        return mesh;
    }
};

TEST_F(GlStateRecord, SameTextureBindSkipped)
{
    gl().activeTexture(GL_TEXTURE0);
    const std::uint32_t first = gl().genTexture();
    const std::uint32_t second = gl().genTexture();
    gl().bindTexture(GL_TEXTURE_2D, first);
    gl().bindTexture(GL_TEXTURE_2D, first);
    EXPECT_EQ(gl().countCalls("glBindTexture"), 1u);
    gl().bindTexture(GL_TEXTURE_2D, second);
    EXPECT_EQ(gl().countCalls("glBindTexture"), 2u);
    EXPECT_EQ(gl().boundTexture(0), second);

    // A draw path repeated: after the first draw only what changes between
    // draws reaches GL (the draw itself; here nothing else changes).
    krkrz::RendererGLSL::loadShaderTable();
    krkrz::FramebufferObject target(800, 600);
    ASSERT_TRUE(target.bind());
    const auto mesh = pictureQuad();
    const krkrz::MeshDrawParams params;
    mesh->draw(params);
    const std::size_t firstDraw = gl().calls().size();
    mesh->draw(params);
    const std::vector<std::string> names(gl().calls().begin() + static_cast<std::ptrdiff_t>(firstDraw),
                                         gl().calls().end());
    EXPECT_EQ(names, std::vector<std::string>{"glDrawArrays"});
    target.unbind();
}

TEST_F(GlStateRecord, DrawTurnsStraySwitchesBackOff)
{
    // A draw whose unit's switches are as the last draw left them sends only
    // the new binding; any switch changed since, on that unit or elsewhere,
    // is set again.
    krkrz::RendererGLSL::loadShaderTable();
    krkrz::FramebufferObject target(800, 600);
    ASSERT_TRUE(target.bind());
    const auto mesh = pictureQuad();
    const auto other = pictureQuad();
    const krkrz::MeshDrawParams params;
    mesh->draw(params);
    other->draw(params);
    std::size_t from = gl().calls().size();
    mesh->draw(params);
    const std::vector<std::string> names(gl().calls().begin() + static_cast<std::ptrdiff_t>(from), gl().calls().end());
    EXPECT_EQ(names, (std::vector<std::string>{"glBindTexture", "glDrawArrays"}));

    struct Stray {
        const char* what;
        std::uint32_t unit;
        std::uint32_t capability;
    };
    // Each left on by other code through the backend (the active unit
    // changed with it for the alpha test); the draw turns it off again.
    for (const Stray& stray : {Stray{"coordinate generation S", GL_TEXTURE0, GL_TEXTURE_GEN_S},
                               Stray{"coordinate generation Q", GL_TEXTURE0, GL_TEXTURE_GEN_Q},
                               Stray{"alpha test", GL_TEXTURE1, GL_ALPHA_TEST}}) {
        gl().activeTexture(stray.unit);
        gl().enable(stray.capability);
        ASSERT_TRUE(gl().isEnabled(stray.capability)) << stray.what;
        from = gl().calls().size();
        mesh->draw(params);
        EXPECT_FALSE(gl().isEnabled(stray.capability)) << stray.what;
        const std::vector<std::string> sent(gl().calls().begin() + static_cast<std::ptrdiff_t>(from),
                                            gl().calls().end());
        EXPECT_NE(std::find(sent.begin(), sent.end(), "glDisable"), sent.end()) << stray.what;
        EXPECT_EQ(gl().boundTexture(0), mesh->textureAt(0)->textureName()) << stray.what;
    }
    target.unbind();
}

TEST_F(GlStateRecord, DrawSetsStrayBlendAndDepthBack)
{
    // A mesh draw answers its depth and blend set-up from the record in one
    // look; whatever other code changed since is set again, each mode with
    // its own factors (mode 6 sets its colour pair for alpha as well, where
    // mode 1 differs).
    krkrz::RendererGLSL::loadShaderTable();
    krkrz::FramebufferObject target(800, 600);
    ASSERT_TRUE(target.bind());
    const auto mesh = pictureQuad();
    const krkrz::MeshDrawParams params;
    using Blend = krkrz::NullGlBackend::BlendState;
    struct Stray {
        const char* what;
        std::int32_t depthMode;
        std::int32_t blendMode;
        void (*change)(krkrz::NullGlBackend&);
        Blend wanted;
    };
    constexpr Blend kMode1{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE, GL_FUNC_ADD, true};
    constexpr Blend kMode4{GL_ONE, GL_ONE, GL_ONE, GL_ONE, GL_FUNC_ADD, true};
    constexpr Blend kMode6{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD,
                           false};
    for (const Stray& stray : {
             Stray{"blending off", 1, 1, [](krkrz::NullGlBackend& gl) { gl.disable(GL_BLEND); }, kMode1},
             Stray{"another equation", 1, 1, [](krkrz::NullGlBackend& gl) { gl.blendEquation(GL_MAX); }, kMode1},
             Stray{"other factors", 1, 4,
                   [](krkrz::NullGlBackend& gl) { gl.blendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE); }, kMode4},
             Stray{"mode 6's alpha pair", 1, 6,
                   [](krkrz::NullGlBackend& gl) {
                       gl.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE);
                   },
                   kMode6},
             Stray{"depth test on", 1, 1, [](krkrz::NullGlBackend& gl) { gl.enable(GL_DEPTH_TEST); }, kMode1},
             Stray{"depth test off", 0, 1, [](krkrz::NullGlBackend& gl) { gl.disable(GL_DEPTH_TEST); }, kMode1},
             Stray{"another depth function", 0, 1, [](krkrz::NullGlBackend& gl) { gl.depthFunc(GL_ALWAYS); }, kMode1},
         }) {
        mesh->uniforms.depthMode = stray.depthMode;
        mesh->uniforms.blendMode = stray.blendMode;
        mesh->draw(params);
        stray.change(gl());
        mesh->draw(params);
        const Blend& blend = gl().blend();
        EXPECT_TRUE(gl().isEnabled(GL_BLEND)) << stray.what;
        EXPECT_EQ(blend.equation, stray.wanted.equation) << stray.what;
        EXPECT_EQ(blend.sourceColor, stray.wanted.sourceColor) << stray.what;
        EXPECT_EQ(blend.destinationColor, stray.wanted.destinationColor) << stray.what;
        EXPECT_EQ(blend.sourceAlpha, stray.wanted.sourceAlpha) << stray.what;
        EXPECT_EQ(blend.destinationAlpha, stray.wanted.destinationAlpha) << stray.what;
        EXPECT_EQ(gl().isEnabled(GL_DEPTH_TEST), stray.depthMode == 0) << stray.what;
        if (stray.depthMode == 0) {
            EXPECT_EQ(gl().depthFunction(), static_cast<std::uint32_t>(GL_LEQUAL)) << stray.what;
        }
    }
    target.unbind();
}

TEST_F(GlStateRecord, DrawReadsTheVerticesItWasGiven)
{
    // Draws of meshes of different lengths, back to back: whatever the
    // record lets through, each draw reads its own vertices, however the
    // copy they are read from has grown or moved in between.
    krkrz::RendererGLSL::loadShaderTable();
    krkrz::FramebufferObject target(800, 600);
    ASSERT_TRUE(target.bind());
    const auto quad = pictureQuad();
    auto strip = pictureQuad();
    std::vector<krkrz::MeshVertex>& vertices = strip->mutableVertices();
    vertices.resize(4096, vertices.front());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].x = static_cast<float>(i);
    }
    const krkrz::MeshDrawParams params;
    // Position to colour of every vertex, as a draw of the simple program reads them.
    const auto bytesOf = [](const krkrz::ComponentMesh& mesh) {
        const auto* first = reinterpret_cast<const std::uint8_t*>(mesh.vertices().data());
        const std::size_t read = (mesh.vertices().size() - 1) * sizeof(krkrz::MeshVertex) +
                                 offsetof(krkrz::MeshVertex, color) + sizeof(std::uint32_t);
        return std::vector<std::uint8_t>(first, first + read);
    };
    for (krkrz::ComponentMesh* mesh : {quad.get(), strip.get(), quad.get(), strip.get()}) {
        mesh->draw(params);
        EXPECT_EQ(gl().lastClientVertices(), bytesOf(*mesh)) << mesh->vertices().size() << " vertices";
    }
    target.unbind();
}

TEST_F(GlStateRecord, DeletedTextureForgotten)
{
    gl().activeTexture(GL_TEXTURE0);
    const std::uint32_t texture = gl().genTexture();
    gl().bindTexture(GL_TEXTURE_2D, texture);
    gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl().deleteTexture(texture);
    EXPECT_EQ(gl().boundTexture(0), 0u);

    // The same name again (GL may hand it out to a new texture): bound and
    // set up in full, though the record held both values before the delete.
    gl().bindTexture(GL_TEXTURE_2D, texture);
    gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    EXPECT_EQ(gl().countCalls("glBindTexture"), 2u);
    EXPECT_EQ(gl().countCalls("glTexParameteri"), 2u);

    // Programs, buffers and framebuffers alike.
    const std::uint32_t program = gl().createProgram();
    gl().useProgram(program);
    gl().uniform1i(0, 3);
    gl().deleteProgram(program);
    gl().useProgram(program);
    gl().uniform1i(0, 3);
    EXPECT_EQ(gl().countCalls("glUseProgram"), 2u);
    EXPECT_EQ(gl().countCalls("glUniform1i"), 2u);
    const std::uint32_t buffer = gl().genBuffer();
    gl().bindBuffer(GL_ARRAY_BUFFER, buffer);
    gl().deleteBuffer(buffer);
    gl().bindBuffer(GL_ARRAY_BUFFER, buffer);
    EXPECT_EQ(gl().countCalls("glBindBuffer"), 2u);
    const std::uint32_t framebuffer = gl().genFramebuffer();
    gl().bindFramebuffer(framebuffer);
    gl().deleteFramebuffer(framebuffer);
    gl().bindFramebuffer(framebuffer);
    EXPECT_EQ(gl().countCalls("glBindFramebufferEXT"), 2u);
}

TEST_F(GlStateRecord, UnknownAfterGuiDraw)
{
    krkrz::RendererGLSL::loadShaderTable();
    krkrz::FramebufferObject target(800, 600);
    ASSERT_TRUE(target.bind());
    const auto mesh = pictureQuad();
    const krkrz::MeshDrawParams params;
    mesh->draw(params);
    const std::uint32_t program = gl().currentProgram();
    const std::uint32_t texture = gl().boundTexture(0);
    ASSERT_NE(program, 0u);
    ASSERT_NE(texture, 0u);

    // Control passes to the GUI library: what the renderer released reaches
    // GL first, then the GUI draws with state of its own.
    gl().markStateUnknown();
    EXPECT_EQ(gl().currentProgram(), 0u);
    EXPECT_EQ(gl().boundTexture(0), 0u);

    // Back to the renderer: the next draw sets its state in full.
    gl().markStateUnknown();
    const std::size_t from = gl().calls().size();
    mesh->draw(params);
    const std::vector<std::string> names(gl().calls().begin() + static_cast<std::ptrdiff_t>(from), gl().calls().end());
    for (const char* call : {"glUseProgram", "glBindTexture", "glActiveTexture", "glEnable", "glBlendFuncSeparate",
                             "glBlendEquation", "glUniformMatrix4fv", "glUniform1i", "glBindBuffer",
                             "glEnableVertexAttribArray", "glVertexAttribPointer", "glDrawArrays"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), call), names.end()) << call;
    }
    EXPECT_EQ(gl().currentProgram(), program);
    EXPECT_EQ(gl().boundTexture(0), texture);
    target.unbind();
}

} // namespace
} // namespace dravel::test::kagglstate
