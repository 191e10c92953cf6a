#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

struct RendererState {
    RendererScreen screen;
    std::unique_ptr<FramebufferObject> screenBuffer;
    std::vector<FramebufferObject*> bound;
    std::vector<DrawRecord> drawLog;
    bool savedCapture = false;
};

RendererState& rendererState()
{
    static RendererState state;
    return state;
}

} // namespace

void Renderer::setWindowSize(std::int32_t width, std::int32_t height, float renderScale)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    RendererScreen& s = rendererState().screen;
    const float scale = renderScale < 1.0f && renderScale > 0.0f ? renderScale : 1.0f;
    s.targetWidth = static_cast<std::int32_t>(static_cast<float>(width) * scale);
    s.targetHeight = static_cast<std::int32_t>(static_cast<float>(height) * scale);
    const bool wide = width * 9 == height * 16;
    s.contentWidth = wide ? width * 5 / 6 : width;
    s.contentOffsetX = wide ? width / 12 : 0;
    s.contentScaleX = static_cast<float>(s.contentWidth) / 800.0f;
    s.scaleY = static_cast<float>(height) / 600.0f;
    s.windowScaleX = static_cast<float>(width) / 800.0f;
    s.inverseContentScaleX = 800.0f / static_cast<float>(s.contentWidth);
    s.inverseScaleY = 600.0f / static_cast<float>(height);
    // The screen buffers follow the new size; a bound one stays until unbound.
    rendererState().screenBuffer.reset();
}

void Renderer::Term()
{
    ComponentTexture::releaseBuiltIns();
}

const RendererScreen& Renderer::screen()
{
    return rendererState().screen;
}

std::unique_ptr<FramebufferObject> Renderer::captureCurrentBuffer()
{
    return std::make_unique<FramebufferObject>(framebufferWidth(), framebufferHeight());
}

std::unique_ptr<FramebufferObject> Renderer::captureOtherBuffer()
{
    return std::make_unique<FramebufferObject>(framebufferWidth(), framebufferHeight());
}

FramebufferObject& Renderer::currentScreenBuffer()
{
    RendererState& state = rendererState();
    if (!state.screenBuffer) {
        state.screenBuffer = std::make_unique<FramebufferObject>(framebufferWidth(), framebufferHeight());
    }
    return *state.screenBuffer;
}

bool Renderer::hasSavedCapture()
{
    return rendererState().savedCapture;
}

void Renderer::setSavedCapture(bool present)
{
    rendererState().savedCapture = present;
}

void Renderer::bindFramebuffer(FramebufferObject& framebuffer)
{
    rendererState().bound.push_back(&framebuffer);
}

void Renderer::unbindFramebuffer()
{
    std::vector<FramebufferObject*>& bound = rendererState().bound;
    if (!bound.empty()) {
        bound.pop_back();
    }
}

FramebufferObject& Renderer::boundFramebuffer()
{
    const std::vector<FramebufferObject*>& bound = rendererState().bound;
    return bound.empty() ? currentScreenBuffer() : *bound.back();
}

void Renderer::recordDraw(const ComponentMesh& mesh, const MeshDrawParams& params)
{
    DrawRecord& record = rendererState().drawLog.emplace_back();
    record.mesh = &mesh;
    record.target = &boundFramebuffer();
    record.shader = mesh.shaderName;
    record.params = params;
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

const std::vector<DrawRecord>& Renderer::drawLog()
{
    return rendererState().drawLog;
}

void Renderer::clearDrawLog()
{
    rendererState().drawLog.clear();
}

} // namespace mirel::app::krkrz
