#pragma once
// The sub-frame of the title scene. The scene machine makes it when it
// enters the title, runs it until it returns an exit code (1 the story, 2
// continue, 7 the language changed: the game ends) and terminates it.
// Leaving the game from the title raises the frame-base quit flag instead.
// It owns every menu reachable from the title screen, routes the GUI events
// and pointer input to whichever is open, and drives the steps between
// them.
//
// Units: SubFrameTitle.cpp (construction, menu tables, the small faces) |
// SubFrameTitle_init.cpp (onInitialize, onTerminate) |
// SubFrameTitle_update.cpp (the step machine, main menu, exit, load and
// configuration) | SubFrameTitle_gallery.cpp (gallery, pages, replays, the
// bonus-corner start, the debug start page) | SubFrameTitle_gui.cpp (GUI
// events, download dialogs, pointer routing, the achievement roll-up).
#include <array>
#include <cstdint>
#include <string>

#include "game/app/frame/FrameBase.h"
#include "game/app/loader/DownloadListener.h"
#include "game/app/menu/MenuCommonBg.h"
#include "game/app/menu/MenuConfig.h"
#include "game/app/menu/MenuGallery.h"
#include "game/app/menu/MenuGalleryEndingList.h"
#include "game/app/menu/MenuGalleryMovie.h"
#include "game/app/menu/MenuGalleryMusic.h"
#include "game/app/menu/MenuFlowchart.h"
#include "game/app/menu/MenuGalleryLibrary.h"
#include "game/app/menu/MenuGalleryPages.h"
#include "game/app/menu/MenuGalleryTalvek.h"
#include "game/app/menu/MenuGalleryWeapon.h"
#include "game/app/menu/MenuGalleryPicture.h"
#include "game/app/menu/MenuLoad.h"
#include "game/app/menu/MenuTitle.h"
#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/IGuiBehavior.h"

namespace mirel::app::frame::title {

class SubFrameTitle final : public FrameBase, public tvn::gui::IGuiBehavior, public loader::IDownloadListener {
public:
    enum Step : std::int32_t {
        START = 0,
        ACHIEVEMENT_CHECK = 1,
        NOTICE_WAIT = 5,
        MAIN_MENU = 6,
        EXIT_CONFIRM = 7,
        MENU_RETURN_WAIT = 8,
        LOAD_MENU = 9,
        LOAD_CONFIRM = 10,
        LOAD_MENU_CLOSE = 11,
        CONFIG_MENU = 12,
        CONFIG_SAVE_WAIT = 13,
        LANGUAGE_SAVE_WAIT = 14,
        LANGUAGE_FADE_WAIT = 16,
        DEBUG_GALLERY_JUMP = 17,
        GALLERY_MENU = 18,
        GALLERY_PAGE_CLOSE_WAIT = 19,
        PICTURE_PAGE = 20,
        MOVIE_PAGE = 21,
        MUSIC_PAGE = 22,
        FLOWCHART_PAGE = 23,
        SCENE_FADE_WAIT = 24,
        TALVEK_PAGE = 25,
        WEAPON_PAGE = 26,
        ENDINGLIST_PAGE = 27,
        SCENE_FADE_WAIT_2 = 28,
        BRUMMEL_START = 29,
        LIBRARY_PAGE = 30,
        PAGE_LOAD_WAIT = 31,
        TITLE_CLOSE_WAIT = 32,
        LOAD_CLOSE_WAIT = 33,
        FINISH = 34,
        CONTINUE_CONFIRM = 35,
        CONTINUE_CONFIRM_WAIT = 36,
        EXIT = 37,
    };

    // The layouts a visit loads, in load order.
    static const std::array<const char*, 15> titleLayouts;
    // The rapid-press guard swallows this press of a run.
    static constexpr std::int32_t kRapidPressLimit = 16;
    static constexpr float kRapidPressSeconds = 0.3f;

    SubFrameTitle();
    ~SubFrameTitle() override;

