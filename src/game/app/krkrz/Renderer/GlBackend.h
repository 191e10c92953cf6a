#pragma once
// The one seam between the KAG renderer and GL. Every GL call of the
// renderer goes through the installed backend: the GLEW one once a context
// is current, otherwise the null one, which hands out names and records what
// was asked of it so that headless runs see every call. The interface uses
// plain integers for GL enums and names, so this header pulls in no GL header.
//
// The calls that set state go through the backend's state record first and
// reach the backend (the protected do* functions) only when they change
// something; the record is one type for every backend.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/app/krkrz/Renderer/GlObjectTally.h"
#include "game/app/krkrz/Renderer/GlStateRecord.h"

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
    // Installs `backend` (not owned); null puts the null backend back. The
    // installed backend's state record starts unknown: its context may be
    // new.
    static void install(GlBackend* backend);

    // Other code draws on the context from here on, or has drawn: sends the
    // waiting releases, so that it finds what the renderer left as the
    // renderer asked, and forgets the record, so that the next call of each
    // kind reaches GL.
    void markStateUnknown()
    {
        applyReleases();
        state_.markUnknown();
    }

    virtual std::uint32_t getError() = 0;
    void enable(std::uint32_t capability)
    {
        if (state_.setCapability(capability, true)) {
            doEnable(capability);
        }
    }
    void disable(std::uint32_t capability)
    {
        if (capability == kTexture2D && state_.deferTexturingOff()) {
            return;
        }
        if (state_.setCapability(capability, false)) {
            doDisable(capability);
        }
    }
    void blendFunc(std::uint32_t source, std::uint32_t destination)
    {
        if (state_.setBlendFunc(source, destination, source, destination)) {
            doBlendFunc(source, destination);
        }
    }
    void blendFuncSeparate(std::uint32_t sourceColor, std::uint32_t destinationColor, std::uint32_t sourceAlpha,
                           std::uint32_t destinationAlpha)
    {
        if (state_.setBlendFunc(sourceColor, destinationColor, sourceAlpha, destinationAlpha)) {
            doBlendFuncSeparate(sourceColor, destinationColor, sourceAlpha, destinationAlpha);
        }
    }
    void blendEquation(std::uint32_t equation)
    {
        if (state_.setBlendEquation(equation)) {
            doBlendEquation(equation);
        }
    }
    // The record's answer for a draw's depth and blend set-up
    // (GlStateRecord::depthAndBlendInPlace).
    bool depthAndBlendInPlace(std::uint32_t depthFunction, std::uint32_t equation, std::uint32_t sourceColor,
                              std::uint32_t destinationColor, std::uint32_t sourceAlpha,
                              std::uint32_t destinationAlpha) const
    {
        return state_.depthAndBlendInPlace(depthFunction, equation, sourceColor, destinationColor, sourceAlpha,
                                           destinationAlpha);
    }
    void depthFunc(std::uint32_t function)
    {
        if (state_.setDepthFunc(function)) {
            doDepthFunc(function);
        }
    }
    virtual void flush() = 0;
    virtual void finish() = 0;

    virtual void pixelStorei(std::uint32_t parameter, std::int32_t value) = 0;
    std::uint32_t genTexture()
    {
        const std::uint32_t texture = doGenTexture();
        state_.forgetTexture(texture);
        tally_.textureMade();
        return texture;
    }
    void deleteTexture(std::uint32_t texture)
    {
        state_.forgetTexture(texture);
        tally_.textureDeleted(texture);
        doDeleteTexture(texture);
    }
    void activeTexture(std::uint32_t unit)
    {
        if (state_.setActiveTexture(unit)) {
            doActiveTexture(unit);
        }
    }
    void bindTexture(std::uint32_t target, std::uint32_t texture)
    {
        if (texture == 0 && state_.deferTextureRelease(target)) {
            return;
        }
        if (state_.bindTexture(target, texture)) {
            doBindTexture(target, texture);
        }
    }
    // The switches of the renderer's texture set-up for a draw on unit
    // `unit` (an index), answered from the record: true when each of its
    // calls would leave GL as it is (GlStateRecord::textureSwitchesInPlace).
    bool textureSwitchesInPlace(std::uint32_t unit) { return state_.textureSwitchesInPlace(unit); }
    // Whether the texture bound on the active unit has these wrap and filter
    // modes (GL values, -1 for one left alone) on record already.
    bool textureParametersInPlace(std::int32_t wrap, std::int32_t filter) const
    {
        return state_.textureParametersInPlace(wrap, filter);
    }
    // Level 0, RGBA with unsigned bytes; null pixels leave the storage undefined.
    void texImage2D(std::uint32_t target, std::int32_t width, std::int32_t height, const void* pixels)
    {
        applyTextureRelease();
        resendTextureBinding();
        if (const std::int64_t texture = state_.boundTexture(); texture > 0) {
            tally_.textureSized(static_cast<std::uint32_t>(texture), width, height);
        }
        doTexImage2D(target, width, height, pixels);
    }
    // RGBA bytes into a part of the bound texture's level 0.
    void texSubImage2D(std::uint32_t target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       const void* pixels)
    {
        applyTextureRelease();
        resendTextureBinding();
        doTexSubImage2D(target, x, y, width, height, pixels);
    }
    void texParameteri(std::uint32_t target, std::uint32_t parameter, std::int32_t value)
    {
        applyTextureRelease();
        if (state_.setTextureParameter(target, parameter, value)) {
            doTexParameteri(target, parameter, value);
        }
    }

    virtual std::uint32_t createShader(std::uint32_t type) = 0;
    virtual void shaderSource(std::uint32_t shader, std::string_view source) = 0;
    virtual void compileShader(std::uint32_t shader) = 0;
    virtual std::int32_t getShaderiv(std::uint32_t shader, std::uint32_t parameter) = 0;
    // At most `capacity` - 1 characters of the info log.
    virtual std::string getShaderInfoLog(std::uint32_t shader, std::int32_t capacity) = 0;
    virtual void deleteShader(std::uint32_t shader) = 0;
    std::uint32_t createProgram()
    {
        const std::uint32_t program = doCreateProgram();
        state_.forgetProgram(program);
        tally_.programMade();
        return program;
    }
    virtual void attachShader(std::uint32_t program, std::uint32_t shader) = 0;
    virtual void bindAttribLocation(std::uint32_t program, std::uint32_t index, const char* name) = 0;
    virtual void linkProgram(std::uint32_t program) = 0;
    virtual std::int32_t getProgramiv(std::uint32_t program, std::uint32_t parameter) = 0;
    void deleteProgram(std::uint32_t program)
    {
        state_.forgetProgram(program);
        if (program != 0) {
            tally_.programDeleted();
        }
        doDeleteProgram(program);
    }
    virtual std::int32_t getUniformLocation(std::uint32_t program, const char* name) = 0;
    void useProgram(std::uint32_t program)
    {
        if (program == 0 && state_.deferProgramRelease()) {
            return;
        }
        if (state_.useProgram(program)) {
            doUseProgram(program);
        }
    }
    // Uniforms of the current program; a value the location holds already
    // does not reach the backend.
    void uniform1i(std::int32_t location, std::int32_t value)
    {
        if (state_.setUniform(location, &value, 1)) {
            doUniform1i(location, value);
        }
    }
    void uniform1f(std::int32_t location, float value)
    {
        if (state_.setUniform(location, &value, 1)) {
            doUniform1f(location, value);
        }
    }
    void uniform2f(std::int32_t location, float x, float y)
    {
        const float values[2] = {x, y};
        if (state_.setUniform(location, values, 2)) {
            doUniform2f(location, x, y);
        }
    }
    void uniform4fv(std::int32_t location, const float* values)
    {
        if (state_.setUniform(location, values, 4)) {
            doUniform4fv(location, values);
        }
    }
    void uniformMatrix3fv(std::int32_t location, const float* values)
    {
        if (state_.setUniform(location, values, 9)) {
            doUniformMatrix3fv(location, values);
        }
    }
    void uniformMatrix4fv(std::int32_t location, const float* values)
    {
        if (state_.setUniform(location, values, 16)) {
            doUniformMatrix4fv(location, values);
        }
    }

    void bindBuffer(std::uint32_t target, std::uint32_t buffer)
    {
        if (state_.bindBuffer(target, buffer)) {
            doBindBuffer(target, buffer);
        }
    }
    // The vertex set-up of a draw from client memory, answered from the
    // record: true when each of its calls would leave GL as it is
    // (GlStateRecord::clientAttributesInPlace).
    bool clientAttributesInPlace(const GlStateRecord::ClientAttribute* attributes, std::uint32_t count,
                                 std::int32_t stride)
    {
        return state_.clientAttributesInPlace(attributes, count, stride);
    }
    void enableVertexAttribArray(std::uint32_t index)
    {
        if (state_.setAttributeEnabled(index, true)) {
            doEnableVertexAttribArray(index);
        }
    }
    void disableVertexAttribArray(std::uint32_t index)
    {
        if (state_.deferAttributeOff(index)) {
            return;
        }
        if (state_.setAttributeEnabled(index, false)) {
            doDisableVertexAttribArray(index);
        }
    }
    void vertexAttribPointer(std::uint32_t index, std::int32_t size, std::uint32_t type, bool normalized,
                             std::int32_t stride, const void* pointer)
    {
        if (state_.setAttributePointer(index, size, type, normalized, stride, pointer)) {
            doVertexAttribPointer(index, size, type, normalized, stride, pointer);
        }
    }
    void drawArrays(std::uint32_t mode, std::int32_t first, std::int32_t count)
    {
        applyReleases();
        doDrawArrays(mode, first, count);
    }
    // The objects made through this backend and not deleted, by kind.
    const GlObjectTally::Counts& liveObjects() const { return tally_.counts(); }
    // Changes of the record so far (GlStateRecord::changes).
    std::uint64_t stateChanges() const { return GlStateRecord::changes(); }
    // A plain draw again with nothing changed since the last one: its
    // set-up is in place, so only the draw reaches GL, and the releases
    // that draw left wait on (GlStateRecord::holdPlainReleases).
    void drawAsBefore(std::uint32_t mode, std::int32_t count, std::uint32_t attributes)
    {
        state_.holdPlainReleases(attributes);
        applyReleases();
        doDrawArrays(mode, 0, count);
        state_.leavePlainReleases(attributes);
    }

    // Render targets and buffer objects (the framebuffers and meshes).
    // 0 ready, 1 GLEW failed to start, 2 no framebuffer object extension.
    virtual std::int32_t checkFramebufferSupport() = 0;
    void viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    {
        if (state_.setViewport(x, y, width, height)) {
            doViewport(x, y, width, height);
        }
    }
    // x, y, width, height of the current viewport; asks GL only while the
    // record does not know it.
    void getViewport(std::int32_t* values)
    {
        if (const std::int32_t* known = state_.viewport()) {
            for (int i = 0; i < 4; ++i) {
                values[i] = known[i];
            }
            return;
        }
        doGetViewport(values);
        state_.noteViewport(values);
    }
    virtual void clearColor(float red, float green, float blue, float alpha) = 0;
    virtual void clearDepth(double depth) = 0;
    virtual void clear(std::uint32_t mask) = 0;
    // Whether glClearTexImage exists; without it a zero upload clears.
    virtual bool hasClearTexImage() = 0;
    // Clears level 0 of an RGBA texture to transparent black.
    virtual void clearTexImage(std::uint32_t texture) = 0;
    std::uint32_t genFramebuffer()
    {
        const std::uint32_t framebuffer = doGenFramebuffer();
        state_.forgetFramebuffer(framebuffer);
        tally_.framebufferMade();
        return framebuffer;
    }
    void bindFramebuffer(std::uint32_t framebuffer)
    {
        if (state_.bindFramebuffer(framebuffer)) {
            doBindFramebuffer(framebuffer);
        }
    }
    // Attaches level 0 of a 2D texture as colour attachment 0 of the bound framebuffer.
    virtual void framebufferTexture2D(std::uint32_t texture) = 0;
    void deleteFramebuffer(std::uint32_t framebuffer)
    {
        state_.forgetFramebuffer(framebuffer);
        if (framebuffer != 0) {
            tally_.framebufferDeleted();
        }
        doDeleteFramebuffer(framebuffer);
    }
    std::uint32_t genBuffer()
    {
        const std::uint32_t buffer = doGenBuffer();
        state_.forgetBuffer(buffer);
        tally_.bufferMade();
        return buffer;
    }
    void deleteBuffer(std::uint32_t buffer)
    {
        state_.forgetBuffer(buffer);
        if (buffer != 0) {
            tally_.bufferDeleted();
        }
        doDeleteBuffer(buffer);
    }
    // On the bound array buffer; null data leaves the contents undefined.
    virtual void bufferData(std::int64_t size, const void* data, std::uint32_t usage) = 0;
    virtual void bufferSubData(std::int64_t offset, std::int64_t size, const void* data) = 0;
    // RGBA bytes of the bound framebuffer, bottom row first.
    virtual void readPixels(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, void* pixels) = 0;

