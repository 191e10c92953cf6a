#pragma once
// The root of the game's frame tree. The application makes it once the
// engine has booted, calls onInitialize until it reports done, then onResize
// with the window size, onUpdate, the draw passes and, at shutdown,
// onTerminate. Every game part reaches the frame, its GUI manager and view
// service through MainFrame::instance.
//
// Sections: construction, isFirstBoot, input lock and HID routing
// (MainFrame.cpp); per-update statistics, timers and the resize walk
// (MainFrame_update.cpp); the scene state machine (MainFrame_scenes.cpp);
// frame requests and shortcut keys (MainFrame_requests.cpp); timed start-up
// steps (MainFrame_startup.cpp); view factory and the two loading threads
// (MainFrame_threads.cpp); content fit, aspect fix and draw passes
// (MainFrame_draw.cpp); termination (MainFrame_terminate.cpp).
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dravel/fw/io/hid/IHidSysCallback.h"
#include "game/app/frame/FrameBase.h"
#include "game/app/frame/MainFrameLayout.h"
#include "game/app/frame/SceneFrames.h"
#include "game/app/menu/UiSounds.h"
#include "game/app/services/GameFrameServices.h"
#include "orlet/OlTexture.h"

namespace dravel::fw::view {
class PreparedViews;
class Service;
class View;
} // namespace dravel::fw::view
namespace tvn::gui {
class GuiManager;
}
namespace tvn::sound {
class SoundObject;
}
namespace mirel::app::media {
class MediaManager;
}
namespace mirel::app::sysmessage {
class SysMessageManager;
}

namespace mirel::app::frame {

class MainFrame : public FrameBase, public dravel::fw::io::hid::IHidSysCallback, public services::GameFrameServices {
public:
    using ViewMap = std::map<std::string, std::shared_ptr<dravel::fw::view::View>>;

    // A start-up step that waits longer than this ends the start-up with an
    // error instead of holding the window for ever.
    static constexpr std::chrono::seconds kDefaultWaitTimeout{30};
    // The user-interface sounds, loaded at start-up and unloaded at
    // termination in this order.
    static constexpr const std::array<const char*, 16>& kUiSounds = menu::kUiSounds;

    MainFrame(std::int32_t width, std::int32_t height);
    ~MainFrame() override;

    // One call runs start-up steps until one must wait (0) or the last has
    // completed (1); negative when a loading thread cannot be started or a
    // wait timed out.
    std::int32_t onInitialize() override;
    // Statistics, time scaling, the resize walk, messages, timers, the
    // scene state machine and the per-update services: 0 to keep running,
    // 1 when the game ends, a scene runner's negative result on failure.
    std::int32_t onUpdate(float dt) override;
    void onDraw() override;
    void onDrawBack() override;
    // One step per call, 0 until done; then 1, or lastError_ when negative.
    std::int32_t onTerminate() override;

    // After the application's post-render draw: fade, blanking, debug text.
    std::int32_t onEndFrame();
    // The window size changed: fits the content area (applied at once, or
    // after the resize walk once the frame runs).
    void onResize(std::int32_t width, std::int32_t height);
    // Installs a content area: the published screen size, the renderer's
    // size and the media manager's full area.
    void applyResize(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y);
    // The GUI layout size from "aspect_fix" (see aspectFixLayout).
    void applyAspectFix(const std::string& guiDir);
    // False when "no_check_1stboot" is on; else true while the save data's
    // first-boot integer is 0.
    bool isFirstBoot() const override;
    // Replaces the sound handed from one sub-frame to the next.
    void setHandoverSound(std::shared_ptr<tvn::sound::SoundObject> sound);
    // The view factory handed to the view service: the game view class for
    // `name` (null for a name it does not know), entered into the view map
    // unless the name is there already. The caller holds viewMapMutex_ (the
    // view definition thread does) or is the only thread using the frame.
    std::shared_ptr<dravel::fw::view::View> createView(const char* name);
    // The view the factory made for `name`; blocks while the views are built.
    std::shared_ptr<dravel::fw::view::View> findView(const std::string& name) override;

