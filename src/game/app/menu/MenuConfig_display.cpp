// The configuration menu's settings beyond the game data: the pad setting
// of the key maps, the window mode and size (requests that complete in a
// later frame, and the window's own changes followed each frame, within what
// the largest monitor shows) and the language with its confirmation.
#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/util/Language.h"
#include "game/app/gamedata/cmn/GameDataConfig.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuConfig.h"
#include "game/app/menu/MenuConfig_local.h"
#include "tvn/gui/GuiNode.h"

namespace mirel::app::menu {
namespace {

using namespace configmenu;
using dravel::fw::frame::WindowChangeRequest;
using dravel::fw::frame::WindowStateRecord;

// Engine language indexes of the three `language` values.
constexpr std::int32_t kEngineLanguages[] = {0, 1, 9};

// Steps within 0 to 1 in either direction.
std::int32_t wrapBinary(std::int32_t value)
{
    // Stepping down from 0 gives -1 and wraps to 1; stepping up from 1 gives 2 and wraps to 0.
    return value < 0 ? 1 : (value > 1 ? 0 : value);
}

void setEngineLanguage(std::int32_t index)
{
    if (dravel::fw::frame::MainFrame* root = dravel::fw::frame::mainFrameInstance()) {
        root->setLanguage(index);
    } else {
        dravel::fw::setLanguage(index);
    }
}

} // namespace

// The rows must stay in ascending size, because the resolution arrows step through them and
// highestResolutionFor() treats the last fitting row as the limit. The index is also what the
// configuration stores, so moving a row changes what a saved value refers to.
const std::array<MenuConfig::Resolution, MenuConfig::kResolutionCount>& MenuConfig::resolutions()
{
    static constexpr std::array<Resolution, kResolutionCount> kTable = {{
        {1280, 720, "m_cnf_reso_720"},
        {1600, 900, "m_cnf_reso_900"},
        {1920, 1080, "m_cnf_reso_1080"},
        {2048, 1152, "m_cnf_reso_1152"},
        {2560, 1440, "m_cnf_reso_1440"},
        {3840, 2160, "m_cnf_reso_2160"},
    }};
    return kTable;
}

// Returns the last row that fits in both directions: 1920 by 1200 gives row 2, as 2048 is too
// wide. A size below the whole table gives row 0, and an unknown size, below 1, allows every row.
std::int32_t MenuConfig::highestResolutionFor(std::int32_t width, std::int32_t height)
{
    if (width < 1 || height < 1) {
        return kResolutionCount - 1;
    }
    std::int32_t highest = 0;
    for (std::int32_t i = 0; i < kResolutionCount; ++i) {
        const Resolution& r = resolutions()[static_cast<std::size_t>(i)];
        if (r.width <= width && r.height <= height) {
            highest = i;
        }
    }
    return highest;
}

// Applies the setting to the key map, stores it and updates the label. Only 1 means the single
// layout; other values mean both. A missing key map or configuration skips just its own part.
void MenuConfig::showPadSetting(std::int32_t setting)
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->setPadLayoutStyle(setting == 1 ? input::GameKeyMap::kPadSingle : input::GameKeyMap::kPadBoth);
        keys->applyPadLayout();
    }
    if (gamedata::cmn::GameDataConfig* cfg = config()) {
        cfg->gamepad = setting;
    }
    MenuApi::setText(MenuApi::findNode(findChild("menu_basic"), "btnset_gamepad"), "txt_gamepad",
                     uistring(setting == 1 ? "m_cnf_gamepad_o" : "m_cnf_gamepad_b"));
}

void MenuConfig::showScreenMode(std::int32_t mode)
{
    MenuApi::setText(MenuApi::findNode(findChild("menu_basic"), "btnset_scmode"), "txt_scmode",
                     uistring(mode == 1 ? "m_cnf_screen_w" : "m_cnf_screen_f"));
}

// While the size is locked the label keeps its dash. An index outside the table, such as the -1
// used for a window size that matches no row, also shows a dash.
void MenuConfig::showResolution(std::int32_t index)
{
    if (resolutionLocked_) {
        return;
    }
    const std::string text = index >= 0 && index < kResolutionCount
                                 ? uistring(resolutions()[static_cast<std::size_t>(index)].label)
                                 : std::string("-");
    MenuApi::setText(MenuApi::findNode(findChild("menu_basic"), "btnset_reso"), "txt_reso", text);
}

