// Render targets and buffer objects of the null backend: names, the viewport
// and the bindings are kept so that headless checks see them.
#include <GL/glew.h>

#include <algorithm>
#include <cstring>

#include "game/app/krkrz/Renderer/NullGlBackend.h"

namespace mirel::app::krkrz {

// Zero covers both an unknown framebuffer and a live one with nothing attached.
std::uint32_t NullGlBackend::framebufferTexture(std::uint32_t framebuffer) const
{
    const auto found = framebuffers_.find(framebuffer);
    return found == framebuffers_.end() ? 0 : found->second;
}

// A live buffer that has had no bufferData yet reports 0, which sets it apart from the -1 of an
// unknown name.
std::int64_t NullGlBackend::bufferSize(std::uint32_t buffer) const
{
    const auto found = buffers_.find(buffer);
    return found == buffers_.end() ? -1 : found->second;
}

// Answers with the configured value and is neither counted nor logged.
std::int32_t NullGlBackend::checkFramebufferSupport()
{
    return framebufferSupport_;
}

void NullGlBackend::doViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    record("glViewport");
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = width;
    viewport_[3] = height;
}

// Logged under the general GL query name, so that is the name to use when scripting or counting
// it. The target must have room for four integers.
void NullGlBackend::doGetViewport(std::int32_t* values)
{
    record("glGetIntegerv");
    std::copy(viewport_, viewport_ + 4, values);
}

void NullGlBackend::clearColor(float red, float green, float blue, float alpha)
{
    record("glClearColor");
    clearColor_[0] = red;
    clearColor_[1] = green;
    clearColor_[2] = blue;
    clearColor_[3] = alpha;
}

void NullGlBackend::clearDepth(double depth)
{
    (void)depth;
    record("glClearDepth");
}

void NullGlBackend::clear(std::uint32_t mask)
{
    (void)mask;
    record("glClear");
}

bool NullGlBackend::hasClearTexImage()
{
    return clearTexImage_;
}

// Takes the texture by name, so no binding is needed. Only recorded pixels are zeroed; the size
// stays, and a texture without recorded pixels stays without.
void NullGlBackend::clearTexImage(std::uint32_t texture)
{
    record("glClearTexImage");
    const auto found = textures_.find(texture);
    if (found != textures_.end() && !found->second.pixels.empty()) {
        std::fill(found->second.pixels.begin(), found->second.pixels.end(), std::uint8_t{0});
    }
}

std::uint32_t NullGlBackend::doGenFramebuffer()
{
    record("glGenFramebuffersEXT");
    const std::uint32_t name = nextName_++;
    // Zero marks that no texture is attached yet.
    framebuffers_[name] = 0;
    return name;
}

void NullGlBackend::doBindFramebuffer(std::uint32_t framebuffer)
{
    record("glBindFramebufferEXT");
    framebuffer_ = framebuffer;
}

// Attaches to the framebuffer bound now, so doBindFramebuffer must come first. With 0 bound there
// is no entry, and the call is only logged.
void NullGlBackend::framebufferTexture2D(std::uint32_t texture)
{
    record("glFramebufferTexture2DEXT");
    const auto found = framebuffers_.find(framebuffer_);
    if (found != framebuffers_.end()) {
        found->second = texture;
    }
}

void NullGlBackend::doDeleteFramebuffer(std::uint32_t framebuffer)
{
    record("glDeleteFramebuffersEXT");
    framebuffers_.erase(framebuffer);
    // Deleting the bound framebuffer falls back to 0, the default one.
    if (framebuffer_ == framebuffer) {
        framebuffer_ = 0;
    }
}

std::uint32_t NullGlBackend::doGenBuffer()
{
    record("glGenBuffers");
    const std::uint32_t name = nextName_++;
    buffers_[name] = 0;
    return name;
}

// Attributes that captured this buffer keep its nonzero name, so readClientArrays goes on skipping
// them instead of taking their offsets for addresses.
void NullGlBackend::doDeleteBuffer(std::uint32_t buffer)
{
    record("glDeleteBuffers");
    buffers_.erase(buffer);
    if (arrayBuffer_ == buffer) {
        arrayBuffer_ = 0;
    }
}

// Keeps the size alone, for the buffer on the array binding; the contents are not stored.
void NullGlBackend::bufferData(std::int64_t size, const void* data, std::uint32_t usage)
{
    (void)data;
    (void)usage;
    record("glBufferData");
    const auto found = buffers_.find(arrayBuffer_);
    if (found != buffers_.end()) {
        found->second = size;
    }
}

// Contents are not kept, so there is nothing to update, and the range is not compared with the
// buffer's size.
void NullGlBackend::bufferSubData(std::int64_t offset, std::int64_t size, const void* data)
{
    (void)offset;
    (void)size;
    (void)data;
    record("glBufferSubData");
}

// The caller's memory must hold width * height * 4 bytes, without row padding: 32 by 16 pixels
// write 2048. Neither dimension may be negative, as the cast to size_t would turn it into a huge
// length.
void NullGlBackend::readPixels(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, void* pixels)
{
    (void)x;
    (void)y;
    record("glReadPixels");
    // Nothing is drawn here, so the picture reads back transparent.
    std::memset(pixels, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

} // namespace mirel::app::krkrz