protected:
    // The calls that passed the state record.
    virtual void doTexImage2D(std::uint32_t target, std::int32_t width, std::int32_t height, const void* pixels) = 0;
    virtual void doTexSubImage2D(std::uint32_t target, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, const void* pixels) = 0;
    virtual void doDrawArrays(std::uint32_t mode, std::int32_t first, std::int32_t count) = 0;
    virtual void doEnable(std::uint32_t capability) = 0;
    virtual void doDisable(std::uint32_t capability) = 0;
    virtual void doBlendFunc(std::uint32_t source, std::uint32_t destination) = 0;
    virtual void doBlendFuncSeparate(std::uint32_t sourceColor, std::uint32_t destinationColor,
                                     std::uint32_t sourceAlpha, std::uint32_t destinationAlpha) = 0;
    virtual void doBlendEquation(std::uint32_t equation) = 0;
    virtual void doDepthFunc(std::uint32_t function) = 0;
    virtual std::uint32_t doGenTexture() = 0;
    virtual void doDeleteTexture(std::uint32_t texture) = 0;
    virtual void doActiveTexture(std::uint32_t unit) = 0;
    virtual void doBindTexture(std::uint32_t target, std::uint32_t texture) = 0;
    virtual void doTexParameteri(std::uint32_t target, std::uint32_t parameter, std::int32_t value) = 0;
    virtual std::uint32_t doCreateProgram() = 0;
    virtual void doDeleteProgram(std::uint32_t program) = 0;
    virtual void doUseProgram(std::uint32_t program) = 0;
    virtual void doUniform1i(std::int32_t location, std::int32_t value) = 0;
    virtual void doUniform1f(std::int32_t location, float value) = 0;
    virtual void doUniform2f(std::int32_t location, float x, float y) = 0;
    virtual void doUniform4fv(std::int32_t location, const float* values) = 0;
    virtual void doUniformMatrix3fv(std::int32_t location, const float* values) = 0;
    virtual void doUniformMatrix4fv(std::int32_t location, const float* values) = 0;
    virtual void doBindBuffer(std::uint32_t target, std::uint32_t buffer) = 0;
    virtual void doEnableVertexAttribArray(std::uint32_t index) = 0;
    virtual void doDisableVertexAttribArray(std::uint32_t index) = 0;
    virtual void doVertexAttribPointer(std::uint32_t index, std::int32_t size, std::uint32_t type, bool normalized,
                                       std::int32_t stride, const void* pointer) = 0;
    virtual void doViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) = 0;
    virtual void doGetViewport(std::int32_t* values) = 0;
    virtual std::uint32_t doGenFramebuffer() = 0;
    virtual void doBindFramebuffer(std::uint32_t framebuffer) = 0;
    virtual void doDeleteFramebuffer(std::uint32_t framebuffer) = 0;
    virtual std::uint32_t doGenBuffer() = 0;
    virtual void doDeleteBuffer(std::uint32_t buffer) = 0;

private:
    static constexpr std::uint32_t kTexture2D = 0x0DE1; // GL_TEXTURE_2D

    // Sends what the waiting releases still change.
    void applyReleases()
    {
        if (state_.hasReleases()) {
            sendReleases();
        }
    }
    void sendReleases();
    // Before an upload: the active unit and its binding as recorded reach GL
    // again. Uploads are rare, and other code may have bound a texture of
    // its own since without the record knowing (an update between passes).
    void resendTextureBinding();
    // The active unit's waiting texture release, for a call on its binding.
    void applyTextureRelease()
    {
        if (state_.takeActiveTextureRelease() && state_.bindTexture(kTexture2D, 0)) {
            doBindTexture(kTexture2D, 0);
        }
    }

    // Only before the first install, should a static initialiser draw.
    static GlBackend& nullBackend();

    // Set and read on the GL thread only, as every renderer call is; the
    // null backend's address once install has run.
    static inline GlBackend* installed_ = nullptr;

    GlStateRecord state_;
    GlObjectTally tally_;
};

} // namespace mirel::app::krkrz
