// The configuration menu's controls: sliders with their minus and plus
// buttons, the switches and presets of the button sets, the per-character
// voice rows with their test voice, the autosave timings and the tab.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/cmn/GameDataAutosave.h"
#include "game/app/gamedata/cmn/GameDataConfig.h"
#include "game/app/gamedata/cmn/GameDataSystem.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuConfig.h"
#include "game/app/menu/MenuConfigTextPreview.h"
#include "game/app/menu/MenuConfig_local.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiSliderComponent.h"
#include "tvn/gui/IGuiTabComponent.h"
#include "tvn/gui/NodeTimeLine.h"

namespace mirel::app::menu {
namespace {

using namespace configmenu;
using gamedata::cmn::GameDataAutosave;
using gamedata::cmn::GameDataConfig;
using tvn::gui::GuiNode;

} // namespace

// The small bias is added before the cast cuts off the fraction, so a value just under a hundredth
// still counts as that hundredth: 0.4999 gives 50, while 0.498 gives 49.
std::int32_t MenuConfig::sliderHundredths(float value)
{
    return static_cast<std::int32_t>((value + 0.00001f + 0.0001f) * 100.0f);
}

// Stays silent while refreshing_ is set, as the menu is then setting its own controls, and while
// the cooldown from the last sound lasts. A drag that reports many values therefore does not start
// a sound for each one.
void MenuConfig::playSliderSound()
{
    if (!refreshing_ && sliderCooldown_ <= 0.0f) {
        playSe(kSeDecide);
        sliderCooldown_ = kSliderSoundSeconds;
    }
}

// Carries a slider's new value to the places that depend on it: the mirror in settings_, the field
// in the configuration data and the number on screen. Volumes are then applied and the sound
// played. Without configuration data the mirror and the text still follow the slider. An unknown
// slider name changes nothing.
void MenuConfig::onSliderChanged(tvn::gui::IGuiSliderComponent* slider, float value)
{
    GuiNode* node = slider != nullptr ? slider->getNode() : nullptr;
    if (node == nullptr) {
        return;
    }
    const std::int32_t d = sliderHundredths(value);
    // The value is stored in whole hundredths, so 0.734 becomes 73 and is kept as 0.73. Mirror,
    // game data and text thus agree on the same number.
    const float stored = static_cast<float>(d) * 0.01f;
    const orlet::OlQID& name = node->getName();
    MIREL_LOG_DEBUG("[%s] val:%.5f  rival:%d", name.c_str(), static_cast<double>(stored), static_cast<int>(d));
    GameDataConfig* cfg = config();
    Settings& s = settings_;
    // A value within the hundredth the mirror holds changes nothing.
    const auto differs = [d](float mirror) { return sliderHundredths(mirror) != d; };
    bool volume = false;
    struct Plain {
        const char* slider;
        const char* text;
        float* mirror;
        float GameDataConfig::*field;
        bool decimal;
        bool textCustom;
        bool soundCustom;
        bool isVolume;
    };
    // Each row ties a slider to its text, its mirror and its configuration field, so a plain
    // slider is added by adding a row. The flags select the decimal text, the preset that turns
    // custom and whether the volumes must be applied again. Master and system are volumes, but
    // moving them leaves the sound preset as it is.
    const Plain plain[] = {
        {"slr_leterspd", "txt_leterspd", &s.textSpeed, &GameDataConfig::fontspeed, false, true, false, false},
        {"slr_letersp2", "txt_letsp2", &s.readTextSpeed, &GameDataConfig::alreadyfontspeed, false, true, false, false},
        {"slr_autotext", "txt_autotext", &s.autoTextSpeed, &GameDataConfig::autofontspeed, true, true, false, false},
        {"slr_autopage", "txt_autopage", &s.autoPageSpeed, &GameDataConfig::autopagespeed, true, true, false, false},
        {"slr_wincol", "txt_wincol", &s.windowOpacity, &GameDataConfig::textbgalpha, false, true, false, false},
        {"slr_master", "txt_master", &s.master, &GameDataConfig::mastervolume, false, false, false, true},
        {"slr_bgm", "txt_bgm", &s.bgm, &GameDataConfig::bgmvolume, false, false, true, true},
        {"slr_voice", "txt_voice", &s.voice, &GameDataConfig::voicevolume, false, false, true, true},
        {"slr_se", "txt_se", &s.se, &GameDataConfig::sevolume, false, false, true, true},
        {"slr_system", "txt_system", &s.system, &GameDataConfig::systemvolume, false, false, false, true},
    };
    bool handled = false;
    for (const Plain& entry : plain) {
        if (!isId(name, entry.slider)) {
            continue;
        }
        // Leaves before anything is marked changed, so setting a slider to the value it already
        // has causes neither a sound nor a switch to the custom preset.
        if (!differs(*entry.mirror)) {
            return;
        }
        *entry.mirror = stored;
        if (cfg != nullptr) {
            cfg->*entry.field = stored;
        }
        // The decimal sliders show tenths of the hundredths: a stored 0.73 appears as 7.3 here and
        // as 73 in the other texts.
        if (entry.decimal) {
            setTextDecimal(layout(), entry.text, static_cast<float>(d) * 0.1f);
        } else {
            setTextInt(layout(), entry.text, d);
        }
        changed = true;
        if (entry.textCustom) {
            markTextCustom();
        } else if (entry.soundCustom) {
            markSoundCustom();
        }
        volume = entry.isVolume;
        handled = true;
        break;
    }
    if (!handled && isId(name, "slr_cv_voice")) {
        const std::int32_t n = voiceRowOf(node);
        // The clamp keeps the index within 0 to kCharacterCount whatever row the node reports; a
        // negative row lands on entry 0. Writing to charavoicelist below is stricter and takes
        // only rows from 1 upward.
        float& mirror = settings_.voiceVolume[static_cast<std::size_t>(std::clamp(n, 0, kCharacterCount))];
        if (!differs(mirror)) {
            return;
        }
        mirror = stored;
        changed = true;
        char text[16];
        std::snprintf(text, sizeof text, "%02d", static_cast<int>(d));
        setTextBelow(rowNodeOf(node), "txt_cv_voice", text);
        if (n >= 1 && n <= kCharacterCount && cfg != nullptr) {
            cfg->charavoicelist[static_cast<std::size_t>(n)] = stored;
        }
        // A test voice that is already playing for this character follows the slider at once,
        // scaled in the same step.
        if (voiceSample_ != nullptr && n == voiceSampleCharacter_) {
            voiceSample_->setVolume(stored * kVoiceTestScale, 0.0f);
        }
        volume = true;
        handled = true;
    }
    if (!handled) {
        return;
    }
    if (volume) {
        applyVolumes();
    }
    playSliderSound();
}

// Moves the matching slider by one hundredth from its mirrored value, for example from 0.50 to
// 0.49 on minus. The mirror is not written here; that is the work of onSliderChanged(). Returns
// false when the parameter names none of these buttons, so that the caller can try the next
// handler.
bool MenuConfig::clickSlider(const orlet::OlQID& param)
{
    const Settings& s = settings_;
    const struct {
        const char* minus;
        const char* plus;
        const char* slider;
        float value;
    } steps[] = {
        {"sel_letspd_min", "sel_letspd_plus", "slr_leterspd", s.textSpeed},
        {"sel_letsp2_min", "sel_letsp2_plus", "slr_letersp2", s.readTextSpeed},
        {"sel_auttxt_min", "sel_auttxt_plus", "slr_autotext", s.autoTextSpeed},
        {"sel_autpag_min", "sel_autpag_plus", "slr_autopage", s.autoPageSpeed},
        {"sel_wincol_min", "sel_wincol_plus", "slr_wincol", s.windowOpacity},
        {"sel_master_min", "sel_master_plus", "slr_master", s.master},
        {"sel_bgm_min", "sel_bgm_plus", "slr_bgm", s.bgm},
        {"sel_voice_min", "sel_voice_plus", "slr_voice", s.voice},
        {"sel_se_min", "sel_se_plus", "slr_se", s.se},
        {"sel_sys_min", "sel_sys_plus", "slr_system", s.system},
    };
    for (const auto& step : steps) {
        if (isId(param, step.minus) || isId(param, step.plus)) {
            setSlider(layout(), step.slider, step.value + (isId(param, step.minus) ? -0.01f : 0.01f));
            return true;
        }
    }
    return false;
}

void MenuConfig::onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t,
                                 std::int32_t)
{
    onButtonClicked(button, param);
}

