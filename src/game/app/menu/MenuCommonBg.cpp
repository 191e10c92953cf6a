/*
 * Takes a picture of the screen for the blurring layout, shows it sharp at once and swaps in a
 * blurred version later. Set-up requests the capture; the callback reads the frame, shrinks it and
 * fills both the pixel buffer and the texture. From then on the per-frame update starts a worker
 * that blurs the buffer in place, and uploads the result when the worker has finished. The buffer
 * is shared between both threads, so code that replaces or frees it joins the worker first.
 */
#include "game/app/menu/MenuCommonBg.h"

#include <chrono>
#include <cstddef>
#include <system_error>
#include <utility>

#include "dravel/fw/platform/ThreadName.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuBlur.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"
#include "game/app/vfx/VfxFrameRead.h"
#include "game/app/vfx/VfxManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"

namespace mirel::app::menu {
namespace {

const orlet::OlQID kBlurLayout("f_commenubg");
const orlet::OlQID kImageNodeName("img_capture");
constexpr double kJobLogMs = 10.0;

} // namespace

// The worker uses this object's members, and destroying a std::thread that is still joinable ends
// the program.
MenuCommonBg::~MenuCommonBg()
{
    joinWorker();
}

tvn::gui::GuiNode* MenuCommonBg::captureNode() const
{
    tvn::gui::GuiNode* background = findChild("menu_bg");
    return background != nullptr ? view::layoutnodes::findBelow(*background, kImageNodeName) : nullptr;
}

// Without the node imageNode_ stays null, and onSetup then asks for no capture.
void MenuCommonBg::onLoaded()
{
    tvn::gui::GuiNode* node = captureNode();
    imageNode_ = node != nullptr ? node->asImageFace() : nullptr;
    setNodesVisible("img_capture_dbg", false);
    if (node != nullptr) {
        MIREL_LOG_DEBUG("w:%f   h:%f", node->getSize()[0], node->getSize()[1]);
    }
}

void MenuCommonBg::onSetup()
{
    if (getLayoutName() == kBlurLayout && imageNode_ != nullptr) {
        // Drops what an earlier set-up left, so updateBlur cannot start on an old picture while
        // the new one is on its way.
        releaseCapture();
        if (vfx::VfxManager* effects = vfx::VfxManager::instance()) {
            effects->getCapture(
                [this](const std::uint8_t* pixels, int width, int height) { captureScreen(pixels, width, height); });
        }
    }
    blurState_ = kBlurWaiting;
}

void MenuCommonBg::captureScreen(const std::uint8_t*, std::int32_t, std::int32_t)
{
    tvn::gui::GuiManager* manager = layout() != nullptr ? layout()->getManager() : nullptr;
    if (manager == nullptr) {
        return;
    }
    const tvn::gui::GuiViewportRect screen = manager->getViewportRect();
    const blur::CaptureSquare square = blur::captureSquareOf(screen.left, screen.top, screen.right, screen.bottom);
    if (square.side <= 0) {
        return;
    }
    // Zeroed: the square reaches past the window, where the read leaves
    // the bytes as they were.
    const std::size_t side = static_cast<std::size_t>(square.side);
    // Four bytes a pixel: a square with side 1920 needs 1920 * 1920 * 4 = 14,745,600 bytes.
    loader::OlBytes full = loader::allocateZeroedBytes(side * side * 4);
    if (!full) {
        return;
    }
    if (!vfx::readFrameInto(square.x, square.y, square.side, square.side, full.get())) {
        return;
    }
    std::int32_t width = square.side;
    std::int32_t height = square.side;
    // The worker writes through a raw pointer into pixels_, so it has to end before the buffer is
    // replaced.
    joinWorker();
    pixels_ = loader::Decoder::resizeImage(std::move(full), width, height, 0.5f);
    if (!pixels_) {
        return;
    }
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    orlet::dw::OlTexture::create(texture, 0, width, height, pixels_.get(), orlet::dw::kFilterNearest,
                                 orlet::dw::kWrapClamp);
    captureTexture_ = std::move(texture);
    if (!captureTexture_) {
        return;
    }
    if (imageNode_ != nullptr) {
        // The whole texture; the layout sizes the node over the screen.
        imageNode_->setTexture(captureTexture_, width, height);
    }
    captureTexture_->updatePixels(pixels_.get());
}

// Moves one step at a time from waiting to blurring to done. Waiting lasts until both texture and
// pixels exist, so a capture that failed simply leaves the state where it is.
void MenuCommonBg::updateBlur()
{
    switch (blurState_) {
    case kBlurWaiting:
        if (!captureTexture_ || !pixels_) {
            return;
        }
        MIREL_ASSERT(!worker_.joinable());
        // Set before the thread starts: in the other order a fast worker could clear the flag
        // first, and the late true would keep the state at kBlurring for good.
        blurRunning_.store(true, std::memory_order_release);
        try {
            worker_ = std::thread([this] { execBlur(); });
        } catch (const std::system_error& error) {
            // Without a worker the sharp capture stays: the menu must not
            // wait for a blur that never comes.
            blurRunning_.store(false, std::memory_order_release);
            MIREL_LOG_ERROR("<MenuCommonBg::updateBlur> no worker: %s", error.what());
            pixels_.reset();
            blurState_ = kBlurDone;
            return;
        }
        blurState_ = kBlurring;
        return;
    case kBlurring:
        if (blurRunning_.load(std::memory_order_acquire)) {
            return;
        }
        // The flag is the worker's last write, so this join hardly waits. It also leaves worker_
        // free for the next start.
        joinWorker();
        if (pixels_ && captureTexture_) {
            captureTexture_->updatePixels(pixels_.get());
        }
        pixels_.reset();
        blurState_ = kBlurDone;
        return;
    default:
        return;
    }
}

// Runs on the worker and touches only the pixel buffer and the texture's size; the upload is left
// to updateBlur on the calling side.
void MenuCommonBg::execBlur()
{
    const auto start = std::chrono::steady_clock::now();
    dravel::fw::platform::setThreadName("MenuCommonBg.bokeh");
    const std::int32_t width = captureTexture_->getWidth();
    const std::int32_t height = captureTexture_->getHeight();
    blur::gaussianBlur(blur::sigmaForWidth(width), pixels_.get(), width, height);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > kJobLogMs) {
        MIREL_LOG_DEBUG("<MenuCommonBg::execBlur> %g ms", ms);
    }
    blurRunning_.store(false, std::memory_order_release);
}

void MenuCommonBg::releaseCapture()
{
    // First, because the worker reads both the texture and the pixels released below.
    joinWorker();
    if (imageNode_ != nullptr) {
        imageNode_->releaseTexture();
    }
    captureTexture_.release();
    pixels_.reset();
    blurState_ = kBlurWaiting;
}

void MenuCommonBg::joinWorker()
{
    // Joining a thread that was never started or is already joined would throw.
    if (worker_.joinable()) {
        worker_.join();
    }
}

} // namespace mirel::app::menu