    /* 1 */ std::int32_t onInitialize() override;
    /* 2 */ std::int32_t onUpdate(float dt) override;
    /* 4 */ void onDrawBack() override;
    /* 5 */ std::int32_t onTerminate() override;
    /* 9 */ bool onAltTouchEnd(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t) override
    {
        return false;
    }
    /* 10 */ bool onAltTouchBegin(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t) override
    {
        return false;
    }
    /* 11 */ bool onTouchBegin(const std::int32_t* xs, const std::int32_t* ys, std::int32_t count,
                               std::int32_t action) override;
    /* 12 */ bool onTouchEnd(const std::int32_t* xs, const std::int32_t* ys, std::int32_t count,
                             std::int32_t action) override;
    /* 13 */ bool onTouchCancel(const std::int32_t*, const std::int32_t*, std::int32_t) override { return false; }
    /* 14 */ bool onTouchMove(const std::int32_t* xs, const std::int32_t* ys, std::int32_t count) override;
    /* 15 */ bool onPointerMove(std::int32_t, std::int32_t, std::int32_t) override { return false; }
    /* 16 */ bool onWheel(float value) override;
    /* 19 */ std::int32_t onResizeBegin(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    /* 20 */ std::int32_t onResizeEnd(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    /* 21 */ void onHidEventA(std::int32_t, std::int32_t, std::int32_t) override {}
    /* 22 */ void onHidEventB(std::int32_t, std::int32_t, std::int32_t) override {}

    // --- GUI event face (SubFrameTitle_gui.cpp) ---------------------------------
    void onLoadedMenu(tvn::gui::GuiMenu* menu) override;
    void onOpenMenu(tvn::gui::GuiMenu* menu, std::int32_t index) override;
    void onOpenedMenu(tvn::gui::GuiMenu* menu) override;
    void onCloseMenu(tvn::gui::GuiMenu* menu) override;
    void onClosedMenu(tvn::gui::GuiMenu* menu, std::int32_t index) override;

    // --- download face: progress while a batch runs, a retry dialog after an
    // error; quiet batches show nothing.
    void onDownloadStart(bool quiet, const loader::DownloadProgress* progress) override;
    void onDownloadFinish(bool quiet, const loader::DownloadProgress* progress) override;
    void onDownloadError(bool quiet, int code, int* retry) override;
    void onDownloadRetry(bool quiet) override;

    // The static achievement bits (bit n: achievement n held), kept between
    // visits; the tests reset them.
    static std::uint32_t& achievementBits();

    // --- state the tests and tools read ------------------------------------------
    std::int32_t step() const { return step_; }
    bool menusLoaded() const { return menusLoaded_; }
    std::int32_t downloadDialogId() const { return downloadDialogId_; }

    menu::MenuCommonBg& menuCommonBg() { return menuCommonBg_; }
    menu::MenuTitle& menuTitle() { return menuTitle_; }
    menu::MenuConfig& menuConfig() { return menuConfig_; }
    menu::MenuLoad& menuLoad() { return menuLoad_; }
    menu::MenuGallery& menuGallery() { return menuGallery_; }
    menu::MenuFlowchart& menuFlowchart() { return menuFlowchart_; }
    menu::MenuGalleryEndingList& menuEndingList() { return menuEndingList_; }

private:
    // A gallery page by its layout name, with its step and page bit.
    struct PageEntry {
        const char* name;
        std::int32_t step;
        std::uint32_t bit;
        menu::MenuGalleryPage* menu;
    };

    // Initialisation and termination (SubFrameTitle_init.cpp).
    bool saveIdle() const;
    bool hasSaveData() const;
    bool startMenus();
    bool finishInit();

    // The step machine (SubFrameTitle_update.cpp).
    std::int32_t runStep(float dt);
    void updateCursorDelay();
    void startStep();
    void checkAchievements();
    void dispatchMainMenu();
    void updateExitConfirm();
    // 0 running, 1 confirmed, 2 declined or refused.
    std::int32_t updateLoadConfirm();
    void updateConfigMenu(float dt);
    void openMenu(const char* name);
    void closeMenu(const char* name);
    // One layout opened or closed through the transition manager; its menu
    // is marked at once (the menus close without transitions yet).
    void showMenu(const char* name, float seconds);
    void hideMenu(const char* name, float seconds);
    void releaseMenuBgm();
    void holdMenuBgm(std::int32_t kind);

    // Gallery, pages and replays (SubFrameTitle_gallery.cpp).
    void updateGalleryMenu(float dt);
    void openPendingPage();
    // The GUI manager holds the layout (or there is none to wait for).
    bool pageLayoutReady(const std::string& name) const;
    void openGalleryPage(const char* name);
    void closeGalleryPage(const char* name);
    void updatePage(std::int32_t stepNo, float dt);
    void updateFlowchartPage(float dt);
    void updateEndingListPage(float dt);
    // True once the restoration after a replay has finished (or none ran).
    bool restorePage(const char* page);
    void waitPagesClosed();
    // 0 running, 1 done.
    std::int32_t updateBrummelStart();
    void applyDebugStartPage();
    void jumpToDebugPage();
    void setMainMenuAtOnce();
    const PageEntry* pageByStep(std::int32_t stepNo);
    const PageEntry* pageByName(const std::string& name);
    bool anyPageOpen() const;
    void storeEndingListChoices();

    // GUI routing (SubFrameTitle_gui.cpp).
    menu::MenuBase* findMenuByLayout(const std::string& name);
    void closeDownloadObject();
    // The rapid-press guard: false for the swallowed press.
    bool passRapidPressGuard();
    // A back release soon enough after its press asks `closeRequest` once.
    bool backWithinGuard(bool& closeRequest, float guardTime, std::int32_t count, std::int32_t action);

    menu::MenuCommonBg menuCommonBg_;
    menu::MenuTitle menuTitle_;
    menu::MenuConfig menuConfig_;
    menu::MenuLoad menuLoad_;
    menu::MenuGallery menuGallery_;
    menu::MenuGalleryPicture menuPicture_;
    menu::MenuGalleryMovie menuMovie_;
    menu::MenuGalleryMusic menuMusic_;
    menu::MenuFlowchart menuFlowchart_;
    menu::MenuGalleryTalvek menuTalvek_;
    menu::MenuGalleryWeapon menuWeapon_;
    menu::MenuGalleryEndingList menuEndingList_;
    menu::MenuGalleryLibrary menuLibrary_;

    std::int32_t step_ = START;
    std::int32_t initStep_ = 0;
    std::int32_t termStep_ = 0;
    std::int32_t brummelStep_ = 0;
    float time_ = 0.0f;
    std::int32_t pressCount_ = 0;
    float lastPressTime_ = 0.0f;
    bool firstBoot_ = false;
    bool menusLoaded_ = false;
    bool systemSavePending_ = false;
    float saveStartTime_ = 0.0f;
    float restoreTime_ = -1.0f;
    bool restoreOpened_ = false;
    std::int32_t scenarioOpened_ = -1;
    std::int32_t exitCode_ = 0;
    std::string pendingPage_;
    std::int32_t pendingStep_ = -1;
    std::int32_t dialogId_ = 0;
    std::int32_t exitDialogId_ = 0;
    std::int32_t loadConfirmStep_ = 0;
    std::int32_t downloadDialogId_ = 0;
    bool loaderHeld_ = false;
    // The bonus corner's start picture: its load handle, start time and
    // texture (held for the effect manager's overlay image).
    std::int32_t brummelHandle_ = -1;
    float brummelStart_ = 0.0f;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> brummelTexture_;
    // The eight pages in gallery-request bit order (the first set bit of a
    // request names the page).
    const std::array<PageEntry, 8> pages_;
    // The flowchart's opening holds the engine's input until it opened.
    bool flowchartInputHeld_ = false;
};

} // namespace mirel::app::frame::title
