// One game window's states: waiting for its kind's layout and data, the
// set-up, the timed open, the wait for an answer (a button or the cancel
// input), the timed close and the release; its view and its button face.
#include "game/app/menu/MenuObject.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "dravel/fw/debug/EventTrace.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/View.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuApi_local.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/saveload/SaveloadManager.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/GuiTransitionManager.h"

namespace mirel::app::menu {
namespace {

// The layouts open and close over this time; the opening sound comes a
// moment into the opening, and a decided window closes this long after its
// input was enabled.
constexpr float kTransitionSeconds = 0.5f;
constexpr float kOpenSoundDelay = 0.1f;

// UI sounds (UiSounds.h) the windows play.
constexpr std::int32_t kSoundDecide = 0;
constexpr std::int32_t kSoundCancel = 1;
constexpr std::int32_t kSoundWindowOpen = 4;

// The cancel input: the mouse's right button, input code 102.
constexpr int kCancelCode = 102;
// "select_0" to "select_4" answer a window.
constexpr std::int32_t kAnswerButtons = 5;

// The view of each dialog type; type 0 changes none.
constexpr std::array<const char*, 7> kDialogViews = {
    "", "dialog_ok_cancel", "dialog_yes_no", "dialog_ok", "dialog_retry", "dialog_input", "dialog_quickload",
};

// Null when the layout has no manager. The callers then skip the transition, and the window still
// opens, because the opening is timed by the object's own clock.
tvn::gui::GuiTransitionManager* transitionsOf(const tvn::gui::GuiMenu& layout)
{
    tvn::gui::GuiManager* manager = layout.getManager();
    return manager != nullptr ? manager->getTransitionManager() : nullptr;
}

// The thumbnail request in waitForSlot and the wait for it in waitForData both go by this test, so
// change them together. The slot is asked about only once the list is initialised.
bool quickSaveListed()
{
    const saveload::SaveloadManager* saves = saveload::SaveloadManager::instance();
    return saves != nullptr && saves->isInitedGameDataList() && saves->hasExSlotData(windows::kQuickSaveType);
}

// The window and the button that the cancel input answers, by the window's
// form; null for a window that ignores the cancel input.
struct CancelTarget {
    const char* window;
    const char* button;
};

// Choice selects, progress windows and the remaining dialog types have no target, so the cancel
// input does nothing there. The names must agree with kDialogRows in MenuObject_setup.cpp, which
// decides the window that is shown: type 2 shows window_1, and its "no" button is looked for in
// that window.
CancelTarget cancelTargetOf(const MenuObject& object)
{
    if (object.kind() == MenuObject::kSelect) {
        return object.isYesNoSelect() ? CancelTarget{"window_0", "00_button_no"} : CancelTarget{nullptr, nullptr};
    }
    if (object.kind() != MenuObject::kDialog) {
        return {nullptr, nullptr};
    }
    switch (object.dialogType) {
    case MenuObject::kDialogOkCancel:
        return {"window_0", "00_but_cancel"};
    case MenuObject::kDialogYesNo:
        return {"window_1", "00_button_no"};
    case MenuObject::kDialogQuickLoad:
        return {"window_7", "00_but_cancel"};
    default:
        return {nullptr, nullptr};
    }
}

// A view that cannot be found is logged and not pushed; the window still goes through its states
// without it.
void pushSelectView(const char* name)
{
    MIREL_LOG_INFO("Execute Service::pushView(\"%s\")", name);
    dravel::fw::view::Service* service = windows::viewService();
    if (service == nullptr || service->findView(name) == nullptr) {
        MIREL_LOG_INFO("遷移先のビュー %s が見つからないため遷移できません。", name);
        return;
    }
    service->pushView(name);
}

} // namespace

MenuObject::MenuObject(std::int32_t id, std::int32_t kind) : id_(id), kind_(kind) {}

MenuObject::~MenuObject()
{
    // An object destroyed while it still listens (the list emptied under it)
    // must not be called again by its layout.
    detachBehavior();
}

bool MenuObject::isYesNoSelect() const
{
    return select_ != nullptr && select_->yesNo;
}

// Keeps a copy, because the set-up reads the description some steps later. It has to be set before
// open(), which checks the choice count.
void MenuObject::setSelectDescription(const krkrz::SelectDescription& description)
{
    select_ = std::make_unique<krkrz::SelectDescription>(description);
}

// A select of three choices gives "select_03" and a yes/no question "select_yn". Dialog type 0, a
// type outside the table and the progress windows give an empty name, which open() takes as no
// view to change to.
std::string MenuObject::viewName() const
{
    if (kind_ == kSelect) {
        if (isYesNoSelect()) {
            return "select_yn";
        }
        char view[16];
        std::snprintf(view, sizeof view, "select_%02d", static_cast<int>(select_ != nullptr ? select_->count : 0));
        return view;
    }
    if (kind_ == kDialog && dialogType > kDialogNone && dialogType < static_cast<std::int32_t>(kDialogViews.size())) {
        return kDialogViews[static_cast<std::size_t>(dialogType)];
    }
    return {};
}

// Setting shown_ is what lets waitForSlot go on; until then the object stays in state 0. The view
// is changed here at once, while the layout follows in later steps.
void MenuObject::open()
{
    shown_ = true;
    if (kind_ == kSelect) {
        if (!isYesNoSelect()) {
            MIREL_ASSERT(select_ != nullptr && select_->count > 0 && select_->count <= 6);
        }
        pushSelectView(viewName().c_str());
    } else if (kind_ == kDialog) {
        const std::string view = viewName();
        dravel::fw::view::Service* service = windows::viewService();
        if (!view.empty() && service != nullptr) {
            const dravel::fw::view::View* opener = service->currentView();
            // The root and the dialog's own view are not recorded, so there is nothing to give
            // back after them. The name is kept rather than the pointer, and giveBackView changes
            // to it by name.
            if (opener != nullptr && opener != service->rootView() && opener->getName() != view) {
                openerView_ = opener->getName();
            }
            service->changeView(view);
        }
    }
}

// Only records the answer; stepWaiting finds it on a later step, plays the sound and starts the
// close. The input is locked right here to cover the time between the click and that step.
void MenuObject::onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t, std::int32_t)
{
    for (std::int32_t n = 0; n < kAnswerButtons; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "select_%d", static_cast<int>(n));
        if (param == orlet::OlQID(name)) {
            result_ = n;
            if (layout_ != nullptr) {
                windows::hideFocusMarks(*layout_);
            }
            lockInput();
            return;
        }
    }
}