// Sorts a click by its parameter. The branches that return early see to their own sound, and the
// groups tried at the end share one. The toggle state is read once at the top and is false for a
// null button or one that does not use toggling.
void MenuConfig::onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param)
{
    const bool toggle = button != nullptr && button->isUseToggle() && button->isToggleDown();
    if (isId(param, "sel_configback")) {
        // With the detail page open, back locks the game input instead of asking for the menu to
        // close. In both cases the layout stops taking input, so a second click cannot follow the
        // first.
        if (isDetailOpen()) {
            lockGameInput(true);
        } else {
            closeRequest = true;
        }
        if (layout() != nullptr) {
            layout()->setInputEnabled(false);
        }
        playSe(kSeCancel);
        return;
    }
    if (isId(param, "sel_detail") || isId(param, "sel_detail_back")) {
        if (layout() != nullptr) {
            layout()->setInputEnabled(false);
        }
        playSe(isId(param, "sel_detail") ? kSeDecide : kSeCancel);
        // The page turns when the button's click animation ends; a button
        // without one turns it at once.
        GuiNode* node = button != nullptr ? button->getNode() : nullptr;
        const tvn::gui::NodeTimeLine* timeline = node != nullptr ? node->getTimeLine() : nullptr;
        if (node != nullptr && (timeline == nullptr || timeline->findLabel(orlet::OlQID("on_start")) == nullptr)) {
            onEndAnimation(node, orlet::OlQID("on_start"));
        }
        return;
    }
    // Both buttons do the same for two sets of values: one for the normal text speed, the other
    // for the already read text. The name decides which mirror and which field are written.
    if (isId(param, "sel_letspd_all") || isId(param, "sel_letsp2_all")) {
        changed = true;
        textDisplayChanged = true;
        const bool first = isId(param, "sel_letspd_all");
        (first ? settings_.ignoreLine : settings_.readIgnoreLine) = toggle;
        if (GameDataConfig* cfg = config()) {
            (first ? cfg->ignorelineconfig : cfg->alreadyignorelineconfig) = toggle;
        }
        playSe(kSeDecide);
        return;
    }
    if (isId(param, "sel_svtiming1") || isId(param, "sel_svtiming4") || isId(param, "sel_svtiming5") ||
        isId(param, "sel_svtiming6")) {
        // clickTiming() plays the sound itself, so returning here avoids a second one.
        clickTiming(param, toggle);
        return;
    }
    if (isId(param, "sel_rst_txtspd") || isId(param, "sel_ret_sound") || isId(param, "sel_ret_save")) {
        changed = true;
        // Only notes which of the three resets was asked for; no setting is restored at this
        // point.
        pendingReset_ =
            isId(param, "sel_rst_txtspd") ? kResetText : (isId(param, "sel_ret_sound") ? kResetSound : kResetSave);
        playSe(kSeDecide);
        return;
    }
    // The chain stops at the first handler that takes the click, so one click reaches one handler
    // and plays one sound.
    if (clickDisplay(param) || clickSlider(param) || clickVoiceRow(button, param, toggle)) {
        playSe(kSeDecide);
    }
}

