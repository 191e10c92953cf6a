#pragma once
// The reader's autosave settings: a master switch, the moments at which the
// story saves by itself and whether a date title offers to save. They belong
// to the installation: the save manager keeps saveJson's text in the system
// save data and hands it back to loadJson at start.
//
// Defaults come from UICONST rows by label; a missing row counts as on. The
// configuration menu edits the members directly; the story frame, the tag
// handlers and the menus read them.
#include <cstdint>
#include <string>

namespace mirel::app::gamedata::cmn {

struct GameDataAutosave {
    // Bits 0 to 4 of `autosave`: the active moments.
    static constexpr std::int32_t AUTO_SAVE_TIMING_SCENE = 1 << 0;
    static constexpr std::int32_t AUTO_SAVE_TIMING_DAILY = 1 << 1;
    static constexpr std::int32_t AUTO_SAVE_TIMING_TITLE = 1 << 2;
    static constexpr std::int32_t AUTO_SAVE_TIMING_JUMP = 1 << 3;
    static constexpr std::int32_t AUTO_SAVE_TIMING_EXIT = 1 << 4;
    // Bits 5 to 9 remember bits 0 to 4 while the master switch is off, so the
    // configuration menu can bring the moments back when it is turned on.
    static constexpr std::int32_t kRememberedShift = 5;

    bool enableautosaveall = false;
    std::int32_t autosave = 0;
    bool daylinesave = false;

    // All three members from the UICONST rows; each moment sets its active
    // bit and its remembered copy together.
    void setDefaults();
    // Replaces `out` with the settings as one line of JSON.
    void saveJson(std::string& out) const;
    // Overwrites the members whose keys the text holds: a switch is on only
    // for JSON true, "autosave" is taken only from a JSON integer (anything
    // else gives 0) and its bits are not checked. Text that is not a JSON
    // object changes nothing.
    void loadJson(const std::string& text);
};

} // namespace mirel::app::gamedata::cmn
