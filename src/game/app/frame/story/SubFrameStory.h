#pragma once
// The sub-frame that plays the story. The story runner makes it whenever the
// scene machine enters the story scene, calls onInitialize until it reports
// done, onUpdate every frame until it asks to leave, then onTerminate until
// done. The story leaves its intent in the game data root and the main frame
// (ending request, pending load, flow jump, exitRequested_), not in its
// result.
//
// Units: SubFrameStory.cpp (construction, faces, text configuration, resize)
// | SubFrameStory_init.cpp (onInitialize steps 1-4 and 6-12) |
// SubFrameStory_start.cpp (step 5: the choice of the first scenario) |
// SubFrameStory_terminate.cpp (onTerminate) | SubFrameStory_update.cpp,
// _views.cpp, _storyMenu.cpp, _panel.cpp, _draw.cpp (the per-frame update,
// views and menus) | SubFrameStory_input.cpp, _keys.cpp, _actions.cpp,
// _gui.cpp (pointer, key and GUI events, the download dialogs).
#include <array>
#include <cstdint>
#include <string>

#include "game/app/frame/FrameBase.h"
#include "game/app/frame/story/ControlPanelGeometry.h"
#include "game/app/frame/story/Gesture.h"
#include "game/app/loader/DownloadListener.h"
#include "game/app/menu/MenuStory.h"
#include "game/app/menu/StoryFunctionMenus.h"
#include "game/app/menu/StoryMenus.h"
#include "game/app/util/EaseProgress.h"
#include "tvn/gui/IGuiBehavior.h"
#include "tvn/gui/IGuiCollisionBehavior.h"