void MenuObject::publishAnswer(std::int32_t index)
{
    // From state 7 on the result is published or about to be, so a late answer is ignored.
    if (state_ >= 7) {
        return;
    }
    result_ = index;
    lockInput();
    windows::clearStatusBits(windows::kStatusSelect | windows::kStatusYesNo);
    // Before state 3 no open transition was started and no listener was added, so there is nothing
    // to undo.
    if (layout_ != nullptr && state_ >= 3) {
        detachBehavior();
        layout_->setInputEnabled(false);
        if (tvn::gui::GuiTransitionManager* transitions = transitionsOf(*layout_)) {
            transitions->addClose(layout_->getName(), 0, kTransitionSeconds);
        }
    }
    state_ = 7;
    // Runs state 7 at once without moving the clock: the view goes back, the flag and the final
    // result are stored, and the object is left in state 8.
    step(0.0f);
}

// In state 8 the lock is given back here rather than on the next step. In earlier states the flag
// is only noted, and step acts on it where that state allows.
void MenuObject::requestClose()
{
    closeRequested_ = true;
    if (state_ == 8) {
        unlockInput();
    }
}

void MenuObject::lockInput()
{
    inputLockHeld_ = true;
    windows::lockFrameInput(true);
}

void MenuObject::unlockInput()
{
    // A window that took no lock must not clear one that somebody else holds. The flag also makes
    // a second call harmless, as when requestClose has unlocked and state 8 does so again.
    if (inputLockHeld_) {
        inputLockHeld_ = false;
        windows::lockFrameInput(false);
    }
}

