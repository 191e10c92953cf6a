/*
 * Keeps the renderer's state in one process-wide object and hands it out through static functions.
 * A window size is turned into scale factors and a target size, and framebuffers are made from
 * that, so sizing has to come before any buffer is built. Drawing goes to one buffer of a pair
 * while the other holds the previous frame; a swap exchanges the roles, and a mode change rebuilds
 * the pair. The pointers to the last and the superpose buffer own nothing, so they are cleared
 * before a screen buffer they name is replaced or released.
 */
#include "game/app/krkrz/Renderer/Renderer.h"

#include <GL/glew.h>

#include "dravel/fw/platform/Debugger.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "orlet/OlLogger.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kSource = "Renderer";
// 100/255: the grey behind everything before the first frame is drawn.
constexpr float kClearGrey = 0.39215687f;

// The unique pointers own their buffers; `lastScreenBuffer`, `superposeBuffer` and the entries of
// `bound` only borrow theirs. No lock guards any of it.
struct RendererState {
    RendererValues values;
    RendererScreen screen;
    std::unique_ptr<FramebufferObject> screenBuffers[2];
    std::int32_t currentScreenIndex = 0;
    FramebufferObject* lastScreenBuffer = nullptr;
    std::unique_ptr<FramebufferObject> textTargetBuffer;
    std::unique_ptr<FramebufferObject> gameTargetBuffer;
    std::int32_t renderTarget = 0;
    // A requested mode waits here until applyFramebufMode copies it to `currentFramebufMode`; a
    // screen buffer made on demand in between still gets the current one.
    std::uint8_t requestedFramebufMode = 0;
    std::uint8_t currentFramebufMode = 0;
    FramebufferObject* superposeBuffer = nullptr;
    std::vector<FramebufferObject*> bound;
    std::vector<DrawRecord> drawLog;
    bool drawTrace = true;
};

// Built on the first call, so it is ready whenever it is asked for, whatever the order of static
// initialisation.
RendererState& rendererState()
{
    static RendererState state;
    return state;
}

// 1 / the game frame's resolution divisor, read once for the process.
float processRenderScale()
{
    static const float scale = 1.0f / static_cast<float>(loader::environment::resolutionDivisor());
    return scale;
}

// Derives the factors from the full window size and applies the render scale last, to
// `screenWidth` and `screenHeight` alone. For 1280 x 720 the content box is 1066.67 wide and
// starts at 106.67, with 1.333 pixels per virtual unit across and 1.2 down. Both sizes must be
// above zero, since they are divisors.
void applySize(std::int32_t w, std::int32_t h)
{
    RendererValues& v = rendererState().values;
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    v.screenWidth = fw;
    v.screenHeight = fh;
    // The 16:9 test is done in single precision, as the factors are.
    const bool wide = static_cast<std::int32_t>(fw * 0.0625f * 9.0f) == static_cast<std::int32_t>(fh);
    // Cutting both sides of the test to whole pixels lets near-16:9 windows pass: 1366 x 768 gives
    // 768.375, cut to 768. A wide window keeps five sixths of its width for content, with one
    // twelfth left on each side; any other shape uses the full width.
    const float contentWidth = wide ? fw * 0.8333333f : fw;
    v.contentOffsetX = wide ? fw * 0.083333336f : 0.0f;
    v.contentPerVirtualX = contentWidth / 800.0f;
    v.contentPerVirtualY = fh / 600.0f;
    v.virtualPerContentX = 800.0f / contentWidth;
    v.virtualPerContentY = 600.0f / fh;
    v.screenPerVirtualX = fw / 800.0f;
    v.screenPerVirtualY = fh / 600.0f;
    v.virtualPerScreenX = 800.0f / fw;
    v.virtualPerScreenY = 600.0f / fh;
    v.hdPerScreenX = 1920.0f / fw;
    v.hdPerScreenY = 1080.0f / fh;
    v.renderScale = processRenderScale();
    // With a divisor of 2, a 1280 x 720 window gets 640 x 360 targets, while the factors above
    // still describe the whole window.
    if (v.renderScale < 1.0f) {
        v.screenWidth *= v.renderScale;
        v.screenHeight *= v.renderScale;
    }

    RendererScreen& s = rendererState().screen;
    s.targetWidth = static_cast<std::int32_t>(v.screenWidth);
    s.targetHeight = static_cast<std::int32_t>(v.screenHeight);
    // The casts drop the fraction, so 1066.67 becomes 1066 and 106.67 becomes 106. The content box
    // stays in window pixels even when the targets are scaled down.
    s.contentWidth = static_cast<std::int32_t>(contentWidth);
    s.contentOffsetX = static_cast<std::int32_t>(v.contentOffsetX);
    s.contentScaleX = v.contentPerVirtualX;
    s.scaleY = v.contentPerVirtualY;
    s.windowScaleX = v.screenPerVirtualX;
    s.inverseContentScaleX = v.virtualPerContentX;
    s.inverseScaleY = v.virtualPerContentY;
}