    // The application asks the game to end; the update winds down.
    void requestExit()
    {
        endedByApplication_ = true;
        requestQuit();
    }
    std::int32_t width() const override { return screenWidth_; }
    std::int32_t height() const override { return screenHeight_; }
    std::uint32_t updateCount() const { return updateCount_; }
    std::int32_t initStep() const { return initStep_; }
    std::int32_t terminateStep() const { return terminateStep_; }
    bool isInitialized() const { return initialized_; }
    const ContentRect& contentRect() const { return contentRect_; }
    std::int32_t contentHeight() const override { return contentRect_.height; }
    const ContentRect& pendingRect() const { return pendingRect_; }
    bool isResizePending() const { return resizePending_; }
    std::int32_t layoutMode() const { return layoutMode_; }
    // Null before start-up made it and after termination.
    media::MediaManager* mediaManager() override { return mediaManager_.get(); }
    dravel::fw::view::Service* viewService() const override { return viewService_.get(); }
    sysmessage::SysMessageManager* sysMessageManager() const override { return sysMessageManager_.get(); }
    bool storyRunning() const override { return storyRunning_; }
    bool storyPlayActive() const override;
    // Tests shorten the start-up waits.
    void setWaitTimeout(std::chrono::milliseconds timeout) { waitTimeout_ = timeout; }

    // --- HID face: each event goes down the frame chain until a frame takes
    // it; touches are offered to the debug menu first. Key presses travel as
    // the frames' forwarded events A (down) and B (up); characters are
    // ignored.
    void onHidTouchBegin(const int* xs, const int* ys, int count, int mouseCode) override;
    void onHidTouchEnd(const int* xs, const int* ys, int count, int mouseCode) override;
    void onHidTouchCancel(const int* xs, const int* ys, int count) override;
    void onHidTouchMove(const int* xs, const int* ys, int count) override;
    void onHidCursorMove(int x, int y, int buttons) override;
    void onHidScroll(float delta) override;
    void onHidCursorEnter() override;
    void onHidCursorLeave() override;
    void onHidKeyDown(int key, int modifiers) override;
    void onHidKeyUp(int key, int modifiers) override;
    void onHidChar(unsigned character) override;
    void onHidMiddleDown(const int* xs, const int* ys, int count, int mouseCode) override;
    void onHidMiddleUp(const int* xs, const int* ys, int count, int mouseCode) override;

    // The one game main frame, from construction to destruction.
    static MainFrame* instance;

    // --- What the other game parts use through MainFrame::instance --------
    tvn::gui::GuiManager* guiManager_ = nullptr;
    std::shared_ptr<dravel::fw::view::Service> viewService_;
    std::shared_ptr<sysmessage::SysMessageManager> sysMessageManager_;
    std::shared_ptr<tvn::sound::SoundObject> handoverSound_;
    bool blankUntilReady_ = false;
    bool blankForLoad_ = false;
    bool storyRunning_ = false;
    bool fadeLocked_ = false;
    bool exitRequested_ = false;
    bool inputLocked_ = false;
    bool touchLocked_ = false;
    // Set when the first opening movie ends; the story flow consumes it.
    bool movieExit_ = false;
    // Set while a system cross-fade runs; the story frame's input handling
    // tests it and "sys_crossfadein" clears it when the fade ends.
    // Stand-in: the story frame's cross-fade start plugs in here; until it
    // exists nothing sets the flag.
    bool crossfading_ = false;
    // 1, or 2 to the power "resolution_divide" (the debug configuration).
    std::uint8_t resolutionDivisor_ = 1;

    // --- debug configuration (MainFrame_debugConfig.cpp) -------------------
    // Reads the start-up developer keys into the fields below; once, in the
    // GUI-manager start-up step.
    void loadDebugConfig();
    bool doubleSpeed() const { return doubleSpeed_; }
    float speedRate() const { return speedRate_; }
    bool launchJump() const { return launchJump_; }
    std::int32_t launchRoute() const { return launchRoute_; }
    std::int32_t launchDay() const { return launchDay_; }
    std::int32_t launchIndex() const { return launchIndex_; }
    std::int32_t launchLine() const { return launchLine_; }
    bool debugTopEnabled() const { return debugTopEnabled_; }

