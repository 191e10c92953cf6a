/*
 * Turns GLSL source into a GL shader object and collects the names of the attributes and uniforms
 * it declares. Creation scans the text line by line before compiling, so the names are there
 * whatever the compiler says. The owning program later fills in the locations and deletes the
 * shader after the link, while the name tables live on with the stage.
 */
#include "game/app/krkrz/Renderer/ShaderStage.h"

#include <GL/glew.h>

#include <cstdio>

#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"
#include "game/app/krkrz/base/KAGSplitString.h"
#include "game/app/krkrz/Renderer/GlBackend.h"

namespace mirel::app::krkrz {
namespace {

constexpr std::int32_t kInfoLogCapacity = 2048;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The token at `pos` after any blanks; `pos` moves past it.
std::string_view nextToken(std::string_view line, std::size_t& pos)
{
    // At the end of the line both loops stop at once and the token is empty.
    while (pos < line.size() && isBlank(line[pos])) {
        ++pos;
    }
    const std::size_t start = pos;
    while (pos < line.size() && !isBlank(line[pos])) {
        ++pos;
    }
    return line.substr(start, pos - start);
}

} // namespace

std::unique_ptr<ShaderStage> ShaderStage::create(std::uint32_t type, std::string_view source)
{
    GlBackend& gl = GlBackend::current();
    const std::uint32_t shader = gl.createShader(type);
    if (shader == 0) {
        return nullptr;
    }
    // Owned from here on, so the destructor deletes the shader on any early exit.
    std::unique_ptr<ShaderStage> stage(new ShaderStage(shader));
    gl.shaderSource(shader, source);
    scanDeclarations(source, stage->attributeNames_, stage->uniformNames_);
    gl.compileShader(shader);
    if (gl.getShaderiv(shader, GL_COMPILE_STATUS) == GL_FALSE) {
        std::fputs("Compile error in shader.\n", stderr);
        // The length counts the terminating null, so 1 means an empty log.
        if (gl.getShaderiv(shader, GL_INFO_LOG_LENGTH) > 1) {
            const std::string log = gl.getShaderInfoLog(shader, kInfoLogCapacity);
            debug::gameLog(orlet::OlLogLevel::Debug, "RendererGLSL", __LINE__, "Shader Info Log\n%s", log.c_str());
        }
        MIREL_ASSERT(false);
    }
    return stage;
}

ShaderStage::~ShaderStage()
{
    deleteShader();
}

void ShaderStage::deleteShader()
{
    if (shader_ != 0) {
        GlBackend::current().deleteShader(shader_);
        // Makes a second call harmless: the destructor runs this again after the program has
        // already deleted the shader.
        shader_ = 0;
    }
}

// "uniform mat4 uModelView;" yields the uniform "uModelView". Exactly one token, the type, may
// stand between keyword and name. Names are appended in source order, and for attributes that
// order becomes the location, so reordering declarations in a vertex stage changes what each draw
// pointer feeds.
void ShaderStage::scanDeclarations(std::string_view source, std::vector<std::string>& attributes,
                                   std::vector<std::string>& uniforms)
{
    for (const std::string& line : splitString(source, '\n', false)) {
        // The first token starts at the line's first character: an indented
        // declaration is not one of the stage's own.
        std::size_t pos = 0;
        while (pos < line.size() && !isBlank(line[pos])) {
            ++pos;
        }
        const std::string_view first(line.data(), pos);
        const bool attribute = first == "attribute";
        if (!attribute && first != "uniform") {
            continue;
        }
        nextToken(line, pos); // the type
        std::string_view name = nextToken(line, pos);
        const std::size_t semicolon = name.rfind(';');
        if (semicolon != std::string_view::npos) {
            name = name.substr(0, semicolon);
        }
        (attribute ? attributes : uniforms).emplace_back(name);
    }
}

std::int32_t ShaderStage::findLocation(const Locations& locations, std::string_view name)
{
    const auto found = locations.find(name);
    // The same -1 that GL gives for a missing name, so callers need only test for a location of 0
    // or more.
    return found == locations.end() ? -1 : found->second;
}

} // namespace mirel::app::krkrz