void MenuConfig::lockResolution(bool on)
{
    if (resolutionLocked_ == on) {
        return;
    }
    // The flag must change before the label is written, since showResolution() returns early while
    // it is set.
    resolutionLocked_ = on;
    setEnabled(layout(), "btnset_reso", !on);
    if (on) {
        MenuApi::setText(MenuApi::findNode(findChild("menu_basic"), "btnset_reso"), "txt_reso", "-");
    } else {
        showResolution(resolution_);
    }
}

// Runs when the window request completes, so the label changes with the window and not with the
// click. Mode 0 is full screen, where no size can be chosen.
void MenuConfig::onScreenModeApplied()
{
    showScreenMode(screenMode_);
    lockResolution(screenMode_ == 0);
}

// Stores the size only after the window has taken it. It reads resolution_ at that moment, so
// after several quick clicks the latest choice is the one shown and saved.
void MenuConfig::onResolutionApplied()
{
    showResolution(resolution_);
    if (gamedata::cmn::GameDataConfig* cfg = config()) {
        cfg->resolution = resolution_;
    }
}

// The starting -1 counts as an unknown size in highestResolutionFor(). Setting the listener here
// is also what makes pollWindowInfo() start working.
void MenuConfig::measureMonitors()
{
    std::int32_t width = -1;
    std::int32_t height = -1;
    dravel::fw::frame::largestMonitorVideoMode(width, height);
    monitorWidth_ = width;
    monitorHeight_ = height;
    highestResolution_ = highestResolutionFor(width, height);
    windowListener_ = [this](const WindowStateRecord& info) { onWindowInfo(info); };
}

// Compares the window's state with the last one seen and raises windowChanged_ when it differs.
// The first call always counts as a change, and a size is taken over only when both width and
// height are known.
void MenuConfig::onWindowInfo(const WindowStateRecord& info)
{
    windowChanged_ = false;
    const std::int32_t fullscreen = info.fullscreen ? 1 : 0;
    if (lastFullscreen_ == kUnset || fullscreen != lastFullscreen_) {
        windowChanged_ = true;
        lastFullscreen_ = fullscreen;
    }
    if (info.width != kUnset && info.height != kUnset && (info.width != lastWidth_ || info.height != lastHeight_)) {
        windowChanged_ = true;
        lastWidth_ = info.width;
        lastHeight_ = info.height;
    }
}

// Follows changes made to the window itself, in contrast to those requested from this menu. It
// updates the mirrors and labels but does not write the configuration.
void MenuConfig::pollWindowInfo()
{
    if (!windowListener_) {
        return;
    }
    WindowStateRecord info;
    if (!dravel::fw::frame::queryWindowState(info)) {
        return;
    }
    windowListener_(info);
    if (!windowChanged_) {
        return;
    }
    windowChanged_ = false;
    // The two values run in opposite directions: a full-screen flag of 1 is screen mode 0.
    const std::int32_t mode = lastFullscreen_ == 1 ? 0 : 1;
    if (mode != screenMode_) {
        showScreenMode(mode);
        screenMode_ = mode;
        lockResolution(mode == 0);
    }
    if (lastWidth_ != kUnset && lastHeight_ != kUnset) {
        // Stays -1 for a size that is not in the table. From there the right arrow leads to row 0,
        // and the left one gives -2, which wraps to the highest allowed row.
        std::int32_t index = -1;
        for (std::int32_t i = 0; i < kResolutionCount; ++i) {
            const Resolution& r = resolutions()[static_cast<std::size_t>(i)];
            if (r.width == lastWidth_ && r.height == lastHeight_) {
                index = i;
            }
        }
        if (index != resolution_) {
            resolution_ = index;
            showResolution(index);
        }
    }
}