    // --- input lock (the scene flow) ----------------------------------------
    // Locks or unlocks the player's input everywhere: nothing when unchanged.
    void setInputLocked(bool locked) override;
    bool inputLocked() const override { return inputLocked_; }

    // --- scene flow (MainFrame_scenes.cpp) ----------------------------------
    std::int32_t sceneState() const { return sceneState_; }
    std::int32_t lastError() const { return lastError_; }
    // The states dispatched by the last update, in order (the probe traces them).
    const std::vector<std::int32_t>& sceneTrail() const { return sceneTrail_; }
    // The sub-frame each scene runs; the scenes not built yet plug in here.
    SceneFrames& sceneFrames() { return sceneFrames_; }
    // Test seams: the scene flow from a given state, and the debug top that
    // no player option enables.
    void setSceneState(std::int32_t state) { sceneState_ = state; }
    // The scene flow goes on from `state` with the layout the scene machine
    // enters it with (the minigames' 960): for the tools that start a scene
    // the player reaches only from the title or the debug top.
    void enterScene(std::int32_t state);
    void setDebugTopEnabledForTests(bool on) { debugTopEnabled_ = on; }
    std::int32_t resizeWalkState() const { return resizeWalkState_; }
    float elapsed() const { return elapsed_; }

    // --- frame requests (MainFrame_requests.cpp) ------------------------------
    // Appends `id` unless it is queued already; the entry.
    std::uint8_t postRequest(std::uint8_t id) override;
    // Removes the first queued `id`; false when none was queued.
    bool cancelRequest(std::uint8_t id) override;
    const std::list<std::uint8_t>& requests() const { return requestList_; }
    // The shortcut keys while the current view takes them (story, select).
    bool checkShortcutKeysInView();
    // Actions 34-37 post 13-16 (12 in a special play mode); 38 posts 4 with
    // the both-hands pad layout and no modal menu open. True when it posted.
    bool checkShortcutKeys();
    // A GUI input event's key mask: action 7 posts 2, 4 posts 3, 13 posts
    // 4, first match only. True when it posted.
    bool postRequestFromKeys(std::uint32_t keyMask) override;

private:
    // What a start-up step asks of the step loop.
    static constexpr std::int32_t kWait = -1;
    static constexpr std::int32_t kFail = -2;
    static constexpr std::int32_t kDone = 18;
    // Start-up phases log their time only when they took longer.
    static constexpr double kLogAboveMs = 10.0;

    // The player's quit ends the program, an end the application asks for
    // does not (it may be starting the game again).
    void passQuitToEngine();
    bool endedByApplication_ = false;

    // --- start-up (MainFrame_startup.cpp) -----------------------------------
    // Runs step `initStep_`: the next step, kWait, kFail or kDone.
    std::int32_t runInitStep();
    std::int32_t initManagers();
    std::int32_t initGuiManager();
    std::int32_t initSystemMessages();
    std::int32_t initMenu();
    std::int32_t finishInit();
    void buildDebugFont();
    // For a step whose condition does not hold yet: kWait, or kFail (logged)
    // once the step has waited longer than the time-out.
    std::int32_t waitOrFail(const char* name);
    void logStepTime(const char* name) const;

    // --- loading threads (MainFrame_threads.cpp) ----------------------------
    bool startViewLoadThread();
    bool startLocaleEpkThread();
    // Reads and builds the views into preparedViews_; the service stays
    // untouched, since the main thread updates it every frame meanwhile.
    void loadViewDefinition();
    // On the main thread once the view thread has ended.
    void installViewDefinition();
    void loadLocaleTables();
    void joinThreads();

    // --- termination (MainFrame_terminate.cpp) ------------------------------
    void deleteManagers();

    // --- update (MainFrame_update.cpp) -----------------------------------------
    void updateMemoryStatistics(float rawDt);
    // One step of the resize walk; false while the walk is still going.
    bool stepResizeWalk();
    void updateTimers(float dt);
    void updateFrameRate(float dt);
    void printDebugText() const;

