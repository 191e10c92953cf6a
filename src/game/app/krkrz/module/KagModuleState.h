#pragma once
// The `Kag` module's state: one instance per process, used from the main
// thread only. Only the module's own files include this header; everything
// else goes through Kag.h and KagPlay.h.
//
// The value groups carry their initial values as member initialisers, so
// `Kag::initialize` resets a group by assigning a fresh one.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirel::app::krkrz {

class ComponentTexture;
class FramebufferObject;
class IKAGTransAnimation;
class JumpRequest;
class KAGTransBlur;
class KAGFlowLogger;
class KAGFlowTracker;
class KAGLayer;
class KAGService;
class KAGTextConfig;
class KagScenario;
class KAGTextLayer;
class Renderer;

// The scenario clock. `time` is the base of every layer, fade and tag; a
// start time of 0 means "not running" throughout, hence the seven days.
struct KagClockState {
    static constexpr std::int32_t kStartTime = 604800000;

    std::int32_t time = kStartTime;
    float frameInterval = 1.0f / 60.0f;
    std::uint32_t seconds = 1;
    float fraction = 0.0f;
    float shortFrameTotal = 0.0f;
    std::uint32_t lastReading = 0;
    std::int32_t delta = 0;
    std::uint8_t stepped = 0;
    std::uint8_t fixedStep = 0;
};

// What the menus, the story frame and the tags leave for the next update.
struct KagRequests {
    std::uint8_t exitRequested = 0;
    // When the exit began to wait for a save being written.
    std::optional<std::chrono::steady_clock::time_point> exitWaitSince;
    std::uint8_t quickSaveRequested = 0;
    std::uint8_t slotSaveRequested = 0;
    std::int32_t saveSlot = -1;
    std::uint8_t autoSaveRequested = 0;
    std::uint8_t autoSaveHold = 0;
    std::uint8_t saveWithSystem = 0;
    std::uint8_t saveFlush = 0;
    // The return tag's autosave handshake: a save deferred until the next
    // scenario has loaded, and the return tag's own wait for its request.
    std::uint8_t saveAfterLoad = 0;
    // The two in-play save markers: raised with a quick save and a
    // flowchart jump's autosave, cleared by the other saves.
    std::array<std::uint8_t, 2> inPlayMarkers{};
    std::uint8_t returnSaveWaiting = 0;
    std::uint8_t reverseMode = 0;
    std::shared_ptr<JumpRequest> pendingJump;
    std::int32_t watchPage = -1;
    std::int32_t watchLine = -1;
    std::function<void(bool)> lineWatch;
};

// Drawing, text window, transition and effect values that the drawing,
// text window, transition and effect operations share with the resets.
struct KagStageState {
    // Drawing.
    std::uint8_t noCameraReset = 0;
    std::uint8_t drawWindowLayer = 1;
    std::uint8_t windowDrawSuppressed = 0;
    std::uint8_t drawOptions = 0;
    float quakeX = 0.0f;
    float quakeY = 0.0f;
    KAGLayer* displayTextLayer = nullptr;
    std::int32_t textDisplayMode = 0;
    std::int32_t glyphOpacity = 0;

    // Text window.
    std::int32_t windowOpacity = 200;
    std::int32_t textBgIndex = 0;
    std::int32_t windowDetached = 0;
    std::uint8_t buttonsEnabled = 1;
    std::uint8_t textWindowDrawn = 0;
    std::shared_ptr<KAGLayer> pressedButton;

    // Stage transitions.
    std::int32_t fadeStart = 0;
    std::int32_t fadeDuration = 0;
    std::int32_t fadeOffset = 0;
    std::int32_t ruleStart = 0;
    std::int32_t ruleDuration = 0;
    std::shared_ptr<ComponentTexture> ruleTexture;
    float ruleVague = 0.0f;
    std::uint8_t ruleWipeout = 0;
    float ruleShift = 0.0f;
    std::uint8_t ruleCrystal = 0;
    std::int32_t waveStart = 0;
    std::int32_t waveDuration = 0;
    std::int32_t waveType = 0;
    std::int32_t waveColor1 = 0;
    std::int32_t waveColor2 = 0;
    float waveMaxHeight = 50.0f;
    float waveMaxOmega = 0.2f;
    std::int32_t scrollStart = 0;
    std::int32_t scrollDuration = 0;
    std::int32_t scrollType = 0;
    std::shared_ptr<ComponentTexture> scrollFrom;
    std::shared_ptr<ComponentTexture> scrollTo;
    std::uint8_t wipeMode = 0;

    // Shock.
    std::int32_t shockStart = 0;
    std::int32_t shockDuration = 0;
    float shockFrequency = 0.0f;
    std::int32_t shockAmpX = 0;
    std::int32_t shockAmpY = 0;
    std::string shockIgnore;
    std::uint8_t shockUseMargin = 0;
    std::uint8_t shockBottomMargin = 0;
    std::uint8_t shockSideMargin = 0;
    std::uint8_t shockTopBottomMargin = 0;

    // Blur.
    std::int32_t blurPage = 2;
    std::uint8_t blurFadingIn = 0;
    std::uint8_t blurFadingOut = 0;
    std::int32_t blurStart = 0;
    std::int32_t blurDuration = 0;
    std::int32_t blurLevel = 0;
    std::int32_t blurExtra = 0;
    std::int32_t blurKind = 0;
    std::uint8_t blurColorBlend = 0;
};

struct KagModuleState {
    KagClockState clock;
    KagRequests requests;
    KagStageState stage;

    // Kept over a re-initialisation; cleared when the renderer is made.
    std::uint8_t paused = 0;
    std::uint8_t autoPlay = 0;
    std::uint8_t textureMag = 0;

    // The service the module works on: the one installed when `initialize`
    // ran, kept as the host is until `terminate`.
    KAGService* service = nullptr;
    std::shared_ptr<KagScenario> scenario;
    std::shared_ptr<KAGFlowTracker> flowTracker;
    std::shared_ptr<KAGFlowLogger> flowLogger;
    std::shared_ptr<const KAGTextConfig> textConfig;
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<KAGTextLayer> textLayer;
    std::shared_ptr<KAGLayer> windowLayer;
    std::unique_ptr<FramebufferObject> stageCapture;
    // The transition animations being drawn.
    std::vector<std::shared_ptr<IKAGTransAnimation>> animations;
    // The running screen quake (also in `animations`); while it lives the
    // game pass keeps the previous frame where the shifted layers leave gaps.
    std::weak_ptr<IKAGTransAnimation> quake;
    // The whole-stage blur (also in `animations`); empty in per-layer mode.
    std::shared_ptr<KAGTransBlur> blur;
    // Called with the frame time in seconds once per update while set.
    std::function<void(float)> frameHook;

    KagModuleState();
    ~KagModuleState();
    KagModuleState(const KagModuleState&) = delete;
    KagModuleState& operator=(const KagModuleState&) = delete;
};

namespace Kag {

KagModuleState& moduleState();
// The module's service; the installed one outside initialize..terminate.
KAGService& moduleService();

// The timed ends of the crossfade and the wave (Kag_transitions.cpp): the
// timer is cleared and the scenario releases its held layers.
void endCrossfade();
void endWave();

} // namespace Kag
} // namespace mirel::app::krkrz
