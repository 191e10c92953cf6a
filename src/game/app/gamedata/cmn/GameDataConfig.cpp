#include "game/app/gamedata/cmn/GameDataConfig.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <string>
#include <variant>

#include <jansson.h>

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/util/Language.h"
#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::gamedata::cmn {
namespace {

using ConfigCharaVoiceList = decltype(GameDataConfig::charavoicelist);
using ConfigMemberPointer =
    std::variant<std::int64_t GameDataConfig::*, std::int32_t GameDataConfig::*, bool GameDataConfig::*,
                 float GameDataConfig::*, ConfigCharaVoiceList GameDataConfig::*>;

// What a stored number of a setting may be. The settings text is outside
// data: every number is held to its setting's range as it is read, so no
// reader of a member meets a value its conversions cannot take.
struct SettingRange {
    double min;
    double max;
};

// Volumes and the message window's levels are fractions of full.
constexpr SettingRange kFractionRange{0.0, 1.0};
// The text speed sliders go from 0 to 2.5.
constexpr SettingRange kTextSpeedRange{0.0, 2.5};
// The auto speeds' sliders take their range from the layout; a wait of
// 100 s (10 in units of 10 s) is beyond any of them.
constexpr SettingRange kAutoSpeedRange{0.0, 10.0};
// The presets 0 to 2 and the custom set 3.
constexpr SettingRange kPresetRange{0.0, 3.0};

struct ConfigMember {
    const char* key;
    ConfigMemberPointer pointer;
    // Null for the bit sets, the carried values and the enumerations, which
    // are checked after reading with a warning.
    const SettingRange* range = nullptr;
};

// The JSON keys in the order the section is written (and read: "soundflag"
// and the enumerations are acted on only after every key has been read).
const ConfigMember kConfigMembers[] = {
    {"textfont", &GameDataConfig::textfont},
    {"voiceonoff", &GameDataConfig::voiceonoff},
    {"textbg", &GameDataConfig::textbg},
    {"basetext", &GameDataConfig::basetext, &kPresetRange},
    {"basesound", &GameDataConfig::basesound, &kPresetRange},
    {"basetextcustom", &GameDataConfig::basetextcustom},
    {"basesoundcustom", &GameDataConfig::basesoundcustom},
    {"mastervolume", &GameDataConfig::mastervolume, &kFractionRange},
    {"bgmvolume", &GameDataConfig::bgmvolume, &kFractionRange},
    {"voicevolume", &GameDataConfig::voicevolume, &kFractionRange},
    {"sevolume", &GameDataConfig::sevolume, &kFractionRange},
    {"systemvolume", &GameDataConfig::systemvolume, &kFractionRange},
    {"charavoicelist", &GameDataConfig::charavoicelist, &kFractionRange},
    {"soundflag", &GameDataConfig::soundflag},
    {"fontspeed", &GameDataConfig::fontspeed, &kTextSpeedRange},
    {"alreadyfontspeed", &GameDataConfig::alreadyfontspeed, &kTextSpeedRange},
    {"fontread", &GameDataConfig::fontread, &kFractionRange},
    {"autofontspeed", &GameDataConfig::autofontspeed, &kAutoSpeedRange},
    {"autopagespeed", &GameDataConfig::autopagespeed, &kAutoSpeedRange},
    {"autotextskip", &GameDataConfig::autotextskip},
    {"textbgalpha", &GameDataConfig::textbgalpha, &kFractionRange},
    {"alreadyskip", &GameDataConfig::alreadyskip},
    {"texteffect", &GameDataConfig::texteffect},
    {"alreadytexteffect", &GameDataConfig::alreadytexteffect},
    {"ignorelineconfig", &GameDataConfig::ignorelineconfig},
    {"alreadyignorelineconfig", &GameDataConfig::alreadyignorelineconfig},
    {"gamepad", &GameDataConfig::gamepad},
    {"language", &GameDataConfig::language},
    {"screen", &GameDataConfig::screen},
    {"resolution", &GameDataConfig::resolution},
    {"customfontspeed", &GameDataConfig::customfontspeed, &kTextSpeedRange},
    {"customalreadyfontspeed", &GameDataConfig::customalreadyfontspeed, &kTextSpeedRange},
    {"customautofontspeed", &GameDataConfig::customautofontspeed, &kAutoSpeedRange},
    {"customautopagespeed", &GameDataConfig::customautopagespeed, &kAutoSpeedRange},
    {"custombgmvolume", &GameDataConfig::custombgmvolume, &kFractionRange},
    {"customvoicevolume", &GameDataConfig::customvoicevolume, &kFractionRange},
    {"customsevolume", &GameDataConfig::customsevolume, &kFractionRange},
};

// NaN, which no JSON text holds, takes the lower limit like a value of
// another type.
double holdToRange(const SettingRange* range, double value)
{
    if (range == nullptr) return value;
    return std::isnan(value) ? range->min : std::clamp(value, range->min, range->max);
}

// The fallbacks are the single-precision values nearest to the decimals.
constexpr float kConfigWindowAlphaFallback = 0.65f;
constexpr float kConfigDuckingRateFallback = 0.7f;
constexpr std::int32_t kConfigResolutionFallback = 2;
constexpr std::int32_t kConfigResolutionCount = 6;
// Engine language index of each `language` value (jp, us, ck).
constexpr std::int32_t kConfigEngineLanguages[] = {0, 1, 9};

float uiconstNumber(const char* label, float fallback)
{
    const auto row = GameDataUtil::findUiconst(label);
    return row != nullptr ? row->float_value() : fallback;
}

std::int32_t uiconstInteger(const char* label, std::int32_t fallback)
{
    const auto row = GameDataUtil::findUiconst(label);
    return row != nullptr ? row->int_value() : fallback;
}

bool uiconstSwitchOff(const char* label)
{
    const auto row = GameDataUtil::findUiconst(label);
    return row != nullptr && row->int_value() != 0;
}

// The `language` value of an engine language index; -1 for the languages the
// settings do not know.
std::int32_t languageOfEngine(std::int32_t engineIndex)
{
    const auto* end = std::end(kConfigEngineLanguages);
    const auto* found = std::find(std::begin(kConfigEngineLanguages), end, engineIndex);
    return found != end ? static_cast<std::int32_t>(found - std::begin(kConfigEngineLanguages)) : -1;
}

// Without a root frame (tools, tests) the process-wide index is all there is
// to switch.
void switchEngineLanguage(std::int32_t index)
{
    if (dravel::fw::frame::MainFrame* root = dravel::fw::frame::mainFrameInstance()) {
        root->setLanguage(index);
    } else {
        dravel::fw::setLanguage(index);
    }
}

void warnInvalidSavedata(const char* message)
{
    MIREL_LOG_WARN("%s", message);
}

// One member as its JSON value; null leaves the key out (a float that is not
// finite has no JSON form, so its default comes back at the next start).
struct ConfigJsonWriter {
    const GameDataConfig& config;

