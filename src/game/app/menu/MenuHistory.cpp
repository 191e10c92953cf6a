// The history's life cycle, its input and the jump back to a row.
#include "game/app/menu/MenuHistory.h"

#include "dravel/fw/input/Input.h"
#include "game/app/fw/backlog/BacklogManager.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/vfx/VfxManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiManager.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

using fw::backlog::BacklogManager;

constexpr std::int32_t kHistoryDecideSe = 0;
constexpr std::int32_t kHistoryCancelSe = 1;
constexpr std::int32_t kHistoryAnswerYes = 0;
// The transition's flags for a layout the frame keeps loaded.
constexpr std::int32_t kHistoryCloseFlags = 1;

// The game's GUI manager; the layout's own while none is set (it is gone
// between a close and the next opening).
tvn::gui::GuiTransitionManager* transitionsOf(const tvn::gui::GuiMenu* layout)
{
    if (tvn::gui::IGuiManager* game = MenuApi::guiManager()) {
        return game->getTransitionManager();
    }
    tvn::gui::GuiManager* manager = layout != nullptr ? layout->getManager() : nullptr;
    return manager != nullptr ? manager->getTransitionManager() : nullptr;
}

// The index is checked against the action table before the query. A negative action becomes a huge
// value in the cast and fails the same test.
bool actionTriggered(int action)
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    return input != nullptr && static_cast<std::size_t>(action) < input->actionTable().size() &&
           input->isActionTrigger(action) != 0;
}

} // namespace

MenuHistory::MenuHistory() : MenuBase("history")
{
    BacklogManager::create();
}

MenuHistory::~MenuHistory()
{
    // The replay ends while the backlog still exists.
    stopVoice();
    BacklogManager::destroy();
}

void MenuHistory::onSetup()
{
    MenuSoundPlayer::instance().beginSeMute();
    setupList();
    // Valid only after setupList, whose relayout has the list report its items to onItemCreated,
    // which fills rows_.
    tvn::gui::IGuiTextNode* text = rows_[0].text;
    if (BacklogManager* backlog = BacklogManager::instance(); backlog != nullptr && text != nullptr) {
        // The row's text metrics become the wrap's: a blank gives the
        // measures of an empty line.
        text->setText(" ");
        float blankWidth = 0.0f;
        float lineHeight = 0.0f;
        text->getTextSize(blankWidth, lineHeight, false);
        backlog->setWrapFont(text, lineHeight, blankWidth);
        // Without a font nothing was built while the history was closed.
        backlog->rebuildPages();
    }
    setSignalNode(findChild("menu_signal"));
    arrangeSignals();
    setNodesVisible("menu_signal", false);
    attachView();
    closeRequest = false;
    decideInput_ = false;
    // Input stays off until showOpenRows turns it on, which happens a few lines below if open()
    // has already run.
    if (layout() != nullptr) {
        layout()->setInputEnabled(false);
    }
    showOpenRows();
    MenuSoundPlayer::instance().endSeMute();
}

// Undoes onSetup and the button registration of showOpenRows. Every node pointer kept in list_ and
// rows_ belongs to the layout, so all are dropped here and later calls find null instead.
void MenuHistory::onTerm()
{
    if (buttonsOn_ && layout() != nullptr) {
        layout()->removeButtonBehavior(this, orlet::OlQID());
    }
    buttonsOn_ = false;
    if (list_ != nullptr) {
        list_->removeBehavior(this);
        list_->clearItems();
        list_ = nullptr;
    }
    rows_.fill(Row{});
    rowCount_ = 0;
    if (BacklogManager* backlog = BacklogManager::instance()) {
        // Takes back the first row's text node, which the backlog must not measure with once the
        // layout has gone.
        backlog->setWrapFont(nullptr, 0.0f, 0.0f);
    }
    stopVoice();
    detachView();
    closeRequest = false;
    decideInput_ = false;
}

void MenuHistory::open()
{
    MenuSoundPlayer& sounds = MenuSoundPlayer::instance();
    // Played ahead of beginSeMute, since the mute would cover this sound as well.
    sounds.playSe(kHistoryDecideSe);
    sounds.beginSeMute();
    if (gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance()) {
        gamedata::flowdata::textWindowUncovered(*root) = 0;
    }
    MenuApi::setSelectEnabled(false);
    if (tvn::gui::GuiTransitionManager* transitions = transitionsOf(layout())) {
        transitions->addOpen(getLayoutName(), 0, kOpenSeconds);
    }
    setOpen(true);
    // Set before showOpenRows, which returns at once without it.
    ready_ = true;
    closeRequest = false;
    decideInput_ = false;
    // The pages' voice rows hold without a layout too.
    markVoiceRows();
    showOpenRows();
    sounds.endSeMute();
}

