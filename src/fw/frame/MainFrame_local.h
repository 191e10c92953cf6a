#pragma once
// The root frame's private house: its state and the members of its phases.
// Only the frame's own files (and the tests of its inside) include this; the
// host, the game and the tools see the face in MainFrame.h.
//
// Construction sets the data, boot and patch paths, identifies the build
// environment from "inf.dat", builds the version text, reads the system
// information and finally asks the host for the window
// (MainFrame_construction.cpp). onInitialize runs the start-up steps
// (MainFrame_startup*.cpp), onUpdate the per-frame services and the boot
// states that lead through the boot sub-frames to the application
// (MainFrame_update*.cpp, MainFrame_bootStates.cpp), onDraw and onEndFrame
// the fixed layer order (MainFrame_draw.cpp), onTerminate the timed shutdown
// (MainFrame_shutdown.cpp), one step per call. Input arrives through the
// window entry points (MainFrame_entry.cpp), the HID queue and the dispatch
// (MainFrame_dispatch*.cpp) and reaches the GUI through the hand-over
// (MainFrame_guiInput.cpp).
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "dravel/fw/debug/DebugMenuManager.h"
#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/input/WindowEvents.h"
#include "dravel/fw/debug/PeriodStatistics.h"
#include "fw/frame/CloudSaveManager.h"
#include "fw/frame/ComponentWait.h"
#include "fw/frame/CustomeFileAccess.h"
#include "dravel/fw/frame/DrawCursor.h"
#include "fw/frame/EngineMovie.h"
#include "fw/frame/ExternalAccountHost.h"
#include "fw/frame/ExternalAccountManager.h"
#include "fw/frame/account/AccountFrameHost.h"
#include "fw/frame/FrameLimiter.h"
#include "fw/frame/FrameTaskList.h"
#include "fw/frame/GuiHandOver.h"
#include "fw/frame/GuiInputQueue.h"
#include "fw/frame/HiScoreEvent.h"
#include "fw/frame/HiScoreEventQueue.h"
#include "dravel/fw/frame/InputListeners.h"
#include "fw/frame/LogControl.h"
#include "fw/frame/MainFramePatchDownloaderHost.h"
#include "fw/frame/MainFramePatchHost.h"
#include "fw/frame/MainFrameServerClient.h"
#include "fw/frame/MemoryResourceTable.h"
#include "dravel/fw/frame/ResidentData.h"
#include "fw/frame/Screenshot.h"
#include "fw/frame/ServerDiscovery.h"
#include "dravel/fw/frame/SubFrameKind.h"
#include "dravel/fw/frame/UserPath.h"
#include "dravel/fw/frame/VersionChecker.h"
#include "dravel/fw/frame/WebViewRequest.h"
#include "fw/frame/SystemFlagStore.h"
#include "fw/frame/SystemMarks.h"
#include "fw/frame/TapActionMark.h"
#include "fw/frame/PatchDownloader.h"
#include "fw/frame/WaitingMark.h"
#include "fw/frame/patch/PatchFrameHost.h"
#include "fw/frame/standby/StandbyHost.h"
#include "fw/frame/logo/BootLogo.h"
#include "fw/frame/logo/LogoHost.h"
#include "fw/kuv/KuvHost.h"
#include "dravel/fw/kuv/IKuvManager.h"
#include "fw/frame/SystemFrameHost.h"
#include "dravel/fw/gameengine/GameEngine.h"
#include "dravel/fw/io/hid/IHidSysCallback.h"
#include "dravel/fw/input/InputHost.h"
#include "dravel/fw/io/hid/IInputSysCallback.h"
#include "dravel/fw/menu/MenuHost.h"
#include "dravel/fw/online/OnlineServices.h"
#include "dravel/fw/platform/SystemInfo.h"
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/world/World.h"
#include "dravel/fw/world/scene/SceneDebugCamera.h"
#include "tvn/gui/GuiSystem.h"

