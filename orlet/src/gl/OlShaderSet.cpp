/*
 * Builds the planned shader programs once, then picks and loads one for each draw. Construction
 * asks the driver for its texture units, compiles the plan and keeps the programs that linked,
 * along with a parallel list of their flags for the selection. apply() chooses from those flags,
 * makes the program current and sends the matrices, textures and colour. Attribute locations
 * belong to the program chosen last, so getAttribLocation() is meaningful only after apply().
 * Construction, apply() and destruction all need a current GL context.
 */
#include "orlet/OlShaderSet.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "OlShaderSource.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlLogger.h"

namespace orlet::dw {

namespace {

// Ties an attribute name to its index in attribLocations; several names may share one index.
struct SemanticName {
    int semantic;
    const char* name;
};

// Looked up in this order; a later name found for the same semantic wins.
constexpr SemanticName kSemanticNames[] = {
    {0, "POSITION"},
    {1, "NORMAL"},
    {2, "COLOR"},
    {2, "COLOR0"},
    {3, "COLOR1"},
    {4, "ATTR4"},
    {5, "ATTR5"},
    {6, "ATTR6"},
    {7, "ATTR7"},
    {8, "TEXCOORD0"},
    {9, "TEXCOORD1"},
    {10, "TEXCOORD2"},
    {11, "TEXCOORD3"},
    {12, "TEXCOORD4"},
    {13, "TEXCOORD5"},
    {14, "TEXCOORD6"},
    {15, "TEXCOORD7"},
    {0, "cg_Vertex"},
    {0, "gl_Vertex"},
    {1, "gl_Normal"},
    {2, "gl_Color"},
    {3, "gl_SecondaryColor"},
    {8, "gl_MultiTexCoord0"},
    {9, "gl_MultiTexCoord1"},
    {10, "gl_MultiTexCoord2"},
    {11, "gl_MultiTexCoord3"},
    {12, "gl_MultiTexCoord4"},
    {13, "gl_MultiTexCoord5"},
    {14, "gl_MultiTexCoord6"},
    {15, "gl_MultiTexCoord7"},
};

constexpr int kMaxUsableUnits = 32;

int readInteger(GLenum name)
{
    // A failed query leaves the variable untouched, so the result is then 0 rather than garbage.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

void logInfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length includes the terminating zero, so 1 means an empty log.
    if (length <= 1) {
        return;
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    // Cuts the text at its first zero, which removes the terminator counted in the length.
    text.resize(std::char_traits<char>::length(text.c_str()));
    if (!text.empty()) {
        // The log goes through "%s" because a percent sign in it would otherwise be read as a
        // format.
        OlLogger::debug("%s", text.c_str());
    }
}

// The shader is returned even if compilation failed. The program then fails to link, and
// buildVariant() handles that in one place.
GLuint compileShader(GLenum type, const std::string& source)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    logInfoLog(shader, false);
    return shader;
}

void lookUpLocations(OlShaderVariant& variant)
{
    std::fill(std::begin(variant.attribLocations), std::end(variant.attribLocations), -1);
    for (const SemanticName& entry : kSemanticNames) {
        const GLint location = glGetAttribLocation(variant.program, entry.name);
        // Names the program does not use give -1 and are skipped, so they cannot erase a location
        // found earlier. A shader with COLOR0 but no COLOR still fills semantic 2.
        if (location >= 0) {
            variant.attribLocations[entry.semantic] = location;
        }
    }
    for (int i = 0; i < OlShaderVariant::kMaxSamplers; ++i) {
        char name[16];
        // Two digits with a leading zero, as in gTexture07, must match the names written by the
        // shader source generator. Samplers beyond the variant's count get -1.
        std::snprintf(name, sizeof(name), "gTexture%02d", i);
        variant.samplerLocations[i] = glGetUniformLocation(variant.program, name);
    }
    variant.mvpLocation = glGetUniformLocation(variant.program, "gMVP");
    variant.colorMatrixLocation = glGetUniformLocation(variant.program, "gColorMatrix");
    variant.colorLocation = glGetUniformLocation(variant.program, "gColor");
}

// The built variant, or one with program 0 when it could not be made.
OlShaderVariant buildVariant(const OlShaderVariantSpec& spec)
{
    OlShaderVariant variant;
    const GLuint vertexShader = compileShader(GL_VERTEX_SHADER, vertexShaderSource(spec));
    const GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragmentShaderSource(spec));
    const GLuint program = glCreateProgram();
    if (program != 0) {
        glAttachShader(program, vertexShader);
        glAttachShader(program, fragmentShader);
        // Compatibility contexts draw only when attribute 0 is an enabled
        // array, so the position always takes it.
        glBindAttribLocation(program, 0, "POSITION");
        glLinkProgram(program);
        logInfoLog(program, true);
    }
    // Deleting an attached shader only marks it; GL frees it when the program goes. Without this
    // the shaders would outlive the program.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    if (program == 0) {
        return variant;
    }
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        // A program that did not link cannot draw; leaving it out lets the
        // selection fall through to one that can.
        glDeleteProgram(program);
        return variant;
    }
    variant.program = program;
    variant.flags = spec.flags();
    lookUpLocations(variant);

    // glUniform1i acts on the current program, so it has to be in use while the samplers get their
    // units.
    glUseProgram(program);
    GLint unit = 0;
    for (GLint location : variant.samplerLocations) {
        if (location >= 0) {
            // Samplers found take units 0, 1, 2 and so on in name order, so gTexture00 reads unit
            // 0, where apply() binds texture 0. This is set once, since a program keeps its
            // uniform values.
            glUniform1i(location, unit++);
        }
    }
    glUseProgram(0);
    return variant;
}

} // namespace

