#pragma once
// The one seam between the KAG renderer and GL. Every GL call of the
// renderer goes through the installed backend: the GLEW one once a context
// is current, otherwise the null one, which hands out names and records what
// was asked of it so that headless runs see every call. The interface uses
// plain integers for GL enums and names, so this header pulls in no GL header.
#include <cstdint>
#include <string>
#include <string_view>

namespace mirel::app::krkrz {

class GlBackend {
public:
    virtual ~GlBackend() = default;
    GlBackend() = default;
    GlBackend(const GlBackend&) = default;
    GlBackend& operator=(const GlBackend&) = default;

    // The installed backend; the null backend until another is installed.
    // Inline: every GL call of a draw asks for it.
    static GlBackend& current() { return installed_ != nullptr ? *installed_ : nullBackend(); }
    // Installs `backend` (not owned); null puts the null backend back.
    static void install(GlBackend* backend);

    virtual std::uint32_t getError() = 0;
    virtual void enable(std::uint32_t capability) = 0;
    virtual void disable(std::uint32_t capability) = 0;
    virtual void blendFunc(std::uint32_t source, std::uint32_t destination) = 0;
    virtual void blendFuncSeparate(std::uint32_t sourceColor, std::uint32_t destinationColor, std::uint32_t sourceAlpha,
                                   std::uint32_t destinationAlpha) = 0;
    virtual void blendEquation(std::uint32_t equation) = 0;
    virtual void depthFunc(std::uint32_t function) = 0;
    virtual void flush() = 0;
    virtual void finish() = 0;

    virtual void pixelStorei(std::uint32_t parameter, std::int32_t value) = 0;
    virtual std::uint32_t genTexture() = 0;
    virtual void deleteTexture(std::uint32_t texture) = 0;
    virtual void activeTexture(std::uint32_t unit) = 0;
    virtual void bindTexture(std::uint32_t target, std::uint32_t texture) = 0;
    // Level 0, RGBA with unsigned bytes; null pixels leave the storage undefined.
    virtual void texImage2D(std::uint32_t target, std::int32_t width, std::int32_t height, const void* pixels) = 0;
    // RGBA bytes into a part of the bound texture's level 0.
    virtual void texSubImage2D(std::uint32_t target, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, const void* pixels) = 0;
    virtual void texParameteri(std::uint32_t target, std::uint32_t parameter, std::int32_t value) = 0;

    virtual std::uint32_t createShader(std::uint32_t type) = 0;
    virtual void shaderSource(std::uint32_t shader, std::string_view source) = 0;
    virtual void compileShader(std::uint32_t shader) = 0;
    virtual std::int32_t getShaderiv(std::uint32_t shader, std::uint32_t parameter) = 0;
    // At most `capacity` - 1 characters of the info log.
    virtual std::string getShaderInfoLog(std::uint32_t shader, std::int32_t capacity) = 0;
    virtual void deleteShader(std::uint32_t shader) = 0;
    virtual std::uint32_t createProgram() = 0;
    virtual void attachShader(std::uint32_t program, std::uint32_t shader) = 0;
    virtual void bindAttribLocation(std::uint32_t program, std::uint32_t index, const char* name) = 0;
    virtual void linkProgram(std::uint32_t program) = 0;
    virtual std::int32_t getProgramiv(std::uint32_t program, std::uint32_t parameter) = 0;
    virtual void deleteProgram(std::uint32_t program) = 0;
    virtual std::int32_t getUniformLocation(std::uint32_t program, const char* name) = 0;
    virtual void useProgram(std::uint32_t program) = 0;
    virtual void uniform1i(std::int32_t location, std::int32_t value) = 0;
    virtual void uniform1f(std::int32_t location, float value) = 0;
    virtual void uniform2f(std::int32_t location, float x, float y) = 0;
    virtual void uniform4fv(std::int32_t location, const float* values) = 0;
    virtual void uniformMatrix3fv(std::int32_t location, const float* values) = 0;
    virtual void uniformMatrix4fv(std::int32_t location, const float* values) = 0;

    virtual void bindBuffer(std::uint32_t target, std::uint32_t buffer) = 0;
    virtual void enableVertexAttribArray(std::uint32_t index) = 0;
    virtual void disableVertexAttribArray(std::uint32_t index) = 0;
    virtual void vertexAttribPointer(std::uint32_t index, std::int32_t size, std::uint32_t type, bool normalized,
                                     std::int32_t stride, const void* pointer) = 0;
    virtual void drawArrays(std::uint32_t mode, std::int32_t first, std::int32_t count) = 0;

    // Render targets and buffer objects (the framebuffers and meshes).
    // 0 ready, 1 GLEW failed to start, 2 no framebuffer object extension.
    virtual std::int32_t checkFramebufferSupport() = 0;
    virtual void viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) = 0;
    // x, y, width, height of the current viewport.
    virtual void getViewport(std::int32_t* values) = 0;
    virtual void clearColor(float red, float green, float blue, float alpha) = 0;
    virtual void clearDepth(double depth) = 0;
    virtual void clear(std::uint32_t mask) = 0;
    // Whether glClearTexImage exists; without it a zero upload clears.
    virtual bool hasClearTexImage() = 0;
    // Clears level 0 of an RGBA texture to transparent black.
    virtual void clearTexImage(std::uint32_t texture) = 0;
    virtual std::uint32_t genFramebuffer() = 0;
    virtual void bindFramebuffer(std::uint32_t framebuffer) = 0;
    // Attaches level 0 of a 2D texture as colour attachment 0 of the bound framebuffer.
    virtual void framebufferTexture2D(std::uint32_t texture) = 0;
    virtual void deleteFramebuffer(std::uint32_t framebuffer) = 0;
    virtual std::uint32_t genBuffer() = 0;
    virtual void deleteBuffer(std::uint32_t buffer) = 0;
    // On the bound array buffer; null data leaves the contents undefined.
    virtual void bufferData(std::int64_t size, const void* data, std::uint32_t usage) = 0;
    virtual void bufferSubData(std::int64_t offset, std::int64_t size, const void* data) = 0;
    // RGBA bytes of the bound framebuffer, bottom row first.
    virtual void readPixels(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, void* pixels) = 0;

private:
    // Only before the first install, should a static initialiser draw.
    static GlBackend& nullBackend();

    // Set and read on the GL thread only, as every renderer call is; the
    // null backend's address once install has run.
    static inline GlBackend* installed_ = nullptr;
};

} // namespace mirel::app::krkrz
