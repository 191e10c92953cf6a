/*
 * Declares a GlBackend implementation that adds no data members of its own, leaving bindings and
 * other state to the GL context. Part of the interface is overridden publicly; the overrides with
 * a do prefix are private and so are reached through the base class. Framebuffer work starts with
 * checkFramebufferSupport, which may have to load the entry points that the later calls jump
 * through.
 */
#pragma once
// The GL backend of a real context: each call goes to GL, the entry points
// beyond GL 1.1 through GLEW (initialised by whoever made the context).
#include "game/app/krkrz/Renderer/GlBackend.h"

namespace mirel::app::krkrz {

// Calls belong on the thread where the context is current, because GL applies them to that
// thread's context.
class GlewGlBackend final : public GlBackend {
public:
    static GlewGlBackend& instance();
    // Whether a context is current on this thread with GLEW's shader entry points.
    static bool contextReady();

    // Returns GL_NO_ERROR, which is 0, when nothing is recorded.
    std::uint32_t getError() override;
    void flush() override;
    // Blocks until GL has completed all earlier commands, whereas flush only gets them started.
    void finish() override;
    void pixelStorei(std::uint32_t parameter, std::int32_t value) override;
    std::uint32_t createShader(std::uint32_t type) override;
    void shaderSource(std::uint32_t shader, std::string_view source) override;
    void compileShader(std::uint32_t shader) override;
    std::int32_t getShaderiv(std::uint32_t shader, std::uint32_t parameter) override;
    std::string getShaderInfoLog(std::uint32_t shader, std::int32_t capacity) override;
    void deleteShader(std::uint32_t shader) override;
    void attachShader(std::uint32_t program, std::uint32_t shader) override;
    void bindAttribLocation(std::uint32_t program, std::uint32_t index, const char* name) override;
    void linkProgram(std::uint32_t program) override;
    std::int32_t getProgramiv(std::uint32_t program, std::uint32_t parameter) override;
    std::int32_t getUniformLocation(std::uint32_t program, const char* name) override;
    // Returns 0 when framebuffer objects can be used, 1 when GLEW fails to start and 2 when the
    // extension is absent. After one success later calls return 0 without asking GL again.
    std::int32_t checkFramebufferSupport() override;
    void clearColor(float red, float green, float blue, float alpha) override;
    void clearDepth(double depth) override;
    // Fills with the values last given to clearColor and clearDepth, so set those first.
    void clear(std::uint32_t mask) override;
    // Must be true before clearTexImage is called, since that entry point may otherwise be null.
    bool hasClearTexImage() override;
    // Zeroes level 0 to transparent black without binding the texture or a framebuffer.
    void clearTexImage(std::uint32_t texture) override;
    // Attaches level 0 of a 2D texture as colour attachment 0 of the bound framebuffer; texture 0
    // detaches it.
    void framebufferTexture2D(std::uint32_t texture) override;
    // Replaces the storage of the buffer bound to GL_ARRAY_BUFFER; null data reserves the size
    // without filling it.
    void bufferData(std::int64_t size, const void* data, std::uint32_t usage) override;
    // The range must fit the storage made by bufferData: offset 96 with size 48 needs at least 144
    // bytes.
    void bufferSubData(std::int64_t offset, std::int64_t size, const void* data) override;
    // Writes width * height * 4 bytes, bottom row first, and leaves the pack alignment at 1 for
    // later reads.
    void readPixels(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, void* pixels) override;

private:
    void doTexImage2D(std::uint32_t target, std::int32_t width, std::int32_t height, const void* pixels) override;
    void doTexSubImage2D(std::uint32_t target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         const void* pixels) override;
    void doDrawArrays(std::uint32_t mode, std::int32_t first, std::int32_t count) override;
    void doEnable(std::uint32_t capability) override;
    void doDisable(std::uint32_t capability) override;
    void doBlendFunc(std::uint32_t source, std::uint32_t destination) override;
    void doBlendFuncSeparate(std::uint32_t sourceColor, std::uint32_t destinationColor, std::uint32_t sourceAlpha,
                             std::uint32_t destinationAlpha) override;
    void doBlendEquation(std::uint32_t equation) override;
    void doDepthFunc(std::uint32_t function) override;
    std::uint32_t doGenTexture() override;
    void doDeleteTexture(std::uint32_t texture) override;
    void doActiveTexture(std::uint32_t unit) override;
    void doBindTexture(std::uint32_t target, std::uint32_t texture) override;
    void doTexParameteri(std::uint32_t target, std::uint32_t parameter, std::int32_t value) override;
    std::uint32_t doCreateProgram() override;
    void doDeleteProgram(std::uint32_t program) override;
    void doUseProgram(std::uint32_t program) override;
    void doUniform1i(std::int32_t location, std::int32_t value) override;
    void doUniform1f(std::int32_t location, float value) override;
    void doUniform2f(std::int32_t location, float x, float y) override;
    void doUniform4fv(std::int32_t location, const float* values) override;
    void doUniformMatrix3fv(std::int32_t location, const float* values) override;
    void doUniformMatrix4fv(std::int32_t location, const float* values) override;
    void doBindBuffer(std::uint32_t target, std::uint32_t buffer) override;
    void doEnableVertexAttribArray(std::uint32_t index) override;
    void doDisableVertexAttribArray(std::uint32_t index) override;
    void doVertexAttribPointer(std::uint32_t index, std::int32_t size, std::uint32_t type, bool normalized,
                               std::int32_t stride, const void* pointer) override;
    void doViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    // Fills four integers in the order x, y, width, height, so the array must hold them all.
    void doGetViewport(std::int32_t* values) override;
    std::uint32_t doGenFramebuffer() override;
    // Framebuffer 0 returns drawing to the context's default framebuffer.
    void doBindFramebuffer(std::uint32_t framebuffer) override;
    void doDeleteFramebuffer(std::uint32_t framebuffer) override;
    std::uint32_t doGenBuffer() override;
    void doDeleteBuffer(std::uint32_t buffer) override;
};

} // namespace mirel::app::krkrz
