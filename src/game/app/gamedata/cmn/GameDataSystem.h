#pragma once
// The progress that belongs to the installation rather than to one play:
// endings cleared, text and choices seen, the KAG game flags, the pictures,
// music, sound effects and opening movies unlocked, the voices heard and the
// play-state snapshots taken when the story enters a scenario file. The save
// manager keeps saveJson's text in the system save data.
//
// Callers read and write several members directly (the movie, voice and
// picture switches, the read marks, the snapshots), so the layouts below are
// binding. During play the record only grows.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "game/app/gamedata/GameNames.h"
#include "game/app/gamedata/cmn/MarkMap.h"

namespace mirel::app::gamedata::cmn {

struct GameDataSystem {
    // Picture and sound-effect n is bit (n mod 32) of word (n div 32); only
    // the low 32 bits of a word are used, so 1024 numbers have a place.
    static constexpr std::size_t kPictureWords = 32;
    static constexpr std::size_t kSeWords = 32;
    static constexpr std::int32_t kBitsPerOpenWord = 32;
    static constexpr std::int32_t kOpenNumberLimit = 1024;
    // Music n below 60 is bit n of word 0, from 60 on bit (n mod 64) of word
    // 1: 60 to 63 share their bits with 124 to 127. The saved data and the
    // music gallery rely on this switch-over.
    static constexpr std::size_t kMusicWords = 2;
    static constexpr std::int32_t kMusicSwitchOver = 60;
    // Characters with a voice; a voice that names none counts as the last.
    static constexpr std::int32_t kFirstCharacter = 1;
    static constexpr std::int32_t kLastCharacter = 27;
    static constexpr std::int32_t kEndingCount = GameNames::kEndingCount;

    std::uint32_t gameclear = 0;
    MarkMap readmap;
    MarkMap chosenmap;
    std::map<std::string, std::string> contextsavemap;
    std::map<std::string, std::int32_t> kaggameflags;
    bool nopicflag = false;
    std::array<std::uint64_t, kPictureWords> picopen{};
    std::array<std::uint64_t, kMusicWords> musicopen{};
    std::array<std::uint64_t, kSeWords> seopen{};
    // Bits 0 to 2: the opening movies "op01" to "op03" have been played.
    std::int32_t movieopen = 0;
    // Bit n: a voice of character n has been heard.
    std::uint64_t charavoice = 0;
    // Character number to the file name of its latest voice (".fcd").
    std::map<std::int32_t, std::string> charalatestvoice;
    std::int32_t pcmode = 0;

    // "<name>-page<page>" and, unless `line` is 0, "-<line>"; both numbers
    // as unsigned 32-bit decimals.
    static std::string makeReadKey(const std::string& name, std::int32_t page, std::int32_t line);
    // "<first piece>-<choice>-<option>", the first non-empty piece of the
    // name split at "."; a name without one gives the empty piece.
    static std::string makeChosenKey(const std::string& name, std::int32_t choice, std::int32_t option);
    // The ending flag of endings 1 to 4; empty for every other number.
    static std::string routeEndFlagName(std::int32_t ending);

    // --- endings and game flags ---------------------------------------------
    bool isGameClear(std::int32_t ending) const;
    bool isAllRoutesClear() const;
    // Stores the flag, then sets the bit of every ending whose flags are now
    // exactly 1. Bits are never cleared here.
    void setGameFlag(const std::string& name, std::int32_t value);
    // Debug start-up switches.
    void setRouteClear(std::int32_t ending, bool on);
    void setAllRoutesClear();

    // --- read and chosen marks ------------------------------------------------
    // An existing mark keeps its value.
    void setRead(const std::string& name, std::int32_t page, std::int32_t line);
    bool isRead(const std::string& name, std::int32_t page, std::int32_t line) const;
    bool isReadKey(const std::string& key) const;
    void setChosen(const std::string& name, std::int32_t choice, std::int32_t option);
    bool getChosen(const std::string& name, std::int32_t choice, std::int32_t option) const;

    // --- open bits --------------------------------------------------------------
    bool isPictureOpen(const char* name) const;
    // Opens the picture's PICTURE_FLAG row and its partner; nothing while
    // `nopicflag` is set.
    void openPicture(const char* name);
    // The BGM_FLAG row of the file name up to its first "." (63 characters at
    // most) and its partner; a name without a row is logged.
    void openBgm(const std::string& fileName);
    void openBgmNumber(std::int32_t number);
    void openSe(const std::string& fileName);

    // --- voices -------------------------------------------------------------------
    void setCharaLatestVoice(std::int32_t character, const std::string& voiceFile);
    // False, leaving `out` alone, when the character has no latest voice.
    bool getCharaVoiceSetting(std::int32_t character, std::string& out) const;

    // --- life cycle and storage -------------------------------------------------
    void reset();
    // Replaces `out` with the record as one line of JSON.
    void saveJson(std::string& out) const;
    // Merges a text saveJson wrote into the record: present members replace
    // plain values, map entries are added where absent. Text that is not a
    // JSON object, or holds more values than a record may (kMaxRecordValues),
    // changes nothing.
    void loadJson(const std::string& text);
};

} // namespace mirel::app::gamedata::cmn
