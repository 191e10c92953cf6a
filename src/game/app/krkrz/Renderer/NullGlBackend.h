#pragma once
// The GL backend of headless runs: hands out names, keeps the state a test
// or a dvtool command asks about (program, uniforms, blend and depth state,
// texture images, draws with their vertex counts) and draws nothing, though
// a draw reads its client arrays as a driver does. A shader compiles when
// its source has a main function; a program links when both its shaders
// compiled. Errors can be scripted per call.
#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/app/krkrz/Renderer/GlBackend.h"

namespace mirel::app::krkrz {

class NullGlBackend final : public GlBackend {
public:
    struct BlendState {
        std::uint32_t sourceColor = 1; // GL_ONE
        std::uint32_t destinationColor = 0;
        std::uint32_t sourceAlpha = 1;
        std::uint32_t destinationAlpha = 0;
        std::uint32_t equation = 0x8006; // GL_FUNC_ADD
        bool separate = false;           // the last call was glBlendFuncSeparate
    };
    struct Texture {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::vector<std::uint8_t> pixels; // empty unless pixels are recorded
        std::map<std::uint32_t, std::int32_t> parameters;
    };
    struct Attribute {
        std::int32_t size = 0;
        std::uint32_t type = 0;
        bool normalized = false;
        std::int32_t stride = 0;
        const void* pointer = nullptr;
        std::uint32_t buffer = 0; // the array buffer bound at the call; 0: `pointer` is client memory
    };
    struct Draw {
        std::uint32_t program = 0;
        std::uint32_t mode = 0;
        std::int32_t first = 0;
        std::int32_t count = 0;
        std::map<std::uint32_t, Attribute> enabledAttributes; // as pointed at, by index
        std::array<std::uint32_t, 2> textures{};              // bound on units 0 and 1
    };

    // The instance that is installed while no other backend is.
    static NullGlBackend& instance();
    NullGlBackend();
    // Moves only: the bound images point into the backend's own textures.
    NullGlBackend(const NullGlBackend&) = delete;
    NullGlBackend& operator=(const NullGlBackend&) = delete;
    NullGlBackend(NullGlBackend&&) = default;
    NullGlBackend& operator=(NullGlBackend&&) = default;
    ~NullGlBackend() override = default;

    // Forgets every record and script; names go on counting.
    void reset();
    // The next `times` calls named `call` (e.g. "glTexImage2D") leave `error` behind.
    void scriptError(const std::string& call, std::uint32_t error, std::int32_t times);
    // Texture images keep their pixels only while this is on (the default).
    void setRecordPixels(bool on) { recordPixels_ = on; }
    // Calls, uniform values and draws are recorded only while this is on
    // (the default); allocation checks and benchmarks of a drawing path turn
    // it off.
    void setRecordCalls(bool on) { recordCalls_ = on; }
    bool recordsCalls() const { return recordCalls_; }
    // Every call that reached this backend since the last reset, recorded
    // or not: what the state record let through.
    std::size_t callCount() const { return callCount_; }

    // GL function names in call order, e.g. "glFlush".
    const std::vector<const char*>& calls() const { return calls_; }
    std::size_t countCalls(const char* name) const;
    bool isEnabled(std::uint32_t capability) const;
    const BlendState& blend() const { return blend_; }
    std::uint32_t depthFunction() const { return depthFunction_; }
    std::uint32_t currentProgram() const { return program_; }
    // Null when the name is not a live texture.
    const Texture* texture(std::uint32_t name) const;
    std::size_t liveTextureCount() const { return textures_.size(); }
    std::uint32_t boundTexture(std::uint32_t unit) const;
    std::int32_t pixelStore(std::uint32_t parameter) const;
    // The last values set at a location of a program (floats; ints converted).
    std::vector<float> uniform(std::uint32_t program, const std::string& name) const;
    const std::vector<Draw>& draws() const { return draws_; }
    // The client-array bytes the last draw read, span after span in address
    // order (interleaved attributes share one span); kept while calls are not
    // recorded too.
    const std::vector<std::uint8_t>& lastClientVertices() const { return clientVertices_; }
    // Render targets: the viewport, the bound framebuffer, what a framebuffer
    // has attached, buffer object sizes, the clear values.
    const std::int32_t* viewport() const { return viewport_; }
    using GlBackend::viewport;
    std::uint32_t boundFramebuffer() const { return framebuffer_; }
    std::size_t liveFramebufferCount() const { return framebuffers_.size(); }
    // The texture attached to a live framebuffer (0 when none or not live).
    std::uint32_t framebufferTexture(std::uint32_t framebuffer) const;
    // Size of a live buffer object, -1 when not live.
    std::int64_t bufferSize(std::uint32_t buffer) const;
    const float* clearColorValue() const { return clearColor_; }
    // What checkFramebufferSupport answers (0 ready) and whether glClearTexImage exists.
    void setFramebufferSupport(std::int32_t answer) { framebufferSupport_ = answer; }
    void setClearTexImageAvailable(bool on) { clearTexImage_ = on; }
    // Attribute locations bound before the link, in call order.
    std::vector<std::pair<std::uint32_t, std::string>> attributeBindings(std::uint32_t program) const;