    json_t* operator()(std::int64_t GameDataConfig::*member) const { return json_integer(config.*member); }
    json_t* operator()(std::int32_t GameDataConfig::*member) const { return json_integer(config.*member); }
    json_t* operator()(bool GameDataConfig::*member) const { return json_boolean(config.*member); }
    json_t* operator()(float GameDataConfig::*member) const
    {
        const float value = config.*member;
        return std::isfinite(value) ? json_real(value) : nullptr;
    }
    // Every entry keeps its place: one left out would move the later ones
    // down at the next load.
    json_t* operator()(ConfigCharaVoiceList GameDataConfig::*member) const
    {
        json_t* array = json_array();
        for (const float value : config.*member) {
            json_array_append_new(array,
                                  json_real(std::isfinite(value) ? value : GameDataConfig::kUnsetCharaVoiceVolume));
        }
        return array;
    }
};

// One present member from its JSON value, held to the member's range: a
// value of another JSON type reads as 0, 0.0 or false; a JSON integer is not
// a real. An int32 member without a range keeps the low 32 bits.
struct ConfigJsonReader {
    GameDataConfig& config;
    const json_t* value;
    const SettingRange* range;

    void operator()(std::int64_t GameDataConfig::*member) const { config.*member = integerOrZero(value); }
    void operator()(std::int32_t GameDataConfig::*member) const
    {
        const json_int_t number = integerOrZero(value);
        config.*member = range != nullptr ? static_cast<std::int32_t>(holdToRange(range, static_cast<double>(number)))
                                          : static_cast<std::int32_t>(number);
    }
    void operator()(bool GameDataConfig::*member) const { config.*member = json_is_true(value); }
    void operator()(float GameDataConfig::*member) const { config.*member = readReal(value); }
    // Entries past the array's end keep their values; elements past the last
    // entry are ignored.
    void operator()(ConfigCharaVoiceList GameDataConfig::*member) const
    {
        if (!json_is_array(value)) return;
        ConfigCharaVoiceList& list = config.*member;
        const std::size_t count = std::min(json_array_size(value), list.size());
        for (std::size_t i = 0; i < count; ++i) {
            list[i] = readReal(json_array_get(value, i));
        }
    }

