#pragma once
// The GL helpers under the KAG renderer: the error-check convention and its
// log line, the blend modes, the primitive kinds of a draw, texture upload
// and binding, and the release of memory when GL or the heap runs out.
// Every call goes through the installed GL backend (GlBackend.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "game/app/krkrz/Renderer/GlBackend.h"

namespace mirel::app::krkrz {

class ComponentTexture;

class RendererGL {
public:
#ifdef NDEBUG
    static constexpr bool kDebugBuild = false;
#else
    static constexpr bool kDebugBuild = true;
#endif

    // Two forms of error check. Per call: each guarded call is bracketed by
    // its own checks (KAG_GL_GUARDED), as debug builds and the
    // "gl_check_each_call" setting of dravel.config have it. Per pass: the
    // guarded calls go unchecked and each pass ends with one check
    // (endPassCheck), so a draw makes no glGetError of its own.
    static bool checksEachCall()
    {
        return checkEachCall_;
    }
    static void setChecksEachCall(bool on)
    {
        checkEachCall_ = on;
    }
    // Per call in a debug build or when the setting is on, else per pass.
    static void readCheckSetting(bool debugBuild = kDebugBuild);
    // The name the pass check gives for the last draw.
    static void noteDraw(std::string_view name)
    {
        // A run of draws mostly shares one name: a compare costs less than a copy.
        if (lastDraw_ != name) {
            lastDraw_.assign(name);
        }
    }
    // Per pass: reads the pending error once and logs it with the pass and
    // its last draw. Nothing in the per-call form, whose checks have read
    // the errors already.
    static void endPassCheck(const char* pass);

    // Logs "<file>(<line>): <call> -> error: <name>(<code in hex>)" at error level.
    static void logGLError(const char* call, std::uint32_t error, const char* file, std::int32_t line);
    // The name of a GL error code, "???" for codes outside 0x500-0x506.
    static const char* errorName(std::uint32_t error);
    // Drops errors left by earlier calls, so the next check sees only its own.
    // Inline, as the check: every guarded call of a draw makes both.
    static void clearGLError()
    {
        GlBackend::current().getError();
    }
    // Logs the pending error, if any, for `call`; true when there was none.
    // Per pass it reads nothing (true): the pass's end check reads the error.
    static bool checkGLError(const char* call, const char* file, std::int32_t line)
    {
        if (!checkEachCall_) {
            return true;
        }
        const std::uint32_t error = GlBackend::current().getError();
        if (error == 0) { // GL_NO_ERROR
            return true;
        }
        logGLError(call, error, file, line);
        return false;
    }

    // 0 blending off, 1-8 the renderer's modes; any other value is mode 1.
    static void setBlendMode(std::int32_t mode);
    // A mesh draw's depth mode (0 test on with GL_LEQUAL, 1 off, any other
    // value leaves it) and then its blend mode as setBlendMode.
    static void setDepthAndBlendMode(std::int32_t depthMode, std::int32_t blendMode);
    // Primitive 0 line strip, 1 triangle strip, any other triangles; from vertex 0.
    static void drawArrays(std::int32_t primitive, std::int32_t count);
    // The GL mode of a primitive as drawArrays takes it.
    static std::uint32_t primitiveMode(std::int32_t primitive);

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

private:
    // Main thread only, as every draw.
    static inline bool checkEachCall_ = kDebugBuild;
    static inline std::string lastDraw_;
};

} // namespace mirel::app::krkrz

// Brackets one GL call with error checks that name it in the log, when
// each call is checked; otherwise only makes the call.
#define KAG_GL_GUARDED(callText, file, ...)                                          \
    do {                                                                             \
        if (::mirel::app::krkrz::RendererGL::checksEachCall()) {                     \
            ::mirel::app::krkrz::RendererGL::clearGLError();                         \
            __VA_ARGS__;                                                             \
            ::mirel::app::krkrz::RendererGL::checkGLError(callText, file, __LINE__); \
        } else {                                                                     \
            __VA_ARGS__;                                                             \
        }                                                                            \
    } while (false)
