#pragma once
// The engine's system dialogs: the dialog colour, the movie subtitle menu,
// and the confirmation, information, error and select dialogs that engine
// conversations (the cloud save) open and poll. Main thread only.
//
// Stand-in: the engine dialogs work (dialog views, the system string table,
// the player's buttons) plugs in here. Until it exists nothing is shown: the
// dialog colour's configuration path is only kept, a subtitle menu is only
// an id, a message exists only when it was added with addMessage, and a
// dialog is decided only by decide or by an answer given with scriptAnswers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orlet/OlQID.h"

namespace dravel::fw::menu {

// One open menu or dialog.
struct MenuObject {
    enum class Style : std::uint8_t { Select, Information, Ok, OkCancel, OkError };

    std::int32_t id = 0;
    std::int32_t kind = 0;
    Style style = Style::Select;
    // The player's decision (button or item index); -1 while undecided.
    std::int32_t decided = -1;
    // Set to 1 to close the menu.
    std::int32_t closeRequest = 0;
    bool opened = false;
    // A select menu's items, one message each.
    std::vector<orlet::OlQID> items;
    // What a dialog shows: its message, or an error code and its display
    // number.
    orlet::OlQID message;
    std::int32_t errorCode = 0;
    std::int32_t displayNumber = 0;
};

class MenuApi {
public:
    static constexpr std::int32_t kSelectMenu = 13;

    // Reads the system dialog colour from `configPath`; false when the file
    // cannot be read.
    static bool loadDialogColor(std::string_view configPath);
    static const std::string& dialogColorPath();

    // The subtitle menu of the movie at `moviePath`: its id (> 0), open
    // until cleared; the movie's time is handed to it every frame.
    static std::int64_t openSubtitle(std::string_view moviePath);
    static void setSubtitleTime(std::int64_t id, float seconds);
    static void clearSubtitle(std::int64_t id);
    static bool isSubtitleOpen(std::int64_t id);

    // --- dialogs ---------------------------------------------------------------

    // The id of the system message `key`; the empty id when there is none.
    static orlet::OlQID findMessage(std::string_view key);
    // A new menu of `kind` with the next menu id, on the list of open menus
    // but not yet shown; null for kinds other than the select menu.
    static MenuObject* createMenuObject(std::int32_t kind);
    // Shows a created menu; false (with an assertion) for none.
    static bool openMenu(MenuObject* p);
    // Each opens a dialog showing `message` and returns its menu id.
    static std::int32_t openInformation(const orlet::OlQID& message);
    static std::int32_t openOk(const orlet::OlQID& message);
    static std::int32_t openOkCancel(const orlet::OlQID& message);
    // An OK dialog for an error code; returns its menu id.
    static std::int32_t openOkError(std::int32_t code, std::int32_t displayNumber);
    // The decided value of the open menu `id`, -1 while undecided or when no
    // open menu has that id.
    static std::int32_t getResult(std::int32_t id);
    // The open menu `id` (its close request not set), or null.
    static MenuObject* findMenu(std::int32_t id);
    // Sets the close request of the open menu `id`; from then on it is no
    // longer open.
    static void close(std::int32_t id);

    // --- the player's side, until the dialog views exist (tests) -------------

    static void addMessage(std::string_view key);
    // Decisions for the next menus that ask for one (every style but
    // Information), taken in order as they are shown; later ones stay
    // undecided.
    static void scriptAnswers(std::vector<std::int32_t> answers);
    // The player decides `value` in the open menu `id`.
    static void decide(std::int32_t id, std::int32_t value);
    // The open menus in the order they were created.
    static std::vector<const MenuObject*> openMenus();
    // Closes every menu and forgets the messages and answers.
    static void reset();
};

} // namespace dravel::fw::menu
