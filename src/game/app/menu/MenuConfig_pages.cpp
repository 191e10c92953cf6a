// The configuration menu's pages: the mirror loaded from the settings, the
// four page refreshes, the text and sound presets with the custom preset
// they fall back to, and the three resets to the table defaults.
#include <cstdio>
#include <functional>
#include <string>

#include "dravel/fw/config/DravelConfig.h"
#include "game/app/gamedata/cmn/GameDataAutosave.h"
#include "game/app/gamedata/cmn/GameDataConfig.h"
#include "game/app/gamedata/cmn/GameDataSystem.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuConfig.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuConfig_local.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"

namespace mirel::app::menu {
namespace {

using namespace configmenu;
using gamedata::cmn::GameDataAutosave;
using gamedata::cmn::GameDataConfig;
using view::layoutnodes::numbered;

// The position is the preset number, 0 to 2. Preset 3, the custom one, has no prefix because its
// values come from the config and not from the table.
constexpr const char* kTextPrefixes[] = {"cnf_fst_", "cnf_nml_", "cnf_slw_"};
// Only the middle prefix is shared with the text presets, and it is the one that both the text and
// the sound reset fall back to as preset 1.
constexpr const char* kSoundPrefixes[] = {"cnf_vic_", "cnf_nml_", "cnf_bgm_"};

// Joins the two parts into a row label, for example "cnf_nml_" and "autotext" into
// "cnf_nml_autotext". A missing row gives 0. The joined string lives until the look-up has
// returned, so its c_str() stays valid for the call.
float prefixed(const char* prefix, const char* name)
{
    return constFloat((std::string(prefix) + name).c_str());
}

// A reset's on/off index: off only when the row holds 0.
std::int32_t defaultIndex(const char* label)
{
    // The presence test is needed because constInt gives 0 for a missing row too, which would
    // otherwise read as off. A missing row gives index 0 (on), a row of 0 gives 1, a row of 1
    // gives 0.
    return constPresent(label) && constInt(label) == 0 ? 1 : 0;
}

// Here a missing row counts as off, the opposite of defaultIndex, and the result is a plain bool
// for toggles rather than a button index.
bool defaultOn(const char* label)
{
    return constInt(label) != 0;
}

std::int32_t hundredths(float value)
{
    return static_cast<std::int32_t>((value + 0.0001f) * 100.0f);
}

// Takes a bit number, unlike setWordBit, which takes a ready mask: bit 3 gives the mask 8. The 1
// is widened to 64 bits before the shift so that bits above 31 can be reached. The bit must lie
// within 0 to 63, and the other bits keep their state.
void setBit64(std::int64_t& word, std::int32_t bit, bool on)
{
    const std::int64_t mask = std::int64_t{1} << bit;
    word = on ? (word | mask) : (word & ~mask);
}

} // namespace

// Copies the stored settings into settings_, which the page refreshes then read. On/off options
// become button indices with 0 for on, the reverse of what the write methods do. If the config or
// the autosave record is missing, its part of the mirror keeps what it held.
void MenuConfig::loadSettings()
{
    Settings& s = settings_;
    if (const GameDataConfig* cfg = config()) {
        s.textPreset = cfg->basetext;
        s.soundPreset = cfg->basesound;
        s.textCustomPresent = cfg->basetextcustom;
        s.soundCustomPresent = cfg->basesoundcustom;
        s.textSpeed = cfg->fontspeed;
        s.readTextSpeed = cfg->alreadyfontspeed;
        s.autoTextSpeed = cfg->autofontspeed;
        s.autoPageSpeed = cfg->autopagespeed;
        s.windowOpacity = cfg->textbgalpha;
        s.autoSkip = indexOf(cfg->autotextskip);
        // Only bit 0 of textfont carries the colour choice; writeTextSettings sets the same bit
        // back.
        s.textColor = indexOf((cfg->textfont & 1) != 0);
        s.readSkip = indexOf(cfg->alreadyskip);
        s.textEffect = indexOf(cfg->texteffect);
        s.readTextEffect = indexOf(cfg->alreadytexteffect);
        // Each voice option is one mask in soundflag, and a set bit becomes index 0.
        s.ducking = indexOf((cfg->soundflag & GameDataConfig::kSoundVoiceDucking) != 0);
        s.voiceSkip = indexOf((cfg->soundflag & GameDataConfig::kSoundVoiceSkip) != 0);
        s.autoVoiceSpeed = indexOf((cfg->soundflag & GameDataConfig::kSoundAutoVoiceSpeed) != 0);
        s.autoVoiceWait = indexOf((cfg->soundflag & GameDataConfig::kSoundAutoVoiceWait) != 0);
        s.ignoreLine = cfg->ignorelineconfig;
        s.readIgnoreLine = cfg->alreadyignorelineconfig;
        s.master = cfg->mastervolume;
        s.bgm = cfg->bgmvolume;
        s.voice = cfg->voicevolume;
        s.se = cfg->sevolume;
        s.system = cfg->systemvolume;
        // Characters count from 1, so the arrays need kCharacterCount + 1 slots and slot 0 is left
        // alone here. Bit i of voiceonoff belongs to character i: a word of 6 switches on
        // characters 1 and 2.
        for (std::int32_t i = 1; i <= kCharacterCount; ++i) {
            s.voiceVolume[static_cast<std::size_t>(i)] = cfg->charavoicelist[static_cast<std::size_t>(i)];
            s.voiceOn[static_cast<std::size_t>(i)] = ((cfg->voiceonoff >> i) & 1) != 0;
        }
        // Once languageApplied is set, a reload keeps the menu's own pad, language and resolution
        // values instead of taking the stored ones. The screen mode below follows the same rule.
        if (!languageApplied) {
            padSetting_ = cfg->gamepad;
            language_ = cfg->language;
            resolution_ = cfg->resolution;
        }
    }
    if (const GameDataAutosave* save = autosave()) {
        s.autosave = indexOf(save->enableautosaveall);
        // The timings stay bools because they drive toggle buttons, while the two on/off sets of
        // the save page use indices.
        s.timingScene = (save->autosave & GameDataAutosave::AUTO_SAVE_TIMING_SCENE) != 0;
        s.timingDaily = (save->autosave & GameDataAutosave::AUTO_SAVE_TIMING_DAILY) != 0;
        s.timingTitle = (save->autosave & GameDataAutosave::AUTO_SAVE_TIMING_TITLE) != 0;
        s.timingJump = (save->autosave & GameDataAutosave::AUTO_SAVE_TIMING_JUMP) != 0;
        s.timingExit = (save->autosave & GameDataAutosave::AUTO_SAVE_TIMING_EXIT) != 0;
        s.daySave = indexOf(save->daylinesave);
    }
    if (!languageApplied) {
        // The window's own state, not the stored `screen`.
        dravel::fw::frame::WindowStateRecord window;
        // The record is read only if the query succeeded. Index 0 is fullscreen; a windowed state
        // and a failed query both give 1.
        screenMode_ = dravel::fw::frame::queryWindowState(window) && window.fullscreen ? 0 : 1;
    }
}

// Pushes the mirror into the controls without changing any setting. refreshing_ stays on for the
// whole pass so that a control reporting its new state is not taken for the player's move by
// markCustom.
void MenuConfig::refreshBasicPage()
{
    tvn::gui::GuiMenu* menu = layout();
    refreshing_ = true;
    selectButtonSet(menu, "btnset_txtspd", settings_.textPreset);
    selectButtonSet(menu, "btnset_sound", settings_.soundPreset);
    selectButtonSet(menu, "btnset_save", settings_.autosave);
    selectButtonSet(menu, "btnset_language", language_);
    // The fourth button of each preset set is the custom preset, index 3, and shows only once
    // custom values have been stored.
    setVisible(menu, "btn_txtspd4", settings_.textCustomPresent);
    setVisible(menu, "btn_sound4", settings_.soundCustomPresent);
    showPadSetting(padSetting_);
    showScreenMode(screenMode_);
    // Screen mode 0 is fullscreen, so the resolution choice is locked there and open in a window.
    lockResolution(screenMode_ == 0);
    showResolution(resolution_);
    tvn::gui::GuiNode* basic = findChild("menu_basic");
    for (const char* name : {"btnset_scmode", "btnset_reso", "text_screenmode", "text_screensize"}) {
        MenuApi::setVisible(basic, name, true);
    }
    refreshing_ = false;
}

// Brings every control of the text page in line with settings_. Callers change the mirror first
// and then call this, as applyTextPreset and resetTextPage do.
void MenuConfig::refreshTextPage()
{
    tvn::gui::GuiMenu* menu = layout();
    const Settings& s = settings_;
    refreshing_ = true;
    selectButtonSet(menu, "btnset_txtspd", s.textPreset);
    // The two letter speeds run up to 2.5, so their numbers can reach 250. The range is set before
    // the value that has to lie in it.
    setSliderRange(menu, "slr_leterspd", 0.0f, 2.5f);
    setSliderRange(menu, "slr_letersp2", 0.0f, 2.5f);
    setSlider(menu, "slr_leterspd", s.textSpeed);
    setSlider(menu, "slr_letersp2", s.readTextSpeed);
    setTextInt(menu, "txt_leterspd", hundredths(s.textSpeed));
    setTextInt(menu, "txt_letsp2", hundredths(s.readTextSpeed));
    setSlider(menu, "slr_autotext", s.autoTextSpeed);
    setSlider(menu, "slr_autopage", s.autoPageSpeed);
    // The automatic speeds are shown in tenths of the hundredths: 0.85 gives 85 and shows as 8.5.
    // Cutting to hundredths first means 0.856 also shows 8.5 and is not rounded up to 8.6.
    setTextDecimal(menu, "txt_autotext", static_cast<float>(hundredths(s.autoTextSpeed)) * 0.1f);
    setTextDecimal(menu, "txt_autopage", static_cast<float>(hundredths(s.autoPageSpeed)) * 0.1f);
    setSlider(menu, "slr_wincol", s.windowOpacity);
    setTextInt(menu, "txt_wincol", hundredths(s.windowOpacity));
    selectButtonSet(menu, "btnset_autoskip", s.autoSkip);
    selectButtonSet(menu, "btnset_textcol", s.textColor);
    selectButtonSet(menu, "btnset_skip", s.readSkip);
    selectButtonSet(menu, "btnset_txtanima", s.textEffect);
    selectButtonSet(menu, "btnset_txtanimb", s.readTextEffect);
    setToggle(menu, "btn_letspd_all", s.ignoreLine);
    setToggle(menu, "btn_letspd2_all", s.readIgnoreLine);
    refreshing_ = false;
}

// Only the voice rows use afterReset, to choose their icon animation; the rest of the page is
// filled the same way either way.
void MenuConfig::refreshSoundPage(bool afterReset)
{
    tvn::gui::GuiMenu* menu = layout();
    const Settings& s = settings_;
    refreshing_ = true;
    selectButtonSet(menu, "btnset_sound", s.soundPreset);
    // Pairs each slider with its text so both are fed from one value. A volume of 0.7 puts the
    // slider at 0.7 and the text at 70.
    const struct {
        const char* slider;
        const char* text;
        float value;
    } volumes[] = {{"slr_master", "txt_master", s.master},
                   {"slr_bgm", "txt_bgm", s.bgm},
                   {"slr_voice", "txt_voice", s.voice},
                   {"slr_se", "txt_se", s.se},
                   {"slr_system", "txt_system", s.system}};
    for (const auto& volume : volumes) {
        setSlider(menu, volume.slider, volume.value);
        setTextInt(menu, volume.text, hundredths(volume.value));
    }
    selectButtonSet(menu, "btnset_vcgain", s.ducking);
    selectButtonSet(menu, "btnset_vcskip", s.voiceSkip);
    selectButtonSet(menu, "btnset_vcauto", s.autoVoiceSpeed);
    selectButtonSet(menu, "btnset_vcplay", s.autoVoiceWait);
    tvn::gui::GuiNode* detail = findChild("menu_detail");
    MenuApi::setVisible(detail, "scrollview1", true);
    MenuApi::setVisible(detail, "scrollview2", false);
    // The rows are looked up below the first scroll view only, the one just made visible.
    tvn::gui::GuiNode* rows = MenuApi::findNode(detail, "scrollview1");
    for (std::int32_t i = 1; i <= kCharacterCount; ++i) {
        // Row names carry two digits, so character 1 is cv_01. A character without a row in the
        // layout is skipped.
        if (tvn::gui::GuiNode* row = MenuApi::findNode(rows, numbered("cv_%02d", i).c_str())) {
            refreshVoiceRow(*row, i, afterReset);
        }
    }
    refreshing_ = false;
}

// Fills one character's row from the mirror. Whether the character is available comes from
// voiceHeard, apart from the player's own on/off choice, and an unavailable row shows as disabled
// whatever that choice is. Relies on the caller for the refreshing_ guard, and character must be a
// valid index into the voice arrays.
void MenuConfig::refreshVoiceRow(tvn::gui::GuiNode& row, std::int32_t character, bool afterReset)
{
    const bool available = voiceHeard(character);
    const bool on = settings_.voiceOn[static_cast<std::size_t>(character)];
    const float volume = settings_.voiceVolume[static_cast<std::size_t>(character)];
    MenuApi::setVisible(&row, "cv_icon", false);
    if (tvn::gui::GuiNode* icon = MenuApi::findNode(&row, "cv_icon_00")) {
        if (available) {
            // After a reset an icon that is on plays "on_stop", otherwise "on_start"; an icon that
            // is off plays "off" in both cases.
            icon->playAnimation(orlet::OlQID(on ? (afterReset ? "on_stop" : "on_start") : "off"));
        } else {
            icon->playAnimation(orlet::OlQID("disable"));
        }
        // The toggle state is left untouched on an unavailable row, whose icon shows only the
        // disabled look.
        if (tvn::gui::IGuiButtonComponent* button = icon->asButtonFace(); button != nullptr && available) {
            button->setToggleDown(on, false);
        }
    }
    // Down means the voice is on. An unavailable row is also put down, even if its stored choice
    // is off.
    setToggleBelow(&row, "btn_cv_mute", !available || on);
    MenuApi::setImage(&row, "cv_chara_a", numbered("07_cv_%02da", character).c_str());
    MenuApi::setImage(&row, "cv_name_a", numbered("07_cv_%02db", character).c_str());
    MenuApi::setSliderValue(&row, "slr_cv_voice", volume);
    // At least two digits are shown: 0.05 gives "05", 0.7 gives "70" and 1.0 gives "100".
    setTextBelow(&row, "txt_cv_voice", numbered("%02d", hundredths(volume)));
    // Turns off the whole row for a character that is not available, not just its icon.
    row.setEnabled(available);
}

void MenuConfig::refreshSavePage()
{
    tvn::gui::GuiMenu* menu = layout();
    const Settings& s = settings_;
    refreshing_ = true;
    selectButtonSet(menu, "btnset_save", s.autosave);
    // The button numbers follow the layout and not the order of the fields elsewhere: 3 is daily,
    // 4 is jump and 5 is title.
    setToggle(menu, "btn_svtiming1", s.timingScene);
    setToggle(menu, "btn_svtiming2", s.timingSelect);
    setToggle(menu, "btn_svtiming3", s.timingDaily);
    setToggle(menu, "btn_svtiming4", s.timingJump);
    setToggle(menu, "btn_svtiming5", s.timingTitle);
    setToggle(menu, "btn_svtiming6", s.timingExit);
    selectButtonSet(menu, "btnset_daysave", s.daySave);
    refreshing_ = false;
}

// Stores the text page's part of the mirror in one go, turning index 0 back into true. The custom
// preset's own fields are left out; markTextCustom fills those, so choosing a table preset does
// not overwrite them.
void MenuConfig::writeTextSettings()
{
    GameDataConfig* cfg = config();
    if (cfg == nullptr) {
        return;
    }
    const Settings& s = settings_;
    cfg->basetext = s.textPreset;
    cfg->fontspeed = s.textSpeed;
    cfg->alreadyfontspeed = s.readTextSpeed;
    cfg->autofontspeed = s.autoTextSpeed;
    cfg->autopagespeed = s.autoPageSpeed;
    cfg->autotextskip = s.autoSkip == 0;
    // Changes bit 0 alone, since textfont may carry other bits that must survive.
    setBit64(cfg->textfont, 0, s.textColor == 0);
    cfg->textbgalpha = s.windowOpacity;
    cfg->alreadyskip = s.readSkip == 0;
    cfg->texteffect = s.textEffect == 0;
    cfg->alreadytexteffect = s.readTextEffect == 0;
    cfg->ignorelineconfig = s.ignoreLine;
    cfg->alreadyignorelineconfig = s.readIgnoreLine;
}

// Stores the sound page's volumes and options, but not the voices of single characters;
// resetSoundPage writes those itself. The output does not change until applyVolumes runs.
void MenuConfig::writeSoundSettings()
{
    GameDataConfig* cfg = config();
    if (cfg == nullptr) {
        return;
    }
    const Settings& s = settings_;
    cfg->basesound = s.soundPreset;
    cfg->mastervolume = s.master;
    cfg->bgmvolume = s.bgm;
    cfg->voicevolume = s.voice;
    cfg->sevolume = s.se;
    cfg->systemvolume = s.system;
    // Ducking goes through the config's own setter, while the other voice options are written
    // straight into soundflag.
    cfg->setVoiceAutoDucking(s.ducking == 0);
    setWordBit(cfg->soundflag, GameDataConfig::kSoundVoiceSkip, s.voiceSkip == 0);
    setWordBit(cfg->soundflag, GameDataConfig::kSoundAutoVoiceSpeed, s.autoVoiceSpeed == 0);
    setWordBit(cfg->soundflag, GameDataConfig::kSoundAutoVoiceWait, s.autoVoiceWait == 0);
}

// Loads the four speeds of a preset, then stores them and redraws the page. Presets 0 to 2 come
// from the table and 3 from the custom values in the config. With another number, or with 3 and no
// config, the speeds stay as they are but the number is still taken over. Opacity, colour and skip
// options belong to no preset.
void MenuConfig::applyTextPreset(std::int32_t preset)
{
    Settings& s = settings_;
    s.textPreset = preset;
    // The bounds also keep the index inside the three prefixes.
    if (preset >= 0 && preset <= 2) {
        const char* prefix = kTextPrefixes[preset];
        s.textSpeed = prefixed(prefix, "textspeed");
        s.readTextSpeed = prefixed(prefix, "alreadytxtspd");
        s.autoTextSpeed = prefixed(prefix, "autotext");
        s.autoPageSpeed = prefixed(prefix, "autopage");
    } else if (const GameDataConfig* cfg = config(); cfg != nullptr && preset == 3) {
        s.textSpeed = cfg->customfontspeed;
        s.readTextSpeed = cfg->customalreadyfontspeed;
        s.autoTextSpeed = cfg->customautofontspeed;
        s.autoPageSpeed = cfg->customautopagespeed;
    }
    writeTextSettings();
    refreshTextPage();
}

// Works like applyTextPreset for the bgm, voice and se volumes; master and system are not part of
// a preset and keep their values.
void MenuConfig::applySoundPreset(std::int32_t preset)
{
    Settings& s = settings_;
    s.soundPreset = preset;
    GameDataConfig* cfg = config();
    if (preset >= 0 && preset <= 2) {
        const char* prefix = kSoundPrefixes[preset];
        s.bgm = prefixed(prefix, "soundbgm");
        s.voice = prefixed(prefix, "soundvoice");
        s.se = prefixed(prefix, "soundse");
    } else if (cfg != nullptr && preset == 3) {
        s.bgm = cfg->custombgmvolume;
        s.voice = cfg->customvoicevolume;
        s.se = cfg->customsevolume;
    }
    // The order matters: the volumes must be in the config before applyVolumes puts the settings
    // onto the sound categories.
    writeSoundSettings();
    applyVolumes();
    refreshSoundPage(false);
}

// Moving a control of a preset makes the settings the custom preset: the
// preset switches (its button shown and selected, without the selection's
// own handling) and `copy` stores the values as the custom ones. While the
// menu refreshes, only a custom preset keeps its copy current.
void MenuConfig::markCustom(std::int32_t& preset, std::int32_t& stored, bool& present, const char* button,
                            const char* set, const std::function<void()>& copy)
{
    // Getting past this with a preset other than 3 means refreshing_ was false, which is why the
    // switch below may simply set it back to false at the end.
    if (refreshing_ && preset != 3) {
        return;
    }
    // Taken before preset is overwritten, because the step after the copy still has to know
    // whether a switch took place.
    const bool switching = preset != 3;
    if (switching) {
        refreshing_ = true;
        // Both are references, one into the mirror and one into the config, so the screen and the
        // stored settings change together.
        preset = 3;
        stored = 3;
    }
    // The copy reads the mirror, so the moved control's new value must already be in settings_
    // when this method is called.
    copy();
    present = true;
    if (switching) {
        setVisible(layout(), button, true);
        selectButtonSet(layout(), set, 3);
        refreshing_ = false;
    }
}

// Hands markCustom the text page's fields and the copy of its four speeds. The null test has to
// come first because cfg->basetext is passed by reference. The copy captures s by reference too,
// which holds because markCustom runs it before returning.
void MenuConfig::markTextCustom()
{
    GameDataConfig* cfg = config();
    if (cfg == nullptr) {
        return;
    }
    const Settings& s = settings_;
    markCustom(settings_.textPreset, cfg->basetext, settings_.textCustomPresent, "btn_txtspd4", "btnset_txtspd",
               [cfg, &s] {
                   cfg->customfontspeed = s.textSpeed;
                   cfg->customalreadyfontspeed = s.readTextSpeed;
                   cfg->customautofontspeed = s.autoTextSpeed;
                   cfg->customautopagespeed = s.autoPageSpeed;
                   cfg->basetextcustom = true;
               });
}

// The sound counterpart copies bgm, voice and se only, the same three volumes that
// applySoundPreset reads back for preset 3.
void MenuConfig::markSoundCustom()
{
    GameDataConfig* cfg = config();
    if (cfg == nullptr) {
        return;
    }
    const Settings& s = settings_;
    markCustom(settings_.soundPreset, cfg->basesound, settings_.soundCustomPresent, "btn_sound4", "btnset_sound",
               [cfg, &s] {
                   cfg->custombgmvolume = s.bgm;
                   cfg->customvoicevolume = s.voice;
                   cfg->customsevolume = s.se;
                   cfg->basesoundcustom = true;
               });
}

// Returns the page to preset 1 and the table defaults, then stores and redraws. Custom values in
// the config are not cleared, so preset 3 can still be chosen afterwards.
void MenuConfig::resetTextPage()
{
    Settings& s = settings_;
    s.textPreset = 1;
    // These are the same cnf_nml_ rows that applyTextPreset(1) would read, so the speeds match the
    // selected button.
    s.textSpeed = constFloat("cnf_nml_textspeed");
    s.readTextSpeed = constFloat("cnf_nml_alreadytxtspd");
    s.autoTextSpeed = constFloat("cnf_nml_autotext");
    s.autoPageSpeed = constFloat("cnf_nml_autopage");
    s.windowOpacity = constFloat("cnf_txt_windowalpha");
    s.autoSkip = defaultIndex("cnf_txt_autoskip");
    s.textColor = defaultIndex("cnf_txt_textcolor");
    s.readSkip = defaultIndex("cnf_txt_alreadyskip");
    s.textEffect = defaultIndex("cnf_txt_effect");
    s.readTextEffect = defaultIndex("cnf_txt_alreadyeffect");
    // Without a row these two toggles end up off, whereas the indices above end up on.
    s.ignoreLine = defaultOn("cnf_txt_ignoreline");
    s.readIgnoreLine = defaultOn("cnf_txt_alreadyignoreline");
    writeTextSettings();
    refreshTextPage();
}

// Resets preset, options, volumes and the voices of all characters. It stores everything before
// applying the volumes and redraws last.
void MenuConfig::resetSoundPage()
{
    Settings& s = settings_;
    s.soundPreset = 1;
    s.master = constFloat("cnf_snd_soundmaster");
    s.bgm = constFloat("cnf_nml_soundbgm");
    s.voice = constFloat("cnf_nml_soundvoice");
    s.se = constFloat("cnf_nml_soundse");
    s.system = constFloat("cnf_nml_soundsystem");
    s.ducking = defaultIndex("cnf_snd_voiceagin");
    s.voiceSkip = defaultIndex("cnf_snd_voiceskip");
    s.autoVoiceSpeed = defaultIndex("cnf_snd_auto_voice_spd");
    s.autoVoiceWait = defaultIndex("cnf_snd_auto_voice_wait");
    // Starts at 0 and so fills slot 0 of the mirror as well; only slots from 1 upwards reach the
    // config below. The number in the label is not padded, so character 1 reads
    // cnf_character_voice_vol_1.
    for (std::int32_t i = 0; i <= kCharacterCount; ++i) {
        s.voiceVolume[static_cast<std::size_t>(i)] = constFloat(numbered("cnf_character_voice_vol_%d", i).c_str());
        // A non-zero row switches the voice on; a missing row or 0 switches it off.
        s.voiceOn[static_cast<std::size_t>(i)] = defaultOn(numbered("cnf_character_voice_mute_%d", i).c_str());
    }
    writeSoundSettings();
    if (GameDataConfig* cfg = config()) {
        for (std::int32_t i = 1; i <= kCharacterCount; ++i) {
            cfg->charavoicelist[static_cast<std::size_t>(i)] = s.voiceVolume[static_cast<std::size_t>(i)];
            // Writes one bit per character and leaves bit 0 of the word as it was.
            setBit64(cfg->voiceonoff, i, s.voiceOn[static_cast<std::size_t>(i)]);
        }
    }
    applyVolumes();
    // Passing true makes the icons that are on play "on_stop" instead of "on_start".
    refreshSoundPage(true);
}

void MenuConfig::resetSavePage()
{
    Settings& s = settings_;
    s.autosave = defaultIndex("cnf_autosave");
    s.timingScene = defaultOn("cnf_autosave_scene");
    s.timingSelect = defaultOn("cnf_autosave_select");
    s.timingDaily = defaultOn("cnf_autosave_daily");
    s.timingTitle = defaultOn("cnf_autosave_title");
    s.timingJump = defaultOn("cnf_autosave_jump");
    s.timingExit = defaultOn("cnf_autosave_exit");
    s.daySave = defaultIndex("cnf_autosave_daysave");
    if (GameDataAutosave* save = autosave()) {
        // The main switch is stored apart from the timings, so turning autosave off does not clear
        // the timing bits.
        save->enableautosaveall = s.autosave == 0;
        // These constants are masks, and setWordBit leaves the other bits of the word alone.
        setWordBit(save->autosave, GameDataAutosave::AUTO_SAVE_TIMING_SCENE, s.timingScene);
        setWordBit(save->autosave, GameDataAutosave::AUTO_SAVE_TIMING_DAILY, s.timingDaily);
        setWordBit(save->autosave, GameDataAutosave::AUTO_SAVE_TIMING_TITLE, s.timingTitle);
        setWordBit(save->autosave, GameDataAutosave::AUTO_SAVE_TIMING_JUMP, s.timingJump);
        setWordBit(save->autosave, GameDataAutosave::AUTO_SAVE_TIMING_EXIT, s.timingExit);
        save->daylinesave = s.daySave == 0;
    }
    refreshSavePage();
}

bool MenuConfig::voiceHeard(std::int32_t character) const
{
    const gamedata::cmn::GameDataSystem* system = systemData();
    // The range test comes before the shift, so a number outside 1 to kCharacterCount never
    // becomes a shift count. Bit n belongs to character n: a word of 4 marks only character 2.
    const bool heard = system != nullptr && character >= 1 && character <= kCharacterCount &&
                       ((system->charavoice >> character) & 1u) != 0;
    // The debug setting is asked only when the record says no, and it then makes every character
    // available, even without system data.
    return heard || dravel::fw::util::DravelConfig::getAppBool("debug_open_config_character_voice", false);
}

} // namespace mirel::app::menu
