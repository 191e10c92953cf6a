// The GUI manager's menu events for the title's layouts, the loader's
// download dialogs, the pointer routing to the open menu, and the
// achievement roll-up.
#include <cstdio>
#include <memory>
#include <string>

#include "game/app/frame/title/SubFrameTitle.h"
#include "game/app/frame/title/SubFrameTitle_local.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"
#include "hiscore/HiScore.h"
#include "tvn/gui/GuiMenu.h"

namespace mirel::app::frame::title {

using namespace titleframe;

namespace {

// Follows layouts through load, open, opened and closed, matching them to the title's menus by
// layout name, so a menu gains its layout here and gives it up again on close. Pointer events go
// to the first open menu in one fixed order, the same for begin and end, with overlying menus
// ahead of those beneath. Begin restarts the guard time of some menus, and the matching end
// accepts a back action while that time is short. The loader's dialogs share one id, and the
// achievement answers gather in one shared bit set.
constexpr std::int32_t kBackAction = 8;
// Releases with this action go through the rapid-press guard; others, the back action among them,
// bypass it and do not count as presses.
constexpr std::int32_t kPressAction = 1;
constexpr std::int32_t kFirstRolledUp = 1;
// Must stay at or below 30, because the mask shifts 1u by this value plus one. With 29 the shift
// gives 0x40000000, minus one 0x3FFFFFFF, and clearing bit 0 leaves 0x3FFFFFFE.
constexpr std::int32_t kLastRolledUp = 29;
constexpr const char* kRollUpAchievement = "achievement_0030";
// Bits 1 to 29 of the achievement set.
constexpr std::uint32_t kRolledUpBits = ((1u << (kLastRolledUp + 1)) - 1u) & ~1u;

// Returns an own copy, so later comparisons are by text, not by pointer. It dereferences the menu,
// so callers check for null first.
std::string titleLayoutName(const tvn::gui::GuiMenu* menu)
{
    return menu->getName().c_str();
}

} // namespace

void SubFrameTitle::onLoadedMenu(tvn::gui::GuiMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    const std::string name = titleLayoutName(menu);
    MIREL_LOG_DEBUG("onLoadedMenu : %s", name.c_str());
    if (menu::MenuBase* owner = findMenuByLayout(name)) {
        // The owner gets the layout before its loaded handler runs; keep this order. Layouts
        // without an owner skip both calls but still reach MenuApi below.
        owner->storeLayout(menu);
        owner->onLoaded();
    }
    menu::MenuApi::onMenuLoaded(menu);
    menu::MenuApi::setMenuPriority(menu);
}

void SubFrameTitle::onOpenMenu(tvn::gui::GuiMenu* menu, std::int32_t)
{
    if (menu == nullptr) {
        return;
    }
    const std::string name = titleLayoutName(menu);
    MIREL_LOG_DEBUG("onOpenMenu : %s", name.c_str());
    // The title's and the gallery's music start only outside a return to
    // the flowchart, whose scene keeps its own.
    if (name == "extra") {
        // Plays the music without holdMenuBgm, so the flag that keeps music into the next scene
        // stays as it was.
        menu::MenuSoundPlayer::instance().playMenuBgm(kGalleryMusic);
    } else if ((name == "title" || name == "gallery") && returnToFlowchart() == 0) {
        holdMenuBgm(name == "title" ? kTitleMusic : kGalleryMusic);
    }
    if (menu::MenuBase* owner = findMenuByLayout(name)) {
        if (owner == &menuFlowchart_) {
            // The flowchart starts from a clean input state and takes no
            // input until it opened.
            holdEngineInput();
            // Remembers that this frame raised the hold, so onOpenedMenu lowers it once and leaves
            // holds raised elsewhere alone.
            flowchartInputHeld_ = true;
        }
        owner->attachLayout(menu);
    } else if (name == "scenario") {
        // Any value from 0 up makes dispatchMainMenu fade to black and finish the title.
        scenarioOpened_ = 0;
    }
    menu::MenuSoundPlayer::instance().registerWith(menu);
    // Opening a layout drops an exit code chosen earlier; EXIT reports a leftover 0 as 1.
    exitCode_ = 0;
}

void SubFrameTitle::onOpenedMenu(tvn::gui::GuiMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    const std::string name = titleLayoutName(menu);
    MIREL_LOG_DEBUG("onOpenedMenu : %s", name.c_str());
    if (name == menuLoad_.layoutName()) {
        menuLoad_.onHook();
    }
    if (const PageEntry* page = pageByName(name)) {
        // The flag is tested as well as the page, so an opened event without a matching hold does
        // not lower the engine's input count.
        if (page->menu == &menuFlowchart_ && flowchartInputHeld_) {
            releaseEngineInput();
            flowchartInputHeld_ = false;
        }
        // When a page has finished opening, the gallery takes input again and forgets the
        // selection that led there, ready for the page's close.
        menuGallery_.setInputEnabled(true);
        menuGallery_.clearSelectFlags();
    }
}

void SubFrameTitle::onCloseMenu(tvn::gui::GuiMenu* menu)
{
    if (menu != nullptr) {
        MIREL_LOG_DEBUG("onCloseMenu : %s", titleLayoutName(menu).c_str());
    }
}

void SubFrameTitle::onClosedMenu(tvn::gui::GuiMenu* menu, std::int32_t)
{
    if (menu == nullptr) {
        return;
    }
    const std::string name = titleLayoutName(menu);
    MIREL_LOG_DEBUG("onClosedMenu : %s", name.c_str());
    if (menu::MenuBase* owner = findMenuByLayout(name)) {
        // onTerm runs while the owner still has its layout; releaseLayout then ends the closing
        // state that hideMenu marked.
        owner->onTerm();
        owner->releaseLayout();
    }
    menu::MenuSoundPlayer::instance().unregisterFrom(menu);
}

// An id of 0 means no dialog. Clearing it after the request makes repeated calls harmless, which
// the download handlers rely on when they call this without checking.
void SubFrameTitle::closeDownloadObject()
{
    if (downloadDialogId_ != 0) {
        menu::MenuApi::requestClose(downloadDialogId_);
        downloadDialogId_ = 0;
    }
}

void SubFrameTitle::onDownloadStart(bool quiet, const loader::DownloadProgress* progress)
{
    if (quiet) {
        return;
    }
    // Progress and retry dialogs share downloadDialogId_, so the old one must be closed before its
    // id is overwritten, or nothing could close it later.
    closeDownloadObject();
    const std::int32_t id = menu::MenuApi::openDownloadProgress(progress);
    // A failed open gives an id of 0 or less and is stored as 0, so no close is requested for it.
    downloadDialogId_ = id > 0 ? id : 0;
}

void SubFrameTitle::onDownloadFinish(bool quiet, const loader::DownloadProgress*)
{
    if (!quiet) {
        closeDownloadObject();
    }
}

void SubFrameTitle::onDownloadRetry(bool quiet)
{
    if (!quiet) {
        closeDownloadObject();
    }
}

void SubFrameTitle::onDownloadError(bool quiet, int code, int* retry)
{
    // A quiet download shows no dialog, and *retry is left untouched here.
    if (quiet) {
        return;
    }
    closeDownloadObject();
    const std::int32_t id = menu::MenuApi::openRetryDialog(code, retry);
    downloadDialogId_ = id > 0 ? id : 0;
}

bool SubFrameTitle::onTouchBegin(const std::int32_t* xs, const std::int32_t* ys, std::int32_t count, std::int32_t)
{
    // Guards the reads of xs[0] and ys[0]; further pointers are ignored.
    if (count < 1) {
        return false;
    }
    const std::int32_t x = xs[0];
    const std::int32_t y = ys[0];
    for (menu::MenuBase* inputMenu :
         {static_cast<menu::MenuBase*>(&menuLoad_), static_cast<menu::MenuBase*>(&menuConfig_)}) {
        if (inputMenu->isOpen()) {
            inputMenu->onInputBegin();
            return true;
        }
    }
    if (menuPicture_.isOpen()) {
        return menuPicture_.onTouchPress(x, y);
    }
    if (menuMovie_.isOpen()) {
        menuMovie_.onInputBegin();
        return true;
    }
    if (menuMusic_.isOpen()) {
        menuMusic_.onInputBegin();
        return true;
    }
    if (menuFlowchart_.isOpen()) {
        // Restarts the window in which a back release counts. The ending list, library and gallery
        // below do the same, and like them this returns false.
        menuFlowchart_.guardTime = 0.0f;
        return false;
    }
    for (menu::MenuBase* inputMenu :
         {static_cast<menu::MenuBase*>(&menuTalvek_), static_cast<menu::MenuBase*>(&menuWeapon_)}) {
        if (inputMenu->isOpen()) {
            inputMenu->onInputBegin();
            return true;
        }
    }
    // The pages lie over the gallery, so they are asked before it.
    for (menu::MenuGalleryPage* page :
         {static_cast<menu::MenuGalleryPage*>(&menuEndingList_), static_cast<menu::MenuGalleryPage*>(&menuLibrary_)}) {
        if (page->isOpen()) {
            page->guardTime = 0.0f;
            return false;
        }
    }
    if (menuGallery_.isOpen()) {
        menuGallery_.guardTime = 0.0f;
        return false;
    }
    if (menuTitle_.isOpen()) {
        menuTitle_.onInputBegin();
        return true;
    }
    return false;
}

bool SubFrameTitle::onTouchEnd(const std::int32_t* xs, const std::int32_t* ys, std::int32_t count, std::int32_t action)
{
    // The action is tested first, so other actions do not raise the press count. A rejected press
    // reaches no menu.
    if (action == kPressAction && !passRapidPressGuard()) {
        return false;
    }
    const bool back = action == kBackAction;
    for (menu::MenuBase* inputMenu :
         {static_cast<menu::MenuBase*>(&menuLoad_), static_cast<menu::MenuBase*>(&menuConfig_)}) {
        if (inputMenu->isOpen()) {
            inputMenu->onInputEnd(1, back ? menu::MenuBase::kInputBack : menu::MenuBase::kInputAny);
            return true;
        }
    }
    if (menuPicture_.isOpen()) {
        // A release may come with no pointers, so the coordinates fall back to 0 instead of
        // reading empty arrays.
        return menuPicture_.onTouch(count > 0 ? xs[0] : 0, count > 0 ? ys[0] : 0, count, action);
    }
    if (menuMovie_.isOpen()) {
        menuMovie_.onInputEnd(1, back ? menu::MenuBase::kInputBack : menu::MenuBase::kInputAny);
        return true;
    }
    if (menuMusic_.isOpen()) {
        return menuMusic_.onInputEnd(count, back ? menu::MenuBase::kInputBack : menu::MenuBase::kInputAny);
    }
    if (menuFlowchart_.isOpen()) {
        return menuFlowchart_.onInput(back);
    }
    for (menu::MenuBase* inputMenu :
         {static_cast<menu::MenuBase*>(&menuTalvek_), static_cast<menu::MenuBase*>(&menuWeapon_)}) {
        if (inputMenu->isOpen()) {
            inputMenu->onInputEnd(1, back ? menu::MenuBase::kInputBack : menu::MenuBase::kInputAny);
            return true;
        }
    }
    // The pages lie over the gallery, so the library is asked before it.
    if (menuEndingList_.isOpen()) {
        return backWithinGuard(menuEndingList_.closeRequest, menuEndingList_.guardTime, count, action);
    }
    if (menuLibrary_.isOpen()) {
        return menuLibrary_.onInput(back);
    }
    if (menuGallery_.isOpen()) {
        return backWithinGuard(menuGallery_.closeRequest, menuGallery_.guardTime, count, action);
    }
    if (menuTitle_.isOpen()) {
        menuTitle_.onInputEnd(1, back ? menu::MenuBase::kInputBack : menu::MenuBase::kInputAny);
        return true;
    }
    return false;
}

// Measures the gap between neighbouring presses, not from the first one. In a quick series the
// press that reaches kRapidPressLimit is refused and the count restarts: a limit of 3 would pass
// two, drop the third and pass the fourth.
bool SubFrameTitle::passRapidPressGuard()
{
    if (pressCount_ > 0 && time_ - lastPressTime_ > kRapidPressSeconds) {
        pressCount_ = 0;
    }
    ++pressCount_;
    lastPressTime_ = time_;
    if (pressCount_ >= kRapidPressLimit) {
        pressCount_ = 0;
        return false;
    }
    return true;
}

bool SubFrameTitle::backWithinGuard(bool& closeRequest, float guardTime, std::int32_t count, std::int32_t action)
{
    // The comparison includes equality because guard timers are capped at 0.4: a timer resting at
    // the cap must count as expired. A back release at 0.25 s passes, one at 0.4 s does not.
    if (count <= 0 || action != kBackAction || guardTime >= kBackGuardSeconds) {
        return false;
    }
    // A second back release before the request is served is still consumed, but plays no second
    // sound.
    if (!closeRequest) {
        closeRequest = true;
        playUiSound(kUiSoundCancel);
    }
    return true;
}

void SubFrameTitle::checkAchievements()
{
    // One unlock at most per roll-up, however many answers complete the set.
    auto unlockQueued = std::make_shared<bool>(false);
    for (std::int32_t n = kFirstRolledUp; n <= kLastRolledUp; ++n) {
        char name[32];
        // Pads to four digits, so 7 gives achievement_0007. That takes 17 bytes with the
        // terminator, well inside the buffer.
        std::snprintf(name, sizeof name, "achievement_%04d", static_cast<int>(n));
        hiscore::Request request;
        request.kind = hiscore::Request::kGetAchievementState;
        request.name = name;
        request.useCache = true;
        // Captures by value, so an answer may arrive after checkAchievements has returned; the
        // shared flag lives until the last completion is gone.
        request.completion = [n, unlockQueued](int result, int value) {
            std::uint32_t& bits = achievementBits();
            // A failed or negative answer leaves the bit as it was; bits are set here but not
            // cleared, so earlier results in the shared set still count.
            if (result >= 0 && value != 0) {
                bits |= 1u << n;
            }
            // Tested after every answer, since the one that completes the set may come in any
            // order.
            if ((bits & kRolledUpBits) == kRolledUpBits && !*unlockQueued) {
                *unlockQueued = true;
                hiscore::unlockAchievement(kRollUpAchievement);
            }
        };
        hiscore::postRequest(request);
    }
}

} // namespace mirel::app::frame::title
