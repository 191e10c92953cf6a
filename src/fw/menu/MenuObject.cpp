// One system menu's states: waiting for its kind's layout, set-up, the timed
// open and close transitions, the answer and the release; its button face.
#include "dravel/fw/menu/MenuObject.h"

#include <array>
#include <cstdio>
#include <functional>
#include <string>

#include "dravel/fw/media/SystemSound.h"
#include "dravel/fw/menu/MenuHost.h"
#include "dravel/fw/menu/SystemStrings.h"
#include "dravel/fw/util/Assert.h"
#include "fw/menu/MenuModule.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiNode.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::fw::menu {
namespace {

// The layouts open and close over this time, and input is taken this long
// after it was enabled before a decided menu closes.
constexpr float kTransitionSeconds = 0.5f;
// System menus draw in their own section.
constexpr std::int32_t kSystemDrawSection = 4;
// How many button names, select_0 to select_31, onButtonClicked tries.
constexpr std::int32_t kSelectNames = 32;
// One widget for each list length from 2 to 7.
constexpr std::int32_t kSelectWidgets = 6;

// The window node, title and decision sound of each dialog style.
struct DialogStyle {
    // Node to show for the style; setupDialog hides the other windows.
    const char* window;
    // 0 none; -1: 1 for the first button, else 2.
    std::int32_t sound;
};
constexpr std::array<DialogStyle, 6> kStyles = {{
    {"window_2", 2},
    {"window_0", -1},
    {"window_1", -1},
    {"window_3", 1},
    {"window_4", 2},
    {"window_6", 0},
}};
// All windows setupDialog must switch, including window_7, which no style shows.
constexpr std::array<const char*, 7> kWindows = {"window_0", "window_1", "window_2", "window_3",
                                                 "window_4", "window_6", "window_7"};

// The buffer has 24 bytes and snprintf cuts anything longer, so keep the formats short.
// "00_select_%02d" with 3 gives "00_select_03".
orlet::OlQID numbered(const char* format, std::int32_t number)
{
    char name[24];
    std::snprintf(name, sizeof name, format, number);
    return orlet::OlQID(name);
}

// A tab in a message stands for a line break.
void replaceTabs(std::string& text)
{
    for (char& c : text) {
        if (c == '\t') {
            c = '\n';
        }
    }
}

void setTexts(tvn::gui::GuiMenu& layout, const char* name, const std::string& text)
{
    layout.forEachText(orlet::OlQID(name), [&text](tvn::gui::IGuiTextNode* node) { node->setText(text); });
}

void setTextsTinted(tvn::gui::GuiMenu& layout, const char* name, const std::string& text, std::uint8_t r,
                    std::uint8_t g, std::uint8_t b)
{
    layout.forEachText(orlet::OlQID(name), [&](tvn::gui::IGuiTextNode* node) {
        node->setText(text);
        node->setColorBytes(r, g, b);
    });
}

// Null when the layout has no manager. The callers then skip the animation but still go through
// the same states and waits.
tvn::gui::GuiTransitionManager* transitionsOf(const tvn::gui::GuiMenu& layout)
{
    tvn::gui::GuiManager* manager = layout.getManager();
    return manager != nullptr ? manager->getTransitionManager() : nullptr;
}

bool headless()
{
    return module::host() != nullptr && module::host()->isHeadless();
}

} // namespace

// Only records the answer; the Open state acts on it in the next step. A param that names no
// choice leaves the answer as it was but can still play the button's sound.
void MenuObject::onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t,
                                 std::int32_t)
{
    if (param == orlet::OlQID("tvngui_backkey")) {
        if (backKeyAllowed) {
            // The back key counts as choice 1, the second button. It returns before the sound
            // below, so the sound comes from playDecisionSound alone.
            decided = 1;
        }
        return;
    }
    for (std::int32_t n = 0; n < kSelectNames; ++n) {
        if (param == numbered("select_%d", n)) {
            decided = n;
            break;
        }
    }
    // SystemSound drops a repeat within 0.01 s of the dialog clock.
    const std::int32_t sound = button != nullptr ? button->getSeNo() : 0;
    if (sound >= 1 && sound <= 3) {
        media::SystemSound::play(sound);
    }
}

