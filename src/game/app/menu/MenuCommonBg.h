#pragma once
// The background behind the menus: MenuCommonBg (layout "commenubg", the
// title's and galleries') only shows its layout; MenuCommonBgH (layout
// "f_commenubg", over the running story) asks for a copy of the frame just
// drawn, halves it, shows it sharp and blurs it on a worker thread
// ("MenuCommonBg.bokeh"), then shows the blurred picture.
#include <atomic>
#include <cstdint>
#include <thread>

#include "game/app/loader/ImageDecoder.h"
#include "game/app/menu/MenuBase.h"
#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"

namespace tvn::gui {
class GuiNode;
class IGuiImageNode;
} // namespace tvn::gui

namespace mirel::app::menu {

class MenuCommonBg : public MenuBase {
public:
    // Blur states.
    static constexpr std::int32_t kBlurWaiting = 0;
    static constexpr std::int32_t kBlurring = 1;
    static constexpr std::int32_t kBlurDone = 2;

    MenuCommonBg() : MenuCommonBg("commenubg") {}
    // Joins a worker still running, then drops the pixels and the texture.
    ~MenuCommonBg() override;

    void onLoaded() override;
    // Only the blurring layout asks for a capture (when it has its image
    // node); the state starts waiting in every case.
    void onSetup() override;
    void onTerm() override { releaseCapture(); }

    // The capture callback, at the end of the frame with the GL context
    // current: reads the square around the GUI's screen, halves it and
    // shows it. The callback's own pixels are not used.
    void captureScreen(const std::uint8_t* pixels, std::int32_t width, std::int32_t height);
    // Once a frame: starts the blur once a capture is there, uploads it once
    // the worker is done.
    void updateBlur();
    // Waits for the worker, clears the image, drops the texture and pixels.
    void releaseCapture();

    std::int32_t blurState() const { return blurState_; }
    const orlet::dw::OlTexture* captureTexture() const { return captureTexture_.get(); }
    bool hasImageNode() const { return imageNode_ != nullptr; }

protected:
    explicit MenuCommonBg(const char* layoutName) : MenuBase(layoutName) {}

private:
    // "img_capture" inside "menu_bg", or null.
    tvn::gui::GuiNode* captureNode() const;
    void execBlur();
    void joinWorker();

    orlet::dw::OlRefPtr<orlet::dw::OlTexture> captureTexture_;
    std::thread worker_;
    // RGBA, rows bottom-up as read; the worker owns them while it runs.
    loader::OlBytes pixels_;
    tvn::gui::IGuiImageNode* imageNode_ = nullptr;
    std::int32_t blurState_ = kBlurWaiting;
    // Set by the main thread before the worker starts, cleared by the
    // worker as its last write (release; read with acquire).
    std::atomic<bool> blurRunning_{false};
};

class MenuCommonBgH : public MenuCommonBg {
public:
    MenuCommonBgH() : MenuCommonBg("f_commenubg") {}
};

} // namespace mirel::app::menu