namespace mirel::app::frame::story {

class SubFrameStory final : public FrameBase,
                            public tvn::gui::IGuiBehavior,
                            public tvn::gui::IGuiCollisionBehavior,
                            public loader::IDownloadListener {
public:
    // The function menus by kind: their layout names, also the menus loaded
    // at start.
    static constexpr std::int32_t kFunctionMenuCount = 7;
    static const std::array<const char*, kFunctionMenuCount> kFunctionMenuNames;
    // The layouts loaded at start beside the function menus.
    static const std::array<const char*, 7> kResidentLayouts;
    // Function menu kinds the first boot does not load (flowchart, companion,
    // weapons).
    static bool skippedOnFirstBoot(std::int32_t kind) { return kind >= 2 && kind <= 4; }

    // Sets the root's message-window-visible value to 1.
    SubFrameStory();
    ~SubFrameStory() override;

    /* 0 */ FrameBase* asStoryFrame() override { return this; }
    // 0 while not finished, 1 when finished; a story that cannot start is
    // marked loadFailed and leaves at its first update.
    /* 1 */ std::int32_t onInitialize() override;
    // 0 while not finished, 1 when finished.
    /* 5 */ std::int32_t onTerminate() override;
    /* 9 */ bool onAltTouchEnd(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t) override
    {
        return false;
    }
    /* 10 */ bool onAltTouchBegin(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t) override
    {
        return false;
    }
    /* 19 */ std::int32_t onResizeBegin(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    // Resets the text window display.
    /* 20 */ std::int32_t onResizeEnd(std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y) override;

    // Bit 0 of the configured text font into the current text layer's font
    // choice, its font set rebuilt. Nothing without a text layer.
    void applyTextFont();
    // The text speeds (clamped to 0-250), blink rate and text-effect and
    // line switches of the configuration into the text layer and globals.
    void applyTextConfig();

    // --- GUI behaviour face (SubFrameStory_gui.cpp) ---------------------------
    // The loaded layout goes to the embedded menu of the same layout name,
    // then to the system menus.
    void onLoadedMenu(tvn::gui::GuiMenu* menu) override;

    // Input and GUI events.
    // Input slots (SubFrameStory_input.cpp); every one answers true.
    /* 11 */ bool onTouchBegin(const std::int32_t* x, const std::int32_t* y, std::int32_t count,
                               std::int32_t kind) override;
    // Kind 8 is the back input.
    /* 12 */ bool onTouchEnd(const std::int32_t* x, const std::int32_t* y, std::int32_t count,
                             std::int32_t kind) override;
    /* 13 */ bool onTouchCancel(const std::int32_t* x, const std::int32_t* y, std::int32_t count) override;
    /* 14 */ bool onTouchMove(const std::int32_t* x, const std::int32_t* y, std::int32_t count) override;
    /* 15 */ bool onPointerMove(std::int32_t x, std::int32_t y, std::int32_t flags) override;
    // One wheel step per 0.5 s; the flowchart takes every step.
    /* 16 */ bool onWheel(float delta) override;
    // The other menu events (SubFrameStory_gui.cpp); each logs its name.
    void onOpenMenu(tvn::gui::GuiMenu* menu, std::int32_t index) override;
    void onOpenedMenu(tvn::gui::GuiMenu* menu) override;
    void onCloseMenu(tvn::gui::GuiMenu* menu) override;
    void onClosedMenu(tvn::gui::GuiMenu* menu, std::int32_t index) override;
    // The download dialogs: a progress object while a batch runs, a retry
    // dialog after an error; background batches show nothing.
    void onDownloadStart(bool background, const loader::DownloadProgress* progress) override;
    void onDownloadFinish(bool background, const loader::DownloadProgress* progress) override;
    void onDownloadError(bool background, int error, int* retryAnswer) override;
    void onDownloadRetry(bool background) override;
    // The system menu object of the download dialog shown; 0 none.
    std::int32_t downloadObjectId() const { return downloadObjectId_; }
    // The play action bits of this frame's keys, pad and holds
    // (SubFrameStory_keys.cpp), and what they do: 0 stay, 1 quick load
    // (state 14), 2 window hidden (state 15), 3 page skip (state 16).
    std::uint32_t readKeyActions();
    std::int32_t dispatchActions(std::uint32_t bits);
    // The menu action bit of this frame for the given request bits.
    std::uint32_t pointerActions(std::uint32_t requests) const { return readPointerActions(requests); }
    bool keyFastHold() const { return keyFastHold_; }
    bool keyRewindHold() const { return keyRewindHold_; }
    bool dragFastHold() const { return dragFastHold_; }
    bool dragRewindHold() const { return dragRewindHold_; }
    std::int32_t wheelDelta() const { return wheelDelta_; }
    bool scenarioNameVisible() const { return scenarioNameVisible_; }
    // Captured when the configuration opens.
    std::int32_t languageAtConfigOpen() const { return languageAtConfigOpen_; }
    std::int32_t reloadLine() const { return reloadLine_; }
    void setShowScenarioName(bool on) { showScenarioName_ = on; }

    // --- state the tests and tools read ---------------------------------------
    std::int32_t initStep() const { return initStep_; }
    std::int32_t termStep() const { return termStep_; }
    std::int32_t storyState() const { return storyState_; }
    bool loadFailed() const { return loadFailed_; }
    bool loadRequested() const { return loadRequested_; }
    bool quickLoadRequested() const { return quickLoadRequested_; }
    bool epilogueStarted() const { return epilogueStarted_; }
    bool firstBootLock() const { return firstBootLock_; }
    bool loaderPinned() const { return loaderPinned_; }
    bool drawEnabled() const { return drawEnabled_; }
    bool dynamicFontResolution() const { return dynamicFontResolution_; }
    bool showScenarioName() const { return showScenarioName_; }
    std::int32_t openMenuKind() const { return openMenuKind_; }
    float timelineOpenTime() const { return timelineOpenTime_; }
    float timelineCloseTime() const { return timelineCloseTime_; }
    std::int32_t dragCenterRange() const { return dragCenterRange_; }
    std::int32_t dragTimelineLength() const { return dragTimelineLength_; }

    menu::MenuStory& menuStory() { return menuStory_; }
    menu::MenuStoryMain& menuStoryMain() { return menuStoryMain_; }
    menu::MenuHistory& menuHistory() { return menuHistory_; }
    menu::MenuControl& menuControl() { return menuControl_; }
    menu::MenuStoryPlayer& menuStoryPlayer() { return menuStoryPlayer_; }
    menu::MenuCommonBgH& menuCommonBg() { return menuCommonBg_; }
    menu::MenuSaveH& menuSave() { return menuSave_; }
    menu::MenuLoadH& menuLoad() { return menuLoad_; }
    menu::MenuConfigH& menuConfig() { return menuConfig_; }
    menu::MenuFlowchartStory& menuFlowchart() { return menuFlowchart_; }
    menu::MenuGalleryTalvekH& menuTalvek() { return menuTalvek_; }
    menu::MenuGalleryWeaponH& menuWeapon() { return menuWeapon_; }
    menu::MenuKeyGuide& menuKeyGuide() { return menuKeyGuide_; }

    // Per-frame update, views and menus.
    // One frame of play: 0 keep running, 1 leave the story (where the game
    // goes next is read from the root and the main frame).
    /* 2 */ std::int32_t onUpdate(float dt) override;
    // The game and text passes, only on frames in which the scenario
    // advanced, and the overlay's view textures.
    /* 3 */ void onDraw() override;
    // The flowchart's cursor follows its current scene while it shows.
    /* 4 */ void onDrawBack() override;

    // The scene-control panel's "menu_root" node, in window pixels; both
    // log "control menu_root not found!" when the panel has none (the read
    // then leaves `position` as it was and answers false).
    std::array<float, 2> getControlClosedPosition() const;
    std::array<float, 2> getControlOpenPosition() const;
    void setControlPosition(const std::array<float, 2>& position);
    bool getControlPosition(std::array<float, 2>& position) const;

    // View changes (each through the view service).
    // The state the menu bits open (4, 5 or 9 to 12); 0 when none applies.
    std::int32_t openMenuByShortcut(std::uint32_t bits);
    // 4 when the story menu shows, 5 while it waits for the save list.
    std::int32_t openStoryMenu();
    // Shows `layout` and changes to `view` (to `layout` without one); the
    // menu of that layout counts as open, so the input routed to open menus
    // (a back release among it) reaches it, and starts without a close
    // request.
    void showMenuLayout(const char* layout, const char* view = nullptr);
    // Hides `layout`; its menu's close request is served, and the menu is
    // closed, or closing until the GUI reports the layout closed when it has
    // one.
    void hideMenuLayout(const char* layout);
    void openHistory();
    void openSaveView();
    void returnToStoryView();
    void hideWindow();
    void showWindow(bool keepPaused);
    void advanceOrShowWindow();
    // Modes: 0 follow the finger while closed, 1 while open, 2 open, 3 close.
    void openControlPanel(std::int32_t mode, bool quiet);
    void enterControlPanel();
    // The scenario time of a frame of `dt` seconds in the current play mode.
    float scenarioTimeStep(float dt) const;

    // What the tests and tools read, and the states they start from.
    std::int32_t menuStep() const { return menuStep_; }
    std::int32_t slideMode() const { return slideMode_; }
    std::int32_t endingStep() const { return endingStep_; }
    std::int32_t stepCounter() const { return stepCounter_; }
    bool fadingIn() const { return fadingIn_; }
    bool flowJumpPending() const { return flowJumpPending_; }
    bool flowchartShown() const { return flowchartShown_; }
    // The scene-control panel's slide: sine-in opening, sine-out closing.
    const util::EaseProgress& slideEase() const { return slideEase_; }
    Gesture& gesture() { return gesture_; }
    void setStoryState(std::int32_t state) { storyState_ = state; }
    void setMenuStep(std::int32_t step) { menuStep_ = step; }
    void setLoadRequested(bool on) { loadRequested_ = on; }
    void setLoadFailed(bool on) { loadFailed_ = on; }
    void setLanguageAtConfigOpen(std::int32_t language) { languageAtConfigOpen_ = language; }
    void setReloadLine(std::int32_t line) { reloadLine_ = line; }
    // The main menu button to focus when the configuration closes.
    void setConfigReturnButton(std::string name) { configReturnButton_ = std::move(name); }
    void setTimelineTimes(float openSeconds, float closeSeconds)
    {
        timelineOpenTime_ = openSeconds;
        timelineCloseTime_ = closeSeconds;
    }

    // Saves, loads and autosaves (SubFrameStory_save.cpp, _load.cpp,
    // _autosave.cpp, _direct.cpp). The frame writes no save data: it raises
    // the requests `Kag::update` serves and writes load requests into the
    // root.
    // Play action 0x400: true when a quick save was requested.
    bool quickSave();
    // Play action 0x800: true when the quick-load confirmation is to run
    // (the caller goes to state 14).
    bool quickLoad();
    std::int32_t saveStep() const { return saveStep_; }
    std::int32_t loadStep() const { return loadStep_; }
    std::int32_t selectId() const { return selectId_; }
    std::int32_t dialogId() const { return dialogId_; }
    std::int32_t directMenuStep() const { return directMenuStep_; }

private:
    // Saves, loads and autosaves (private).
    // 0 running, 1 saved, 2 cancelled.
    std::int32_t updateSaveToSlot();
    // 0 running, 1 load requested (leave the story), 2 cancelled.
    std::int32_t updateLoadFromSlot();
    // Story menu steps 5-7 and 8-9.
    void updateSaveMenu(float dt);
    std::int32_t updateLoadMenu(float dt);
    // Story menu steps 1 and 2: 0 stay, state 18 on yes.
    std::int32_t updateMenuLeaveConfirm();
    // The slot-full dialog: true once it has been answered.
    bool slotFullAnswered();
    // A load choice of a negative numbered slot: refused with "load failed".
    bool refuseLoadChoice();
    // States 9-14.
    std::int32_t updateDirectSave(float dt);
    std::int32_t updateDirectLoad(float dt);
    // The slot list is not ready: the waiting mark shows while a direct menu
    // waits for it.
    void startSlotListWait();
    std::int32_t updateDirectConfig(float dt);
    std::int32_t updateBackToTitle();
    std::int32_t updateReplayEndConfirm();
    std::int32_t updateQuickLoadConfirm();
    // The timed wait for the slot list of the direct menus' step 1.
    void waitForSaveList(float dt);
    // Runs the yes/no sequence of `key` whose yes leaves through state 18:
    // 0 running, 1 yes, 2 no.
    std::int32_t runLeaveDialog(const char* key);
    // The autosave points; each true when it raised the request.
    bool autosaveForTitle();
    void autosaveForFlowchart();
    bool autosaveForExit();
    // Teardown steps 3 and 4: false while the exit save is still written.
    bool finishExitSave();
    // State 17: writes the quick load into the root once no save is written.
    void serveQuickLoad();

private:
    // One frame's parts, in their order (SubFrameStory_update.cpp).
    // The timeline recorder's requests: 0 or 1 ends this update with that
    // result, -1 goes on.
    std::int32_t driveRecorder();
    // Moves storyState_ to `next` and reports the change to the observer.
    void enterStoryState(std::int32_t next);
    void applyBotSpeed();
    std::uint32_t consumeRequests();
    void updateServices(float dt);
    void updateFontResolution();
    // The handler of storyState_: < 0 leave, 0 stay, > 0 the new state.
    std::int32_t runState(float dt);
    std::int32_t updateStart(float dt);
    std::int32_t updateFadeIn(float dt);
    std::int32_t updateWaitSaves(float dt);
    std::int32_t updateBacklog(float dt);
    // The ending, the blocking value or a replay's special request keep the
    // window shown (states 15 and 16).
    bool windowStaysShown() const;
    std::int32_t updateWindowHidden(float dt);
    std::int32_t updatePageSkip(float dt);
    std::int32_t updateQuickLoadRunning(float dt);
    std::int32_t updateLeaveAfterFade(float dt);
    // SubFrameStory_play.cpp.
    std::int32_t updatePlay(float dt);
    std::int32_t updateJumpInProgress(float dt);
    std::int32_t updateEndingHandover();
    // SubFrameStory_actions.cpp: the menu action bits of this frame.
    std::uint32_t readPointerActions(std::uint32_t requests) const;
    // Input and GUI events (private).
    // The drag candidates of readPointerActions: 2, 4 and 16.
    std::uint32_t readDragActions() const;
    // The first point, or the mid-point of the first two (count > 0).
    static std::array<std::int32_t, 2> touchPoint(const std::int32_t* x, const std::int32_t* y, std::int32_t count);
    // The point in the overlay's image view: 0..1 each, (0, 0) outside it.
    std::array<float, 2> imageViewPoint(std::int32_t x, std::int32_t y) const;
    void recordPress(std::int32_t x, std::int32_t y, std::int32_t kind);
    void routeTouchEnd(std::int32_t x, std::int32_t y, bool back);
    // onUpdate steps 3 and 4: the scenario position line and the cursor's
    // hide delay by input device.
    void updateDebugLineDisplay();
    void updateCursorHideDelay();
    // readKeyActions steps 3 and 4.
    std::uint32_t readDragHolds(bool tapped, bool selectShown);
    std::uint32_t endKeyHolds(bool selectShown);
    // dispatchActions' branches.
    void startFastHold();
    void endRewindHold();
    std::int32_t pageForward();
    void toggleAutoPlay();
    void startAutoAt(std::int32_t index);
    std::int32_t hideWindowByKey();
    void closeDownloadObject();
    std::int32_t downloadObjectId_ = 0;
    // SubFrameStory_views.cpp: holds a showing date title, stops the play
    // mode and forgets the press.
    void leavePlay();
    // SubFrameStory_storyMenu.cpp and SubFrameStory_config.cpp.
    std::int32_t updateStoryMenu(float dt);
    std::int32_t updateMainMenu(float dt);
    void updateFunctionMenuClosing();
    void updateFlowchart(float dt);
    void closeFunctionMenu(const char* layout);
    std::int32_t updateConfigMenu(float dt);
    // 0 while the text of the new language loads, 1 when done.
    std::int32_t updateTextReload();
    void releaseReloadedLayout(menu::MenuBase& menu);
    // SubFrameStory_panel.cpp.
    ControlPanelGeometry panelGeometry() const;
    void startSlideEase(std::int32_t direction, float duration, float covered);
    void advanceSlideEase(float dt);
    std::int32_t updateControlSlide(float dt);
    std::int32_t updateControlDrag(float dt);
    std::int32_t updateDayJump(float dt);

    // The main-frame requests consumed this frame, as bits 1 << id.
    std::uint32_t requestBits_ = 0;

private:
    // onInitialize steps; each returns false while it must wait.
    void initResources();
    bool initMenus();
    void initLoadRequest();
    bool waitForSaveIdle() const;
    bool chooseScenario();
    void startFlowJump(std::int32_t route, std::int32_t day, std::int32_t index);
    void startWithoutJump();
    void startByPlayMode();
    void startDebugJump(const std::array<std::int32_t, 4>& jump);
    // False while the current scenario still loads.
    bool followPrologue();
    bool runPendingJump(float dt);
    bool menusReady();
    void releaseInput();
    void finishInit();

    // onTerminate steps.
    void releaseMenuLayouts();

    // The embedded menu that holds the layout named `name`, in the order
    // the GUI events match them; null when none does.
    menu::MenuBase* findMenuByLayout(const std::string& name);

    // --- state counters --------------------------------------------------------
    std::int32_t initStep_ = 0;
    std::int32_t termStep_ = 0;
    std::int32_t storyState_ = 1;
    std::int32_t slideMode_ = 0;
    std::int32_t menuStep_ = 0;
    std::int32_t stepCounter_ = 0;
    std::int32_t endingStep_ = 0;
    std::int32_t reloadStep_ = 0;
    std::int32_t directMenuStep_ = 0;
    std::int32_t languageAtConfigOpen_ = -1;
    std::string configReturnButton_;
    std::int32_t reloadLine_ = -1;
    std::int32_t openMenuKind_ = -1;
    std::int32_t menuAfterOpen_ = 0;
    // Both -1 (as bit patterns) until the first size is seen.
    std::array<float, 2> lastScreenSize_{-1.0f, -1.0f};
    std::array<std::int32_t, 2> textTextureSize_{-1, -1};

    // --- flags -------------------------------------------------------------------
    bool loaderPinned_ = false;
    bool drawEnabled_ = false;
    bool fadingIn_ = false;
    bool loadRequested_ = false;
    bool quickLoadRequested_ = false;
    bool loadFailed_ = false;
    bool epilogueStarted_ = false;
    bool dynamicFontResolution_ = false;
    bool showScenarioName_ = false;
    bool scenarioNameVisible_ = false;
    bool keyFastHold_ = false;
    bool keyRewindHold_ = false;
    bool dragFastHold_ = false;
    bool dragRewindHold_ = false;
    bool flowJumpPending_ = false;
    bool firstBootLock_ = false;

    // --- wheel ---------------------------------------------------------------------
    std::int32_t wheelDelta_ = 0;
    float wheelCooldown_ = 0.0f;

    // --- tunables (UICONST "ing_*") ---------------------------------------------
    std::int32_t dragCenterRange_ = 320;
    std::int32_t dragSideRange_ = 320;
    std::int32_t mouseoverUnderRange_ = 54;
    std::int32_t dragFastLength_ = 256;
    std::int32_t dragMenuLength_ = 256;
    std::int32_t dragBacklogLength_ = 256;
    std::int32_t dragTimelineLength_ = 256;
    // No built-in default: 0 until UICONST gives one.
    float timelineOpenTime_ = 0.0f;
    float timelineCloseTime_ = 0.0f;

    float storyClock_ = 0.0f;
    float systemSaveStart_ = 0.0f;
    bool configSavePending_ = false;
    bool flowchartShown_ = false;

    Gesture gesture_;
    util::EaseProgress slideEase_{util::EaseProgress::kSineIn, 0.0f, -1.0f, false, 1.0f};

    // --- embedded menus, constructed in this order and destroyed in reverse --
    menu::MenuStory menuStory_;
    menu::MenuStoryMain menuStoryMain_;
    menu::MenuHistory menuHistory_;
    menu::MenuControl menuControl_;
    menu::MenuStoryPlayer menuStoryPlayer_;
    menu::MenuCommonBgH menuCommonBg_;
    menu::MenuSaveH menuSave_;
    menu::MenuLoadH menuLoad_;
    menu::MenuConfigH menuConfig_;
    menu::MenuFlowchartStory menuFlowchart_;
    menu::MenuGalleryTalvekH menuTalvek_;
    menu::MenuGalleryWeaponH menuWeapon_;
    menu::MenuKeyGuide menuKeyGuide_;

    bool keyGuideBack_ = false;
    float keyGuideGuard_ = 0.0f;
    std::int32_t saveStep_ = 0;
    std::int32_t loadStep_ = 0;
    // The open system dialog object and dialog sequence; 0 none.
    std::int32_t selectId_ = 0;
    std::int32_t dialogId_ = 0;
    // The wait for the save manager before the story menu opens.
    std::int32_t waitPushed_ = 0;
    float waitTime_ = 0.0f;
};

} // namespace mirel::app::frame::story