// Sets one autosave timing and keeps the main switch in line with it. The mirror `autosave` holds
// a button index, so 0 means on and 1 means off, and enableautosaveall is its inverse. Any
// parameter other than the three tested names is treated as the exit timing, so callers must pass
// only timing buttons.
void MenuConfig::clickTiming(const orlet::OlQID& param, bool toggle)
{
    Settings& s = settings_;
    const bool scene = isId(param, "sel_svtiming1");
    const bool title = isId(param, "sel_svtiming5");
    const bool jump = isId(param, "sel_svtiming4");
    const std::int32_t bit = scene   ? GameDataAutosave::AUTO_SAVE_TIMING_SCENE
                             : title ? GameDataAutosave::AUTO_SAVE_TIMING_TITLE
                             : jump  ? GameDataAutosave::AUTO_SAVE_TIMING_JUMP
                                     : GameDataAutosave::AUTO_SAVE_TIMING_EXIT;
    bool& timing = scene ? s.timingScene : title ? s.timingTitle : jump ? s.timingJump : s.timingExit;
    changed = true;
    timing = toggle;
    GameDataAutosave* save = autosave();
    if (save != nullptr) {
        setWordBit(save->autosave, bit, toggle);
    }
    bool switched = false;
    // Turning on a timing while autosave is off switches autosave on. In the other direction,
    // autosave goes off when the last timing is cleared; the select and daily timings count too,
    // although no button here sets them.
    if (toggle && s.autosave == 1) {
        s.autosave = 0;
        switched = true;
    } else if (!s.timingScene && !s.timingSelect && !s.timingDaily && !s.timingTitle && !s.timingJump &&
               !s.timingExit && s.autosave == 0) {
        s.autosave = 1;
        switched = true;
    }
    if (switched && save != nullptr) {
        save->enableautosaveall = s.autosave == 0;
    }
    playSe(kSeDecide);
    // The page needs redrawing only when the main switch moved, since the clicked button already
    // shows its own state.
    if (switched) {
        refreshSavePage();
    }
}

