#pragma once
// The engine's screen-effect manager: the full-screen cover the engine
// sub-frames raise and lower as they hand over to each other (optionally an
// effect object of the world instead of the plain cover), the background
// picture of the patch screen, and a capture of the screen into a texture
// (with an optional PNG file) that can be drawn back. One instance, made by
// the root frame. Main thread.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "orlet/OlDwResource.h"
#include "orlet/OlQID.h"
#include "orlet/OlTexture.h"

namespace dravel::fw::world {
class World;
}

namespace dravel::fw::vfx {

class VfxManager {
public:
    // flags bit 0: the root frame draws the plug-in's scene and hands it the
    // post-effect parameters.
    static constexpr std::uint32_t kFlagScene = 1u << 0;
    static constexpr std::size_t kPostEffectCount = 7;

    // A full-screen cover. The empty effect id is a plain colour cover; a
    // named layer is drawn by its effect object in the world.
    struct FadeLayer {
        orlet::OlQID name;
        float elapsed = 1.0f;
        float duration = 1.0f;
        float alpha = 0.0f;
        // 1 fades in (opaque to clear), 0 fades out (clear to opaque).
        std::uint8_t reverse = 1;
    };

    // Where a cover-fitted picture goes on the screen; it may stick out.
    struct PictureRect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    // The picture scaled to cover the whole screen keeping its aspect,
    // centred, so that what sticks out is cropped.
    static PictureRect coverFit(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight);

    static VfxManager& createInstance();
    static VfxManager* getInstance();
    static void releaseInstance();

    // Cover (fadeOut) or uncover (fadeIn) over `seconds`; "fadeinenable_" is
    // asserted and the fade is set up anyway. A named effect of the world is
    // restarted and shown; the empty id keeps the layer's name.
    void fadeOut(float seconds, const orlet::OlQID& effect);
    void fadeIn(float seconds, const orlet::OlQID& effect);
    // Ends the current fade at once: a named effect hidden, the plain cover
    // with its values cleared (nothing covers the screen).
    void resetFade();
    // Advances the fades; a finished named layer hides its effect and turns
    // back into a plain layer.
    void update(float dt);

    // End of frame, after the GUI: the plain covers in black.
    void drawFade(int screenWidth, int screenHeight);
    // Draw step, before the GUI: the background picture while it shows.
    void draw(int screenWidth, int screenHeight);

    // The background picture `folder`/`name`, decoded as PNG, WebP or AVIF
    // by what the lower-cased name contains (first of ".png", ".webp",
    // ".avif"). An absolute name, ".." or NUL is refused. The alpha is kept
    // after any successful read. True when a picture was made.
    bool loadTexture(std::string_view folder, std::string_view name, float alpha);
    void setShowPicture(bool on) { showPicture_ = on; }
    void releasePicture() { pictureTexture_.release(); }

    // The back buffer into the capture texture (nothing while one exists),
    // and into the screenshot file when a path is set (once).
    void capture(int screenWidth, int screenHeight);
    // The capture over the whole screen; one of the other orientation than
    // the screen is first replaced by a black square.
    void drawCapture(int screenWidth, int screenHeight);
    void requestCapture() { captureRequested_ = true; }
    // The end of frame's capture request, cleared as it is taken.
    bool takeCaptureRequest();
    bool showCapture() const { return showCapture_; }
    void setShowCapture(bool on) { showCapture_ = on; }
    void setScreenshotPath(std::string path) { screenshotPath_ = std::move(path); }

    std::uint32_t flags() const { return flags_; }
    void setFlags(std::uint32_t flags) { flags_ = flags; }
    bool fadeInEnabled() const { return fadeinenable_ != 0; }
    void setFadeInEnabled(bool on) { fadeinenable_ = on ? 1 : 0; }
    void setWorld(world::World* world) { world_ = world; }
    const std::array<float, kPostEffectCount>& postEffectParameters() const { return postEffect_; }
    const std::array<int, 2>& screenOffset() const { return screenOffset_; }
    const FadeLayer& layer(int index) const { return layers_[index]; }
    orlet::dw::OlTexture* captureTexture() const { return captureTexture_.get(); }
    orlet::dw::OlTexture* pictureTexture() const { return pictureTexture_.get(); }
    float pictureAlpha() const { return pictureAlpha_; }

private:
    VfxManager() = default;
    static std::uint8_t alphaByte(float alpha);
    void startFade(float seconds, const orlet::OlQID& effect, std::uint8_t reverse);

    std::uint32_t flags_ = 0;
    float captureAlpha_ = 0.0f;
    world::World* world_ = nullptr;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> captureTexture_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> pictureTexture_;
    float pictureAlpha_ = 1.0f;
    std::array<float, kPostEffectCount> postEffect_{1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 10.0f, 1.0f};
    std::array<std::uint8_t, 4> fadeColor_{0, 0, 0, 0};
    std::array<int, 2> screenOffset_{0, 0};
    std::array<FadeLayer, 2> layers_{};
    bool captureRequested_ = false;
    bool showCapture_ = false;
    bool showPicture_ = false;
    std::uint8_t fadeinenable_ = 1;
    std::string screenshotPath_;
};

} // namespace dravel::fw::vfx
