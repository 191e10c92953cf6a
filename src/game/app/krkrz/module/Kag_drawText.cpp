// The text pass (the message window into the text target) and the texture
// queries through which the frames show the two targets.
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagDraw_local.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "orlet/OlDwApi.h"

namespace mirel::app::krkrz::Kag {
namespace {

// The text pass empties the text layer's draw lists, updates it and draws it into render target 1.
// The texture queries all end in this helper, which gives a default TargetTextureInfo when the
// renderer, the buffer or its texture is missing, so they can be called before those exist.
TargetTextureInfo textureInfoOf(const FramebufferObject* buffer)
{
    TargetTextureInfo info;
    if (moduleState().renderer == nullptr || buffer == nullptr || buffer->texture() == nullptr) {
        return info;
    }
    const ComponentTexture& texture = *buffer->texture();
    info.texture = texture.textureName();
    info.imageWidth = texture.width();
    info.imageHeight = texture.height();
    info.storageWidth = texture.storageWidth();
    info.storageHeight = texture.storageHeight();
    return info;
}

} // namespace

// Returns 0 only when there is a renderer but no text layer; a target that cannot be bound still
// gives 1.
std::int32_t DrawTextLayer()
{
    KagModuleState& module = moduleState();
    if (module.renderer == nullptr) {
        return 1;
    }
    if (module.textLayer == nullptr) {
        return 0;
    }
    const orlet::dw::ScopedGlDebugGroup group("Kag::DrawTextLayer");
    Renderer::setRenderTarget(1);
    FramebufferObject* target = Renderer::textTargetBuffer();
    const bool bound = target != nullptr && target->bind();
    if (bound) {
        Renderer::clearBuffer(0, 0, 0);
        setStageDepthState();
    }
    {
        // The quake offsets are zero for the update and the draw unless noCameraReset is set, and
        // return when this block ends.
        const QuakeOffsetPause pause(module.stage, module.stage.noCameraReset != 0);
        // The update rebuilds the vertices it reveals; a finished layer goes.
        const std::shared_ptr<KAGTextLayer> layer = module.textLayer;
        layer->clearDrawLists();
        const bool alive = layer->updateFrame(true);
        // Drawn even when the update reports the end, so the last state is still shown. The local
        // pointer keeps the layer alive until then.
        layer->draw();
        if (!alive) {
            module.textLayer.reset();
        }
    }
    if (bound) {
        target->unbind();
    }
    RendererGL::endPassCheck("Kag::DrawTextLayer");
    return 1;
}

// Reports the text target, not one of the screen buffers.
TargetTextureInfo getScreenTextureInfo()
{
    return textureInfoOf(Renderer::textTargetBuffer());
}

TargetTextureInfo getExtraBufferTextureInfo()
{
    return textureInfoOf(Renderer::lastScreenBuffer());
}

// Reports the game target, into which DrawGameLayer composites, while getExtraBufferTextureInfo
// reports the last screen buffer.
TargetTextureInfo getExtraBufferTextureInfo2()
{
    return textureInfoOf(Renderer::gameTargetBuffer());
}

// The flag stays until the next call. While it is set, the game pass hands false to the window
// layer's updateFrame instead of skipping the call.
void setWindowDrawSuppressed(bool on)
{
    moduleState().stage.windowDrawSuppressed = on ? 1 : 0;
}

} // namespace mirel::app::krkrz::Kag