// Switches autosave as a whole, with index 0 for on and 1 for off. Going off stores the timings in
// a second group of bits, kRememberedShift higher, and clears them; going on brings them back from
// there. Without autosave data only the mirror changes and the page is refreshed.
void MenuConfig::changeAutosave(std::int32_t index)
{
    Settings& s = settings_;
    const std::int32_t previous = s.autosave;
    changed = true;
    s.autosave = index;
    GameDataAutosave* save = autosave();
    if (save == nullptr) {
        refreshSavePage();
        return;
    }
    save->enableautosaveall = index == 0;
    constexpr std::int32_t shift = GameDataAutosave::kRememberedShift;
    // The order matters: entry i is remembered at bit i + shift, so the jump timing, entry 3, sits
    // at bit 3 + shift. Both loops rely on it, and reordering would change the meaning of data
    // already saved.
    bool* timings[] = {&s.timingScene, &s.timingDaily, &s.timingTitle, &s.timingJump, &s.timingExit};
    // Testing the previous state protects the remembered bits. If off were handled again while
    // already off, the cleared timings would overwrite them.
    if (index == 0 && previous == 1) {
        for (std::int32_t i = 0; i < 5; ++i) {
            *timings[i] = (save->autosave & (1 << (i + shift))) != 0;
        }
        // The live scene bit is written in the two branches, here from its remembered copy; the
        // other four are written together at the end.
        setWordBit(save->autosave, GameDataAutosave::AUTO_SAVE_TIMING_SCENE,
                   (save->autosave & (GameDataAutosave::AUTO_SAVE_TIMING_SCENE << shift)) != 0);
    } else if (index == 1 && previous == 0) {
        for (std::int32_t i = 0; i < 5; ++i) {
            // The timing must be remembered before it is cleared on the next step, or there would
            // be nothing left to restore.
            setWordBit(save->autosave, 1 << (i + shift), *timings[i]);
            *timings[i] = false;
        }
        // This timing has no place in the remembered group, so switching autosave on again does
        // not bring it back.
        s.timingSelect = false;
        setWordBit(save->autosave, GameDataAutosave::AUTO_SAVE_TIMING_SCENE, false);
    }
    setWordBit(save->autosave, GameDataAutosave::AUTO_SAVE_TIMING_DAILY, s.timingDaily);
    setWordBit(save->autosave, GameDataAutosave::AUTO_SAVE_TIMING_TITLE, s.timingTitle);
    setWordBit(save->autosave, GameDataAutosave::AUTO_SAVE_TIMING_JUMP, s.timingJump);
    setWordBit(save->autosave, GameDataAutosave::AUTO_SAVE_TIMING_EXIT, s.timingExit);
    refreshSavePage();
}

// These sets use index 0 for on. The mirror keeps the index, while the game data keeps the
// matching boolean, so the two look inverted. The last branch takes any name not tested before it,
// which for the caller in onButtonSetChanged() is btnset_txtanimb.
void MenuConfig::changeTextSwitch(const orlet::OlQID& set, std::int32_t index)
{
    Settings& s = settings_;
    GameDataConfig* cfg = config();
    const bool on = index == 0;
    if (isId(set, "btnset_autoskip")) {
        s.autoSkip = index;
        if (cfg != nullptr) {
            cfg->autotextskip = on;
        }
    } else if (isId(set, "btnset_textcol")) {
        s.textColor = index;
        if (cfg != nullptr) {
            // Only the lowest bit belongs to this switch. The 64-bit mask clears it and leaves the
            // rest of the word, including its upper half, untouched.
            cfg->textfont = on ? (cfg->textfont | 1) : (cfg->textfont & ~std::int64_t{1});
        }
    } else if (isId(set, "btnset_skip")) {
        s.readSkip = index;
        if (cfg != nullptr) {
            cfg->alreadyskip = on;
        }
    } else if (isId(set, "btnset_txtanima")) {
        s.textEffect = index;
        if (cfg != nullptr) {
            cfg->texteffect = on;
        }
    } else {
        s.readTextEffect = index;
        if (cfg != nullptr) {
            cfg->alreadytexteffect = on;
        }
    }
    changed = true;
    textDisplayChanged = true;
}

