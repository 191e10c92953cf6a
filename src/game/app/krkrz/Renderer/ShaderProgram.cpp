/*
 * Compiles and links one GLSL program, remembers where its uniforms live and draws vertices with
 * it. The constructor finds the sources and runs CreateShader, which creates both stages, fixes
 * the attribute locations, links, and then copies the uniform locations into a flat list that the
 * setters search. Draws copy their vertices into one array shared by all programs, so the
 * attribute pointers can often stay as they are. The setters and draws act on the program GL has
 * in use, so it must be selected first.
 */
#include "game/app/krkrz/Renderer/ShaderProgram.h"

#include <GL/glew.h>

#include <string_view>

#include "game/app/krkrz/Renderer/BuiltInGlsl.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/krkrz/Renderer/ShaderProgramKinds.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kProgramLogSource = "RendererGLSL";
constexpr const char* kCreateShader = "mirel::app::krkrz::ShaderProgram::CreateShader";

// Strips the four-character ".fsh" to get the built-in name: "blur2.fsh" gives "blur2". A null
// name, another suffix, a bare ".fsh" or an unknown name gives empty sources.
GlslSources sourcesFor(const char* fragmentFile)
{
    constexpr std::string_view kSuffix = ".fsh";
    std::string_view name = fragmentFile != nullptr ? fragmentFile : "";
    if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix) {
        return {};
    }
    name.remove_suffix(kSuffix.size());
    return builtInGlsl(name).value_or(GlslSources{});
}

// Every draw reads its vertices from one array, copied in: its address
// mostly stays, so the attribute pointers are set once for many draws.
// Main thread only, as every draw.
std::vector<MeshVertex>& vertexStream()
{
    static std::vector<MeshVertex> stream;
    return stream;
}

} // namespace

ShaderProgram::ShaderProgram(const char* vertexFile, const char* fragmentFile)
{
    const GlslSources sources = sourcesFor(fragmentFile);
    // The result is dropped here; a failed build shows only as m_Program staying 0.
    CreateShader(vertexFile, sources.vertex, fragmentFile, sources.fragment);
}

std::int32_t ShaderProgram::CreateShader(const char* vertexFile, const std::string& vertexSource,
                                         const char* fragmentFile, const std::string& fragmentSource)
{
    // Null means GL made no shader object. A stage that merely failed to compile is not null and
    // goes on to the link, which reports the failure.
    vertexStage_ = ShaderStage::create(GL_VERTEX_SHADER, vertexSource);
    if (!vertexStage_) {
        debug::gameLog(orlet::OlLogLevel::Info, kProgramLogSource, __LINE__, "Vertex Shader error %s: %s",
                       kCreateShader, fragmentFile);
        return 0;
    }
    fragmentStage_ = ShaderStage::create(GL_FRAGMENT_SHADER, fragmentSource);
    fragmentUniforms_.clear();
    if (!fragmentStage_) {
        debug::gameLog(orlet::OlLogLevel::Info, kProgramLogSource, __LINE__, "Fragment Shader Error %s: %s",
                       kCreateShader, fragmentFile);
        return 0;
    }
    GlBackend& gl = GlBackend::current();
    m_Program = gl.createProgram();
    gl.attachShader(m_Program, vertexStage_->shader());
    // Declaration order decides the locations: aPosition 0, aTexcoord 1,
    // aColor 2, aTexcoord2 3 in every built-in vertex stage.
    const std::vector<std::string>& attributes = vertexStage_->attributeNames();
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        // Bound locations take effect at the link, so this must come before linkProgram.
        // drawVertices relies on them, as it addresses the attributes by the fixed indices 0 to 3.
        gl.bindAttribLocation(m_Program, static_cast<std::uint32_t>(i), attributes[i].c_str());
        vertexStage_->attributeLocations()[attributes[i]] = static_cast<std::int32_t>(i);
    }
    gl.attachShader(m_Program, fragmentStage_->shader());
    gl.linkProgram(m_Program);
    if (gl.getProgramiv(m_Program, GL_LINK_STATUS) == GL_FALSE) {
        debug::gameLog(orlet::OlLogLevel::Info, kProgramLogSource, __LINE__, "Error: Shader Link %s: %s", kCreateShader,
                       vertexFile);
        RendererGL::checkGLError("", kProgramLogSource, __LINE__);
        // Deletes both shaders while the backend is at hand; clearing m_Program below is what
        // makes RendererGLSL::getProgram treat this program as absent.
        destroyStages();
        gl.deleteProgram(m_Program);
        m_Program = 0;
        return -1;
    }
    for (ShaderStage* stage : {vertexStage_.get(), fragmentStage_.get()}) {
        for (const std::string& name : stage->uniformNames()) {
            // Locations exist only after a successful link. GL gives -1 for a uniform the linker
            // dropped as unused; it is stored like any other, and the setters then skip it.
            stage->uniformLocations()[name] = gl.getUniformLocation(m_Program, name.c_str());
        }
    }
    for (const auto& [name, location] : fragmentStage_->uniformLocations()) {
        fragmentUniforms_.push_back({name, UniformName::hashOf(name), location});
    }
    modelViewLocation_ = ShaderStage::findLocation(vertexStage_->uniformLocations(), "uModelView");
    // Searches fragmentUniforms_, so it has to follow the loop that fills the list.
    colorMatrixLocation_ = fragmentLocation("ColorMatrix");
    // The linked program no longer needs the shader objects. The stages themselves stay for their
    // name and location tables.
    vertexStage_->deleteShader();
    fragmentStage_->deleteShader();
    return 0;
}

