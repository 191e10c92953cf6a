#pragma once
// The game's screen-effect manager (not the engine's): the full-screen black
// fade that the main frame advances every update and draws at the end of the
// frame, a still image shown letterboxed, the staff-roll overlay's state, and
// captures of the frame just drawn into a texture, to a callback or to a PNG
// file.
//
// Units: VfxManager.cpp (fade, overlay) | VfxManager_capture.cpp (end of
// frame, captures, still image, textured quads).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/app/media/MediaManager.h"
#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"

namespace mirel::app::vfx {

class VfxManager {
public:
    // Blend modes of the fade cover: 5 while a fade has been set, else 0.
    static constexpr int kFadeBlend = 5;
    static constexpr int kPlainBlend = 0;

    // Makes the one manager when there is none; returns it.
    static VfxManager* create();
    // Null before create and after destroy.
    static VfxManager* instance();
    static void destroy();

    // Screen fade (real seconds).
    struct Fade {
        float elapsed = 0.0f;
        float duration = 0.0f;
        bool inverted = false; // from black
        bool active = false;   // a fade has been set: the cover blends with kFadeBlend
        float value = 0.0f;    // the last drawn value (fadeValue)
    };
    // The staff-roll overlay moving towards its target level.
    struct Overlay {
        int currentLevel = 0;
        int targetLevel = 0;
        bool active = false;
        bool closing = false;
        float alpha = 0.0f;
        float imageOpacity = 0.0f; // 0..1
        // What the overlay is drawn for: 0 the continue fade, 1 the bonus
        // corner's closing fade.
        std::uint8_t mode = 0;
    };
    // The main frame's picture in window pixels: the viewport's offsets and
    // size. The screen area is the viewport plus both offsets.
    struct ScreenArea {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int areaWidth() const { return width + 2 * x; }
        int areaHeight() const { return height + 2 * y; }
    };
    using Rect = media::QuadRect;

    // Pixels are RGBA, rows bottom-up as GL reads them.
    using CaptureCallback = std::function<void(const std::uint8_t* pixels, int width, int height)>;
    using FileWrittenCallback = std::function<void(const std::string& name)>;
    // Reads width x height RGBA pixels at (x, y) of the frame just drawn.
    using PixelReader = std::function<std::vector<std::uint8_t>(int x, int y, int width, int height)>;
    // Makes the capture texture from the pixels.
    using TextureMaker = std::function<void(orlet::dw::OlRefPtr<orlet::dw::OlTexture>& holder,
                                            const std::uint8_t* pixels, int width, int height)>;
    // Draws a texture's `source` (texture fractions) over `destination`
    // (fractions of the screen area) with `alpha`.
    using QuadDrawer =
        std::function<void(orlet::dw::OlTexture* texture, const Rect& source, const Rect& destination, float alpha)>;

    // The main frame's no-fade switch (fadeLocked_): while it is on, both
    // fades are ignored.
    void setNoFadeSwitch(const bool* locked) { noFade_ = locked; }
    // Elapsed 0 and the duration; toward black, or from black (inverted).
    void fadeToBlack(float seconds);
    void fadeFromBlack(float seconds);
    // Time 0, duration 0, not inverted, active (the main frame's start-up).
    void resetFade();
    // While the fade's time is below its duration, adds dt.
    void advanceFade(float dt);
    bool isFadeFinished() const { return fade_.elapsed >= fade_.duration; }
    // The overlay's level one step toward its target (once an update).
    void advanceOverlay();

    // elapsed / duration while elapsed < duration, else 2; 1 minus that when
    // inverted. So a fade toward black ends at 2 (fully black once clamped)
    // and a finished fade from black at -1 (nothing drawn).
    float fadeValue() const;
    // Stores fadeValue in the fade and, when above 0, draws a black cover
    // over the viewport with alpha clamp(trunc(value x 255), 0, 255) and
    // blend kFadeBlend while active, else kPlainBlend. Nothing is drawn
    // without a draw layer.
    void drawFade();

    // A capture of the next finished frame into the capture texture; the
    // file-written callback is dropped.
    void requestCapture();
    // Like requestCapture, then the picture is also written as a PNG file.
    void requestCaptureFile(std::string name, FileWrittenCallback onWritten);
    // A capture of the next finished frame handed to `callback` instead of a
    // texture. Refused (false, logged) while another callback is pending.
    bool getCapture(CaptureCallback callback);
    // Drops the capture texture; until then no new capture is taken.
    void releaseCapture();
    bool hasCapture() const { return bool(captureTexture_); }
    bool isCaptureRequested() const { return captureRequested_; }
    orlet::dw::OlTexture* captureTexture() const { return captureTexture_.get(); }
    float captureAlpha() const { return captureAlpha_; }
    void setCaptureAlpha(float alpha) { captureAlpha_ = alpha; }
    // Split drawing of the capture at each end of frame; `split` 0 draws it
    // whole, above 0 as two halves moved apart.
    void setSplitDrawing(bool on) { splitDrawing_ = on; }
    bool isSplitDrawing() const { return splitDrawing_; }
    void setSplit(float split) { split_ = split; }
    // A picture drawn letterboxed at each end of frame; null shows none.
    void setStillImage(orlet::dw::OlRefPtr<orlet::dw::OlTexture> image) { stillImage_ = std::move(image); }

    // After the frame is drawn: the still image, the capture, the split
    // capture, in that order.
    void onEndFrame(const ScreenArea& screen);
    // `source` in texture pixels (all zero: the whole texture), `destination`
    // in window pixels, with the capture alpha.
    void drawTexture(orlet::dw::OlTexture* texture, const Rect& source, const Rect& destination,
                     const ScreenArea& screen);
    // The capture fitted to the screen area, split apart by split x half the
    // area's width on each side.
    void drawCapture(const ScreenArea& screen);
    // An image of that size fitted into the area and centred (pixels).
    static Rect fitCentred(int imageWidth, int imageHeight, int areaWidth, int areaHeight);

    // The GL read, the texture upload and the textured quad (the main frame
    // installs the quad), replaced by tests that run without GL.
    void setPixelReader(PixelReader reader) { readPixels_ = std::move(reader); }
    void setTextureMaker(TextureMaker maker) { makeTexture_ = std::move(maker); }
    void setQuadDrawer(QuadDrawer drawer) { drawQuad_ = std::move(drawer); }

    const Fade& fade() const { return fade_; }
    Overlay& overlay() { return overlay_; }

    VfxManager(const VfxManager&) = delete;
    VfxManager& operator=(const VfxManager&) = delete;

private:
    VfxManager();
    ~VfxManager() = default;

    bool fadeLocked() const { return noFade_ != nullptr && *noFade_; }
    void capture(const ScreenArea& screen);
    void writeCaptureFile(const std::vector<std::uint8_t>& pixels, int width, int height);

    Fade fade_;
    Overlay overlay_;
    const bool* noFade_ = nullptr;
    float captureAlpha_ = 1.0f;
    float split_ = 0.0f;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> captureTexture_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> stillImage_;
    bool captureRequested_ = false;
    bool splitDrawing_ = false;
    std::string captureFileName_;
    bool writeFileRequested_ = false;
    FileWrittenCallback onFileWritten_;
    CaptureCallback onCapture_;
    PixelReader readPixels_;
    TextureMaker makeTexture_;
    QuadDrawer drawQuad_;
};

} // namespace mirel::app::vfx