// The layout is set up when its opening starts, after open: whichever of the
// two comes last shows the rows.
void MenuHistory::showOpenRows()
{
    if (!ready_ || layout() == nullptr) {
        return;
    }
    layout()->setInputEnabled(true);
    setNodesVisible("menu_signal", true);
    markVoiceRows();
    for (Row& row : rows_) {
        if (row.voiceAnim != nullptr) {
            row.voiceAnim->hide(true);
        }
    }
    showLastRow();
    const BacklogManager* backlog = BacklogManager::instance();
    // With 12 pages, rows 12 to 99 are hidden; without a backlog all of them are.
    hideRowsFrom(backlog != nullptr ? backlog->pageCount() : 0);
    // The layout can outlast a close and be opened again, so the flag keeps the menu from
    // registering twice. onTerm removes the registration and resets it.
    if (!buttonsOn_) {
        layout()->addButtonBehavior(this, orlet::OlQID());
        buttonsOn_ = true;
    }
}

void MenuHistory::close(bool immediate)
{
    // Any step but idle counts as a jump, the finishing one included. The close then takes 0
    // seconds instead of kOpenSeconds, and selecting stays disabled.
    const bool jumping = jumpStep_ != kJumpIdle;
    if (gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance()) {
        gamedata::flowdata::textWindowUncovered(*root) = 1;
    }
    MenuApi::setSelectEnabled(!jumping);
    if (tvn::gui::GuiTransitionManager* transitions = transitionsOf(layout())) {
        transitions->addClose(getLayoutName(), kHistoryCloseFlags, immediate || jumping ? 0.0f : kOpenSeconds);
    }
    stopVoice();
    if (layout() != nullptr) {
        layout()->setInputEnabled(false);
    }
    setOpen(false);
    ready_ = false;
    closeRequest = false;
    decideInput_ = false;
}

// Only an accepted back input returns true. A decide is merely remembered and returns false, so
// the row decision that follows can still arrive.
bool MenuHistory::onInput(std::int32_t count, std::int32_t kind)
{
    if (count <= 0) {
        return false;
    }
    if (kind == kInputBack && isQuickRelease()) {
        closeRequest = true;
        MenuSoundPlayer::instance().playSe(kHistoryCancelSe);
        return true;
    }
    if (kind == kInputDecide) {
        decideInput_ = true;
    }
    return false;
}

// decideInput_ picks the action: a decide input followed by the row's decision asks for a jump, a
// plain click replays the voice. The flag serves one decision and is cleared even if that fails,
// and the sound is played only on success.
void MenuHistory::onItemDecided(std::int32_t row)
{
    const bool done = decideInput_ ? requestJump(row) : playVoice(row);
    if (done) {
        MenuSoundPlayer::instance().playSe(kHistoryDecideSe);
    }
    decideInput_ = false;
}

void MenuHistory::setLayoutInput(bool on)
{
    if (layout() != nullptr) {
        layout()->setInputEnabled(on);
        layout()->setFocusNavigationEnabled(on);
    }
}

// Only opens the question and notes the row; stepJump polls the answer from the next update on.
// The layout's input is off meanwhile, so the rows do not react behind the dialog.
bool MenuHistory::requestJump(std::int32_t row)
{
    const BacklogManager* backlog = BacklogManager::instance();
    if (backlog == nullptr || row < 0 || static_cast<std::size_t>(row) >= backlog->pageCount()) {
        return false;
    }
    setLayoutInput(false);
    // The game's input stays free until the answer: locked now, the
    // question could not be answered.
    dialogId_ = MenuApi::openYesNoDialog("string_qjump_warn");
    jumpPage_ = row;
    jumpStep_ = kJumpConfirm;
    return true;
}