// Leaves m_Program alone: a linked program stays linked, but its setters do nothing from here on
// because no location is left.
void ShaderProgram::destroyStages()
{
    vertexStage_.reset();
    fragmentStage_.reset();
    modelViewLocation_ = -1;
    colorMatrixLocation_ = -1;
    fragmentUniforms_.clear();
}

void ShaderProgram::draw(std::int32_t primitive, std::int32_t unused, const std::vector<MeshVertex>& vertices) const
{
    // A bare program (the "clear" shader) draws nothing.
    (void)primitive;
    (void)unused;
    (void)vertices;
}

void ShaderProgram::drawVertices(std::int32_t primitive, const std::vector<MeshVertex>& vertices, bool secondCoordinate)
{
    if (vertices.empty()) {
        return;
    }
    std::vector<MeshVertex>& stream = vertexStream();
    // Must come before the address of the first vertex is taken: growing beyond the capacity moves
    // the array, and the old attribute pointers then no longer match.
    stream.assign(vertices.begin(), vertices.end());
    GlBackend& gl = GlBackend::current();
    constexpr auto kStride = static_cast<std::int32_t>(sizeof(MeshVertex));
    const MeshVertex& first = stream.front();
    // Position, texture coordinate, colour and the second coordinate.
    const GlStateRecord::ClientAttribute attributes[] = {
        {4, GL_FLOAT, false, &first.x},
        {2, GL_FLOAT, false, &first.u},
        {4, GL_UNSIGNED_BYTE, true, &first.color},
        {2, GL_FLOAT, false, &first.mu},
    };
    const std::uint32_t used = secondCoordinate ? 4 : 3;
    // As the last draw left them, mostly: one look at the record then.
    if (!gl.clientAttributesInPlace(attributes, used, kStride)) {
        // With no buffer bound, GL reads the pointers below as client memory addresses; with one
        // bound it would take them as offsets into that buffer.
        gl.bindBuffer(GL_ARRAY_BUFFER, 0);
        for (std::uint32_t index = 0; index < used; ++index) {
            const GlStateRecord::ClientAttribute& attribute = attributes[index];
            gl.enableVertexAttribArray(index);
            gl.vertexAttribPointer(index, attribute.size, attribute.type, attribute.normalized, kStride,
                                   attribute.pointer);
        }
    }
    RendererGL::drawArrays(primitive, static_cast<std::int32_t>(stream.size()));
    for (std::uint32_t index = 0; index < used; ++index) {
        gl.disableVertexAttribArray(index);
    }
}