// Uses the size from the last applySize call; a buffer made earlier keeps its own size until it is
// replaced.
std::unique_ptr<FramebufferObject> screenSized(std::uint8_t mode)
{
    return std::make_unique<FramebufferObject>(Renderer::framebufferWidth(), Renderer::framebufferHeight(), mode);
}

// Size and mode come from the source, not from the present screen values, so the copy matches even
// if the window size has changed since.
std::unique_ptr<FramebufferObject> captureOf(FramebufferObject& source)
{
    auto copy = std::make_unique<FramebufferObject>(source.width(), source.height(), source.mode());
    source.copyTo(*copy);
    return copy;
}

// The last-drawn and the published superpose buffer may name a screen
// buffer that is about to be replaced; neither may outlive it.
void forgetScreenBuffer(RendererState& state, const FramebufferObject* buffer)
{
    if (buffer == nullptr) {
        return;
    }
    if (state.lastScreenBuffer == buffer) {
        state.lastScreenBuffer = nullptr;
    }
    if (state.superposeBuffer == buffer) {
        state.superposeBuffer = nullptr;
    }
}

} // namespace

// Sizes come first because screenSized reads them. A repeated call replaces all four buffers and
// returns to index 0 and mode 0.
void Renderer::Init(std::uint16_t width, std::uint16_t height)
{
    kagLogV(200, kSource, __LINE__, "Set Renderer size(%d,%d)", width, height);
    applySize(width, height);
    Kag::setQuakeOffsets(0, 0);
    RendererGL::readCheckSetting();

    GlBackend& gl = GlBackend::current();
    gl.clearColor(kClearGrey, kClearGrey, kClearGrey, 0.0f);
    gl.clearDepth(1.0);
    gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.disable(GL_LIGHT0);
    gl.disable(GL_LIGHTING);
    // GL_LEQUAL lets a draw at the same depth as an earlier one pass, so meshes on one plane cover
    // each other in draw order.
    gl.enable(GL_DEPTH_TEST);
    gl.depthFunc(GL_LEQUAL);

    RendererState& state = rendererState();
    // On a first call both slots are empty and nothing is forgotten. On a later one this must run
    // before the assignments below, which destroy the old buffers.
    for (const std::unique_ptr<FramebufferObject>& buffer : state.screenBuffers) {
        forgetScreenBuffer(state, buffer.get());
    }
    state.screenBuffers[0] = screenSized(0);
    state.screenBuffers[1] = screenSized(0);
    state.requestedFramebufMode = 0;
    state.currentFramebufMode = 0;
    state.textTargetBuffer = screenSized(0);
    state.gameTargetBuffer = screenSized(0);
    state.currentScreenIndex = 0;
}

void Renderer::Term()
{
    terminate();
}

// The leak count is read last, after the renderer's own four buffers are gone, so what remains is
// held elsewhere, such as a capture its caller still owns.
void Renderer::terminate()
{
    ComponentTexture::releaseBuiltIns();
    RendererState& state = rendererState();
    state.lastScreenBuffer = nullptr;
    state.superposeBuffer = nullptr;
    state.screenBuffers[0].reset();
    state.screenBuffers[1].reset();
    state.currentFramebufMode = 0;
    state.requestedFramebufMode = 0;
    state.textTargetBuffer.reset();
    state.gameTargetBuffer.reset();
    // The count stays as it is: the buffers reported are still alive, and
    // each one's destruction takes itself off the count later.
    const std::int32_t leaked = liveFramebufferCount().load();
    if (leaked > 0) {
        orlet::OlLogger::error("<Renderer::Term> %d fbo leaked", leaked);
        // Breaks only with a debugger attached; any other run gets just the log line.
        if (dravel::fw::platform::isDebuggerAttached()) {
            dravel::fw::platform::breakIntoDebugger();
        }
    }
}