void MenuObject::giveBackView()
{
    // Only while the focus is still the dialog's (its own view, or the root
    // the cancel input popped to): a caller that moved on keeps its view.
    dravel::fw::view::Service* service = windows::viewService();
    if (openerView_.empty() || service == nullptr) {
        return;
    }
    const dravel::fw::view::View* current = service->currentView();
    if (current == nullptr || current == service->rootView() || current->getName() == viewName()) {
        service->changeView(openerView_);
    }
    // Forgotten even when the view was not changed, so the opener gets its view back at most once.
    openerView_.clear();
}

void MenuObject::reattachLayout(tvn::gui::GuiMenu* layout)
{
    // The old layout went when it was loaded again: its listeners with it.
    if (layout_ != nullptr) {
        // Cleared without a removeButtonBehavior call, since the old layout can no longer be
        // called. The new one gets the listener when beginSetup runs again, which setReattach
        // brings about from state 4. An object still without a layout takes the new one from its
        // slot.
        behaviorAdded_ = false;
        layout_ = layout;
    }
}

// With both cleared, neither the destructor nor release touches the layout or its slot. An object
// in state 6 then counts as closed and goes on to state 7.
void MenuObject::forgetLayout()
{
    behaviorAdded_ = false;
    layout_ = nullptr;
}

// The states are 0 wait for the slot, 1 wait for data, 2 set-up, 3 opening, 4 waiting for an
// answer, 5 hold before closing, 6 closing, 7 publish, 8 wait for the caller's close and 9
// release. Usually one state is handled per call, so a window needs several frames even when
// nothing holds it up.
bool MenuObject::step(float dt)
{
    clock_ += dt;
    switch (state_) {
    case 0:
        if (waitForSlot()) {
            state_ = 1;
        }
        return false;
    case 1:
        if (waitForData()) {
            state_ = 2;
        }
        return false;
    case 2:
        beginSetup();
        return false;
    case 3:
        stepOpening();
        return false;
    case 4:
        stepWaiting();
        return false;
    case 5:
        // stateTime_ is the moment the input was enabled, not the moment of the answer. Enabled at
        // 1.0 and answered at 1.2, the window starts to close past 1.5; answered at 3.0, it does
        // so on the next step.
        if (clock_ > stateTime_ + kTransitionSeconds) {
            beginClosing();
            state_ = 6;
        }
        return false;
    case 6:
        if (layout_ == nullptr || layout_->isNotOpen()) {
            state_ = 7;
        }
        return false;
    case 7:
        // The view and the caller's flag come before the final result, which stays -1 when the
        // window was closed without an answer.
        giveBackView();
        if (resultFlag != nullptr) {
            *resultFlag = 1;
        }
        finalResult_ = result_;
        state_ = 8;
        return false;
    case 8:
        // The object stays here, with its result readable, until the caller asks for the close.
        if (closeRequested_) {
            unlockInput();
            state_ = 9;
        }
        return false;
    default:
        release();
        return true;
    }
}

bool MenuObject::waitForSlot()
{
    // Closed before it showed, it holds nothing; a frame ending without the
    // layout must not wait for it.
    if (closeRequested_) {
        // step moves to state 1 only on true, so returning false keeps the 9 set here.
        state_ = 9;
        return false;
    }
    windows::LayoutSlot& slot = windows::slot(kind_);
    // The kinds have one layout each, so a second window of the same kind waits here until release
    // clears the mark.
    if (!shown_ || slot.inUse) {
        return false;
    }
    if (slot.layout == nullptr) {
        // Waits for the layout to load rather than show into nothing.
        if (!missingLayoutReported_) {
            missingLayoutReported_ = true;
            debug::DebugAssert::assertFailed(__FILE__, __LINE__, "menulist[index].menu != 0");
        }
        return false;
    }
    slot.inUse = true;
    layout_ = slot.layout;
    layout_->resume();
    // Buttons stay off until stepOpening has seen the opening through.
    layout_->setInputEnabled(false);
    if (kind_ == kSelect && !windows::selectInputEnabled()) {
        layout_->pause();
    }
    if (kind_ == kDialog && dialogType == kDialogQuickLoad && quickSaveListed()) {
        saveload::SaveloadManager::instance()->requestThumbnail(windows::kQuickSaveSlot, windows::kQuickSaveType);
    }
    return true;
}

