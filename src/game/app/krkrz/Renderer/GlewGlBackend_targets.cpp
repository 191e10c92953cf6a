// Render targets and buffer objects of the GLEW backend.
#include <GL/glew.h>

#include "game/app/krkrz/Renderer/GlewGlBackend.h"

namespace mirel::app::krkrz {

std::int32_t GlewGlBackend::checkFramebufferSupport()
{
    // Only a successful check is kept: a failed one is made (and reported) again.
    static bool ready = false;
    if (ready) {
        return 0;
    }
    // The host's window layer normally started GLEW already; only a context
    // without the entry points starts it here.
    if (glBindFramebufferEXT == nullptr) {
        glewExperimental = GL_TRUE;
        // An EGL context has no GLX display; GL's own entry points load all the same.
        const GLenum started = glewInit();
        if (started != GLEW_OK && started != GLEW_ERROR_NO_GLX_DISPLAY) {
            return 1;
        }
    }
    if (!GLEW_EXT_framebuffer_object) {
        return 2;
    }
    ready = true;
    return 0;
}

void GlewGlBackend::doViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    glViewport(x, y, width, height);
}

void GlewGlBackend::doGetViewport(std::int32_t* values)
{
    glGetIntegerv(GL_VIEWPORT, values);
}

void GlewGlBackend::clearColor(float red, float green, float blue, float alpha)
{
    glClearColor(red, green, blue, alpha);
}

void GlewGlBackend::clearDepth(double depth)
{
    glClearDepth(depth);
}

void GlewGlBackend::clear(std::uint32_t mask)
{
    glClear(mask);
}

bool GlewGlBackend::hasClearTexImage()
{
    return GLEW_ARB_clear_texture && glClearTexImage != nullptr;
}

void GlewGlBackend::clearTexImage(std::uint32_t texture)
{
    glClearTexImage(texture, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

std::uint32_t GlewGlBackend::doGenFramebuffer()
{
    GLuint name = 0;
    glGenFramebuffersEXT(1, &name);
    return name;
}

void GlewGlBackend::doBindFramebuffer(std::uint32_t framebuffer)
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
}

void GlewGlBackend::framebufferTexture2D(std::uint32_t texture)
{
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
}

void GlewGlBackend::doDeleteFramebuffer(std::uint32_t framebuffer)
{
    glDeleteFramebuffersEXT(1, &framebuffer);
}

std::uint32_t GlewGlBackend::doGenBuffer()
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    return name;
}

void GlewGlBackend::doDeleteBuffer(std::uint32_t buffer)
{
    glDeleteBuffers(1, &buffer);
}

void GlewGlBackend::bufferData(std::int64_t size, const void* data, std::uint32_t usage)
{
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), data, usage);
}

void GlewGlBackend::bufferSubData(std::int64_t offset, std::int64_t size, const void* data)
{
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
}

void GlewGlBackend::readPixels(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, void* pixels)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

} // namespace mirel::app::krkrz