// Call it when a frame is finished. From index 0, buffer 0 becomes the last one and buffer 1 is
// drawn next. If the slot was never filled, the last buffer is null.
void Renderer::SwapScreenBuffers()
{
    RendererState& state = rendererState();
    state.lastScreenBuffer = state.screenBuffers[state.currentScreenIndex].get();
    state.currentScreenIndex = 1 - state.currentScreenIndex;
}

// Existing framebuffers are not resized. A zero or negative side leaves the previous values, which
// keeps applySize from dividing by zero.
void Renderer::setWindowSize(std::int32_t width, std::int32_t height)
{
    if (width > 0 && height > 0) {
        applySize(width, height);
    }
}

const RendererValues& Renderer::values()
{
    return rendererState().values;
}

const RendererScreen& Renderer::screen()
{
    return rendererState().screen;
}

std::int32_t Renderer::renderTarget()
{
    return rendererState().renderTarget;
}

void Renderer::setRenderTarget(std::int32_t target)
{
    rendererState().renderTarget = target;
}

// The buffer is looked up at the time of this call, so the render target and the screen index must
// still be those it was bound under. An unknown target or an empty slot unbinds nothing.
void Renderer::unbindTargetBuffer()
{
    RendererState& state = rendererState();
    FramebufferObject* target = nullptr;
    switch (state.renderTarget) {
    case 0:
        target = state.screenBuffers[state.currentScreenIndex].get();
        break;
    case 1:
        target = state.textTargetBuffer.get();
        break;
    case 2:
        target = state.gameTargetBuffer.get();
        break;
    default:
        break;
    }
    if (target != nullptr) {
        target->unbind();
    }
    // Reports only when each call is checked; in the per-pass form the error is left for
    // endPassCheck.
    RendererGL::checkGLError("", kSource, __LINE__);
}

