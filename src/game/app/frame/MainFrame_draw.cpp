// The game main frame's content fit, GUI aspect fix and draw passes.
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/debug/DebugString.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/media/MediaManager.h"
#include "game/app/util/GameLog.h"
#include "game/app/vfx/VfxManager.h"
#include "orlet/OlDwApi.h"
#include "tvn/gui/GuiManager.h"

namespace mirel::app::frame {
namespace {

constexpr std::uint32_t kGlNoError = 0;
constexpr std::uint32_t kGlTexture0 = 0x84C0;
constexpr std::uint32_t kGlClearAll = 0x4000 | 0x0100 | 0x0400; // colour, depth, stencil
// A broken context can report errors for ever; a frame logs this many.
constexpr int kMaxGlErrorsPerCheck = 16;

void checkGlErrors(int line)
{
    krkrz::GlBackend& gl = krkrz::GlBackend::current();
    for (int i = 0; i < kMaxGlErrorsPerCheck; ++i) {
        const std::uint32_t error = gl.getError();
        if (error == kGlNoError) {
            return;
        }
        MIREL_LOG_ERROR("<MainFrame::onEndFrame> GL error: call '%s' error 0x%04x line %d", "", error, line);
    }
}

} // namespace

void MainFrame::onResize(std::int32_t width, std::int32_t height)
{
    windowSize_ = {width, height};
    const ContentRect fit = fitContent(width, height);
    if (running_) {
        pendingRect_ = fit;
        resizePending_ = true;
        return;
    }
    applyResize(fit.width, fit.height, fit.x, fit.y);
}

void MainFrame::applyResize(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y)
{
    contentRect_ = {width, height, x, y};
    screenWidth_ = width;
    screenHeight_ = height;
    debug::DebugString::setDrawingSize(width, height);
    // The story stage keeps the size its buffers were made with (Kag's
    // start): the image view scales that picture to the window, and the
    // stage's placement, draw origin and pointer tests stay in its pixels.
    if (mediaManager_) {
        // The media manager letterboxes its movie into the whole window.
        mediaManager_->setAreaSize(width + 2 * x, height + 2 * y);
    }
}

void MainFrame::applyAspectFix(const std::string& guiDir)
{
    const char* value = dravel::fw::util::DravelConfig::getAppRawValue("aspect_fix");
    const AspectLayout layout = aspectFixLayout(value != nullptr ? value : "");
    if (guiManager_ != nullptr) {
        guiManager_->setRootPath(guiDir, "_cm");
        guiManager_->setAspectLimits(-1, -1, layout.width, layout.height);
    }
    if (layout.layoutMode != AspectLayout::kKeepLayoutMode) {
        layoutMode_ = layout.layoutMode;
    }
}

void MainFrame::onDraw()
{
    const orlet::dw::ScopedGlDebugGroup group("[zym]MainFrame::onDraw");
    // The backend has no binding query: the frame draws into the window's
    // own framebuffer, which onEndFrame binds again.
    framebufferBinding_ = 0;
    // The GUI library has drawn since the renderer's last call.
    krkrz::GlBackend::current().markStateUnknown();
    krkrz::GlBackend::current().activeTexture(kGlTexture0);
    for (FrameBase* frame = child(); frame != nullptr; frame = frame->child()) {
        frame->onDraw();
    }
}

void MainFrame::onDrawBack()
{
    const orlet::dw::ScopedGlDebugGroup group("[zym]MainFrame::onDrawBack");
    krkrz::GlBackend::current().markStateUnknown();
    krkrz::GlBackend::current().activeTexture(kGlTexture0);
    for (FrameBase* frame = child(); frame != nullptr; frame = frame->child()) {
        frame->onDrawBack();
    }
}

// The game's own debug text (not the engine's, which the engine frame draws)
// joins these passes with the debug tools.
std::int32_t MainFrame::onEndFrame()
{
    const orlet::dw::ScopedGlDebugGroup group("[zym]MainFrame::onEndFrame");
    krkrz::GlBackend& gl = krkrz::GlBackend::current();
    // The sub-frames' GUI drawing may have bound framebuffers of its own.
    gl.markStateUnknown();
    gl.bindFramebuffer(framebufferBinding_);
    if (!initialized_) {
        return 1;
    }
    if (blankUntilReady_ || resizing_ || blankForLoad_) {
        checkGlErrors(__LINE__);
        if (mediaManager_) {
            gl.clearColor(0.0f, 0.0f, 0.0f, 1.0f);
            gl.clear(kGlClearAll);
        }
        checkGlErrors(__LINE__);
        // The debug text queued during a blank frame is drawn too, so the
        // queue never outlives its frame.
        debug::DebugString::onDraw();
        return 1;
    }
    if (mediaManager_ && mediaManager_->isMoviePlaying()) {
        mediaManager_->drawMovie();
    } else if (vfx::VfxManager* vfx = vfx::VfxManager::instance()) {
        vfx->onEndFrame({contentRect_.x, contentRect_.y, contentRect_.width, contentRect_.height});
        vfx->drawFade();
    }
    checkGlErrors(__LINE__);
    // Over everything the frame drew, the fade included.
    debug::DebugString::onDraw();
    return 1;
}

} // namespace mirel::app::frame
