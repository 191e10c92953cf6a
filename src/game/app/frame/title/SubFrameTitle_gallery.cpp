// The gallery and its eight pages: opening and closing pages, the
// flowchart's and the ending list's scene replays with the restoration
// after them, the bonus-corner start and the debug start page.
#include <algorithm>
#include <string>
#include <vector>

#include "game/app/debug/DebugKeys.h"
#include "game/app/frame/title/SubFrameTitle.h"
#include "game/app/frame/title/SubFrameTitle_local.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/loader/FileImage.h"
#include "game/app/loader/Loader.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"
#include "game/app/vfx/VfxManager.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/WidgetNode.h"

namespace mirel::app::frame::title {

using namespace titleframe;

namespace {

// After a replay the restored pages wait this long before fading in.
constexpr float kRestoreWaitSeconds = 2.0f;
constexpr float kBrummelFadeSeconds = 1.5f;
constexpr const char* kBrummelImage = "brummelstart.webp";
constexpr const char* kBrummelHint = "brummel";
// Special play modes and the bonus corner's index.
constexpr std::int32_t kModeEnding = 4;
constexpr std::int32_t kModeBonus = 5;
constexpr std::int32_t kModeStamp = 6;
constexpr std::int32_t kBonusCorner = 3;

// The guard stops at the limit however long the menu stays open, so it measures only the short
// time after a reset.
void capGuardTime(float& guard, float dt)
{
    guard = std::min(guard + dt, kBackGuardSeconds);
}

// Values 0 and 1 name no page. The page's own bit also wins over others: with own 2, bits 4 gives
// true, but bits 6 gives false and the page stays open.
bool hasOtherPageBits(std::uint32_t bits, std::uint32_t own)
{
    return bits > 1 && (bits & own) == 0;
}

// The ending list's remembered choices: the product root's frame values 18
// and 20, which no other frame uses (19, between them, is the ending page's
// return focus, which the page writes itself).
void rememberEndingChoices(std::int32_t ending, std::int32_t reward)
{
    if (auto* product = gamedata::zym::GameDataRoot::instance()) {
        product->frameValue18 = ending;
        product->frameValue20 = reward;
    }
}

// Hides the "focus" markers of the gallery's button panel (the nodes under
// its "menu_root"); "focus" nodes elsewhere in the layout stay as they are.
void hideGalleryFocusMarkers(tvn::gui::GuiMenu* gallery)
{
    if (gallery == nullptr) {
        return;
    }
    const orlet::OlQID rootName("menu_root");
    const orlet::OlQID markerTag("focus");
    std::vector<tvn::gui::GuiNode*> markers;
    for (tvn::gui::GuiWidget* widget : gallery->getWidgets()) {
        for (std::int32_t i = 0; i < widget->getRootCount(); ++i) {
            tvn::gui::GuiNode* root = widget->getRoot(i);
            // Null roots and roots without the panel are skipped, which keeps the search for
            // markers inside the panel.
            if (tvn::gui::GuiNode* panel = root != nullptr ? root->findInTreeByKey(rootName) : nullptr) {
                panel->collectNodesByTag(tvn::gui::GuiNodeKind::Node, markerTag, markers);
            }
        }
    }
    for (tvn::gui::GuiNode* marker : markers) {
        marker->hide(true);
    }
}

// The ending list's choices in range: the three bonus scenes and the bonus
// corner, the 40 stamps, the five endings. Anything else is no choice.
bool isBonusChoice(std::int32_t choice)
{
    return choice >= 0 && choice <= 3;
}
bool isStampChoice(std::int32_t choice)
{
    return choice >= 0 && choice <= 39;
}
bool isEndingChoice(std::int32_t choice)
{
    return choice >= 0 && choice <= 4;
}

} // namespace

// A close request is served before any page choice, so a cancel and a button press in the same
// update lead back to the main menu.
void SubFrameTitle::updateGalleryMenu(float dt)
{
    capGuardTime(menuGallery_.guardTime, dt);
    menuGallery_.clearDecided();
    menuGallery_.closeOnCancel();
    if (menuGallery_.closeRequest) {
        menuGallery_.closeRequest = false;
        closeMenu("gallery");
        menu::MenuSoundPlayer::instance().stopMenuBgm(false);
        step_ = MENU_RETURN_WAIT;
        return;
    }
    // Drops what an earlier choice left behind, so the pending name and step always belong to the
    // same page.
    pendingPage_.clear();
    pendingStep_ = -1;
    for (const PageEntry& page : pages_) {
        // Several bits may be set at once; the first match in table order opens and the rest are
        // discarded by openPendingPage.
        if ((menuGallery_.selectFlags() & page.bit) != 0) {
            pendingPage_ = page.name;
            pendingStep_ = page.step;
            // The flowchart has its own key mode, set before it opens; updateFlowchartPage puts
            // the menu mode back when leaving.
            if (page.step == FLOWCHART_PAGE) {
                setFlowchartKeyMode();
            }
            openPendingPage();
            return;
        }
    }
}

bool SubFrameTitle::pageLayoutReady(const std::string& name) const
{
    const tvn::gui::GuiManager* gui = mainFrame().guiManager_;
    return gui == nullptr || gui->findMenu(orlet::OlQID(name.c_str())) != nullptr;
}

void SubFrameTitle::openPendingPage()
{
    // Cleared before opening, otherwise the opened page would find this same request in its next
    // update.
    menuGallery_.clearSelectFlags();
    // A page whose layout is not loaded yet keeps its pending name and step through
    // PAGE_LOAD_WAIT, so that the opening can still be completed. They are cleared only once the
    // page has opened.
    if (!pageLayoutReady(pendingPage_)) {
        loadMenu(pendingPage_.c_str());
        step_ = PAGE_LOAD_WAIT;
        return;
    }
    openGalleryPage(pendingPage_.c_str());
    step_ = pendingStep_;
    pendingPage_.clear();
    pendingStep_ = -1;
}

void SubFrameTitle::openGalleryPage(const char* name)
{
    // While a restoration is pending the page is not shown here: restorePage does that itself,
    // after the title layout has settled. The view changes in both cases.
    if (returnToGallery() == 0) {
        showMenu(name, kMenuSeconds);
    }
    changeView(name);
    // A page opens without a focused gallery button.
    hideGalleryFocusMarkers(menuGallery_.layout());
}

// The gallery is requested with no transition time while the page takes kMenuSeconds to go, so the
// gallery is there beneath it. Callers then enter GALLERY_PAGE_CLOSE_WAIT.
void SubFrameTitle::closeGalleryPage(const char* name)
{
    hideMenu(name, kMenuSeconds);
    showMenu("gallery", 0.0f);
    changeView("gallery");
}

void SubFrameTitle::updatePage(std::int32_t stepNo, float dt)
{
    const PageEntry* page = pageByStep(stepNo);
    // These two pages get no update call; only their guard time advances, which the other pages
    // leave to their own update.
    if (stepNo == WEAPON_PAGE || stepNo == LIBRARY_PAGE) {
        capGuardTime(page->menu->guardTime, dt);
    } else {
        page->menu->update(dt);
    }
    page->menu->closeOnCancel();
    // Pressing another page's gallery button also closes this page. The select flags are kept on
    // that path: with the movie page open and the music bit set, the movie page closes,
    // waitPagesClosed leads to GALLERY_MENU, and updateGalleryMenu then finds the music bit and
    // opens that page.
    if (page->menu->closeRequest || hasOtherPageBits(menuGallery_.selectFlags(), page->bit)) {
        // A request made while a transition runs is dropped, not queued.
        if (guiBusy()) {
            // Clears just the gallery's page bits; the page's closeRequest is not touched here.
            menuGallery_.clearSelectFlags();
            return;
        }
        page->menu->closeRequest = false;
        closeGalleryPage(page->name);
        step_ = GALLERY_PAGE_CLOSE_WAIT;
        return;
    }
    // What remains here is no request for another page, so it is dropped before it can act later.
    menuGallery_.clearSelectFlags();
}

void SubFrameTitle::waitPagesClosed()
{
    if (anyPageOpen()) {
        return;
    }
    // A value above the cursor bit means another page was requested while this one was open. The
    // selection is then left alone for updateGalleryMenu to serve.
    const bool nothingChosen = menuGallery_.selectFlags() <= menu::kGalleryRequestCursor;
    if (nothingChosen) {
        menuGallery_.clearSelect();
        menuGallery_.setInputEnabled(true);
    }
    holdMenuBgm(kGalleryMusic);
    step_ = GALLERY_MENU;
}

// Runs over many updates and returns true only at the end. It first shows the title, then, once
// the GUI is idle, shows the other layouts and notes the time, and finally waits for both the
// delay and an idle GUI. With layouts shown at time 10.0, the fade in starts at 12.0 at the
// earliest.
bool SubFrameTitle::restorePage(const char* page)
{
    if (returnToGallery() == 0) {
        return true;
    }
    if (restoreTime_ < 0.0f) {
        if (!restoreOpened_) {
            // Stand-in: the effect manager's fade-draw suspension plugs in
            // here; the fade stays black until the fade in below.
            showMenu("title", 0.0f);
            restoreOpened_ = true;
        } else if (!guiBusy()) {
            restoreTime_ = time_;
            // Background, gallery and page are requested in this order, the same layering a normal
            // visit builds up step by step.
            showMenu("commenubg", 0.0f);
            showMenu("gallery", 0.0f);
            showMenu(page, 0.0f);
        }
        return false;
    }
    if (time_ - restoreTime_ < kRestoreWaitSeconds || guiBusy()) {
        return false;
    }
    // Any name but the flowchart's is handled as the ending list, whose own focus is restored as
    // well as the gallery button's.
    if (std::string(page) == "flowchart") {
        menuGallery_.focusButton("flowchart");
    } else {
        menuGallery_.focusButton("ending");
        menuEndingList_.restoreFocus();
    }
    mainFrame().setInputLocked(false);
    fadeFromBlack(kFadeInSeconds);
    // Ends the restoration: later calls return true at once, and openGalleryPage shows pages
    // itself again.
    setReturnBytes(0, 0);
    restoreOpened_ = false;
    return true;
}

void SubFrameTitle::updateFlowchartPage(float dt)
{
    if (!restorePage("flowchart")) {
        return;
    }
    menuFlowchart_.update(dt);
    menuFlowchart_.closeOnCancel();
    // A close request counts even during a scene action, but another gallery button only when none
    // is in progress.
    const bool leaving =
        menuFlowchart_.closeRequest || (!menuFlowchart_.sceneInProgress() &&
                                        hasOtherPageBits(menuGallery_.selectFlags(), menu::kGalleryRequestFlowchart));
    if (leaving) {
        // During a transition nothing closes; control falls to the end of the method, where the
        // gallery's flags are cleared and closeRequest stays set.
        if (!guiBusy()) {
            menuFlowchart_.closeRequest = false;
            closeGalleryPage("flowchart");
            setReturnBytes(0, 0);
            setMenuKeyMode();
            step_ = GALLERY_PAGE_CLOSE_WAIT;
            return;
        }
    } else if (menuFlowchart_.sceneChosen) {
        // The flowchart has written the scene into the game data.
        menuFlowchart_.sceneChosen = false;
        fadeToBlack(kFadeOutSeconds);
        handoverFlags().menuBgmKept = true;
        // Both bytes are set so that the next title visit reopens the gallery on the flowchart
        // instead of starting at the main menu.
        setReturnBytes(1, 1);
        mainFrame().setInputLocked(true);
        setMenuKeyMode();
        // Input and the gallery buttons are shut off for the fade, so no second choice can be made
        // before the scene starts.
        menuGallery_.setInputEnabled(false);
        step_ = SCENE_FADE_WAIT;
        return;
    }
    menuGallery_.clearSelectFlags();
}

// Closing comes before any choice, so a close request and a chosen scene in the same update close
// the page.
void SubFrameTitle::updateEndingListPage(float dt)
{
    if (!restorePage("endinglist")) {
        return;
    }
    capGuardTime(menuEndingList_.guardTime, dt);
    menuEndingList_.closeOnCancel();
    if (menuEndingList_.closeRequest || hasOtherPageBits(menuGallery_.selectFlags(), menu::kGalleryRequestEndingList)) {
        if (guiBusy()) {
            menuGallery_.clearSelectFlags();
            return;
        }
        menuEndingList_.closeRequest = false;
        closeGalleryPage("endinglist");
        step_ = GALLERY_PAGE_CLOSE_WAIT;
        return;
    }
    // The reward (bonus scene) wins over the stamp, the stamp over the
    // ending.
    std::int32_t mode = 0;
    // The index counts within the chosen mode. With reward -1, stamp 12 and ending 2, the result
    // is mode kModeStamp and index 12; the ending is ignored.
    std::int32_t index = 0;
    if (isBonusChoice(menuEndingList_.rewardRequest())) {
        mode = kModeBonus;
        index = menuEndingList_.rewardRequest();
        // The bonus corner leaves by its own steps and returns early: no return bytes, remembered
        // choices or fade to black are set for it.
        if (index == kBonusCorner) {
            if (vfx::VfxManager* effects = vfx::VfxManager::instance()) {
                effects->requestCapture();
            }
            mainFrame().fadeLocked_ = true;
            krkrz::Kag::setPlayMode(kModeBonus, kBonusCorner);
            mainFrame().setInputLocked(true);
            // updateBrummelStart continues from this counter, so it has to be 0 before the step is
            // entered.
            brummelStep_ = 0;
            step_ = BRUMMEL_START;
            return;
        }
    } else if (isStampChoice(menuEndingList_.stampRequest())) {
        mode = kModeStamp;
        index = menuEndingList_.stampRequest();
    } else if (isEndingChoice(menuEndingList_.endingRequest())) {
        mode = kModeEnding;
        index = menuEndingList_.endingRequest();
    } else {
        // No list holds a valid choice, so the page stays open and only the gallery's flags are
        // dropped.
        menuGallery_.clearSelectFlags();
        return;
    }
    // The second byte stays 0 to tell an ending list replay from a flowchart replay, which sets
    // both.
    setReturnBytes(1, 0);
    // The menu object goes when this frame is destroyed, so the choices are copied to the product
    // root before leaving.
    storeEndingListChoices();
    fadeToBlack(kFadeOutSeconds);
    handoverFlags().menuBgmKept = true;
    krkrz::Kag::setPlayMode(mode, index);
    mainFrame().setInputLocked(true);
    step_ = SCENE_FADE_WAIT_2;
}

void SubFrameTitle::storeEndingListChoices()
{
    rememberEndingChoices(menuEndingList_.endingRequest(), menuEndingList_.rewardRequest());
}

// Advances at most one step per call and returns 1 only on the call after the last step. The path
// is: request the picture, wait for it, fade it in, renew the screen capture, remove the picture.
std::int32_t SubFrameTitle::updateBrummelStart()
{
    vfx::VfxManager* effects = vfx::VfxManager::instance();
    const std::shared_ptr<loader::Loader> loader = loader::Loader::getInstance();
    switch (brummelStep_) {
    case 0:
        menu::MenuSoundPlayer::instance().stopMenuBgm(true);
        // Without a loader the handle is -1; the next step then skips the wait and the sequence
        // still runs to its end.
        brummelHandle_ = loader != nullptr ? loader->requestLoad(kBrummelImage, kBrummelHint, 0) : -1;
        brummelStep_ = 1;
        return 0;
    case 1:
        if (brummelHandle_ >= 0 && loader != nullptr) {
            const std::optional<loader::LoadedEntry> entry = loader->findLoaded(brummelHandle_);
            // Still loading: the step is unchanged, so the next call asks again, and the fade
            // clock has not started.
            if (!entry) {
                return 0;
            }
            // Stand-in: the effect manager's overlay image plugs in here;
            // until it draws one the title holds the texture it would show.
            if (entry->image != nullptr && entry->image->width > 0) {
                orlet::dw::OlTexture::create(brummelTexture_, orlet::dw::kTextureRgba8888, entry->image->width,
                                             entry->image->height, entry->image->data.get(), orlet::dw::kFilterLinear,
                                             orlet::dw::kWrapClamp);
            }
            loader->release(brummelHandle_);
            // Marks the handle as given back, so it is not released twice.
            brummelHandle_ = -1;
        }
        brummelStart_ = time_;
        brummelStep_ = 2;
        return 0;
    case 2: {
        // Opacity follows elapsed time, not the number of calls: 0.75 seconds in gives 0.5. The
        // cap makes the last value exactly 1.0, which the test below waits for.
        const float opacity = std::min((time_ - brummelStart_) / kBrummelFadeSeconds, 1.0f);
        if (effects != nullptr) {
            effects->overlay().imageOpacity = opacity;
        }
        if (opacity >= 1.0f) {
            brummelStep_ = 3;
        }
        return 0;
    }
    // The old capture is released in one call and a new one requested in the next, while the
    // picture is still at full opacity.
    case 3:
        if (effects != nullptr) {
            effects->releaseCapture();
        }
        brummelStep_ = 4;
        return 0;
    case 4:
        if (effects != nullptr) {
            effects->requestCapture();
        }
        brummelStep_ = 5;
        return 0;
    case 5:
        if (effects != nullptr) {
            // The picture is made transparent before its texture is dropped, so the overlay is not
            // left visible without it.
            effects->overlay().imageOpacity = 0.0f;
        }
        brummelTexture_.reset();
        brummelStep_ = 6;
        return 0;
    default:
        // Back to the first step, so a later start begins with the load request again.
        brummelStep_ = 0;
        return 1;
    }
}

// Three words have steps of their own; any other word is taken as a page name, which
// jumpToDebugPage checks later. An empty word leaves the normal start unchanged.
void SubFrameTitle::applyDebugStartPage()
{
    const std::string start = debug::debugMenuStart();
    if (start.empty()) {
        return;
    }
    if (start == "config") {
        openMenu("config");
        step_ = CONFIG_MENU;
    } else if (start == "gallery") {
        releaseMenuBgm();
        openMenu("gallery");
        step_ = GALLERY_MENU;
    } else if (start == "load") {
        openMenu("loadgame");
        step_ = LOAD_MENU;
    } else {
        releaseMenuBgm();
        // The gallery opens first because each page closes back into it; the jump to the page
        // follows in its own step.
        openMenu("gallery");
        step_ = DEBUG_GALLERY_JUMP;
    }
    // The main menu's opening is skipped, as another menu is already being opened over it.
    setMainMenuAtOnce();
}

void SubFrameTitle::setMainMenuAtOnce()
{
    menuTitle_.skipToMainMenu();
}

void SubFrameTitle::jumpToDebugPage()
{
    const PageEntry* page = pageByName(debug::debugMenuStart());
    if (page == nullptr) {
        // An unknown word leaves the reader in the gallery. The failed check
        // is logged as an assertion would log it but never throws, so a
        // typing slip does not end a debug session.
        MIREL_LOG_ERROR("%s(%d) : [step_ != DEBUG_GALLERY_JUMP] <mirel assertion failed>", __FILE__, __LINE__);
        step_ = GALLERY_MENU;
        return;
    }
    // From here the path is the one a gallery button takes, including the flowchart's key mode and
    // the wait for an unloaded layout.
    pendingPage_ = page->name;
    pendingStep_ = page->step;
    if (page->step == FLOWCHART_PAGE) {
        setFlowchartKeyMode();
    }
    openPendingPage();
    // openPendingPage sets either the page's own step or PAGE_LOAD_WAIT, so the jump step cannot
    // run again.
    MIREL_ASSERT(step_ != DEBUG_GALLERY_JUMP);
}

} // namespace mirel::app::frame::title