// Components are divided by 255, so 51 becomes 0.2. The clear colour stays set in GL afterwards.
void Renderer::clearBuffer(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    GlBackend& gl = GlBackend::current();
    gl.clearColor(static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                  static_cast<float>(blue) / 255.0f, 0.0f);
    gl.clearDepth(1.0);
    gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::int32_t Renderer::currentScreenIndex()
{
    return rendererState().currentScreenIndex;
}

FramebufferObject& Renderer::currentScreenBuffer()
{
    RendererState& state = rendererState();
    std::unique_ptr<FramebufferObject>& buffer = state.screenBuffers[state.currentScreenIndex];
    if (!buffer) {
        buffer = screenSized(state.currentFramebufMode);
    }
    return *buffer;
}

// Builds nothing, unlike currentScreenBuffer: a slot not filled yet, or an index other than 0 and
// 1, gives null.
FramebufferObject* Renderer::screenBuffer(std::int32_t index)
{
    return index == 0 || index == 1 ? rendererState().screenBuffers[index].get() : nullptr;
}

FramebufferObject* Renderer::lastScreenBuffer()
{
    return rendererState().lastScreenBuffer;
}

FramebufferObject* Renderer::textTargetBuffer()
{
    return rendererState().textTargetBuffer.get();
}

FramebufferObject* Renderer::gameTargetBuffer()
{
    return rendererState().gameTargetBuffer.get();
}

// After a swap the other slot is the frame just finished: with index 1, slot 0 is copied. An empty
// slot is filled first, so there is always a source to copy.
std::unique_ptr<FramebufferObject> Renderer::captureOtherBuffer()
{
    RendererState& state = rendererState();
    std::unique_ptr<FramebufferObject>& other = state.screenBuffers[1 - state.currentScreenIndex];
    if (!other) {
        other = screenSized(state.currentFramebufMode);
    }
    return captureOf(*other);
}

std::unique_ptr<FramebufferObject> Renderer::captureCurrentBuffer()
{
    return captureOf(currentScreenBuffer());
}

std::uint8_t Renderer::requestedFramebufMode()
{
    return rendererState().requestedFramebufMode;
}

void Renderer::setRequestedFramebufMode(std::uint8_t mode)
{
    rendererState().requestedFramebufMode = mode;
}

std::uint8_t Renderer::currentFramebufMode()
{
    return rendererState().currentFramebufMode;
}

// Empty slots are skipped, and currentScreenBuffer later fills them in the new mode. The old
// picture is not carried into a rebuilt buffer, and the text and game targets are left as they
// are.
void Renderer::applyFramebufMode()
{
    RendererState& state = rendererState();
    for (std::unique_ptr<FramebufferObject>& buffer : state.screenBuffers) {
        if (buffer && buffer->mode() != state.requestedFramebufMode) {
            forgetScreenBuffer(state, buffer.get());
            buffer = screenSized(state.requestedFramebufMode);
        }
    }
    state.currentFramebufMode = state.requestedFramebufMode;
}

FramebufferObject* Renderer::superposeBuffer()
{
    return rendererState().superposeBuffer;
}

// Stored without ownership. Only replacing a screen buffer or terminating clears the pointer here,
// so whoever publishes another buffer must withdraw it before that buffer dies.
void Renderer::setSuperposeBuffer(FramebufferObject* buffer)
{
    rendererState().superposeBuffer = buffer;
}

void Renderer::setSavedCapture(bool present)
{
    rendererState().superposeBuffer = present ? &currentScreenBuffer() : nullptr;
}

std::vector<FramebufferObject*>& Renderer::boundFramebufferStack()
{
    return rendererState().bound;
}

// Kept outside RendererState: an atomic integer needs no destruction, so buffers destroyed at
// process exit can still take themselves off the count.
std::atomic<std::int32_t>& Renderer::liveFramebufferCount()
{
    static std::atomic<std::int32_t> count{0};
    return count;
}

void Renderer::bindFramebuffer(FramebufferObject& framebuffer)
{
    framebuffer.bind();
}

// Nothing is popped here; the stack is left to FramebufferObject. The empty case goes to its own
// handler because back() on an empty vector is undefined.
void Renderer::unbindFramebuffer()
{
    std::vector<FramebufferObject*>& bound = rendererState().bound;
    if (!bound.empty()) {
        bound.back()->unbind();
    } else {
        FramebufferObject::unbindEmptyStack();
    }
}

// With an empty stack this can build the screen buffer, so even a plain query may allocate.
FramebufferObject& Renderer::boundFramebuffer()
{
    const std::vector<FramebufferObject*>& bound = rendererState().bound;
    return bound.empty() ? currentScreenBuffer() : *bound.back();
}

// Mesh and target are stored as addresses, so they can be followed only while those objects live;
// the other fields are the record's own.
void Renderer::recordDraw(const ComponentMesh& mesh, const MeshDrawParams& params)
{
    // Only headless runs keep the trace, as the null backend keeps its calls.
    if (!rendererState().drawTrace || &GlBackend::current() != &NullGlBackend::instance()) {
        return;
    }
    // The reference holds only until the log next grows or is cleared, so the record is filled at
    // once.
    DrawRecord& record = rendererState().drawLog.emplace_back();
    record.mesh = &mesh;
    record.target = &boundFramebuffer();
    record.shader = mesh.shaderName;
    record.params = params;
    // A draw without its own position is logged at the mesh's offsets; `hasPosition` stays false
    // in the record, which still tells the two cases apart.
    if (!params.hasPosition) {
        record.params.position = {mesh.offsetX, mesh.offsetY, mesh.offsetZ};
    }
    record.colorMatrix = mesh.colorMatrix;
    record.colorVector = mesh.colorVector;
    record.uniforms = mesh.uniforms;
    record.haze = mesh.hazeValues();
    record.hazeWaveCount = mesh.hazeWaveCount();
    record.hazeLWaveCount = mesh.hazeLWaveCount();
    record.hazeWaves = mesh.hazeWaves();
    record.hazeLWaves = mesh.hazeLWaves();
}

void Renderer::setDrawTrace(bool on)
{
    rendererState().drawTrace = on;
}

const std::vector<DrawRecord>& Renderer::drawLog()
{
    return rendererState().drawLog;
}

// The log grows by one record per traced draw until this is called, which also ends any reference
// into it.
void Renderer::clearDrawLog()
{
    rendererState().drawLog.clear();
}

} // namespace mirel::app::krkrz