// A download never waits here. An extraction waits until its total is at least 1, and a quick-load
// dialog waits while its picture exists but has no pixels yet; with no picture at all it goes on.
bool MenuObject::waitForData()
{
    if (download != nullptr || extract != nullptr) {
        if (closeRequested_) {
            state_ = 9;
            return false;
        }
        if (extract != nullptr) {
            if (extract->total < 1) {
                return false;
            }
            // Fixed here as the gauge's maximum, whatever the caller's total becomes later.
            expectedCount_ = extract->total;
        }
    }
    if (kind_ == kDialog && dialogType == kDialogQuickLoad && quickSaveListed()) {
        const dravel::fw::db::ThumbnailInfo* picture =
            saveload::SaveloadManager::instance()->getThumbnailAccess(windows::kQuickSaveSlot, windows::kQuickSaveType);
        if (picture != nullptr && picture->pixels == nullptr) {
            return false;
        }
    }
    return true;
}

// Runs once for a new window and again after a reattach, when the layout is filled and opened
// anew. Without a layout the object stays in state 2.
void MenuObject::beginSetup()
{
    if (layout_ == nullptr) {
        return;
    }
    layout_->addButtonBehavior(this, orlet::OlQID());
    behaviorAdded_ = true;
    if (kind_ == kSelect) {
        setupSelect();
    } else if (kind_ == kDialog) {
        setupDialog();
    } else if (kind_ < kKindCount) {
        setupProgress();
    } else {
        MIREL_ASSERT(false);
    }
    // The opening times in stepOpening count from here.
    stateTime_ = clock_;
    if (tvn::gui::GuiTransitionManager* transitions = transitionsOf(*layout_)) {
        transitions->addOpen(layout_->getName(), 0, kTransitionSeconds);
    }
    state_ = 3;
}

// Set up at clock 2.0, the window sounds past 2.1 and takes input past 2.5. One long frame can do
// both. The sound flag is never reset, so a reattached window opens silently if it has sounded
// before.
void MenuObject::stepOpening()
{
    const bool asks = kind_ == kSelect || kind_ == kDialog;
    if (asks && !openingSoundPlayed_ && clock_ > stateTime_ + kOpenSoundDelay) {
        openingSoundPlayed_ = true;
        MenuSoundPlayer::instance().playSe(kSoundWindowOpen);
    }
    if (clock_ > stateTime_ + kTransitionSeconds) {
        stateTime_ = clock_;
        layout_->setInputEnabled(true);
        state_ = 4;
        reportWaiting();
    }
}

// Choice selects and progress windows are not reported.
void MenuObject::reportWaiting() const
{
    dravel::fw::debug::EventObserver* observer = dravel::fw::debug::eventObserver();
    if (observer != nullptr && (kind_ == kDialog || (kind_ == kSelect && isYesNoSelect()))) {
        observer->onDialogWaiting(viewName(), commentWidth());
    }
}

// The order matters: a reattach goes first, then a close, then an answer. A close request that
// meets an answer in the same step wins, so no answer sound is played and no input text is read.
void MenuObject::stepWaiting()
{
    if (reattach_) {
        // closeRequested_ is left alone; a close asked for meanwhile is handled when the window is
        // back in state 4.
        reattach_ = false;
        detachBehavior();
        layout_->setInputEnabled(false);
        state_ = 2;
        return;
    }
    if (closeRequested_) {
        detachBehavior();
        layout_->setInputEnabled(false);
        state_ = 5;
        return;
    }
    if (result_ < 0) {
        if (cancelPressed()) {
            cancelByInput();
        } else {
            refreshProgress();
        }
        return;
    }
    playAnswerSound();
    // The text has to be read while the layout is still up and attached.
    if (kind_ == kDialog && dialogType == kDialogInput) {
        readInputText();
    }
    detachBehavior();
    layout_->setInputEnabled(false);
    state_ = 5;
}