// Runs once a frame and takes at most one step per call. An accepted jump goes 0, 1, 2, 3, 4 and
// back to 0; a refused one goes 1, 10, 0.
void MenuHistory::stepJump()
{
    switch (jumpStep_) {
    case kJumpConfirm: {
        const std::int32_t answer = MenuApi::getResult(dialogId_);
        // -1 means that no answer has been given yet, so the step is repeated next frame.
        if (answer == -1) {
            return;
        }
        if (answer != kHistoryAnswerYes) {
            jumpStep_ = kJumpRefused;
            return;
        }
        // The game's input is locked only from the yes on, and held through the fade until the
        // finishing step.
        lockGameInput(true);
        if (vfx::VfxManager* vfx = vfx::VfxManager::instance()) {
            vfx->fadeToBlack(kJumpFadeSeconds);
        }
        jumpStep_ = kJumpFade;
        return;
    }
    case kJumpFade:
        // Without an effects manager there is no fade to wait for, and the jump goes on at once.
        if (const vfx::VfxManager* vfx = vfx::VfxManager::instance(); vfx != nullptr && !vfx->isFadeFinished()) {
            return;
        }
        // Stopped only after the fade, so voices and effects run on while the picture darkens.
        krkrz::KagSound::stopAllVoices();
        krkrz::KagSound::stopAllSe();
        jumpStep_ = kJumpStart;
        return;
    case kJumpStart: {
        const BacklogManager* backlog = BacklogManager::instance();
        // Checked again, because the answer and the fade take many frames in which the number of
        // pages can change.
        if (backlog != nullptr && static_cast<std::size_t>(jumpPage_) < backlog->pageCount()) {
            const BacklogManager::Entry& entry = backlog->pageEntry(static_cast<std::size_t>(jumpPage_));
            const krkrz::KAGFlowTracker* flow = krkrz::Kag::flowTracker();
            // The scenario is set only when the entry lies in another one than the flow is in, or
            // when none is running. Within the same scenario the jump to the line is enough.
            if (krkrz::Kag::runningScenario() == nullptr || flow == nullptr || flow->scenario() != entry.scenario) {
                krkrz::Kag::setNextScenario(entry.scenario);
            }
            krkrz::Kag::requestJumpToLine(entry.line, {});
        }
        krkrz::StoryFrameState::instance().backlogJump = true;
        // jumpStep_ is still not idle after this step, so a close() made before the next stepJump
        // sees the jump and skips the out animation.
        closeRequest = true;
        jumpStep_ = kJumpFinish;
        return;
    }
    case kJumpFinish:
    // Both endings share the cleanup: the dialog is closed and its id forgotten, then the inputs
    // are given back before the step returns to idle.
    case kJumpRefused:
        MenuApi::requestClose(dialogId_);
        dialogId_ = 0;
        setLayoutInput(true);
        lockGameInput(false);
        jumpStep_ = kJumpIdle;
        return;
    default:
        return;
    }
}

// True only when closing was asked for, which makes update skip the rest of its frame. While a
// jump is under way no key is read.
bool MenuHistory::readKeys()
{
    if (!ready_ || jumpStep_ != kJumpIdle) {
        return false;
    }
    // Tested first: a jump press ends the reading for this frame, so a cursor or close key pressed
    // with it has no effect.
    if (actionTriggered(kActionJump)) {
        if (requestJump(selectedRow())) {
            MenuSoundPlayer::instance().playSe(kHistoryDecideSe);
        }
        return false;
    }
    readCursorKeys();
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    // This key is read straight from the keyboard, past the layout, so the layout's input switch
    // has to be tested here.
    const bool rightArrow =
        input != nullptr && layout() != nullptr && layout()->isInputEnabled() && input->isCodeTrigger(kRightArrowCode);
    if (actionTriggered(kActionClose) || rightArrow) {
        closeRequest = true;
        MenuSoundPlayer::instance().playSe(kHistoryCancelSe);
        return true;
    }
    return false;
}

// stepJump runs before readKeys: a jump that finishes in this frame lets the keys through again at
// once, while one requested by key takes its first step in the next frame.
void MenuHistory::update(float dt)
{
    arrangeSignals();
    advanceInputTimer(dt);
    stepJump();
    if (readKeys()) {
        return;
    }
    // A voice that has run out is followed by the row's next one; the replay is stopped when there
    // is none.
    if (voice_ != nullptr && !voice_->isPlaying() && !playNextVoice()) {
        stopVoice();
    }
    refreshList();
}

} // namespace mirel::app::menu