// Copies the finished text to the fields with the same tag, so that duplicates in different
// windows agree.
void MenuObject::onInputTextFinished(tvn::gui::IGuiNode* field, const std::string& text, bool)
{
    if (layout == nullptr || field == nullptr) {
        return;
    }
    layout->forEachInputText(field->getTag(),
                             [&text](tvn::gui::IGuiInputTextComponent* input) { input->setText(text); });
}

// Handles one state per call and returns true only from Release, which tells update to delete the
// menu. Calling it again after that is allowed, because release tolerates a missing layout.
bool MenuObject::step(float dt)
{
    clock += dt;
    switch (state) {
    case State::WaitLayout:
        if (waitLayout()) {
            // Reached only on true. waitLayout sets Release itself when closing early and returns
            // false, so that this line does not overwrite it.
            state = State::WaitProgress;
        }
        return false;
    case State::WaitProgress:
        if (waitProgress()) {
            state = State::Setup;
        }
        return false;
    case State::Setup:
        setup();
        state = State::Opening;
        return false;
    case State::Opening:
        // Input stays off while the layout opens, so a click cannot answer a half-shown menu.
        if (clock > mark + kTransitionSeconds) {
            layout->setInputEnabled(true);
            if (isLoginForm() && !hostCursor && systemGui() != nullptr) {
                systemGui()->setFocusCursorFlag(true);
            }
            // Marks when input came on, for the wait in Decided. If that is 3.0 and a button is
            // pressed at 3.1, closing starts at the first step past 3.5; a press at 4.0 closes on
            // the following step.
            mark = clock;
            state = State::Open;
        }
        return false;
    case State::Open:
        phaseTime += dt;
        // Tested before the answer, so a requested close wins over a button pressed in the same
        // frame and plays no decision sound.
        if (closeRequest) {
            // Closed before any button: the form's pointer setting and
            // cursor are given back all the same.
            endFormInput(kind != kPadConfig);
            detach();
            unlockInput();
            state = State::Decided;
        } else if (kind == kPadConfig ? stepPadConfig() : decided >= 0) {
            if (isLoginForm()) {
                decideLogin();
            }
            playDecisionSound();
            unlockInput();
            detach();
            state = State::Decided;
        } else if (kind == kSlideshow) {
            stepSlideshow();
        } else {
            // Runs on each step without an answer, so progress shown follows the caller's object.
            showProgress();
        }
        return false;
    case State::Decided:
        if (clock > mark + kTransitionSeconds) {
            if (tvn::gui::GuiTransitionManager* transitions = transitionsOf(*layout)) {
                // The layout must still be held here; it is given up only in Release.
                transitions->addClose(layout->getName(), 0, kTransitionSeconds);
            }
            state = State::Closing;
        }
        return false;
    case State::Closing:
        // Waits for the layout itself to report that it has closed rather than counting the time.
        if (layout->isNotOpen()) {
            state = State::Closed;
        }
        return false;
    case State::Closed:
        if (kind == kSlideshow) {
            releaseSlide();
        }
        // Published only once the layout has closed, so a caller who sees the answer can open the
        // next screen without overlap. A menu closed early publishes whatever decided held.
        result = decided;
        // The pad configuration closes itself once it has answered.
        if (kind == kPadConfig) {
            closeRequest = true;
        }
        state = State::WaitCaller;
        return false;
    case State::WaitCaller:
        // The menu keeps its layout and result until the caller has read them and called
        // closeMenu. A second menu of the same kind waits all that time.
        if (closeRequest) {
            state = State::Release;
        }
        return false;
    case State::Release:
        release();
        return true;
    }
    return false;
}

// Returns true once the menu owns its kind's layout; false means try again next step, or that it
// is being released.
bool MenuObject::waitLayout()
{
    // Closed before it showed (or while headless) it has nothing to show,
    // and shutdown need not wait for a layout that may never come.
    if (closeRequest) {
        state = State::Release;
        return false;
    }
    // A headless run stops here for good, so no layout is touched until a close is requested.
    if (!opened || headless()) {
        return false;
    }
    module::LayoutSlot& slot = module::slot(kind);
    // One menu per layout. Two dialogs opened together show one after the other, the first opened
    // first, because update steps them in list order.
    if (slot.inUse) {
        return false;
    }
    DRAVEL_ASSERT(slot.layout != 0 && "menulist[index].menu != 0");
    if (slot.layout == nullptr) {
        return false;
    }
    slot.inUse = true;
    layout = slot.layout;
    // Undoes the pause that onLoadedMenu or the previous menu's release left behind.
    layout->resume();
    layout->setDrawSection(kSystemDrawSection);
    layout->setInputEnabled(false);
    return true;
}

