#pragma once
// The game's screen-effect manager (not the engine's): the full-screen black
// fade that the main frame advances every update and draws at the end of the
// frame, the staff-roll overlay's state and the screen-capture requests.
//
// Stand-in: the game's screen effects plug in here. Only the fade is drawn;
// the overlay only steps its level to its target (so its users' waits end)
// and a capture request is granted at the next draw without copying any
// pixels (so its users' waits end); the capture fields are held for them.
#include <cstdint>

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

    // Screen fade (real seconds). Callers skip starting one while the main
    // frame's fadeLocked_ is set.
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
    // A capture of the next drawn frame: drawFade turns `requested` into
    // `present`.
    struct Capture {
        bool requested = false;
        bool present = false;
        bool shown = false;
        bool drawCapture = false;
        float opacity = 1.0f;
    };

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
    // Grants a requested capture (present, fully opaque). Then stores
    // fadeValue in the fade and, when above 0, draws a black cover over the
    // viewport with alpha clamp(trunc(value × 255), 0, 255) and blend
    // kFadeBlend while active, else kPlainBlend. Nothing is drawn without a
    // draw layer.
    void drawFade();

    const Fade& fade() const { return fade_; }
    Overlay& overlay() { return overlay_; }
    Capture& capture() { return capture_; }

    VfxManager(const VfxManager&) = delete;
    VfxManager& operator=(const VfxManager&) = delete;

private:
    VfxManager() = default;
    ~VfxManager() = default;

    Fade fade_;
    Overlay overlay_;
    Capture capture_;
};

} // namespace mirel::app::vfx