// Steps the pad, screen mode or size setting by one and returns whether the click was taken. The
// pad setting applies at once; the other two send a request to the window and finish in its
// callback.
bool MenuConfig::clickDisplay(const orlet::OlQID& param)
{
    const bool left = isId(param, "sel_gamepad_l") || isId(param, "sel_scmode_l") || isId(param, "sel_reso_l");
    const std::int32_t delta = left ? -1 : 1;
    if (isId(param, "sel_gamepad_l") || isId(param, "sel_gamepad_r")) {
        changed = true;
        padSetting_ = wrapBinary(padSetting_ + delta);
        showPadSetting(padSetting_);
        return true;
    }
    if (isId(param, "sel_scmode_l") || isId(param, "sel_scmode_r")) {
        changed = true;
        screenMode_ = wrapBinary(screenMode_ + delta);
        WindowChangeRequest request;
        request.windowMode = screenMode_ == 0 ? 1 : 0;
        // The answer arrives in a later frame, when the menu may already be gone. The weak token
        // is tested first, so that `this` is used only while the menu still exists.
        dravel::fw::frame::postWindowChange(request,
                                            [this, token = std::weak_ptr<int>(lifeToken_)](const WindowStateRecord&) {
                                                if (!token.expired()) {
                                                    onScreenModeApplied();
                                                }
                                            });
        return true;
    }
    if (!isId(param, "sel_reso_l") && !isId(param, "sel_reso_r")) {
        return false;
    }
    // Sizes are chosen only for a window; full screen keeps the monitor's.
    if (screenMode_ != 1) {
        return false;
    }
    changed = true;
    std::int32_t index = resolution_ + delta;
    // Wraps within what the monitor can show: with a highest row of 2, right from 2 gives 3 and
    // becomes 0, and left from 0 becomes 2.
    if (index < 0) {
        index = highestResolution_;
    } else if (index > highestResolution_) {
        index = 0;
    }
    resolution_ = index;
    const Resolution& r = resolutions()[static_cast<std::size_t>(index)];
    WindowChangeRequest request;
    request.width = r.width;
    request.height = r.height;
    dravel::fw::frame::postWindowChange(request,
                                        [this, token = std::weak_ptr<int>(lifeToken_)](const WindowStateRecord&) {
                                            if (!token.expired()) {
                                                onResolutionApplied();
                                            }
                                        });
    return true;
}

// Only records the choice and locks the input; updateLanguageChange() then opens the question.
// Choosing the current language again drops a pending choice and stays silent.
void MenuConfig::changeLanguage(std::int32_t index)
{
    pendingLanguage_ = -1;
    languageStep_ = 0;
    if (index == language_) {
        return;
    }
    if (index >= 0) {
        pendingLanguage_ = index;
        lockGameInput(true);
    }
    playSe(kSeDecide);
}

// Takes the language change one step per frame: 0 waits for a choice and opens the dialog, 1 waits
// for the answer, 2 closes the dialog, and 3 clears the pending choice. It has to be called each
// frame for the change to move on.
void MenuConfig::updateLanguageChange()
{
    switch (languageStep_) {
    case 0:
        if (pendingLanguage_ >= 0) {
            lockGameInput(false);
            languageDialog_ = MenuApi::openYesNoDialog(layoutName() == "config" ? "string_title_back_warn"
                                                                                : "string_back_title_warn");
            languageStep_ = 1;
        }
        return;
    case 1: {
        const std::int32_t answer = MenuApi::getResult(languageDialog_);
        // A negative result means that there is no answer yet. Of the others, 0 accepts the change
        // and any other value refuses it.
        if (answer < 0) {
            return;
        }
        if (answer != 0) {
            // Putting the old language back on the buttons must not look like a new choice, and
            // onButtonSetChanged() ignores changes while this flag is set.
            refreshing_ = true;
            selectButtonSet(layout(), "btnset_language", language_);
            refreshing_ = false;
            pendingLanguage_ = -1;
        } else {
            // Values outside 0 to 2 fall back to 0, which also keeps the index inside
            // kEngineLanguages.
            language_ = pendingLanguage_ >= 0 && pendingLanguage_ <= 2 ? pendingLanguage_ : 0;
            if (gamedata::cmn::GameDataConfig* cfg = config()) {
                cfg->language = language_;
            }
            setEngineLanguage(kEngineLanguages[language_]);
            // Input is locked again after acceptance, and languageApplied reports the change to
            // the menu's owner.
            lockGameInput(true);
            languageApplied = true;
        }
        languageStep_ = 2;
        return;
    }
    case 2:
        MenuApi::requestClose(languageDialog_);
        languageDialog_ = 0;
        // After acceptance the pending index is still set, so step 3 clears it first; going
        // straight back to 0 would open the dialog again. A refusal has already set it to -1 and
        // returns to 0 directly.
        languageStep_ = pendingLanguage_ >= 0 ? 3 : 0;
        return;
    default:
        pendingLanguage_ = -1;
        languageStep_ = 0;
        return;
    }
}

} // namespace mirel::app::menu