// Prepares the borrowed layout for this menu. Since the layout is reused, whatever the last menu
// may have changed has to be set again here.
void MenuObject::setup()
{
    // Text already in the layout serves as a string key. This must come before the per-kind
    // set-up, or its finished texts would be looked up as keys too.
    layout->forEachText(orlet::OlQID(), [](tvn::gui::IGuiTextNode* node) {
        if (!node->getText().empty()) {
            node->setText(SystemStrings::getSystemString(node->getText()));
        }
    });
    // Registers this object with the layout; detach has to undo both registrations before the menu
    // is deleted.
    layout->addButtonBehavior(this, orlet::OlQID());
    layout->forEachInputText(orlet::OlQID(),
                             [this](tvn::gui::IGuiInputTextComponent* input) { input->addBehavior(this); });
    if (const module::DialogColor& color = module::dialogColor(); color.loaded) {
        layout->setNodesVisible(true, orlet::OlQID("color_back"));
        layout->forEachNode(orlet::OlQID("color_back"),
                            [&color](tvn::gui::IGuiNode* node) { node->setMulColor(color.r, color.g, color.b); });
    }
    if (module::host() != nullptr) {
        module::host()->setSwallowInput(module::swallowsInput(kind));
    }
    if (kind == kDialog) {
        setupDialog();
    } else if (kind == kSelect) {
        setupSelect();
    } else if (kind == kAccount) {
        setupAccount();
    } else if (kind == kAccountWarning) {
        setupAccountWarning();
    } else if (kind == kSlideshow) {
        showSlide();
        slidePhase = -1;
    } else if (download != nullptr || check != nullptr) {
        setupProgress();
    } else if (kind == kPadConfig) {
        setupPadConfig();
    } else if (isLoginForm()) {
        setupLogin();
    } else if (kind == kSubtitle) {
        layout->forEachNode(orlet::OlQID("subtitle_base"),
                            [](tvn::gui::IGuiNode* node) { node->playAnimation(orlet::OlQID("off")); });
        // The previous movie's stop hid the widget in this shared layout.
        layout->setNodesVisible(true, orlet::OlQID("subtitle"));
    }
    if (module::locksInput(kind)) {
        lockInput();
    }
    // Starts the opening wait measured in step.
    mark = clock;
    if (tvn::gui::GuiTransitionManager* transitions = transitionsOf(*layout)) {
        transitions->addOpen(layout->getName(), 0, kTransitionSeconds);
    }
}

// Shows one window of the shared dialog layout and fills in its texts. An unknown style falls back
// to window_3, the OK window.
void MenuObject::setupDialog()
{
    const bool known = style >= 0 && style < static_cast<std::int32_t>(kStyles.size());
    const orlet::OlQID shown(known ? kStyles[static_cast<std::size_t>(style)].window : "window_3");
    for (const char* window : kWindows) {
        // Each window is switched, not just the wanted one, because the previous dialog may have
        // left another visible.
        layout->setNodesVisible(orlet::OlQID(window) == shown, orlet::OlQID(window));
    }
    // An error code comes first, then given text, then the message key.
    std::string text = errorCode != 0   ? SystemStrings::errorText(errorCode, errorNumber)
                       : hasMessageText ? messageText
                                        : SystemStrings::getSystemString(messageKey.c_str());
    replaceTabs(text);
    setTextsTinted(*layout, "win_comment", text, 255, 255, 255);
    if (style == 5) {
        // Set even when the initial text is empty, which clears what the last user typed.
        layout->forEachInputText(orlet::OlQID("input"),
                                 [this](tvn::gui::IGuiInputTextComponent* input) { input->setText(inputText); });
    }
    setTexts(*layout, "title_top", SystemStrings::getSystemString(style == 0 ? "cap_information" : "cap_check"));
}

