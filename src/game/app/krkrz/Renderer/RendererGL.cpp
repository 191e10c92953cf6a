/*
 * Turns the renderer's small mode numbers into GL state and sends the calls through the current
 * backend. Where the backend reports that the wanted state is in place, the separate calls are
 * skipped. Most guarded calls follow the chosen error-check form, but texture upload reads errors
 * itself in either form, since it has to react to a lack of memory. That path frees the image
 * cache, tries once more and then falls back to a small transparent texture.
 */
#include "game/app/krkrz/Renderer/RendererGL.h"

#include <GL/glew.h>

#include <array>
#include <memory>

#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/loader/Loader.h"
#include "orlet/OlLogger.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kGlLogSource = "RendererGL";
constexpr std::int32_t kFallbackSide = 4;

// Marks the thread that uploads textures: only there may a GL flush run.
thread_local bool tGlThread = false;

// The fields stand in the argument order of glBlendFuncSeparate. Mode m uses row m - 1, so the
// order of the rows below is part of the meaning of the mode numbers.
struct BlendRow {
    std::uint32_t sourceColor;
    std::uint32_t destinationColor;
    std::uint32_t sourceAlpha;
    std::uint32_t destinationAlpha;
};

// Modes 1-7; mode 6 is set through glBlendFunc with its colour pair.
constexpr std::array<BlendRow, 7> kBlendRows{{
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE},
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE},
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE},
    {GL_ONE, GL_ONE, GL_ONE, GL_ONE},
    {GL_ONE, GL_ZERO, GL_ZERO, GL_ONE},
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {GL_ZERO, GL_ONE, GL_ONE, GL_ZERO},
}};

// Null pixels ignore the given size and upload 4 x 4 RGBA zeros, 64 bytes, so the bound texture
// still gets an image.
void texImage(const std::uint8_t* pixels, std::int32_t width, std::int32_t height)
{
    static constexpr std::array<std::uint8_t, kFallbackSide * kFallbackSide * 4> kTransparent{};
    if (pixels == nullptr) {
        GlBackend::current().texImage2D(GL_TEXTURE_2D, kFallbackSide, kFallbackSide, kTransparent.data());
    } else {
        GlBackend::current().texImage2D(GL_TEXTURE_2D, width, height, pixels);
    }
}

} // namespace

const char* RendererGL::errorName(std::uint32_t error)
{
    switch (error) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default:
        return "???";
    }
}

// `file` is printed as passed, here a short source label. Code 0x502 ends the line as
// "GL_INVALID_OPERATION(502)".
void RendererGL::logGLError(const char* call, std::uint32_t error, const char* file, std::int32_t line)
{
    orlet::OlLogger::error("%s(%d): %s -> error: %s(%x)", file, line, call, errorName(error), error);
}

// In a debug build the setting is not even read, so it cannot turn the per-call checks off.
void RendererGL::readCheckSetting(bool debugBuild)
{
    checkEachCall_ = debugBuild || dravel::fw::util::DravelConfig::getBool("gl_check_each_call", false);
}

// The error may stem from any call since errors were last read, so the draw named is only the
// latest one noted, not surely the culprit. The name is not reset between passes: a pass that
// notes no draw shows the one from before.
void RendererGL::endPassCheck(const char* pass)
{
    if (checkEachCall_) {
        return;
    }
    const std::uint32_t error = GlBackend::current().getError();
    if (error != GL_NO_ERROR) {
        const std::string call = std::string(pass) + ", last draw \"" + lastDraw_ + "\"";
        logGLError(call.c_str(), error, kGlLogSource, __LINE__);
    }
}

