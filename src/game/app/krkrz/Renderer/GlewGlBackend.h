#pragma once
// The GL backend of a real context: each call goes to GL, the entry points
// beyond GL 1.1 through GLEW (initialised by whoever made the context).
#include "game/app/krkrz/Renderer/GlBackend.h"

namespace mirel::app::krkrz {

class GlewGlBackend final : public GlBackend {
public:
    static GlewGlBackend& instance();
    // Whether a context is current on this thread with GLEW's shader entry points.
    static bool contextReady();

    std::uint32_t getError() override;
    void enable(std::uint32_t capability) override;
    void disable(std::uint32_t capability) override;
    void blendFunc(std::uint32_t source, std::uint32_t destination) override;
    void blendFuncSeparate(std::uint32_t sourceColor, std::uint32_t destinationColor, std::uint32_t sourceAlpha,
                           std::uint32_t destinationAlpha) override;
    void blendEquation(std::uint32_t equation) override;
    void depthFunc(std::uint32_t function) override;
    void flush() override;
    void finish() override;
    void pixelStorei(std::uint32_t parameter, std::int32_t value) override;
    std::uint32_t genTexture() override;
    void deleteTexture(std::uint32_t texture) override;
    void activeTexture(std::uint32_t unit) override;
    void bindTexture(std::uint32_t target, std::uint32_t texture) override;
    void texImage2D(std::uint32_t target, std::int32_t width, std::int32_t height, const void* pixels) override;
    void texSubImage2D(std::uint32_t target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       const void* pixels) override;
    void texParameteri(std::uint32_t target, std::uint32_t parameter, std::int32_t value) override;
    std::uint32_t createShader(std::uint32_t type) override;
    void shaderSource(std::uint32_t shader, std::string_view source) override;
    void compileShader(std::uint32_t shader) override;
    std::int32_t getShaderiv(std::uint32_t shader, std::uint32_t parameter) override;
    std::string getShaderInfoLog(std::uint32_t shader, std::int32_t capacity) override;
    void deleteShader(std::uint32_t shader) override;
    std::uint32_t createProgram() override;
    void attachShader(std::uint32_t program, std::uint32_t shader) override;
    void bindAttribLocation(std::uint32_t program, std::uint32_t index, const char* name) override;
    void linkProgram(std::uint32_t program) override;
    std::int32_t getProgramiv(std::uint32_t program, std::uint32_t parameter) override;
    void deleteProgram(std::uint32_t program) override;
    std::int32_t getUniformLocation(std::uint32_t program, const char* name) override;
    void useProgram(std::uint32_t program) override;
    void uniform1i(std::int32_t location, std::int32_t value) override;
    void uniform1f(std::int32_t location, float value) override;
    void uniform2f(std::int32_t location, float x, float y) override;
    void uniform4fv(std::int32_t location, const float* values) override;
    void uniformMatrix3fv(std::int32_t location, const float* values) override;
    void uniformMatrix4fv(std::int32_t location, const float* values) override;
    void bindBuffer(std::uint32_t target, std::uint32_t buffer) override;
    void enableVertexAttribArray(std::uint32_t index) override;
    void disableVertexAttribArray(std::uint32_t index) override;
    void vertexAttribPointer(std::uint32_t index, std::int32_t size, std::uint32_t type, bool normalized,
                             std::int32_t stride, const void* pointer) override;
    void drawArrays(std::uint32_t mode, std::int32_t first, std::int32_t count) override;
    std::int32_t checkFramebufferSupport() override;
    void viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    void getViewport(std::int32_t* values) override;
    void clearColor(float red, float green, float blue, float alpha) override;
    void clearDepth(double depth) override;
    void clear(std::uint32_t mask) override;
    bool hasClearTexImage() override;
    void clearTexImage(std::uint32_t texture) override;
    std::uint32_t genFramebuffer() override;
    void bindFramebuffer(std::uint32_t framebuffer) override;
    void framebufferTexture2D(std::uint32_t texture) override;
    void deleteFramebuffer(std::uint32_t framebuffer) override;
    std::uint32_t genBuffer() override;
    void deleteBuffer(std::uint32_t buffer) override;
    void bufferData(std::int64_t size, const void* data, std::uint32_t usage) override;
    void bufferSubData(std::int64_t offset, std::int64_t size, const void* data) override;
    void readPixels(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, void* pixels) override;
};

} // namespace mirel::app::krkrz