// Handles the voice and day-save sets, again with index 0 for on. Returns false for any other name
// before `changed` is set, which lets onButtonSetChanged() leave silently.
bool MenuConfig::changeSoundSwitch(const orlet::OlQID& set, std::int32_t index)
{
    Settings& s = settings_;
    GameDataConfig* cfg = config();
    if (isId(set, "btnset_vcgain")) {
        s.ducking = index;
        if (cfg != nullptr) {
            cfg->setVoiceAutoDucking(index == 0);
        }
    } else if (isId(set, "btnset_vcskip") || isId(set, "btnset_vcauto") || isId(set, "btnset_vcplay")) {
        const bool skip = isId(set, "btnset_vcskip");
        const bool speed = isId(set, "btnset_vcauto");
        (skip ? s.voiceSkip : speed ? s.autoVoiceSpeed : s.autoVoiceWait) = index;
        if (cfg != nullptr) {
            // The three voice switches share one flag word, so only the bit of the chosen switch
            // is rewritten.
            setWordBit(cfg->soundflag,
                       skip    ? GameDataConfig::kSoundVoiceSkip
                       : speed ? GameDataConfig::kSoundAutoVoiceSpeed
                               : GameDataConfig::kSoundAutoVoiceWait,
                       index == 0);
        }
    } else if (isId(set, "btnset_daysave")) {
        s.daySave = index != 0 ? 1 : 0;
        if (GameDataAutosave* save = autosave()) {
            save->daylinesave = index == 0;
        }
    } else {
        return false;
    }
    changed = true;
    return true;
}

// Routes a button set's new selection to its handler. Nothing happens when the index stays the
// same or while refreshing_ is set; without the latter, the menu's own updates, such as putting
// the language back after a refusal, would count as choices by the player.
void MenuConfig::onButtonSetChanged(tvn::gui::IGuiNode* set, std::int32_t oldIndex, std::int32_t newIndex)
{
    const GuiNode* node = set != nullptr ? set->getNode() : nullptr;
    if (node == nullptr || oldIndex == newIndex || refreshing_) {
        return;
    }
    const orlet::OlQID& name = node->getName();
    if (isId(name, "btnset_language")) {
        // The language takes its own path: changeLanguage() plays the sound, and the choice still
        // has to be confirmed, so `changed` is not set here.
        changeLanguage(newIndex);
        return;
    }
    if (isId(name, "btnset_txtspd")) {
        changed = true;
        applyTextPreset(newIndex);
    } else if (isId(name, "btnset_sound")) {
        changed = true;
        applySoundPreset(newIndex);
    } else if (isId(name, "btnset_save")) {
        changeAutosave(newIndex);
    } else if (isId(name, "btnset_autoskip") || isId(name, "btnset_textcol") || isId(name, "btnset_skip") ||
               isId(name, "btnset_txtanima") || isId(name, "btnset_txtanimb")) {
        changeTextSwitch(name, newIndex);
    } else if (!changeSoundSwitch(name, newIndex)) {
        return;
    }
    playSe(kSeDecide);
}

// Tab 0 owns the text previews, so they are stopped on every change and started again only when it
// is selected. A refresh can change tabs without a sound.
void MenuConfig::onTabChanged(tvn::gui::IGuiNode* tab, std::int32_t, std::int32_t newIndex)
{
    if (!refreshing_) {
        playSe(kSeDecide);
    }
    suppressFocusSound_ = true;
    startPreviews(false);
    if (newIndex == 0) {
        startPreviews(true);
        return;
    }
    GuiNode* tabNode = tab != nullptr ? tab->getNode() : nullptr;
    tvn::gui::IGuiTabComponent* face = tabNode != nullptr ? tabNode->asTabFace() : nullptr;
    tvn::gui::IGuiNode* page = face != nullptr ? face->getPage(newIndex) : nullptr;
    GuiNode* pageNode = page != nullptr ? page->getNode() : nullptr;
    if (pageNode == nullptr) {
        return;
    }
    // Puts the new page back to its starting view, with the first scroll view shown from the top
    // and the second hidden, however the page was left.
    MenuApi::setVisible(pageNode, "scrollview1", true);
    MenuApi::setVisible(pageNode, "scrollview2", false);
    if (tvn::gui::IGuiScrollviewComponent* scroll = MenuApi::findScrollviewNode(pageNode, "scrollview1")) {
        scroll->setScrollPosition(0.0f, 0.0f);
    }
}

} // namespace mirel::app::menu