void MenuObject::setupSelect()
{
    const auto count = static_cast<std::int32_t>(labels.size());
    for (std::int32_t widget = 0; widget < kSelectWidgets; ++widget) {
        // Widget n is built for n + 2 entries: three labels show select_1 and hide the other five.
        // Fewer than two labels or more than seven show none.
        layout->setNodesVisible(widget == count - 2, numbered("select_%d", widget));
    }
    for (std::int32_t j = 0; j < count; ++j) {
        const std::string label = SystemStrings::getSystemString(labels[static_cast<std::size_t>(j)].c_str());
        // Button names count from 1 while labels count from 0, so the first label goes to
        // 00_select_01.
        layout->forEachButton(numbered("00_select_%02d", j + 1), [&](tvn::gui::IGuiButtonComponent* button) {
            // The text nodes hang below the button's node side, reached by a cast across
            // interfaces; a button that is not a node is skipped.
            if (auto* node = dynamic_cast<tvn::gui::IGuiNode*>(button)) {
                node->forEachByTag(orlet::OlQID(),
                                   std::function<void(tvn::gui::IGuiTextNode*)>(
                                       [&label](tvn::gui::IGuiTextNode* text) { text->setText(label); }));
            }
        });
    }
    setTexts(*layout, "title_top", SystemStrings::getSystemString(messageKey.c_str()));
}

// For an OK/cancel dialog, answer 0 plays sound 1 and answer 1 plays sound 2. The input style has
// sound 0 and stays silent, and an unknown style plays 1.
void MenuObject::playDecisionSound() const
{
    if (kind == kSelect) {
        media::SystemSound::play(decided == cancelValue ? 2 : 1);
    } else if (kind == kDialog) {
        const bool known = style >= 0 && style < static_cast<std::int32_t>(kStyles.size());
        const std::int32_t sound = known ? kStyles[static_cast<std::size_t>(style)].sound : 1;
        if (sound != 0) {
            media::SystemSound::play(sound < 0 ? (decided == 0 ? 1 : 2) : sound);
        }
    }
}

// A menu takes the host's lock at most once in its life: lockTaken_ stays set after unlocking,
// while inputLocked tells whether it is held now.
void MenuObject::lockInput()
{
    if (lockTaken_ || module::host() == nullptr) {
        return;
    }
    inputLocked = lockTaken_ = true;
    module::host()->lockDialogInput();
}

// Does nothing unless this menu holds the lock, so each lock is given back once however often this
// is called.
void MenuObject::unlockInput()
{
    if (!inputLocked) {
        return;
    }
    inputLocked = false;
    if (module::host() != nullptr) {
        module::host()->unlockDialogInput();
    }
}

// The layout outlives the menu, so a behavior left registered would point to a deleted object.
// Turning input off also stops clicks during the closing transition. The layout must not be null.
void MenuObject::detach()
{
    layout->removeButtonBehavior(this, orlet::OlQID());
    layout->forEachInputText(orlet::OlQID(),
                             [this](tvn::gui::IGuiInputTextComponent* input) { input->removeBehavior(this); });
    layout->setInputEnabled(false);
}

// Shows the cue for the current movie time; before the layout is taken it does nothing.
void MenuObject::showSubtitle()
{
    if (layout == nullptr) {
        return;
    }
    const SubtitleFrame frame = cueStep.step(cues, movieTime);
    layout->forEachNode(orlet::OlQID("subtitle_base"),
                        [&frame](tvn::gui::IGuiNode* node) { node->playAnimation(orlet::OlQID(frame.label.c_str())); });
    // With no text in the frame the old line stays in the node, and the animation alone decides
    // how the widget looks.
    if (!frame.text.empty()) {
        setTexts(*layout, "text", frame.text);
    }
}

// The cues go even when there is no layout yet. Hiding the widget lasts beyond this menu, which is
// why setup shows it again.
void MenuObject::clearSubtitle()
{
    cues.clear();
    if (layout == nullptr) {
        return;
    }
    layout->forEachNode(orlet::OlQID("subtitle_base"),
                        [](tvn::gui::IGuiNode* node) { node->playAnimation(orlet::OlQID("off")); });
    layout->setNodesVisible(false, orlet::OlQID("subtitle"));
}

// Gives back what the menu borrowed. It may run twice when update puts off the deletion; the null
// layout then ends it early.
void MenuObject::release()
{
    endFormInput(kind != kPadConfig);
    if (layout == nullptr) {
        return;
    }
    if (module::host() != nullptr) {
        module::host()->setSwallowInput(false);
    }
    if (module::LayoutSlot* slot = module::slotHolding(layout)) {
        // Lets the next waiting menu of this kind take the layout, possibly within the same
        // update.
        slot->inUse = false;
    }
    // Back to the paused state in which onLoadedMenu left it, until waitLayout resumes it.
    layout->pause();
    layout = nullptr;
}

} // namespace dravel::fw::menu