    // --- scenes (MainFrame_scenes.cpp) -----------------------------------------
    // What a scene's step asks of the dispatcher.
    enum class SceneStep { stay, next, sameUpdate, fail, quit };
    SceneStep runScene(float dt);
    SceneStep bootScene();
    SceneStep debugTopScene(float dt);
    SceneStep titleScene(float dt);
    SceneStep endingScene(float dt);
    SceneStep storyScene(float dt);
    // One call of the scene's runner: 0 while its sub-frame runs, 1 once it
    // finished (its exit code in childResult()), or the runner's negative
    // result (kept in lastError_ for the scenes that fail with it).
    std::int32_t runSceneFrame(float dt);
    SceneStep goTo(std::int32_t state, SceneStep how = SceneStep::next);
    void useLayout(std::int32_t mode);
    void showNotice(const char* name);

    // --- HID routing (MainFrame.cpp) -------------------------------------------
    template <class Call>
    void offerToFrames(Call&& call);

    std::unique_ptr<media::MediaManager> mediaManager_;
    // The game's debug-text font, made at start-up for the game's debug
    // text (which plugs in with the debug tools).
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> debugFontTexture_;
    // The manager obtained at construction, handed back at destruction.
    tvn::gui::GuiManager* obtainedGuiManager_ = nullptr;
    std::int32_t layoutMode_ = 0;
    ViewMap viewMap_;
    std::mutex viewMapMutex_;
    std::thread viewLoadThread_;
    // Written by the view thread, taken by the main thread after joining it.
    std::unique_ptr<dravel::fw::view::PreparedViews> preparedViews_;
    std::atomic<std::int32_t> viewLoadDone_{0};
    std::thread localeEpkThread_;
    std::atomic<std::int32_t> localeEpkDone_{0};
    // Tells the locale thread to give up (a timed-out or torn-down start-up).
    std::atomic<bool> stopThreads_{false};
    std::string ignoredStoragePath_;
    // Resize protocol flags and the walk over the frame chain.
    bool resizePending_ = false;
    bool savedInputLock_ = false;
    std::int32_t resizeWalkState_ = 0;
    FrameBase* resizeCursor_ = nullptr;
    bool running_ = false;
    bool resizing_ = false;
    bool noCheckFirstBoot_ = false;
    bool developerSupport_ = false;
    bool resetSavedata_ = false;
    std::uint32_t framebufferBinding_ = 0;
    std::int32_t initStep_ = 0;
    std::int32_t terminateStep_ = 0;
    std::int32_t sceneState_ = 0;
    // The last negative scene runner result that was a failure (the quit
    // results of a quitting game are none), and the one the update ended with.
    std::int32_t lastError_ = 0;
    std::int32_t failedResult_ = 0;
    std::vector<std::int32_t> sceneTrail_;
    SceneFrames sceneFrames_;
    std::list<std::uint8_t> requestList_;
    // Memory statistics (bytes) and the frame-rate window.
    float memoryWindow_ = 0.0f;
    std::uint64_t memoryNow_ = 0;
    std::uint64_t memoryPeak_ = 0;
    std::uint64_t memoryPeakLogged_ = 0;
    float fpsMin_ = 0.0f;
    float fpsMax_ = 0.0f;
    float fpsMinLast_ = 0.0f;
    float fpsMaxLast_ = 0.0f;
    float fpsWindow_ = 0.0f;
    bool initialized_ = false;
    bool stepEntered_ = false;
    float elapsed_ = 0.0f;
    ContentRect contentRect_;
    ContentRect pendingRect_;
    std::array<std::int32_t, 2> windowSize_{};
    std::int32_t screenWidth_ = 0;
    std::int32_t screenHeight_ = 0;
    std::uint32_t updateCount_ = 0;
    std::chrono::steady_clock::time_point stepStart_;
    std::chrono::milliseconds waitTimeout_ = kDefaultWaitTimeout;
    bool hidListening_ = false;

    // Debug configuration values (see loadDebugConfig).
    bool doubleSpeed_ = false;
    float speedRate_ = 1.0f;
    bool launchJump_ = false;
    std::int32_t launchRoute_ = -1;
    std::int32_t launchDay_ = -1;
    std::int32_t launchIndex_ = -1;
    std::int32_t launchLine_ = -1;
    bool debugTopEnabled_ = false;
};

} // namespace mirel::app::frame
