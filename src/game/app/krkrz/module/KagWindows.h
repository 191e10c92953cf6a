#pragma once
// What the scenario and the tags ask of the game's select and dialog
// windows: open a select or an OK dialog, poll a window's answer, close it,
// and what the story bot reads of a shown select. The game menu module
// implements this face and defines `installed`; its windows take a select
// as described here.
#include <array>
#include <cstdint>
#include <string>

namespace mirel::app::krkrz {

// A select's choices as its opener describes them; the window keeps a copy.
struct SelectDescription {
    struct Entry {
        std::string label;
        // Chosen in an earlier play: the label shows green.
        bool marked = false;
    };
    std::string title;
    // 1 to 6 choices; the yes/no form has its own two buttons.
    std::int32_t count = 0;
    bool yesNo = false;
    // The yes/no form's focus starts on yes instead of no.
    bool defaultYes = false;
    // The title is fitted to the window (see the menu module's SelectTitleFit.h).
    bool fitTitle = false;
    std::array<Entry, 7> entries{};
};

class KagWindows {
public:
    static KagWindows& installed();

    // An opener returns the window's id (from 1), or -1 when it could not
    // be made.
    virtual std::int32_t openSelect(const SelectDescription& description) = 0;
    // An OK dialog over a message key (a key without a UISTRING row shows
    // as the text itself).
    virtual std::int32_t openOkDialogText(const std::string& messageKey) = 0;
    // The chosen button once the window has closed; -1 before, and for an
    // id no window has.
    virtual std::int32_t getResult(std::int32_t id) const = 0;
    // Lets the window leave once it has closed; unknown ids are ignored.
    virtual void requestClose(std::int32_t id) = 0;
    // A window of the id is open (it has not left yet).
    virtual bool isOpen(std::int32_t id) const = 0;
    // The window of the id shows (false for none).
    virtual bool isShown(std::int32_t id) const = 0;
    // The select the window of the id shows; null for another window and
    // for none.
    virtual const SelectDescription* selectDescription(std::int32_t id) const = 0;

protected:
    KagWindows() = default;
    ~KagWindows() = default;
};

} // namespace mirel::app::krkrz