    // Every float member has a range within the float's, so the narrowing
    // is exact at the limits and defined in between.
    float readReal(const json_t* real) const
    {
        return static_cast<float>(holdToRange(range, json_is_real(real) ? json_real_value(real) : 0.0));
    }
};

} // namespace

void GameDataConfig::setDefaults()
{
    textfont = GameDataUtil::uiconstSwitchOn("cnf_txt_textcolor") ? 1 : 0;
    // Bits 1 and 2 are only carried through save and load.
    textfont |= 0b110;

    voiceonoff = -1;
    for (int n = 1; n <= kCharacterCount; ++n) {
        const std::string label = "cnf_character_voice_mute_" + std::to_string(n);
        if (const auto row = GameDataUtil::findUiconst(label.c_str()); row != nullptr && row->int_value() == 0) {
            voiceonoff &= ~(std::int64_t{1} << n);
        }
    }

    textbg = 0;
    basetext = uiconstInteger("cnf_txt_base", 1);
    basesound = uiconstInteger("cnf_snd_base", 1);
    basetextcustom = false;
    basesoundcustom = false;

    mastervolume = uiconstNumber("cnf_snd_soundmaster", 1.0f);
    bgmvolume = uiconstNumber("cnf_nml_soundbgm", 0.5f);
    voicevolume = uiconstNumber("cnf_nml_soundvoice", 0.5f);
    sevolume = uiconstNumber("cnf_nml_soundse", 0.5f);
    systemvolume = uiconstNumber("cnf_nml_soundsystem", 0.5f);
    for (int n = 1; n <= kCharacterCount; ++n) {
        const std::string label = "cnf_character_voice_vol_" + std::to_string(n);
        charavoicelist[n] = uiconstNumber(label.c_str(), 0.5f);
    }

    soundflag = 0;
    soundflag |= uiconstSwitchOff("cnf_snd_voiceagin") ? kSoundVoiceDucking : 0;
    soundflag |= uiconstSwitchOff("cnf_snd_voiceskip") ? kSoundVoiceSkip : 0;
    soundflag |= GameDataUtil::uiconstSwitchOn("cnf_snd_auto_voice_spd") ? kSoundAutoVoiceSpeed : 0;
    soundflag |= GameDataUtil::uiconstSwitchOn("cnf_snd_auto_voice_wait") ? kSoundAutoVoiceWait : 0;

    fontspeed = uiconstNumber("cnf_nml_textspeed", 0.5f);
    alreadyfontspeed = uiconstNumber("cnf_nml_alreadytxtspd", 0.5f);
    fontread = 0.5f;
    autofontspeed = uiconstNumber("cnf_nml_autotext", 0.5f);
    autopagespeed = uiconstNumber("cnf_nml_autopage", 0.5f);
    autotextskip = GameDataUtil::uiconstSwitchOn("cnf_txt_autoskip");
    textbgalpha = uiconstNumber("cnf_txt_windowalpha", kConfigWindowAlphaFallback);
    alreadyskip = GameDataUtil::uiconstSwitchOn("cnf_txt_alreadyskip");
    texteffect = GameDataUtil::uiconstSwitchOn("cnf_txt_effect");
    alreadytexteffect = GameDataUtil::uiconstSwitchOn("cnf_txt_alreadyeffect");
    ignorelineconfig = uiconstSwitchOff("cnf_txt_ignoreline");
    alreadyignorelineconfig = uiconstSwitchOff("cnf_txt_alreadyignoreline");

    gamepad = 0;
    if (const std::int32_t known = languageOfEngine(dravel::fw::getLanguage()); known >= 0) {
        language = known;
    } else {
        switchEngineLanguage(kConfigEngineLanguages[kLanguageJp]);
        language = kLanguageJp;
    }
    screen = 0;
    resolution = kConfigResolutionFallback;

    // The defaults are the normal preset, so the custom sets start as that.
    customfontspeed = fontspeed;
    customalreadyfontspeed = alreadyfontspeed;
    customautofontspeed = autofontspeed;
    customautopagespeed = autopagespeed;
    custombgmvolume = bgmvolume;
    customvoicevolume = voicevolume;
    customsevolume = sevolume;
}