// Mode 0 only switches blending off; equation and factors stay as they were, so each other mode
// sets both again.
void RendererGL::setBlendMode(std::int32_t mode)
{
    GlBackend& gl = GlBackend::current();
    if (mode == 0) {
        gl.disable(GL_BLEND);
        return;
    }
    gl.enable(GL_BLEND);
    if (mode == 8) {
        // GL ignores the factors under GL_MAX; they are set for the record.
        gl.blendEquation(GL_MAX);
        gl.blendFuncSeparate(GL_ZERO, GL_ZERO, GL_ONE, GL_ONE);
        return;
    }
    // Needed after mode 8, whose GL_MAX would otherwise stay in force and make GL ignore the
    // factors.
    gl.blendEquation(GL_FUNC_ADD);
    // Mode 7 takes index 6, which keeps the target's colour and replaces its alpha. Values such as
    // -1 or 9 fall back to index 0, the row of mode 1.
    const BlendRow& row = kBlendRows[static_cast<std::size_t>(mode >= 1 && mode <= 7 ? mode - 1 : 0)];
    if (mode == 6) {
        gl.blendFunc(row.sourceColor, row.destinationColor);
    } else {
        gl.blendFuncSeparate(row.sourceColor, row.destinationColor, row.sourceAlpha, row.destinationAlpha);
    }
}

// Asks the backend about depth and blending together first, and a yes saves all the separate
// calls. The values asked about must be the ones the slow path sets, or a draw would run with the
// wrong state.
void RendererGL::setDepthAndBlendMode(std::int32_t depthMode, std::int32_t blendMode)
{
    GlBackend& gl = GlBackend::current();
    // Mode 6 sets its colour pair for alpha as well; mode 8 and a depth test
    // left alone are rare.
    if ((depthMode == 0 || depthMode == 1) && blendMode >= 1 && blendMode <= 7) {
        // The condition above keeps the index within 0 to 6. Blend mode 0, mode 8 and out-of-range
        // values take the slow path, where setBlendMode sorts them out.
        const BlendRow& row = kBlendRows[static_cast<std::size_t>(blendMode - 1)];
        const bool separate = blendMode != 6;
        if (gl.depthAndBlendInPlace(depthMode == 0 ? GL_LEQUAL : 0, GL_FUNC_ADD, row.sourceColor, row.destinationColor,
                                    separate ? row.sourceAlpha : row.sourceColor,
                                    separate ? row.destinationAlpha : row.destinationColor)) {
            return;
        }
    }
    if (depthMode == 0) {
        gl.enable(GL_DEPTH_TEST);
        gl.depthFunc(GL_LEQUAL);
    } else if (depthMode == 1) {
        gl.disable(GL_DEPTH_TEST);
    }
    setBlendMode(blendMode);
}

std::uint32_t RendererGL::primitiveMode(std::int32_t primitive)
{
    return primitive == 0 ? GL_LINE_STRIP : primitive == 1 ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
}

void RendererGL::drawArrays(std::int32_t primitive, std::int32_t count)
{
    const std::uint32_t mode = primitiveMode(primitive);
    KAG_GL_GUARDED("glDrawArrays(mode, 0, count)", kGlLogSource, GlBackend::current().drawArrays(mode, 0, count));
}

// The cache is cleared from whatever thread calls, but GL is touched only on the uploading thread,
// because a GL context is current to one thread at a time. glFinish then waits until the commands
// issued so far are complete.
void RendererGL::clearImageCacheAndFinish()
{
    // The shared pointer keeps the loader alive should it shut down meanwhile.
    if (const std::shared_ptr<loader::Loader> instance = loader::Loader::getInstance()) {
        instance->getImageCache().clearCache();
    }
    if (tGlThread) {
        KAG_GL_GUARDED("glFlush()", kGlLogSource, GlBackend::current().flush());
        KAG_GL_GUARDED("glFinish()", kGlLogSource, GlBackend::current().finish());
    }
}

bool RendererGL::isGlThread()
{
    return tGlThread;
}