bool MenuObject::cancelPressed() const
{
    // The input answers nothing while it is blocked and the game frame's
    // lock is clear.
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    return input != nullptr && input->isCodeTrigger(kCancelCode);
}

// Acts for a click on the cancel button: it hides the focus mark, plays the button's own animation
// and stores answer 1. The next step finds the answer and closes the window as after a click.
void MenuObject::cancelByInput()
{
    const CancelTarget target = cancelTargetOf(*this);
    if (target.window == nullptr) {
        return;
    }
    view::layoutnodes::forEachNamed(layout_, orlet::OlQID(target.window), [&target](tvn::gui::GuiNode& window) {
        MenuApi::setVisible(&window, "focus", false);
        if (tvn::gui::GuiNode* button = MenuApi::findNode(&window, target.button)) {
            button->playAnimation(orlet::OlQID("on_start"));
        }
    });
    result_ = 1;
    // This pop may leave the root view current, which giveBackView accepts as still being the
    // dialog's focus.
    if (dravel::fw::view::Service* service = windows::viewService()) {
        service->popView();
    }
    lockInput();
}

// Answer 0 is the positive one. A choice select sounds the same for any choice, while the retry
// dialog and type 0 play the cancel sound whatever the answer. An ok dialog plays the confirm
// sound for any result.
void MenuObject::playAnswerSound() const
{
    const std::int32_t confirm = confirmSound < 0 ? kSoundDecide : confirmSound;
    MenuSoundPlayer& sounds = MenuSoundPlayer::instance();
    if (kind_ == kSelect) {
        sounds.playSe(isYesNoSelect() && result_ != 0 ? kSoundCancel : kSoundDecide);
        return;
    }
    if (kind_ != kDialog) {
        return;
    }
    switch (dialogType) {
    case kDialogNone:
    case kDialogRetry:
        sounds.playSe(kSoundCancel);
        break;
    case kDialogOk:
        sounds.playSe(confirm);
        break;
    default:
        sounds.playSe(result_ == 0 ? confirm : kSoundCancel);
        break;
    }
}

void MenuObject::readInputText()
{
    bool found = false;
    // The first field with text wins. The walk cannot be stopped early, so `found` makes the later
    // visits do nothing. If all fields are empty, inputText_ is left as it was.
    layout_->forEachInputText(orlet::OlQID("input"), [this, &found](tvn::gui::IGuiInputTextComponent* input) {
        const std::string& text = input->getText();
        if (found || text.empty()) {
            return;
        }
        found = true;
        // Cut on a character boundary: a UTF-8 sequence is never split.
        std::size_t length = std::min(text.size(), kInputTextSize - 1);
        // At most 127 bytes are kept. With 43 characters of three bytes, 129 in all, byte 127 is
        // the second byte of the last character, so the cut moves back to 126 and 42 whole
        // characters remain. A text that fits skips the loop.
        while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
        }
        inputText_ = text.substr(0, length);
    });
}

// May be called repeatedly: the flag lets the listener be removed once for each time it was added.
void MenuObject::detachBehavior()
{
    if (behaviorAdded_ && layout_ != nullptr) {
        layout_->removeButtonBehavior(this, orlet::OlQID());
    }
    behaviorAdded_ = false;
}

// Clears the status bits as the close starts, not when it ends; publishAnswer does the same on its
// shorter way.
void MenuObject::beginClosing()
{
    if (layout_ != nullptr) {
        if (tvn::gui::GuiTransitionManager* transitions = transitionsOf(*layout_)) {
            transitions->addClose(layout_->getName(), 0, kTransitionSeconds);
        }
    }
    windows::clearStatusBits(windows::kStatusSelect | windows::kStatusYesNo);
}

void MenuObject::release()
{
    detachBehavior();
    if (layout_ != nullptr) {
        windows::LayoutSlot& slot = windows::slot(kind_);
        // The pause is for a layout that is still the slot's current one. The slot itself is freed
        // either way, so the next window of this kind can take it.
        if (slot.layout == layout_) {
            layout_->pause();
        }
        slot.inUse = false;
    }
    layout_ = nullptr;
    select_.reset();
}

} // namespace mirel::app::menu
