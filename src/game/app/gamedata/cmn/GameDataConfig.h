#pragma once
// The reader's settings: text speeds and switches, the message window's
// opacity, volumes and sound switches, a voice switch and volume for each of
// the 27 characters, pad layout, language, screen mode and resolution. They
// belong to the installation: the save manager keeps saveJson's text in the
// system save data and hands it back to loadJson at start.
//
// Defaults come from UICONST rows by label, each with a built-in fallback for
// when the row (or the whole table) is missing. The configuration menu edits
// the members directly; everyone else reads them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mirel::app::gamedata::cmn {

// Where setVoiceAutoDucking sends the mode. Unset, it is the media library's
// sound manager; tests put a recorder in its place.
class VoiceDuckingTarget {
public:
    virtual ~VoiceDuckingTarget() = default;
    virtual void setVoiceAutoDuckingMode(bool on, float rate) = 0;
};

struct GameDataConfig {
    // Characters are numbered 1 to 27; entry and bit 0 belong to nobody but
    // are saved and loaded with the rest.
    static constexpr int kCharacterCount = 27;
    static constexpr std::size_t kCharaVoiceEntries = kCharacterCount + 1;
    // Entry 0 is never set by setDefaults, yet saveJson writes it.
    static constexpr float kUnsetCharaVoiceVolume = 0.5f;

    // Bits of `soundflag`.
    static constexpr std::int32_t kSoundVoiceDucking = 1 << 0;
    static constexpr std::int32_t kSoundVoiceSkip = 1 << 1;
    static constexpr std::int32_t kSoundAutoVoiceSpeed = 1 << 2;
    static constexpr std::int32_t kSoundAutoVoiceWait = 1 << 3;

    // `language` values and the engine language indexes they stand for.
    static constexpr std::int32_t kLanguageJp = 0;
    static constexpr std::int32_t kLanguageUs = 1;
    static constexpr std::int32_t kLanguageCk = 2;

    std::int64_t textfont = 0;
    std::int64_t voiceonoff = 0;
    std::int32_t textbg = 0;
    std::int32_t basetext = 0;
    std::int32_t basesound = 0;
    bool basetextcustom = false;
    bool basesoundcustom = false;
    float mastervolume = 0.0f;
    float bgmvolume = 0.0f;
    float voicevolume = 0.0f;
    float sevolume = 0.0f;
    float systemvolume = 0.0f;
    std::array<float, kCharaVoiceEntries> charavoicelist = makeCharaVoiceList();
    std::int32_t soundflag = 0;
    float fontspeed = 0.0f;
    float alreadyfontspeed = 0.0f;
    float fontread = 0.0f;
    float autofontspeed = 0.0f;
    float autopagespeed = 0.0f;
    bool autotextskip = false;
    float textbgalpha = 0.0f;
    bool alreadyskip = false;
    bool texteffect = false;
    bool alreadytexteffect = false;
    bool ignorelineconfig = false;
    bool alreadyignorelineconfig = false;
    float customfontspeed = 0.0f;
    float customalreadyfontspeed = 0.0f;
    float customautofontspeed = 0.0f;
    float customautopagespeed = 0.0f;
    float custombgmvolume = 0.0f;
    float customvoicevolume = 0.0f;
    float customsevolume = 0.0f;
    std::int32_t gamepad = 0;
    std::int32_t language = 0;
    std::int32_t screen = 0;
    std::int32_t resolution = 0;

    // Every member but charavoicelist entry 0 from the UICONST rows; switches
    // the engine to language 0 when its language is none of the three the
    // settings know.
    void setDefaults();
    // Replaces `out` with the settings as one line of JSON.
    void saveJson(std::string& out) const;
    // Overwrites the members whose keys the text holds, each number held to
    // its setting's range (clampSetting); text that is not a JSON object
    // changes nothing. Applies the ducking switch of "soundflag"
    // and the engine language of "language" when present.
    void loadJson(const std::string& text);
    // The number a stored setting's `key` reads as for `value`: held to the
    // setting's range, NaN to its lower limit; a setting without a range (a
    // bit set, a carried value, an enumeration) takes it as it is.
    static double clampSetting(std::string_view key, double value);
    // Sets or clears the ducking bit of `soundflag` and hands the mode with
    // the "cnf_snd_ducking_rate" rate to the sound manager, every time.
    void setVoiceAutoDucking(bool on);

    // Null puts the media library's sound manager back.
    void setDuckingTarget(VoiceDuckingTarget* target) { duckingTarget_ = target; }

private:
    static std::array<float, kCharaVoiceEntries> makeCharaVoiceList()
    {
        std::array<float, kCharaVoiceEntries> list{};
        list.fill(kUnsetCharaVoiceVolume);
        return list;
    }

    VoiceDuckingTarget* duckingTarget_ = nullptr;
};

} // namespace mirel::app::gamedata::cmn