void GameDataConfig::saveJson(std::string& out) const
{
    const JsonValue root(json_object());
    for (const ConfigMember& member : kConfigMembers) {
        if (json_t* value = std::visit(ConfigJsonWriter{*this}, member.pointer)) {
            json_object_set_new(root.get(), member.key, value);
        }
    }
    out = dumpJson(root.get());
}

void GameDataConfig::loadJson(const std::string& text)
{
    const JsonValue root = parseJsonObject(text);
    if (root == nullptr) return;
    const auto present = [&root](const char* key) { return json_object_get(root.get(), key) != nullptr; };
    for (const ConfigMember& member : kConfigMembers) {
        if (const json_t* value = json_object_get(root.get(), member.key)) {
            std::visit(ConfigJsonReader{*this, value, member.range}, member.pointer);
        }
    }

    if (present("soundflag")) {
        setVoiceAutoDucking((soundflag & kSoundVoiceDucking) != 0);
    }
    // The enumerations are checked as unsigned numbers, so a negative value
    // is out of range too.
    if (present("gamepad") && static_cast<std::uint32_t>(gamepad) > 1) {
        warnInvalidSavedata("invalid savedata(gamepad)");
        gamepad = 0;
    }
    if (present("language")) {
        if (static_cast<std::uint32_t>(language) > kLanguageCk) {
            warnInvalidSavedata("invalid savedata(language)");
            language = kLanguageJp;
        } else {
            switchEngineLanguage(kConfigEngineLanguages[language]);
        }
    }
    if (present("screen") && static_cast<std::uint32_t>(screen) > 1) {
        warnInvalidSavedata("invalid savedata(screen)");
        screen = 0;
    }
    if (present("resolution") && static_cast<std::uint32_t>(resolution) >= kConfigResolutionCount) {
        warnInvalidSavedata("invalid savedata(resolution)");
        resolution = kConfigResolutionFallback;
    }
}

double GameDataConfig::clampSetting(std::string_view key, double value)
{
    for (const ConfigMember& member : kConfigMembers) {
        if (key == member.key) return holdToRange(member.range, value);
    }
    return value;
}

void GameDataConfig::setVoiceAutoDucking(bool on)
{
    soundflag = on ? (soundflag | kSoundVoiceDucking) : (soundflag & ~kSoundVoiceDucking);
    const float rate = uiconstNumber("cnf_snd_ducking_rate", kConfigDuckingRateFallback);
    if (duckingTarget_ != nullptr) {
        duckingTarget_->setVoiceAutoDuckingMode(on, rate);
    } else if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance()) {
        sound->setVoiceAutoDuckingMode(on, rate);
    }
}

} // namespace mirel::app::gamedata::cmn
