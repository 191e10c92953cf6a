#pragma once
// The GL helpers under the KAG renderer: the error-check convention and its
// log line, the blend modes, the primitive kinds of a draw, texture upload
// and binding, and the release of memory when GL or the heap runs out.
// Every call goes through the installed GL backend (GlBackend.h).
#include <cstdint>

#include "game/app/krkrz/Renderer/GlBackend.h"

namespace mirel::app::krkrz {

class ComponentTexture;

class RendererGL {
public:
    // Logs "<file>(<line>): <call> -> error: <name>(<code in hex>)" at error level.
    static void logGLError(const char* call, std::uint32_t error, const char* file, std::int32_t line);
    // The name of a GL error code, "???" for codes outside 0x500-0x506.
    static const char* errorName(std::uint32_t error);
    // Drops errors left by earlier calls, so the next check sees only its own.
    // Inline, as the check: every guarded call of a draw makes both.
    static void clearGLError() { GlBackend::current().getError(); }
    // Logs the pending error, if any, for `call`; true when there was none.
    static bool checkGLError(const char* call, const char* file, std::int32_t line)
    {
        const std::uint32_t error = GlBackend::current().getError();
        if (error == 0) { // GL_NO_ERROR
            return true;
        }
        logGLError(call, error, file, line);
        return false;
    }

    // 0 blending off, 1-8 the renderer's modes; any other value is mode 1.
    static void setBlendMode(std::int32_t mode);
    // Primitive 0 line strip, 1 triangle strip, any other triangles; from vertex 0.
    static void drawArrays(std::int32_t primitive, std::int32_t count);

    // Clears the loader's decoded-image cache; on a thread that has uploaded
    // a texture, also flushes and finishes GL. Callable from any thread.
    static void clearImageCacheAndFinish();
    // Whether the calling thread has uploaded a texture (the GL thread).
    static bool isGlThread();

    // Makes the GL texture of `texture` from width x height RGBA pixels (null:
    // a 4 x 4 transparent texture). One retry after GL runs out of memory,
    // then the 4 x 4 transparent texture. Marks the thread as the GL thread.
    static void uploadTexture(ComponentTexture& texture, const std::uint8_t* pixels, std::int32_t width,
                              std::int32_t height);
    // Name 0 unbinds. Wrap 0 clamp, 1 repeat; filter 0 linear, 1 nearest;
    // other values leave that parameter alone.
    static void bindTexture(std::uint32_t name, std::int32_t unit, std::int32_t wrap, std::int32_t filter);
    // Flags bit 1 (value 2) samples nearest; null unbinds.
    static void bindComponentTexture(const ComponentTexture* texture, std::int32_t unit, std::uint32_t flags);
};

} // namespace mirel::app::krkrz

// Brackets one GL call with error checks that name it in the log.
#define KAG_GL_GUARDED(callText, file, ...)                                      \
    do {                                                                         \
        ::mirel::app::krkrz::RendererGL::clearGLError();                         \
        __VA_ARGS__;                                                             \
        ::mirel::app::krkrz::RendererGL::checkGLError(callText, file, __LINE__); \
    } while (false)