// `pixels` must stay valid while the image cache is cleared, because the retry reads them again.
// The texture receives its name even when the upload failed, and then shows the transparent
// fallback.
void RendererGL::uploadTexture(ComponentTexture& texture, const std::uint8_t* pixels, std::int32_t width,
                               std::int32_t height)
{
    // Set before the upload, so that running out of memory on a thread's very first texture
    // already flushes and finishes GL.
    tGlThread = true;
    GlBackend& gl = GlBackend::current();
    // RGBA rows are always a multiple of 4 bytes, 12 for a width of 3, so this alignment means
    // rows without padding.
    KAG_GL_GUARDED("glPixelStorei(GL_UNPACK_ALIGNMENT, 4)", kGlLogSource, gl.pixelStorei(GL_UNPACK_ALIGNMENT, 4));
    std::uint32_t name = 0;
    KAG_GL_GUARDED("glGenTextures(1, &texID)", kGlLogSource, name = gl.genTexture());
    KAG_GL_GUARDED("glBindTexture(GL_TEXTURE_2D, texID)", kGlLogSource, gl.bindTexture(GL_TEXTURE_2D, name));

    // Not guarded, because the result is needed in the per-pass form too. Clearing first keeps an
    // older error from being taken for a failed upload.
    clearGLError();
    texImage(pixels, width, height);
    std::uint32_t error = gl.getError();
    if (error == GL_OUT_OF_MEMORY) {
        clearImageCacheAndFinish();
        clearGLError();
        texImage(pixels, width, height);
        error = gl.getError();
    }
    // Reached after a failed retry and also directly for errors other than lack of memory, which
    // are not retried.
    if (error != GL_NO_ERROR) {
        logGLError("glTexImage2D()", error, kGlLogSource, __LINE__);
        KAG_GL_GUARDED("glTexImage2D()", kGlLogSource, texImage(nullptr, 0, 0));
    }
    KAG_GL_GUARDED("glBindTexture(GL_TEXTURE_2D, 0)", kGlLogSource, gl.bindTexture(GL_TEXTURE_2D, 0));
    texture.setTextureName(name);
}

void RendererGL::bindTexture(std::uint32_t name, std::int32_t unit, std::int32_t wrap, std::int32_t filter)
{
    GlBackend& gl = GlBackend::current();
    if (name == 0) {
        KAG_GL_GUARDED("glDisable(GL_TEXTURE_2D)", kGlLogSource, gl.disable(GL_TEXTURE_2D));
        KAG_GL_GUARDED("glBindTexture(GL_TEXTURE_2D, 0)", kGlLogSource, gl.bindTexture(GL_TEXTURE_2D, 0));
        return;
    }
    // -1 marks a parameter to leave alone: wrap 2 gives -1, and the texture keeps the wrap it has.
    const std::int32_t wrapMode = wrap == 0 ? GL_CLAMP_TO_EDGE : wrap == 1 ? GL_REPEAT : -1;
    const std::int32_t filterMode = filter == 0 ? GL_LINEAR : filter == 1 ? GL_NEAREST : -1;
    // Most draws find the unit's switches as the last one left them: one look
    // at the record instead of seven calls that would each find theirs in place.
    if (unit < 0 || !gl.textureSwitchesInPlace(static_cast<std::uint32_t>(unit))) {
        for (const std::uint32_t coordinate :
             {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q}) {
            gl.disable(coordinate);
        }
        gl.disable(GL_ALPHA_TEST);
        KAG_GL_GUARDED("glActiveTexture(GL_TEXTURE0 + unit)", kGlLogSource,
                       gl.activeTexture(GL_TEXTURE0 + static_cast<std::uint32_t>(unit)));
        KAG_GL_GUARDED("glEnable(GL_TEXTURE_2D)", kGlLogSource, gl.enable(GL_TEXTURE_2D));
    }
    // Wrap and filter belong to the texture object, so it must be bound before they are compared
    // or set.
    KAG_GL_GUARDED("glBindTexture(GL_TEXTURE_2D, texID)", kGlLogSource, gl.bindTexture(GL_TEXTURE_2D, name));
    if (gl.textureParametersInPlace(wrapMode, filterMode)) {
        return;
    }
    if (wrapMode >= 0) {
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    }
    if (filterMode >= 0) {
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filterMode);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filterMode);
    }
}

// Flag value 2 overrides the texture's own filter for this bind: flags 3 samples nearest, while
// flags 1 keeps `filterMode`.
void RendererGL::bindComponentTexture(const ComponentTexture* texture, std::int32_t unit, std::uint32_t flags)
{
    if (texture == nullptr) {
        bindTexture(0, unit, 0, 0);
        return;
    }
    const std::int32_t filter = (flags & 2u) != 0 ? 1 : texture->filterMode;
    bindTexture(texture->textureName(), unit, texture->wrapMode, filter);
}

} // namespace mirel::app::krkrz