    std::uint32_t getError() override;
    void flush() override;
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
    std::int32_t checkFramebufferSupport() override;
    void clearColor(float red, float green, float blue, float alpha) override;
    void clearDepth(double depth) override;
    void clear(std::uint32_t mask) override;
    bool hasClearTexImage() override;
    void clearTexImage(std::uint32_t texture) override;
    void framebufferTexture2D(std::uint32_t texture) override;
    void bufferData(std::int64_t size, const void* data, std::uint32_t usage) override;
    void bufferSubData(std::int64_t offset, std::int64_t size, const void* data) override;
    void readPixels(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, void* pixels) override;

    // The calls as they reach this backend past the state record: for a
    // caller that makes exactly its own calls (the benchmarks' baseline).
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
    void doGetViewport(std::int32_t* values) override;
    std::uint32_t doGenFramebuffer() override;
    void doBindFramebuffer(std::uint32_t framebuffer) override;
    void doDeleteFramebuffer(std::uint32_t framebuffer) override;
    std::uint32_t doGenBuffer() override;
    void doDeleteBuffer(std::uint32_t buffer) override;

private:
    struct Shader {
        std::string source;
        bool compiled = false;
    };
    struct Program {
        std::vector<std::uint32_t> shaders;
        bool linked = false;
        std::vector<std::pair<std::uint32_t, std::string>> attributes;
        std::map<std::string, std::int32_t> locations;
        std::map<std::int32_t, std::vector<float>> values;
    };

    // Nothing to do unless calls are recorded or errors scripted: the
    // benchmarks of a drawing path run with both off.
    void record(const char* call)
    {
        ++callCount_;
        if (recordCalls_ || !scripted_.empty()) {
            recordCall(call);
        }
    }
    void recordCall(const char* call);
    void setUniform(std::int32_t location, std::vector<float> values);
    void readClientArrays(std::int32_t first, std::int32_t count);

    std::vector<const char*> calls_;
    std::size_t callCount_ = 0;
    std::map<std::string, std::pair<std::uint32_t, std::int32_t>> scripted_;
    std::uint32_t pendingError_ = 0;
    bool recordPixels_ = true;
    bool recordCalls_ = true;
    std::uint32_t nextName_ = 1;
    // GL's capability enums all lie below this; one bit each, so toggling
    // a capability is a bit operation.
    static constexpr std::uint32_t kCapabilityRange = 0x10000;
    std::bitset<kCapabilityRange> enabled_;
    BlendState blend_;
    std::uint32_t depthFunction_ = 0x0201; // GL_LESS
    std::map<std::uint32_t, std::int32_t> pixelStore_;
    std::map<std::uint32_t, Texture> textures_;
    // GL's own minimums: 32 texture units, 16 vertex attributes.
    static constexpr std::uint32_t kTextureUnits = 32;
    static constexpr std::uint32_t kVertexAttributes = 16;
    std::uint32_t activeUnit_ = 0;
    std::array<std::uint32_t, kTextureUnits> boundTextures_{};
    // The live image of each unit's bound texture (null when none), so
    // that texture parameters need no search; entries of textures_ stay put.
    std::array<Texture*, kTextureUnits> boundImages_{};
    std::map<std::uint32_t, Shader> shaders_;
    std::map<std::uint32_t, Program> programs_;
    std::uint32_t program_ = 0;
    std::array<bool, kVertexAttributes> enabledAttributes_{};
    std::array<Attribute, kVertexAttributes> attributes_{};
    std::vector<Draw> draws_;
    std::vector<std::uint8_t> clientVertices_;
    std::int32_t viewport_[4] = {0, 0, 0, 0};
    float clearColor_[4] = {0, 0, 0, 0};
    std::uint32_t framebuffer_ = 0;
    std::map<std::uint32_t, std::uint32_t> framebuffers_; // name -> attached texture
    std::uint32_t arrayBuffer_ = 0;
    std::map<std::uint32_t, std::int64_t> buffers_;
    std::int32_t framebufferSupport_ = 0;
    bool clearTexImage_ = true;
};

} // namespace mirel::app::krkrz