namespace dravel::fw::frame {

class MainFrameLocal final : public MainFrame,
                             public io::hid::IHidSysCallback,
                             public io::hid::IInputSysCallback,
                             public input::InputHost {
public:
    // Takes its directories from the host's environment and, as its last
    // act, asks the host for the window.
    explicit MainFrameLocal(platform::Host& host);
    ~MainFrameLocal() override;

    int onInitialize() override;
    int onUpdate(float dt) override;
    void onDraw() override;
    void onDrawBack() override;
    int onTerminate() override;
    void onSuspend() override;
    void onResume() override;

    // Always 1.
    int onEndFrame() override;
    void onResolutionUpdated(int width, int height) override;
    void requestExit() override { exitRequested_ = true; }
    void requestFailedExit() override
    {
        exitRequested_ = true;
        result_ = kFailedExit;
    }
    void runMainLoopTasks() override;
    void recordDrawTime(float seconds) override { drawTime_ = seconds; }
    bool isPadInputBlocked() override;
    void setCursorHideDelay(float seconds) override { cursorHideDelay_ = seconds; }
    bool debugKeysEnabled() const override { return debugMode_; }
    int debugDisplayMode() const override { return dispDebugMode_; }
    void stepDebugDisplayMode() override;
    void setGamePadLayout(bool on) override { alternativeGlyphs_ = on; }
    InputListenerMaps& inputListeners() override { return inputListeners_; }
    UpdateListeners& updateListeners() override { return updateListeners_; }
    uint64_t nextListenerId() override { return listenerIds_.next(); }

    // Window input entry points -----------------------------------------------
    // The window layer's scroll, button, cursor and key callbacks
    // (MainFrame_entry.cpp) and the debug function keys
    // (MainFrame_debugKeys.cpp). Before start-up finished nothing changes.
    // Pointer input stamps the activity (idleBase_ := idleTime_); an event
    // that passes the block rule (not blocked, or a state flag set) is queued
    // for the HID dispatch and fed to the engine input object's devices.
    using FrameBase::onScroll;
    void onScroll(float delta) override;
    // Buttons 0 left, 1 right, 2 middle.
    void onMouseButton(int button, bool pressed) override;
    // Window pixels, already scaled by the window layer.
    void onCursorPos(int x, int y) override;
    // The pad's cursor emulation: the GUI cursor moved by (dx, dy) and kept on
    // the screen; the cursor-set listeners of priority <= 0 hear of it first.
    void moveCursorBy(int dx, int dy) override;
    // Press (1) and release (0) from the window layer and the remote keys; a
    // press in debug mode runs the function keys first.
    void onKey(int action, int key, int modifiers);
    // The pointer entering (true) or leaving the window, and a typed
    // character: queued for the HID dispatch unless input is blocked.
    void onCursorCrossing(bool entered);
    void onCharacter(unsigned codePoint);
    // The debug function keys of one press (debug mode only).
    void handleFunctionKey(int key, int modifiers);
    // The remote debug tool's key actions join the window input; the next
    // drain replays them through onKey while debug mode is on. While it is
    // off they wait, in order, until it is switched on.
    void queueRemoteKeyAction(int action, int key, int modifiers) override;
    void blockInput() override;
    void releaseInput() override { inputLockCount_ = std::max(inputLockCount_ - 1, 0); }
    // Queues a deferred main-loop task that clicks `button` (0-2) at (x, y):
    // press, one frame held, release.
    void queueSyntheticClick(int x, int y, int button) override;
    // The engine keyboard code (1-95) of a window key; 0 for keys without one.
    static uint8_t keyboardCode(int key);
    // The system mark requests (MainFrame_marks.cpp); inputBlocked_ follows
    // the stacks. A request that blocks input holds the player's input until
    // it is removed.
    // Opens a waiting request; true when it is the first (its mark shows).
    bool pushWaiting(bool blocksInput) override;
    // Removes the `count` newest waiting requests (all for 0); true when the
    // stack was emptied.
    bool popWaiting(int count) override;
    // Drop every waiting (networking) request; false when none was pending.
    bool clearWaiting() override;
    bool clearNetworking() override;
    // Recomputes the block; true when a block has just started.
    bool updateInputBlock();
    // Plays a movie of the data folder through the media manager (nothing
    // without one); the update follows it until it has finished.
    void playMovie(std::string_view path, const media::MovieOptions& options,
                   tvn::movie::IMovieClipListener* listener) override;
    void setMovieVolume(float volume) override { engineMovie().setMovieVolume(volume); }
    // Server discovery with the configured transport; cancelled at shutdown.
    void setupServerQuery(responder::ResponderCommon& client) override;
    int queryServer(std::string_view query, ServerQueryResult& result) override;
    void cancelServerQuery() override;

    static constexpr std::array<float, 5> kSpeedRates = {1.0f, 2.0f, 4.0f, 0.5f, 0.1f};
    // Target frame rate of each frameRateMode_.
    static constexpr std::array<int, 3> kTargetFrameRates = {0, 30, 60};
    static constexpr int kDefaultTargetFps = 60;
    // The shutdown's result after requestFailedExit: below 0, the program's
    // exit status is a failure.
    static constexpr int kFailedExit = -1;
    static constexpr uint8_t kDispDebugModeCount = 2;

    // The request stacks behind the waiting, networking and accessing marks.
    struct MarksHost final : SystemMarksHost {
        explicit MarksHost(MainFrameLocal& owner) : frame(owner) {}
        void clearInputState() override { frame.resetInput(); }
        // Stand-in: pad vibration stops here once vibration patterns play.
        void stopVibration() override {}
        void showArrowCursor() override { frame.host_.setCursorShape(platform::CursorShape::Arrow); }
        MainFrameLocal& frame;
    };
    MarksHost marksHost_{*this};
    // The engine system menus' side of the frame (MainFrame_dialogHost.cpp).
    struct DialogHost final : menu::MenuHost {
        explicit DialogHost(MainFrameLocal& owner) : frame(owner) {}
        // The root frame has no headless mode: the menus always show.
        bool isHeadless() const override { return false; }
        view::Service* viewService() override { return frame.viewService(); }
        tvn::gui::GuiManager* systemGuiManager() override { return frame.guiRoot_; }
        void lockDialogInput() override;
        void unlockDialogInput() override;
        void setSwallowInput(bool on) override;
        // Routes input to the system GUI manager alone while a dialog holds
        // the lock or a menu swallows input.
        void routeGuiInput();
        MainFrameLocal& frame;
        std::int32_t openDialogs = 0;
        bool swallowing = false;
    };
    DialogHost dialogHost_{*this};
    // The standby sub-frame's side of the frame (MainFrame_standbyHost.cpp).
    struct StandbyHostImpl final : standby::StandbyHost {
        explicit StandbyHostImpl(MainFrameLocal& owner) : frame(owner) {}
        const char* applicationName() override { return frame.serverClient().face().getProjectName(); }
        std::string dataDirectory() const override { return frame.workDir_; }
        tvn::gui::GuiManager* systemGuiManager() override { return frame.guiRoot_; }
        int cpuLevel() const override { return frame.cpuLevel_; }
        int memoryLevel() const override { return frame.memoryLevel_; }
        bool isHeadless() const override { return frame.dialogHost_.isHeadless(); }
        bool isOfflineApplication() const override;
        bool debugLogPrintf() const override { return frame.debugLogPrintf_; }
        bool requestStoreSignIn() override;
        bool isStoreSignInPending() const override;
        void setUserId(std::uint64_t id) override { frame.userId_ = id; }
        std::uint64_t userId() const override { return frame.userId_; }
        void setOnlineUserId(std::uint64_t id) override { frame.onlineUserId_ = id; }
        void setupConductor(responder::ResponderCommon& client) override;
        int queryConductor(const char* code, std::string& answer) override;
        void closeConductor() override { frame.cancelServerQuery(); }
        void handConductorToVersionChecker() override;
        void startServerClientLibrary() override { frame.startServerClientLibrary(); }
        void setClearColour(const Colour& colour) override { frame.clearColour_ = colour; }
        MainFrameLocal& frame;
    };
    StandbyHostImpl standbyHost_{*this};
    // The patch sub-frame's side of the frame (MainFrame_patchFrameHost.cpp).
    struct PatchFrameHostImpl final : patch::PatchFrameHost {
        explicit PatchFrameHostImpl(MainFrameLocal& owner) : frame(owner) {}
        VersionChecker* versionChecker() override { return frame.versionChecker(); }
        PatchDownloader* patchDownloader() override { return frame.patchDownloader_.get(); }
        tvn::gui::GuiManager* systemGuiManager() override { return frame.guiRoot_; }
        std::string dataDirectory() const override { return frame.workDir_; }
        bool isHeadless() const override { return frame.headless_; }
        bool isOfflineApplication() const override;
        bool enablePatch() const override { return frame.enablePatch_; }
        std::string purchaseServerAddress() const override;
        void applyMediaMode() override { frame.applyMediaMode(); }
        void blockInputForRun() override { frame.blockInput(); }
        int openSession() override;
        int checkConnection() override;
        MainFrameLocal& frame;
    };
    PatchFrameHostImpl patchFrameHost_{*this};
    // The logo sub-frame's side of the frame (MainFrame_logoHost.cpp).
    struct LogoHostImpl final : logo::LogoHost {
        explicit LogoHostImpl(MainFrameLocal& owner) : frame(owner) {}
        logo::BootLogo& bootLogo() override { return *frame.bootLogo_; }
        logo::BootLogoSource bootLogoSource() const override;
        void printPlatformInfo() override;
        void setupPatchInfo() override;
        void applyWindowTitle() override { frame.applyWindowTitle(); }
        bool isRelease() const override { return frame.serverenv_ == "rel"; }
        std::string dataDirectory() const override { return frame.workDir_; }
        std::string userDataDirectory() override;
        bool saveStorageReliable() const override { return frame.saveStorageReliable_; }
        std::int32_t loadSystemFlags() override { return frame.systemFlags_->load(); }
        online::AdManager* adManager() override { return frame.adManager_.get(); }
        void playLogoMovie(std::string_view name, tvn::movie::IMovieClipListener* listener) override;
        bool isMovieOpened() const override;
        bool isMovieShowing() const override;
        void stopMovie() override;
        bool isMoviePlaying() const override { return frame.engineMovie_->isMoviePlaying(); }
        bool isHeadless() const override { return frame.headless_; }
        void createKuvManager() override;
        MainFrameLocal& frame;
    };
    LogoHostImpl logoHost_{*this};
    // What the live-service client reads of the frame (MainFrame_kuvHost.cpp).
    struct KuvHostImpl final : kuv::KuvHost {
        explicit KuvHostImpl(MainFrameLocal& owner) : frame(owner) {}
        std::string configuredServerEnv() override { return frame.serverenv_; }
        std::string effectiveServerEnv() override { return frame.effectiveServerEnvironment(); }
        std::string applicationId() override { return frame.appId_; }
        std::int32_t languageIndex() override;
        kuv::KuvDeviceTexts deviceTexts() override;
        void openWebViewRequest(const WebViewRequest& request, const std::string& url,
                                WebViewListener listener) override
        {
            frame.openWebViewRequest(request, url, std::move(listener));
        }
        MainFrameLocal& frame;
    };
    KuvHostImpl kuvHost_{*this};
    // The live-service client the logo sub-frame created, also registered
    // as online::kuvManager(); released first at shutdown.
    std::unique_ptr<kuv::IKuvManager> kuvClient_;
    void releaseKuvClient();
    // The GE-test and pad-configuration sub-frames' side of the frame
    // (MainFrame_logoHost.cpp).
    struct SystemFrameHostImpl final : SystemFrameHost {
        explicit SystemFrameHostImpl(MainFrameLocal& owner) : frame(owner) {}
        world::World* world() override { return frame.world_.get(); }
        void applyMediaMode() override { frame.applyMediaMode(); }
        tvn::gui::GuiManager* systemGuiManager() override { return frame.guiRoot_; }
        std::string userDataDirectory() override { return frame.logoHost_.userDataDirectory(); }
        bool saveStorageReliable() const override { return frame.saveStorageReliable_; }
        std::int32_t loadSystemFlags() override { return frame.systemFlags_->load(); }
        void clearWaitsAndMarks() override;
        MainFrameLocal& frame;
    };
    SystemFrameHostImpl systemFrameHost_{*this};
    // The host has no display (the null and offscreen hosts): the patch
    // sub-frame's notices and error dialog are not waited for.
    bool headless_ = false;
    // The persistent user id and the one the online services use; both 0
    // until the standby has set them.
    std::uint64_t userId_ = 0;
    std::uint64_t onlineUserId_ = 0;
    // What the window is cleared to before each drawn frame.
    std::array<float, 4> clearColour_ = {0.0f, 0.0f, 0.0f, 1.0f};
    const std::array<float, 4>& clearColour() const override { return clearColour_; }
    SystemMarks systemMarks_{marksHost_};
    // The cursor position the window reported last, and the one last pushed.
    int lastRawCursorX_ = 0;
    int lastRawCursorY_ = 0;
    int cursorX_ = 0;
    int cursorY_ = 0;
    // True after a button release.
    bool buttonUp_ = false;
    // Index into kSpeedRates.
    int speedIndex_ = 0;
    // End of the window input entry points block.

    void setCommandLine(int argc, char** argv) override;

    // isRelease_ := serverenv_ is exactly "rel".
    void updateReleaseFlag() { isRelease_ = serverenv_ == "rel"; }
    // versionText_ from the environment, dep.dat and ver.dat texts.
    void buildVersionText();
    const char* versionText() const override { return versionText_.c_str(); }
    // Logs the server environment, the effective one and the version text.
    void printServerInfo() const;
    // Reads the engine's keys of "dravel.config" (section "dravel"); in a
    // release build the file is released unread and every key keeps its
    // default. Ends with bootState_ := 0.
    void readEngineConfiguration();

    // The server environment the services address: `server_env_ex`, the
    // mapped development names or the patch environment (ServerEnvironment).
    std::string effectiveServerEnvironment() const;
    bool isInputBlocked() const { return (inputBlocked_ || inputLockCount_ > 0) && stateFlags_ == 0; }

    // Queues an input event for the GUI (the hand-over takes it next update);
    // false when the queue was full and the event was dropped.
    bool queueGuiInput(const GuiInputEvent& event) { return guiInputQueue_.post(event); }
    GuiInputQueue guiInputQueue_;

    // GUI input hand-over -----------------------------------------------------
    // Once per update while the GUI is set up and the frame is not paused:
    // hands the waiting GUI input events, the navigation state and the device
    // kind to the GUI system and steps the GUI and the view system.
    void handOverGuiInput(float step);
    void handOverGuiInput(float step, const GuiHandOverInput& input);
    // Reads what the hand-over needs of the engine input object.
    GuiHandOverInput readGuiHandOverInput() const;
    // The pad drives the drawn cursor.
    bool padCursorActive_ = false;
    CursorPositionProviders cursorProviders_;
    // Key navigation reaches the GUI even while input is blocked (not while
    // paused).
    bool navigationOverride_ = false;
    // Pads of kind 4 and 5 show the alternative button glyphs (kind 6).
    bool alternativeGlyphs_ = false;
    // End of the GUI input hand-over block.

    // The game's screen rectangle size. Stands in for the game engine's
    // screen rectangle until the game-engine plug-in exists.
    int gameScreenWidth() const override { return screenWidth_; }
    int gameScreenHeight() const override { return screenHeight_; }

    // Sub-frame runners -------------------------------------------------------
    // One resumable runner per boot sub-frame, called once per update by the
    // boot state; 0 while its sub-frame exists, then kCancelled when this
    // frame was asked to terminate, else the sub-frame's non-zero exit code,
    // else 1; a failed initialisation or termination returns its negative
    // code at once. Each runner creates through its own creator (0 working,
    // 1 created and initialised, negative failed); all share the inherited
    // FrameBase::destroySubFrame.
    int runSubFrameStandby(double dt);
    int runSubFrameDebugTop(double dt);
    int runSubFrameLogo(double dt);
    int runSubFrameDownloadObb(double dt);
    int runSubFramePatch(double dt);
    int runSubFrameKuvLogin(double dt);
    int runSubFrameAccount(double dt);
    int runSubFrameApplication(double dt);
    int runSubFrameGeTest(double dt);
    int runSubFramePadConfig(double dt);
    int createSubFrameStandby();
    int createSubFrameDebugTop();
    int createSubFrameLogo();
    int createSubFrameDownloadObb();
    int createSubFramePatch();
    int createSubFrameKuvLogin();
    int createSubFrameAccount();
    int createSubFrameApplication();
    int createSubFrameGeTest();
    int createSubFramePadConfig();
    // Replaces what the creator of `kind` builds (tests, the boot probe); an
    // empty factory restores the built-in sub-frame.
    void setSubFrameFactory(SubFrameKind kind, SubFrameCreator factory) override;
    // Deferred per-sub-frame tasks (FrameTaskList), run once per update.
    void addFrameTask(FrameBase* frame, FrameTaskList::Task task) { frameTasks_.add(frame, std::move(task)); }
    void runFrameTasks() { frameTasks_.run(); }
    void removeFrameTasks(FrameBase* frame) { frameTasks_.remove(frame); }
    const FrameTaskList& frameTasks() const { return frameTasks_; }
    // End of the sub-frame runners block.

    // Input dispatch ----------------------------------------------------------
    // Every pointer, wheel, key and pad event passes the gate (initialised),
    // the pause rule, the block rule, the listeners of priority <= 0, the
    // sub-frame chain, the GUI fallback and the listeners of priority > 0.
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
    // The engine input object's face; the sub-frames get the FrameBase hooks
    // of the same names.
    using FrameBase::onInputNotify;
    using FrameBase::onPadHoldChanged;
    using FrameBase::onPadHoldChangeRequest;
    void onInputNotify(int value) override;
    void onPadHoldChangeRequest(int currentHold, int requestedHold, bool* accept) override;
    void onValidHoldsChanged(int /*mask*/) override {}
    void onPadHoldChanged(int newHold) override;
    // The pad device's masks of one pad update; no GUI fallback and no
    // listeners of priority > 0.
    using FrameBase::onPadOn;
    using FrameBase::onPadRelease;
    using FrameBase::onPadRepeat;
    using FrameBase::onPadTrigger;
    void onPadOn(uint32_t mask) override;
    void onPadTrigger(uint32_t mask) override;
    void onPadRelease(uint32_t mask) override;
    void onPadRepeat(uint32_t mask) override;
    // The pad's mouse-pad cursor (input::InputHost; MainFrame_entry.cpp).
    bool padCursorReady() override;
    int screenWidth() const override { return screenWidth_; }
    int screenHeight() const override { return screenHeight_; }
    void offerCursorPoint(int& x, int& y) override;
    void setPadCursorActive() override { padCursorActive_ = true; }
    CursorPositionProviders& cursorPositionProviders() override { return cursorProviders_; }
    // After "dravel.config" was reloaded: every listener and every sub-frame,
    // whatever the frame's state.
    void onConfigReloaded() override;
    // Pointer input hides the focus cursor of the view services that ask so.
    void hideFocusForPointer();
    void setStateFlags(unsigned mask, bool on) { stateFlags_ = on ? (stateFlags_ | mask) : (stateFlags_ & ~mask); }

    InputListenerMaps inputListeners_;
    InputListenerIds listenerIds_;
    // What the listeners' stage saw last.
    int lastPointerX_ = 0;
    int lastPointerY_ = 0;
    bool pointerDown_ = false;
    float lastScroll_ = 0.0f;
    // Engine-wide touch side effects; each is optional.
    std::unique_ptr<TapActionMark> tapActionMark_;
    std::unique_ptr<debug::DebugMenuManager> debugMenu_;
    std::unique_ptr<world::World> world_;
    // Made with the online services; its touch rule lives with it.
    std::unique_ptr<PatchDownloader> patchDownloader_;
    // End of the input dispatch block.

    // Start-up and shutdown ---------------------------------------------------
    // onInitialize runs one start-up step per call (MainFrame_startup*.cpp),
    // onTerminate one timed shutdown step per call (MainFrame_shutdown.cpp).
    // How long a step waits for a component that does not answer (sound
    // device, store client, game-engine data, save database, debug bridge)
    // before it logs and goes on without it.
    static constexpr std::chrono::milliseconds kComponentWaitTimeout{5000};
    // A shutdown step slower than this is logged with its duration.
    static constexpr double kSlowShutdownStepMs = 200.0;
    // Tests on a loaded machine raise it, so that only the step they slow
    // down on purpose counts as slow.
    double slowShutdownStepMs_ = kSlowShutdownStepMs;
    // The frame statistics of the debug lines, fed once per update: the
    // update, draw and frame times, the frame rate (1 / frame time) and the
    // rate the frame could reach (1 / (update + draw time)).
    enum FrameStatistic : int {
        kStatisticsUpdateTime = 0,
        kStatisticsDrawTime = 1,
        kStatisticsFrameTime = 2,
        kStatisticsFrameRate = 3,
        kStatisticsPossibleRate = 4,
        kFrameStatisticsCount = 5,
    };

    // The start-up steps and their pieces (MainFrame_startup.cpp).
    void stepCreateManagers();
    void finishStoreClientStart(int result);
    void stepStoreClient();
    void stepLanguage();
    void startSoundAndGui(int soundResult);
    void stepSoundAndGui();
    void stepInput();
    void stepDebugText();
    void dropGameEngine();
    void stepGameEngineData();
    void stepCameras();
    int stepFinish();
    // The step initState_ names: 1 once start-up is done, else 0.
    int runStartupStep();
    // The shutdown steps and their pieces (MainFrame_shutdown.cpp): a step
    // that waits for a component goes from `current` to `next` once it
    // answered or the wait ran out.
    int runStep();
    int waitedStep(int result, const char* label, int current, int next);
    bool windDownChild();
    void stopThreadsAndPacks();
    void releaseWorld();
    int stopDatabase();
    void releaseManagers();

    void setupGui();
    void loadResidentData();
    void createMarks();
    void createTapMark();
    // Starts the log file writer for `log_filename`, which must be a bare file
    // name; it is created below workDir_. False (logged) when the name is
    // rejected or no writer could be started.
    bool setupLogFile();
    void applyMediaMode();

    // Packs, language, resident files and user folders -------------------------
    // (MainFrame_packs.cpp, MainFrame_language.cpp)
    void setPackDirectory(std::string directory) override { packDir_ = std::move(directory); }
    // Registers the packs of packDir_ in their fixed order: patch before pack,
    // the read-whole ('m') before the on-demand ('d') ones, numbers 00 and 01,
    // each only when present; then "pack.bin", present or not.
    void mountPacks();
    // Removes every pack mountPacks registered and empties the list.
    void unmountPacks();
    // The current, requested and forced language, the number separators, the
    // time-format locale, the GUI's and the server-client library's language,
    // from languageIndex_ or, while that is -1, the user's interface language.
    void applyLanguage();
    void setLanguage(int index) override;
    // The file holding the chosen language's code (start-up reads it).
    std::string getLocaleFilePath() const { return workDir_ + "/.locale"; }
    std::optional<ResidentData::Range> findResidentFile(std::string_view name) const override
    {
        return residentData_.find(name);
    }
    std::optional<MemoryResource> findMemoryResource(const char* name) const override
    {
        return memoryResources_.find(name);
    }
    std::string makeUserPath(std::string_view kind, std::int64_t number, const char* text, bool hashed) const override
    {
        return frame::makeUserPath(workDir_, kind, number, text, hashed);
    }
    // Where the downloaded packs are; the data directory until the
    // data-download sub-frame names another.
    std::string packDir_;
    // End of the packs and language block.

    std::chrono::milliseconds componentWaitTimeout_ = kComponentWaitTimeout;
    ComponentWait componentWait_;
    // Stops the save database (resumable: 0 while working); tests install a
    // slow one. Empty: Database::terminate of the process's database.
    std::function<int32_t()> stopDatabase_;
    std::string userDataDir_;
    std::string hiscoreConfig_;
    int mediaLimit_ = 0;
    int mediaMode_ = 0;
    HiScoreRequestQueue hiscoreRequests_;
    std::unique_ptr<HiScoreEvent> hiscoreEvent_;
    std::unique_ptr<SystemFlagStore> systemFlags_ = std::make_unique<SystemFlagStore>();
    std::unique_ptr<logo::BootLogo> bootLogo_ = std::make_unique<logo::BootLogo>();
    // The storage mount the boot logo shows over: set by the boot states;
    // the mount thread sets mount-finished, which is why that flag is atomic.
    bool mountStarted_ = false;
    std::atomic<bool> mountFinished_{false};
    std::unique_ptr<LogControl> logControl_;
    // The waiting, networking and accessing marks, by MarkKind.
    std::array<std::unique_ptr<standby::WaitingMark>, 3> marks_;
    std::shared_ptr<DrawCursor> cursor_;
    ResidentData residentData_;
    MemoryResourceTable memoryResources_;
    tvn::gui::GuiManager* guiRoot_ = nullptr;
    view::Service* viewService_ = nullptr;
    IGameEngine* gameEngine_ = nullptr;
    thread::JobManager* mainJobs_ = nullptr;
    std::thread obbMountThread_;
    // What mountPacks registered, in order; only the mount thread and the
    // shutdown touch it, never at the same time.
    std::vector<std::string> runtimePacks_;
    std::array<debug::PeriodStatistics, kFrameStatisticsCount> frameStatistics_;
    // End of the start-up and shutdown block.

    // Per-frame update, draw and resolution -----------------------------------
    // onUpdate steps the services and runs the boot states
    // (MainFrame_update.cpp, MainFrame_bootStates.cpp); onDraw, onEndFrame,
    // the frame limiter, suspend and resume are in MainFrame_draw.cpp, the
    // screen size in MainFrame_resolution.cpp.
    // Listener maps of the per-frame step and of the screen size: priority
    // <= 0 runs before the frames, > 0 after them.
    using ScreenSizeListeners = InputListeners<void(int width, int height)>;

    // The boot states' names as the debug line prints them; "" out of range.
    static const char* bootStateName(int state);
    // Runs the current boot state, and again in the same call while the
    // state changes. 0 to go on, 1 to end the program normally, a negative
    // runner result to end it with that error.
    int runBootStates(float step);
    // Paces the loop to targetFps_ after the swap (a host on a stepped clock
    // is not paced); the seconds since the previous call.
    float limitFrameRate() override;
    FramePacing framePacing() const override { return {targetFps_, vsync_, frameRateMode_}; }
    void setFramePacing(const FramePacing& pacing) override;
    void applyResolution(int x, int y, int width, int height);
    // Starts the OBB mount thread into obbMountThread_: it unmounts, mounts
    // and then sets the boot fader's mount-finished flag. joinObbMountThread
    // waits for it and frees it (nothing when none runs).
    void startObbMountThread();
    void joinObbMountThread();
    // Asks for a screenshot at the end of this frame into workDir_
    // "/screenshot/<fileName>"; false (logged) for anything but a bare file
    // name.
    bool requestScreenshot(std::string_view fileName);
    // Pieces of the update and of the screen-size change.
    // The debug bridge's exit request: the innermost running sub-frame ends
    // with `result` as its exit code (-1 ends the update with -1).
    void endInnermostSubFrame(int result);
    bool debugLinesShown() const;
    void updateCursorVisibility(float dt);
    void runUpdateListeners(UpdateListeners::Band band, float step, bool paused);
    void printDebugLinesBeforeBoot(int touchCount);
    void printDebugLinesAfterBoot(float step);
    void stepWorld(float step, bool paused);
    // Queues the frame's screen-size change sequence as a deferred task.
    void queueScreenSizeChange(FrameBase& frame, int oldWidth, int oldHeight, int newWidth, int newHeight);

    UpdateListeners updateListeners_;
    ScreenSizeListeners screenSizeListeners_;
    FrameLimiter frameLimiter_;
    Screenshot screenshot_;
    float frameTime_ = 0.0f;
    float updateTime_ = 0.0f;
    double totalTime_ = 0.0;
    // 0 measured step, 1 fixed 1/30 s, 2 fixed 1/60 s.
    int frameRateMode_ = 0;
    // Frames a second the limiter paces the loop to; 0 (the debug key's first
    // choice) lifts the limit. Capped from the start, since a display without
    // vertical sync would otherwise draw as fast as the CPU allows.
    int targetFps_ = kDefaultTargetFps;
    bool pendingResolution_ = false;
    int pendingWidth_ = 0;
    int pendingHeight_ = 0;
    // A resume never asks for a patch check while set.
    bool patchCheckSuppressed_ = true;
    // Hides the waiting, networking or accessing mark while set (MarkKind).
    std::array<bool, 3> markHidden_{};
    // Mouse cursor auto-hide: 0 never hides.
    float cursorHideDelay_ = 0.0f;
    bool hideCursorNow_ = false;
    bool cursorShown_ = true;
    // Milliseconds counted while not -1.
    int64_t elapsedMs_ = -1;
    int64_t elapsedReadingNs_ = 0;
    // Pauses the chain from the end of the next update on.
    bool pauseRequested_ = false;
    // Stops the world and the game engine while set.
    bool worldFreeze_ = false;
    // The language the debug top had chosen when it was last stepped.
    int debugTopLanguage_ = 0;
    // End of the per-frame update, draw and resolution block.

    // Services stepped and drawn around the frames -----------------------------
    // (MainFrame_updateServices.cpp, MainFrame_draw.cpp)
    // Told once whether the store can be used: true when the server-client
    // library's client is ready, false when it cannot become ready or the
    // library is not initialised. Dropped once called.
    std::function<void(bool ready)> storeReadyCallback_;
    // One-shot: run at the end of this frame's batch of system marks, and of
    // its batch of tap marks.
    std::function<void()> marksBatchDone_;
    std::function<void()> tapMarksBatchDone_;
    void stepStoreReady();
    void stepMarks(float step);
    // The sound and movie libraries and the engine movie.
    void stepMedia(float step, bool paused);
    // The pads' end of frame.
    void stepPads();
    void printInputDeviceLines();
    // The waiting, networking and accessing marks that exist and are not
    // hidden (markHidden_).
    void drawMarks();
    void drawTapMarks();
    // End of the services around the frames block.

    int initState_ = 0;
    int termstate_ = 0;
    int bootState_ = 0;
    int result_ = 0;
    float speedRate_ = 1.0f;
    float timeScale_ = 1.0f;
    int languageIndex_ = -1;

    std::string appShortName_;
    std::string appId_;
    std::string appVersionText_;
    std::string versionText_;
    std::string serverenv_;
    std::string serverenvex_;
    std::string patchPlatform_;
    std::string platform_;
    std::string projectname_;
    std::string workDir_;
    std::string patchDir_;
    std::string patchRootDir_;
    std::string bootDatDir_;
    std::string bootDatFile_;
    std::string sbootDatFile_;

    bool isRelease_ = false;
    bool steamBuild_ = false;
    bool guiTextureLow_ = false;
    bool mousepad_ = true;
    bool autoswitchMousepad_ = true;
    bool saveStorageReliable_ = false;

    // Engine configuration (readEngineConfiguration).
    bool dispDebugString_ = false;
    bool dispDebugMenu_ = false;
    bool debugLogPrintf_ = false;
    bool networkingMark_ = true;
    bool accessingMark_ = true;
    bool enablePatch_ = false;
    bool enableDatabasePackMonitor_ = true;
    uint8_t dispDebugMode_ = 1;
    uint8_t debugHeapInfoMode_ = 0;

    platform::SystemInfo systemInfo_;
    int memoryLevel_ = 2;
    int cpuLevel_ = 0;

    bool vsync_ = true;
    bool guiReady_ = false;
    bool guiDrawSections_ = true;
    bool pointerInside_ = false;
    std::deque<input::WindowEvent> heldRemoteKeys_;
    bool debugMode_ = false;
    bool initialized_ = false;
    bool inputBlocked_ = false;
    bool cursorInWindow_ = true;
    int inputLockCount_ = 0;
    uint32_t stateFlags_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    float idleBase_ = 0.0f;
    float idleTime_ = 0.0f;
    float drawTime_ = 0.0f;
    uint32_t frameCounter_ = 0;
    std::vector<std::string> commandLine_;
    // The main loop's deferred tasks: true when finished.
    std::list<std::function<bool()>> mainLoopTasks_;
    // Everything the frame asks of the window system goes through here.
    platform::Host& host_;
    // Hands the host's queued window input to the entry points below, in
    // order; remote keys only in debug mode.
    void drainWindowEvents();

    // Server-client face and online services.
    // Drops every held key, button and pad value and cancels the touch, so
    // nothing stays pressed across a block or an overlay.
    void resetInput();
    // "appdispname" in the current language, a blank and the version text (the version alone without a name).
    std::string windowTitle() const;
    // Sets the window's title when the window exists.
    void applyWindowTitle();
    MainFrameServerClient& serverClient() { return *serverClient_; }
    ServerDiscovery& serverDiscovery() { return *serverDiscovery_; }
    CustomeFileAccess& fileAccess() { return *fileAccess_; }
    EngineMovie& engineMovie() { return *engineMovie_; }
    // The store client was started in the construction.
    bool storeActive_ = false;
    // Host ":" port of the purchase server, as the version checker learnt it.
    std::string purchaseServerAddress_;
    // The rest of what a patch environment gave (VersionChecker::buildPatchUrls).
    std::int32_t spValue_ = 0;
    ServerAddress webServer_;
    std::string obbUrl_;
    std::string obbDevUrl_;
    VersionChecker* versionChecker() override { return versionChecker_.get(); }
    GameServerAddress getGameServerInfo() override;
    const std::string& dataDirectory() const override { return workDir_; }
    const platform::HostEnvironment& hostEnvironment() const override { return host_.environment(); }
    tvn::gui::GuiManager* systemGuiManager() override { return guiRoot_; }
    view::Service* viewService() override { return viewService_; }
    MainFramePatchHost patchHost_{*this};
    MainFramePatchDownloaderHost patchDownloaderHost_{*this};
    std::unique_ptr<VersionChecker> versionChecker_;
    std::unique_ptr<online::MaintenanceChecker> maintenanceChecker_;
    std::unique_ptr<online::AdManager> adManager_;
    // The external account links' side of the frame (MainFrame_accountHost.cpp).
    struct ExternalAccountHostImpl final : ExternalAccountHost {
        explicit ExternalAccountHostImpl(MainFrameLocal& owner) : frame(owner) {}
        std::string serverEnvironment() const override { return frame.serverenv_; }
        bool isOfflineApplication() const override;
        void blockInput() override { frame.blockInput(); }
        void releaseInput() override { frame.releaseInput(); }
        void openWebView(const std::string& url, WebViewListener listener) override;
        void closeWebView() override;
        void runWebViewScript(const std::string& script) override;
        void openExternalUrl(const std::string& url) override;
        MakerIdSite makerIdSite() const override;
        int listAccountKeys(char** keys, int count) override;
        int findAccountKey(const char* key, bool* found) override;
        int linkAccountKey(const char* key) override;
        int unlinkAccountKey(const char* key) override;
        int registerAccountKey(const char* key) override;
        MainFrameLocal& frame;
    };
    ExternalAccountHostImpl externalAccountHost_{*this};
    std::unique_ptr<ExternalAccountManager> externalAccounts_;
    // The account sub-frame's side of the frame (MainFrame_accountHost.cpp).
    struct AccountFrameHostImpl final : account::AccountFrameHost {
        explicit AccountFrameHostImpl(MainFrameLocal& owner) : frame(owner) {}
        bool isOfflineApplication() const override { return frame.externalAccountHost_.isOfflineApplication(); }
        tvn::gui::GuiManager* systemGuiManager() override { return frame.guiRoot_; }
        ExternalAccountManager& externalAccounts() override { return *frame.externalAccounts_; }
        MainFrameLocal& frame;
    };
    AccountFrameHostImpl accountFrameHost_{*this};
    std::unique_ptr<online::HiScoreSigner> hiscoreSigner_;
    std::unique_ptr<util::Conductor> conductor_;
    std::unique_ptr<online::PurchaseManager> purchaseManager_;
    // The cloud-save conversations, stepped every update; registered as the
    // process's CloudSaveManager while the frame exists.
    struct CloudSaveHost final : CloudSaveManager::Host {
        explicit CloudSaveHost(MainFrameLocal& owner) : frame(owner) {}
        void blockInput() override { frame.blockInput(); }
        void releaseInput() override { frame.releaseInput(); }
        MainFrameLocal& frame;
    };
    CloudSaveHost cloudSaveHost_{*this};
    std::unique_ptr<CloudSaveManager> cloudSave_;
    // The local store client: when the engine configuration names a platform
    // ("local_store_platform"), the achievements module is given a factory
    // of the local store implementation over the "local_store_*" settings;
    // its files are in workDir_ "/localstore".
    void startLocalStore();
    // Takes the factory back (the module deletes its implementation at
    // terminate).
    void stopLocalStore();
    // "local_store_app_id"; 0 without a local store.
    std::uint32_t storeApplicationId_ = 0;
    // The first start-up error recorded (0: none).
    int startupError_ = 0;
    // A store release's user data folder: the store account's folder, filled
    // once from its older location (UserDataMigration).
    std::string migrateStoreUserData() const;
    // End of the server-client block.

    // Web-view requests (MainFrame_webView.cpp) --------------------------------
    void openWebView(const std::string& url, WebViewListener listener) override;
    void openWebViewRequest(const WebViewRequest& request, const std::string& url, WebViewListener listener) override;
    // The web view's callback for live-service pages: its close (event 4)
    // ends half-channel mode unless the request asked to keep it; every
    // event goes on to the stored listener.
    void onWebViewEvent(int event, const std::string& data);
    // The listener of the current live-service page; it stays after the page
    // closed, until the next page is opened.
    WebViewListener webViewListener_;
    bool keepHalfChannel_ = false;
    // Counts the requests opened through openWebViewRequest: the close event an
    // earlier request's page receives when a newer request takes the window
    // must not end the newer one.
    std::uint64_t webViewRequestCount_ = 0;
    // End of the web-view block.

private:
    void setPaths(const platform::HostEnvironment& environment);
    void identifyBuildEnvironment(const std::string& executableDirectory);
    void readAppVersionText();
    void updateMemoryLevel();

    // Sub-frame runners' state.
    const SubFrameCreator& subFrameCreator(SubFrameKind kind) const;
    std::array<SubFrameCreator, kSubFrameKindCount> subFrameFactories_;
    FrameTaskList frameTasks_;
    void createOnlineServices();
    void releaseOnlineServices();
    // The standby's one-time set-up and start of the server-client library.
    void startServerClientLibrary();
    // Whether this frame started the library (its face is the library's).
    bool serverClientStarted_ = false;
    std::unique_ptr<MainFrameServerClient> serverClient_;
    std::unique_ptr<ServerDiscovery> serverDiscovery_;
    std::unique_ptr<CustomeFileAccess> fileAccess_;
    std::unique_ptr<EngineMovie> engineMovie_;
};

// The patch platform name of a platform name: win, ios, android, osx and nx
// map to "win", air and ubuntu to themselves, anything else to "unknown".
std::string mapPatchPlatform(std::string_view platform);

// The memory level of a graphics memory text "<n>MB": 0 from 2048 MB, 1 from
// 768 MB, else 2.
int memoryLevelFromText(std::string_view videoMemory);

} // namespace dravel::fw::frame
