// The named-shader registry and the program object on the null GL backend:
// the table's rows and classes, attribute binding in declaration order,
// uniform locations after the link, link failures, the use/get rules and
// the vertex layout a draw points GL at.
#include "game/app/krkrz/Renderer/RendererGLSL.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "CapturingSink.h"
#include "NullGlTest.h"
#include "game/app/krkrz/Renderer/ShaderProgramKinds.h"

namespace dravel::test::kagshaders {
namespace {

using mirel::app::krkrz::MeshVertex;
using mirel::app::krkrz::RendererGLSL;
using mirel::app::krkrz::ShaderProgram;
using mirel::app::krkrz::ShaderStage;

class ShaderRegistry : public NullGlTest {
protected:
    void SetUp() override
    {
        NullGlTest::SetUp();
        // The table outlives a fixture object, so it is emptied here to make the next load really
        // compile. The base setup runs first, so GL calls made while emptying meet the test's
        // backend.
        RendererGLSL::destroyShaderTable();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the programs go while the test's backend is still in place.
        RendererGLSL::destroyShaderTable();
        NullGlTest::TearDown();
    }
};

// Compares the dynamic type exactly, so a class derived from one of those listed would not count
// as it. Whatever matches none, including the plain base class, comes back as "bare".
std::string className(const ShaderProgram& program)
{
    using namespace mirel::app::krkrz;
    const std::type_info& type = typeid(program);
    return type == typeid(SimpleShader)      ? "simple"
           : type == typeid(CrossfadeShader) ? "crossfade"
           : type == typeid(UniversalShader) ? "universal"
           : type == typeid(MosaicShader)    ? "mosaic"
           : type == typeid(ScrollShader)    ? "scroll"
                                             : "bare";
}

TEST_F(ShaderRegistry, LoadsTheTableOnce)
{
    EXPECT_TRUE(RendererGLSL::loadShaderTable());
    const auto table = RendererGLSL::table();
    // Fatal on a wrong size, because rows 13 and 32 are indexed next and 32 is the last valid
    // index.
    ASSERT_EQ(table.size(), 33u);
    EXPECT_STREQ(table[13].name, "blur");
    EXPECT_STREQ(table[13].source, "blur2");
    EXPECT_STREQ(table[32].name, "defocus");
    EXPECT_EQ(RendererGLSL::registry().size(), 33u);
    for (const auto& row : table) {
        EXPECT_NE(RendererGLSL::getProgram(row.name), nullptr) << row.name;
    }
    // Lookup goes by a row's name column and not its source column: row 13 is found as "blur"
    // although its files are called "blur2".
    EXPECT_EQ(RendererGLSL::getProgram("blur2"), nullptr) << "blur2 names sources, not a program";
    EXPECT_EQ(RendererGLSL::registry().count("blur2"), 0u);

    const std::pair<const char*, const char*> classes[] = {
        {"clear", "bare"},          {"simple", "simple"},       {"font", "simple"},
        {"universal", "universal"}, {"crossfade", "crossfade"}, {"mosaic", "mosaic"},
        {"scroll", "scroll"},       {"blurbncm", "simple"},     {"stretch", "simple"}};
    for (const auto& [name, kind] : classes) {
        EXPECT_EQ(className(*RendererGLSL::registry().at(name)), kind) << name;
    }

    const std::size_t compiled = gl().countCalls("glCompileShader");
    // One vertex and one fragment shader for each row: 33 x 2 = 66.
    EXPECT_EQ(compiled, 66u);
    RendererGLSL::loadShaderTable();
    EXPECT_EQ(gl().countCalls("glCompileShader"), compiled) << "a second load compiles nothing";
}

TEST_F(ShaderRegistry, AttributesBindInDeclarationOrderAndUniformsAfterTheLink)
{
    RendererGLSL::loadShaderTable();
    const ShaderProgram* crossfade = RendererGLSL::getProgram("crossfade");
    ASSERT_NE(crossfade, nullptr);
    // The index is the attribute's position among the declarations, so reordering them in the
    // vertex source changes these numbers.
    const std::vector<std::pair<std::uint32_t, std::string>> bound{
        {0, "aPosition"}, {1, "aTexcoord"}, {2, "aColor"}, {3, "aTexcoord2"}};
    EXPECT_EQ(gl().attributeBindings(crossfade->m_Program), bound);
    EXPECT_EQ(ShaderStage::findLocation(crossfade->vertexStage()->attributeLocations(), "aTexcoord2"), 3);
    EXPECT_EQ(crossfade->vertexStage()->shader(), 0u) << "GL shaders are deleted after the link";
    const auto& uniforms = crossfade->fragmentStage()->uniformNames();
    EXPECT_EQ(uniforms, (std::vector<std::string>{"ColorMatrix", "texture1", "texture2", "fInterpValue"}));
    // The location's value is left to the link, so only its sign is checked. A name that the stage
    // does not declare gives -1, as "vague" does next.
    EXPECT_GE(ShaderStage::findLocation(crossfade->fragmentStage()->uniformLocations(), "fInterpValue"), 0);
    EXPECT_EQ(ShaderStage::findLocation(crossfade->fragmentStage()->uniformLocations(), "vague"), -1);

    // The setters reach the fragment stage's locations; unknown names do nothing.
    RendererGLSL::useProgram("crossfade");
    crossfade->setUniformFloat("fInterpValue", 0.25f);
    crossfade->setUniformFloat("noSuchUniform", 9.0f);
    EXPECT_EQ(gl().uniform(crossfade->m_Program, "fInterpValue"), std::vector<float>{0.25f});
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    crossfade->setModelView(identity);
    EXPECT_EQ(gl().uniform(crossfade->m_Program, "uModelView").size(), 16u);
}

// Needs no fixture, since the scanner works on plain text and appends to the two lists without GL.
TEST(ShaderStageScanner, ReadsNamesOfLinesThatStartWithADeclaration)
{
    std::vector<std::string> attributes;
    std::vector<std::string> uniforms;
    // The keyword must stand in the first column and be followed by white space, which rules out
    // the indented line and "uniforms". Tabs and repeated spaces both separate the words. The name
    // runs to the last ';' of its line: "ColorMatrix;;" keeps one, "a;b" gives "a", and "plain"
    // without any is taken whole. The same cut drops the '\r' after aPosition.
    ShaderStage::scanDeclarations(
        "attribute vec2 aTexcoord;\n\n"
        "attribute\tvec4   aPosition;\r\n"
        "uniform mat4 ColorMatrix;;\n"
        "uniform float a;b\n"
        "uniform int plain\n"
        "  uniform float indented;\n"
        "varying vec4 colorVarying;\n"
        "uniforms float notOne;",
        attributes, uniforms);
    EXPECT_EQ(attributes, (std::vector<std::string>{"aTexcoord", "aPosition"}));
    EXPECT_EQ(uniforms, (std::vector<std::string>{"ColorMatrix;", "a", "plain"})) << "cut at the last ';'";
}

TEST_F(ShaderRegistry, UseAndGetFollowTheLinkState)
{
    CapturingSink sink;
    RendererGLSL::loadShaderTable();
    const ShaderProgram* simple = RendererGLSL::getProgram("simple");
    ASSERT_NE(simple, nullptr);
    RendererGLSL::useProgram("simple");
    EXPECT_EQ(gl().currentProgram(), simple->m_Program);
    // The cast lets the braced list deduce a single element type; a bare nullptr beside string
    // literals would not compile.
    for (const char* name : {static_cast<const char*>(nullptr), "nothing", "blur2"}) {
        // Binds a real program again before each case, otherwise the 0 left by the previous case
        // would satisfy the check.
        RendererGLSL::useProgram("simple");
        RendererGLSL::useProgram(name);
        gl().markStateUnknown(); // the release reaches GL before other code draws
        EXPECT_EQ(gl().currentProgram(), 0u) << (name ? name : "null");
    }
    EXPECT_FALSE(sink.contains("-> error"));

    // A fragment file outside the table gives empty sources: the compile
    // fails (standard error, info log, assertion) and the link after it.
    sink.clear();
    // The compile error goes to standard error and not to the sink, so it needs its own capture.
    testing::internal::CaptureStderr();
    const mirel::app::krkrz::SimpleShader broken("missing.vsh", "missing.fsh");
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_NE(stderrText.find("Compile error in shader.\n"), std::string::npos);
    EXPECT_TRUE(sink.contains("Shader Info Log\n0:1(1): error: no main function"));
    EXPECT_TRUE(sink.contains("[false] <mirel assertion failed>"));
    EXPECT_TRUE(sink.contains("Error: Shader Link mirel::app::krkrz::ShaderProgram::CreateShader: missing.vsh"));
    // A failed build does not throw: it leaves an object with program 0 and null stages, which
    // callers have to test for before using either.
    EXPECT_EQ(broken.m_Program, 0u);
    EXPECT_EQ(broken.vertexStage(), nullptr);
    EXPECT_EQ(broken.fragmentStage(), nullptr);
    // The object is still alive here, so this one deletion comes from the failed construction and
    // not from the destructor.
    EXPECT_EQ(gl().countCalls("glDeleteProgram"), 1u);
}

TEST_F(ShaderRegistry, SettersReachOnlyTheUniformsOfLiveStages)
{
    const mirel::app::krkrz::SimpleShader simple("simple.vsh", "simple.fsh");
    mirel::app::krkrz::SimpleShader program("simplencm.vsh", "simplencm.fsh");
    ASSERT_NE(program.m_Program, 0u);
    gl().useProgram(program.m_Program);
    // Only element 0 is set and the rest are zero, so reading [0] back tells which matrix was
    // written last: 1 for first, 2 for second.
    const std::array<float, 16> first{1.0f};
    const std::array<float, 16> second{2.0f};
    program.setModelView(first.data());
    program.setColorMatrix(first.data());
    program.setUniformInt("texture", 5);
    program.setUniformInt("ColorVector", 5);
    EXPECT_EQ(gl().uniform(program.m_Program, "uModelView")[0], 1.0f);
    EXPECT_TRUE(gl().uniform(program.m_Program, "ColorMatrix").empty()) << "the ncm stage has none";
    // The backend reports uniform values as floats, so the integer 5 reads back as 5.0.
    EXPECT_EQ(gl().uniform(program.m_Program, "texture"), std::vector<float>{5.0f});
    EXPECT_TRUE(gl().uniform(program.m_Program, "ColorVector").empty());

    gl().useProgram(simple.m_Program);
    // The same setter does write where the stage declares ColorMatrix, so the empty result above
    // comes from the missing uniform.
    simple.setColorMatrix(second.data());
    EXPECT_EQ(gl().uniform(simple.m_Program, "ColorMatrix")[0], 2.0f);

    gl().useProgram(program.m_Program);
    // Dropping the stages drops the locations the setters look up, while the GL program stays
    // readable. The second matrix is therefore not written and element 0 remains 1.
    program.destroyStages();
    program.setModelView(second.data());
    EXPECT_EQ(gl().uniform(program.m_Program, "uModelView")[0], 1.0f) << "no stage, no uniform";
}

TEST_F(ShaderRegistry, DrawsFromClientMemoryWithTheVertexLayout)
{
    RendererGLSL::loadShaderTable();
    std::vector<MeshVertex> quad(4);
    for (std::size_t i = 0; i < quad.size(); ++i) {
        quad[i].x = static_cast<float>(i);
        // Gives each vertex its own colour bytes, 0x01020304, 0x02040608 and so on, so a wrong
        // stride or order shows in the byte comparison.
        quad[i].color = 0x01020304u * static_cast<std::uint32_t>(i + 1);
    }
    // The first argument selects the primitive: 1 is recorded as a triangle strip and 2 as
    // separate triangles.
    RendererGLSL::getProgram("simple")->draw(1, 0, quad);
    RendererGLSL::getProgram("universal")->draw(2, 0, quad);
    // The vertices reach GL as the list holds them (up to the last attribute
    // of the last vertex).
    const std::vector<std::uint8_t>& read = gl().lastClientVertices();
    // More than three whole vertices means the read got into the fourth. It may stop short of the
    // full list: with a stride of 48 and the last attribute ending at byte 36, that is 3 x 48 + 36
    // = 180 bytes.
    ASSERT_GT(read.size(), 3 * sizeof(MeshVertex));
    EXPECT_TRUE(std::equal(read.begin(), read.end(), reinterpret_cast<const std::uint8_t*>(quad.data())));
    RendererGLSL::getProgram("clear")->draw(1, 0, quad);
    RendererGLSL::getProgram("simple")->draw(1, 0, {});
    // Fatal, because draws 0 and 1 are indexed below.
    ASSERT_EQ(gl().draws().size(), 2u) << "clear and an empty list draw nothing";

    const auto& simple = gl().draws()[0];
    EXPECT_EQ(simple.mode, static_cast<GLenum>(GL_TRIANGLE_STRIP));
    EXPECT_EQ(simple.count, 4);
    ASSERT_EQ(simple.enabledAttributes.size(), 3u);
    const auto& universal = gl().draws()[1];
    EXPECT_EQ(universal.mode, static_cast<GLenum>(GL_TRIANGLES));
    ASSERT_EQ(universal.enabledAttributes.size(), 4u);
    // Client-memory attributes carry real addresses, so offsets are measured from attribute 0,
    // which starts the vertex.
    const auto* base = static_cast<const char*>(universal.enabledAttributes.at(0).pointer);
    struct Layout {
        std::uint32_t index;
        int size;
        GLenum type;
        bool normalized;
        long offset;
    };
    // Each offset follows from the sizes before it: four floats end at 16, two floats at 24, four
    // colour bytes at 28. The second texture coordinate ends at 36, inside the 48-byte stride.
    // Colour is the only normalized entry, so its bytes 0-255 arrive as 0-1.
    const Layout layout[] = {{0, 4, GL_FLOAT, false, 0},
                             {1, 2, GL_FLOAT, false, 16},
                             {2, 4, GL_UNSIGNED_BYTE, true, 24},
                             {3, 2, GL_FLOAT, false, 28}};
    for (const Layout& l : layout) {
        const auto& attribute = universal.enabledAttributes.at(l.index);
        EXPECT_EQ(attribute.size, l.size) << l.index;
        EXPECT_EQ(attribute.type, l.type) << l.index;
        EXPECT_EQ(attribute.normalized, l.normalized) << l.index;
        EXPECT_EQ(attribute.stride, 48) << l.index;
        EXPECT_EQ(static_cast<const char*>(attribute.pointer) - base, l.offset) << l.index;
    }
    // Every attribute enabled for a draw is disabled after it, before other code draws.
    gl().markStateUnknown();
    // Compares totals over all the draws of this test, so it would not notice a disable that hit
    // the wrong index.
    EXPECT_EQ(gl().countCalls("glEnableVertexAttribArray"), gl().countCalls("glDisableVertexAttribArray"));
}

} // namespace
} // namespace dravel::test::kagshaders