bool ShaderProgram::redrawFits(std::size_t vertices)
{
    // A larger copy would move the array the attributes point into.
    const std::vector<MeshVertex>& stream = vertexStream();
    // Capacity counts, not the size of the last draw: if the array once grew to 100 vertices and
    // the last draw had 6, then 60 still fit. An empty array means there is no earlier draw to
    // repeat.
    return vertices != 0 && !stream.empty() && vertices <= stream.capacity();
}

// Tries the remembered text address first, then the hash, and compares the strings only when the
// hashes agree, which rules out collisions. The same name written at another address misses the
// first test once, and its address is then remembered instead. The result is -1 for an unlisted
// name as well as for a listed one without a location.
std::int32_t ShaderProgram::fragmentLocation(UniformName name) const
{
    for (const LocatedUniform& uniform : fragmentUniforms_) {
        if (uniform.matched == name.text().data()) {
            return uniform.location;
        }
        if (uniform.hash == name.hash() && uniform.name == name.text()) {
            uniform.matched = name.text().data();
            return uniform.location;
        }
    }
    return -1;
}

// The matrix belongs to the vertex stage, whose uniforms are not in fragmentUniforms_, so its
// location is kept separately.
void ShaderProgram::setModelView(const float* matrix) const
{
    if (modelViewLocation_ >= 0) {
        GlBackend::current().uniformMatrix4fv(modelViewLocation_, matrix);
    }
}

void ShaderProgram::setColorMatrix(const float* matrix) const
{
    if (colorMatrixLocation_ >= 0) {
        GlBackend::current().uniformMatrix4fv(colorMatrixLocation_, matrix);
    }
}

void ShaderProgram::setUniformInt(UniformName name, std::int32_t value) const
{
    const std::int32_t location = fragmentLocation(name);
    if (location >= 0) {
        GlBackend::current().uniform1i(location, value);
    }
}

void ShaderProgram::setUniformFloat(UniformName name, float value) const
{
    const std::int32_t location = fragmentLocation(name);
    if (location >= 0) {
        GlBackend::current().uniform1f(location, value);
    }
}

void ShaderProgram::setUniformVec2(UniformName name, float x, float y) const
{
    const std::int32_t location = fragmentLocation(name);
    if (location >= 0) {
        GlBackend::current().uniform2f(location, x, y);
    }
}

// `values` must point to at least four floats.
void ShaderProgram::setUniformVec4(UniformName name, const float* values) const
{
    const std::int32_t location = fragmentLocation(name);
    if (location >= 0) {
        GlBackend::current().uniform4fv(location, values);
    }
}

// `values` must point to at least nine floats.
void ShaderProgram::setUniformMat3(UniformName name, const float* values) const
{
    const std::int32_t location = fragmentLocation(name);
    if (location >= 0) {
        GlBackend::current().uniformMatrix3fv(location, values);
    }
}

void SimpleShader::draw(std::int32_t primitive, std::int32_t unused, const std::vector<MeshVertex>& vertices) const
{
    (void)unused;
    drawVertices(primitive, vertices, false);
}

void SimpleShader::redraw(std::int32_t primitive, const std::vector<MeshVertex>& vertices) const
{
    std::vector<MeshVertex>& stream = vertexStream();
    // Keeps the array's address only if redrawFits accepted this count beforehand. No attribute
    // pointer is set here, so a moved array would leave GL reading the old memory.
    stream.assign(vertices.begin(), vertices.end());
    // The three attributes draw feeds: position, coordinate and colour.
    GlBackend::current().drawAsBefore(RendererGL::primitiveMode(primitive), static_cast<std::int32_t>(stream.size()),
                                      3);
}

// UniversalShader, MosaicShader and ScrollShader draw through this too.
void CrossfadeShader::draw(std::int32_t primitive, std::int32_t unused, const std::vector<MeshVertex>& vertices) const
{
    (void)unused;
    drawVertices(primitive, vertices, true);
}

} // namespace mirel::app::krkrz
