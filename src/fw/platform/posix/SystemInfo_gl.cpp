// Graphics memory from the current GL context. With GLVND, GL calls made
// while no context is current go to a no-op dispatch that returns null, which
// is how a missing context is recognised.
#include "dravel/fw/platform/SystemInfo.h"

#include <GL/glew.h>
#include <GL/glxew.h>

#include <cstring>

namespace dravel::fw::platform {
namespace {

// GL_NVX_gpu_memory_info: dedicated video memory in KiB.
constexpr GLenum kDedicatedVideoMemoryNvx = 0x9047;

bool hasExtension(const char* name)
{
    // Core profiles list extensions one by one; older contexts in one text.
    GLint count = 0;
    if (glGetStringi != nullptr) {
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    }
    for (GLint i = 0; i < count; ++i) {
        const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension != nullptr && std::strcmp(extension, name) == 0) {
            return true;
        }
    }
    if (count > 0) {
        return false; // asking a core profile for the whole text is an error
    }
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::size_t length = std::strlen(name);
    for (const char* at = all; at != nullptr && (at = std::strstr(at, name)) != nullptr; at += length) {
        if ((at == all || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) {
            return true;
        }
    }
    return false;
}

} // namespace

std::int32_t getVideoMemoryMB()
{
    if (glGetString(GL_VERSION) == nullptr) {
        return videoMemoryMBFromBytes(0);
    }
    // Mesa's renderer query (loaded by glewInit), in MiB.
    if (glXQueryCurrentRendererIntegerMESA != nullptr) {
        unsigned int megabytes = 0;
        if (glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VIDEO_MEMORY_MESA, &megabytes) && megabytes > 0) {
            return videoMemoryMBFromBytes(std::uint64_t{megabytes} * 1024 * 1024);
        }
    }
    if (hasExtension("GL_NVX_gpu_memory_info")) {
        GLint kib = 0;
        glGetIntegerv(kDedicatedVideoMemoryNvx, &kib);
        return videoMemoryMBFromBytes(kib > 0 ? std::uint64_t(kib) * 1024 : 0);
    }
    return videoMemoryMBFromBytes(0);
}

} // namespace dravel::fw::platform
