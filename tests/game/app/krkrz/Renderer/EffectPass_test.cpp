/*
 * Checks which shader program a mesh draw picks, which uniforms it receives and how the bound
 * target shapes the model-view matrix, all on the null GL backend. The fixture builds a fresh
 * shader table and binds an 800 x 600 target before a test. A test then makes a one-quad mesh,
 * sets its name, uniforms or colour matrix and draws it. The expected program is looked up by name
 * in the table and compared with the program of the last recorded draw, so a draw must come before
 * any uniform is read.
 */
#include "game/app/krkrz/Renderer/EffectPass.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "NullGlTest.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"

namespace dravel::test::kageffects {
namespace {

namespace krkrz = mirel::app::krkrz;
using krkrz::ComponentMesh;
using krkrz::ComponentTexture;
using krkrz::Renderer;
using krkrz::RendererGLSL;

// Differs from the identity in its first element alone, which is enough to make a draw take a
// program with a colour matrix. The 0.5 is also what the uniform check looks for.
constexpr std::array<float, 16> kTinted{0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class EffectPass : public NullGlTest {
protected:
    // The table is dropped before it is loaded, so its programs are made for this test and not
    // carried over from an earlier one. The state manager belongs to the KAGService singleton, so
    // its blend mode outlives a test and is zeroed here and again in TearDown.
    void SetUp() override
    {
        NullGlTest::SetUp();
        RendererGLSL::destroyShaderTable();
        RendererGLSL::loadShaderTable();
        Renderer::setWindowSize(800, 600);
        target_ = std::make_unique<krkrz::FramebufferObject>(800, 600);
        target_->bind();
        stateManager()->blendmode_ = 0;
    }
    // The target and the shader table go before the base fixture is torn down, while its GL
    // backend is still set up for the test.
    void TearDown() override
    {
        stateManager()->blendmode_ = 0;
        target_.reset();
        RendererGLSL::destroyShaderTable();
        NullGlTest::TearDown();
    }
    static std::shared_ptr<krkrz::KAGStateManager<krkrz::KAGLayer>> stateManager()
    {
        return krkrz::KAGService::instance().stateManager();
    }
    // The default 1000 x 1000 picture is not a power of two, so its storage is 1024 x 1024 and
    // picture size and storage size can be told apart in the uniforms. The picture sits in unit 0.
    static std::unique_ptr<ComponentMesh> meshOf(const char* shader, int width = 1000, int height = 1000)
    {
        auto mesh = std::make_unique<ComponentMesh>(0);
        mesh->setTexture(std::make_shared<ComponentTexture>("pic", width, height), 0);
        mesh->buildCenteredQuad(0xFFFFFFFFu, 0, false);
        mesh->shaderName = shader;
        return mesh;
    }
    // A name the table lacks fails the test here. Without that, the 0 returned would equal the 0
    // that drawnProgram gives when nothing was drawn, and the comparison would pass.
    static std::uint32_t program(const char* name)
    {
        const krkrz::ShaderProgram* found = RendererGLSL::getProgram(name);
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr ? found->m_Program : 0;
    }
    // The program of the last draw, and the value it got for a uniform.
    static std::uint32_t drawnProgram() { return gl().draws().empty() ? 0 : gl().draws().back().program; }
    static std::vector<float> uniform(const char* name) { return gl().uniform(drawnProgram(), name); }

    std::unique_ptr<krkrz::FramebufferObject> target_;
};

TEST_F(EffectPass, BlurLevelChoosesProgram)
{
    struct Case {
        std::int32_t level;
        const char* withMatrix;
        const char* withoutMatrix;
    };
    // The levels sit at the edges of the ranges: 4 and 10 share blur4 while 11 moves on to blur6,
    // and 50 still takes blur12 while 51 takes blur14. Level 0 is no blur and falls to the simple
    // pair. Level 3 breaks the naming pattern, with blur paired to blur2ncm.
    const Case cases[] = {{0, "simple", "simplencm"},  {3, "blur", "blur2ncm"},     {4, "blur4", "blur4ncm"},
                          {10, "blur4", "blur4ncm"},   {11, "blur6", "blur6ncm"},   {21, "blur8", "blur8ncm"},
                          {31, "blur10", "blur10ncm"}, {41, "blur12", "blur12ncm"}, {50, "blur12", "blur12ncm"},
                          {51, "blur14", "blur14ncm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto mesh = meshOf("blur");
        mesh->uniforms.blurLevel = c.level;
        mesh->setColorMatrix(kTinted.data());
        mesh->draw({});
        EXPECT_EQ(drawnProgram(), program(c.withMatrix));
        // Putting the identity back is what selects the variant without a matrix; the mesh and its
        // blur level stay the same.
        mesh->colorMatrix = krkrz::kIdentityMatrix;
        mesh->draw({});
        EXPECT_EQ(drawnProgram(), program(c.withoutMatrix));
    }
    auto kinds = meshOf("blur");
    // Level 60 alone would give blur14ncm, as the last draw of this test shows. A kind other than
    // 0 overrides the level.
    kinds->uniforms.blurLevel = 60;
    kinds->uniforms.blurKind = 1;
    kinds->draw({});
    EXPECT_EQ(drawnProgram(), program("blurbncm"));
    kinds->uniforms.blurKind = 2;
    kinds->draw({});
    EXPECT_EQ(drawnProgram(), program("blur2ncm")) << "another kind keeps the blur program";

    // 1000 x 1000 picture in 1024 storage, divisor 1 in this process. The
    // page selector is the module's, which a blur tag of an earlier case
    // may have set: it is set here.
    kinds->uniforms.blurKind = 0;
    kinds->uniforms.blurMix = 0.75f;
    // The page is read during the draw, so the old value can be put back before the uniforms are
    // checked.
    const std::int32_t page = krkrz::Kag::blurPage();
    krkrz::Kag::setBlurPage(2);
    kinds->draw({});
    krkrz::Kag::setBlurPage(page);
    EXPECT_EQ(uniform("texelSizeDiv"), (std::vector<float>{1.0f / 1024.0f, 1.0f / 1024.0f}));
    // The limit lies half a texel inside the picture: (1000 - 0.5) / 1024, about 0.976.
    EXPECT_EQ(uniform("uvMax"), (std::vector<float>{999.5f / 1024.0f, 999.5f / 1024.0f}));
    EXPECT_EQ(uniform("blurLevel"), std::vector<float>{60.0f});
    EXPECT_EQ(uniform("blurTarget"), std::vector<float>{2.0f}) << "the Kag module's page selector";
    EXPECT_EQ(uniform("fInterpValue"), std::vector<float>{0.75f});
    EXPECT_EQ(RendererGLSL::getProgram("blur14ncm")->m_Program, drawnProgram());
    gl().markStateUnknown(); // the release reaches GL before other code draws
    EXPECT_EQ(gl().currentProgram(), 0u) << "the program is released after the draw";
}

TEST_F(EffectPass, SimpleBranchVariantsAndOutline)
{
    auto mesh = meshOf("simple");
    mesh->draw({});
    EXPECT_EQ(drawnProgram(), program("simplencm"));
    // A program without a matrix is never given that uniform, and the backend reports it as an
    // empty vector.
    EXPECT_TRUE(uniform("ColorMatrix").empty());

    mesh->setColorMatrix(kTinted.data());
    mesh->draw({});
    EXPECT_EQ(drawnProgram(), program("simple"));
    EXPECT_EQ(uniform("ColorMatrix")[0], 0.5f);

    stateManager()->blendmode_ = 1;
    mesh->draw({});
    EXPECT_EQ(drawnProgram(), program("simplecma1")) << "blend mode 1 asks for the alpha variant";
    stateManager()->blendmode_ = 0;
    // The mesh still holds the tinted matrix, so landing on simplencm shows that the flag wins
    // over the mesh's own matrix.
    krkrz::MeshDrawParams noMatrix;
    noMatrix.flags = krkrz::kDrawNoColorMatrix | krkrz::kDrawColorMatrixAlpha;
    mesh->draw(noMatrix);
    EXPECT_EQ(drawnProgram(), program("simplencm")) << "blend mode 0 clears bit 5; bit 4 drops the matrix";

    auto unknown = meshOf("no-such-effect");
    unknown->draw({});
    EXPECT_EQ(drawnProgram(), program("simplencm")) << "an unknown name draws as simple";

    // The outline adds a second draw after the filled one. The count is taken first because the
    // earlier draws of this test stay in the record.
    const std::size_t before = gl().draws().size();
    mesh->uniforms.outline = true;
    mesh->draw({});
    ASSERT_EQ(gl().draws().size(), before + 2);
    EXPECT_EQ(gl().draws().back().mode, static_cast<std::uint32_t>(GL_LINE_STRIP));
}

// An empty name is logged and skipped. The listed names are skipped too, even blur6, which is a
// program in the table: it is reached through the name blur with a level, not by naming it on a
// mesh.
TEST_F(EffectPass, EmptyNameAndDrawlessNamesDrawNothing)
{
    CapturingSink sink;
    auto mesh = meshOf("");
    mesh->draw({});
    EXPECT_TRUE(gl().draws().empty());
    EXPECT_TRUE(sink.contains("!\"固定パイプラインは廃止されました\""));
    for (const char* name : {"font", "clear", "fontedge", "blur6"}) {
        mesh->shaderName = name;
        mesh->draw({});
        EXPECT_TRUE(gl().draws().empty()) << name;
        gl().markStateUnknown(); // the release reaches GL before other code draws
        EXPECT_EQ(gl().currentProgram(), 0u) << name;
    }
}

TEST_F(EffectPass, NamedEffectsTakeTheirUniforms)
{
    // The two textures differ in size so the source of uvMax shows: 100 x 60 is stored as 128 x
    // 64, giving 0.78125 and 0.9375.
    auto scroll = meshOf("scroll", 300, 200);
    scroll->setTexture(std::make_shared<ComponentTexture>("second", 100, 60), 1);
    scroll->uniforms.scrollVertical = 1;
    scroll->draw({});
    EXPECT_EQ(drawnProgram(), program("scroll"));
    EXPECT_EQ(uniform("uvMax"), (std::vector<float>{100.0f / 128.0f, 60.0f / 64.0f})) << "from the second texture";
    EXPECT_EQ(uniform("vert"), std::vector<float>{1.0f});

    // The limits expected for this 802 x 602 picture are 800 and 600 over 1024, two pixels short
    // each way. ScaleW and Cycle build on them: 0.78125 * 0.00125 is about 0.000977, and 0.5859375
    // * 2 is 1.171875. The level passes through as Per.
    auto haze = meshOf("haze", 802, 602);
    krkrz::MeshHazeValues values;
    values.cycle = 2.0f;
    values.level = 0.5f;
    haze->setHazeValues(values);
    haze->draw({});
    EXPECT_EQ(drawnProgram(), program("haze"));
    EXPECT_EQ(uniform("uvMax"), (std::vector<float>{800.0f / 1024.0f, 600.0f / 1024.0f}));
    EXPECT_FLOAT_EQ(uniform("ScaleW")[0], 800.0f / 1024.0f * 0.00125f);
    EXPECT_FLOAT_EQ(uniform("Cycle")[0], 600.0f / 1024.0f * 2.0f);
    EXPECT_FLOAT_EQ(uniform("Per")[0], 0.5f);

    // The size uniform is 1280 x 960 although the picture is 1000 x 1000 and the target 800 x 600,
    // so it follows neither. The picture is not bound to unit 0.
    auto noise = meshOf("noise");
    noise->uniforms.noiseSeeds = {1.0f, 2.0f, 3.0f};
    noise->draw({});
    EXPECT_EQ(drawnProgram(), program("noise"));
    EXPECT_EQ(uniform("originalSize"), (std::vector<float>{1280.0f, 960.0f}));
    EXPECT_EQ(uniform("SeedB"), std::vector<float>{3.0f});
    EXPECT_EQ(gl().boundTexture(0), 0u);

    // A power-of-two picture has no padding in its storage. The bias is two texels of the width, 2
    // / 512, and the height of 256 plays no part.
    auto defocus = meshOf("defocus", 512, 256);
    defocus->uniforms.defocus = 0.5f;
    defocus->draw({});
    EXPECT_EQ(drawnProgram(), program("defocus"));
    EXPECT_EQ(uniform("uvOffset"), std::vector<float>{0.5f});
    EXPECT_EQ(uniform("bias"), std::vector<float>{2.0f / 512.0f});
}

TEST_F(EffectPass, ProgramsFollowTheTableAndTheMeshName)
{
    auto mesh = meshOf("simple");
    mesh->draw({});
    const std::uint32_t first = program("simplencm");
    EXPECT_EQ(drawnProgram(), first);

    // Drawing with no table must not reach the programs it had.
    RendererGLSL::destroyShaderTable();
    const std::size_t before = gl().draws().size();
    mesh->draw({});
    EXPECT_EQ(gl().draws().size(), before) << "no program, no draw";

    // The same mesh must find the new program. One that kept the old program number after the
    // reload would fail the check against the first.
    RendererGLSL::loadShaderTable();
    mesh->draw({});
    EXPECT_EQ(drawnProgram(), program("simplencm"));
    EXPECT_NE(drawnProgram(), first) << "the reloaded table's program";

    // A renamed mesh changes program on its next draw, back and forth.
    for (const char* name : {"wave", "mosaic", "wave", "no-such-effect", "stretch"}) {
        mesh->shaderName = name;
        mesh->draw({});
        const bool known = RendererGLSL::getProgram(name) != nullptr;
        EXPECT_EQ(drawnProgram(), program(known ? name : "simplencm")) << name;
    }
}

// The matrix is worked out anew at a draw from whatever target is bound then, so the steps below
// change the binding and draw the same mesh again.
TEST_F(EffectPass, TargetShapesTheMatrix)
{
    auto mesh = meshOf("simple");
    mesh->draw({});
    EXPECT_FLOAT_EQ(krkrz::effectModelView()[5], 800.0f / 600.0f) << "y by the target's aspect";

    // Mode 1 adds 120 pixels to each side length, making 920 x 720. The x scale becomes 800 / 920,
    // about 0.87, and the y scale 800 / 720, about 1.11.
    krkrz::FramebufferObject margin(800, 600, 1);
    ASSERT_TRUE(margin.bind());
    mesh->draw({});
    EXPECT_FLOAT_EQ(krkrz::effectModelView()[0], 800.0f / 920.0f);
    EXPECT_FLOAT_EQ(krkrz::effectModelView()[5], 800.0f / 920.0f * (920.0f / 720.0f));
    margin.unbind();

    // Nothing bound: the window's viewport gives the aspect.
    target_->unbind();
    gl().viewport(0, 0, 800, 400);
    mesh->draw({});
    EXPECT_FLOAT_EQ(krkrz::effectModelView()[5], 2.0f);

    // Bit 3 moves the vertices 60 pixels left and up, for good.
    const float x = mesh->vertices()[0].x;
    krkrz::MeshDrawParams shifted;
    shifted.flags = krkrz::kDrawMarginShift;
    mesh->draw(shifted);
    EXPECT_FLOAT_EQ(mesh->vertices()[0].x, x - 120.0f / 800.0f);
    mesh->draw({});
    EXPECT_FLOAT_EQ(mesh->vertices()[0].x, x - 120.0f / 800.0f);
    // Leaves the target bound, as SetUp did and as TearDown finds it after the other tests.
    target_->bind();
}

} // namespace
} // namespace dravel::test::kageffects