OlShaderSet::OlShaderSet()
{
    const int units = readInteger(GL_MAX_TEXTURE_IMAGE_UNITS);
    OlLogger::debug("GL_MAX_TEXTURE_IMAGE_UNITS = %d", units);
    OlLogger::debug("GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS = %d", readInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS));
    OlLogger::debug("GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS = %d", readInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS));
    // The cap equals the largest sampler count in the plan, and the lower bound guards against a
    // negative reading.
    const int usableUnits = std::clamp(units, 0, kMaxUsableUnits);

    const std::vector<OlShaderVariantSpec> plan = planShaderVariants(usableUnits);
    variants_.reserve(plan.size());
    for (const OlShaderVariantSpec& spec : plan) {
        OlShaderVariant variant = buildVariant(spec);
        // Skipping here keeps variants_ and variantFlags_ the same length, so an index chosen from
        // the flags is valid for both.
        if (variant.program == 0) {
            continue;
        }
        variants_.push_back(variant);
        variantFlags_.push_back(variant.flags);
    }
    // The limit comes from the programs that were built, not from the plan. With 32 units, if both
    // 32-sampler programs fail to link, it becomes 16.
    maxTextureCount_ = maxTextureCountOf(variantFlags_, usableUnits);
    OlLogger::debug("<OlShaderSet> maxTextureCount = %d", maxTextureCount_);
}

OlShaderSet::~OlShaderSet()
{
    for (const OlShaderVariant& variant : variants_) {
        glDeleteProgram(variant.program);
    }
}

void OlShaderSet::apply(const OlDrawEnv& env)
{
    if (variants_.empty()) {
        // With no program at all, a null current_ makes getAttribLocation() answer -1.
        current_ = nullptr;
        return;
    }
    const int index = selectShaderVariant(variantFlags_, texturesNeededBy(env), colorMatrixInUse(env));
    // This points into variants_, so the vector must not grow or be reordered after construction.
    current_ = &variants_[static_cast<std::size_t>(index)];
    glUseProgram(current_->program);

    // A location of -1 means the program has no such uniform, as when a variant lacks the colour
    // matrix, and the product is then not computed.
    if (current_->mvpLocation >= 0) {
        const Matrix44 mvp = env.transform * env.secondMatrix;
        glUniformMatrix4fv(current_->mvpLocation, 1, GL_FALSE, mvp.m.data());
    }
    if (current_->colorMatrixLocation >= 0) {
        glUniformMatrix4fv(current_->colorMatrixLocation, 1, GL_FALSE, env.colorMatrix.m.data());
    }
    // The loop covers the samplers of the chosen variant, not just the textures in use, so
    // bindTexture() also receives empty slots. A draw needing 5 textures may run on 8 samplers.
    for (int unit = 0; unit < current_->samplerCount(); ++unit) {
        OlDwApi::bindTexture(unit, env.textures[unit]);
    }
    if (current_->colorLocation >= 0) {
        glUniform4fv(current_->colorLocation, 1, env.color);
    }
}

int OlShaderSet::getAttribLocation(int semantic) const
{
    if (!current_ || semantic < 0 || semantic >= kSemanticCount) {
        return -1;
    }
    return current_->attribLocations[semantic];
}

} // namespace orlet::dw
