#pragma once
// The engine's system menus: message and question dialogs, selects and the
// movie subtitles, over one list of open menu objects. A caller opens a menu
// and gets its id, polls getResult each frame until it is not negative,
// reads any typed text, then closes it by id; update steps every object
// through its layout's open and close transitions. The engine sub-frames
// that show system menus run one initialize/terminate pair each. Main thread
// only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/menu/MenuObject.h"
#include "orlet/OlQID.h"

namespace tvn::gui {
class GuiMenu;
} // namespace tvn::gui

namespace dravel::fw::media {
class MediaManager;
} // namespace dravel::fw::media

namespace dravel::fw::menu {

class MenuHost;

class MenuApi {
public:
    static constexpr std::int32_t kSelectMenu = MenuObject::kSelect;

    // The frame the menus run in; null leaves them without views, lock or
    // headless switch.
    static void setHost(MenuHost* host);
    static MenuHost* host();

    // --- life cycle ----------------------------------------------------------
    // Reads the system string table anew and clears the layout slots and
    // the menu list; 1.
    static std::int32_t initialize();
    // Steps every open menu once; finished ones (at most 16 a call) are
    // deleted. Returns the module clock after adding `dt`.
    static float update(float dt);
    // Resumable: closes every menu, steps them 10 s at a time until none is
    // left, then releases the string table; 1 when done, 0 before.
    static std::int32_t terminate();
    // A loaded system layout: kept (paused) in its kind's slot.
    static void onLoadedMenu(tvn::gui::GuiMenu* layout);
    static void setMenuPriority(tvn::gui::GuiMenu* layout);
    // Reads "dialog_color_r/g/b" (default 1.0) from the configuration file
    // at `path`; nothing changes when it does not load.
    static void loadDialogColor(std::string_view path);
    // Whether a menu in the list shows the layout `name` now.
    static bool isLayoutInUse(const orlet::OlQID& name);
    // Forgets the cached layout `name` (its GUI manager is about to unload
    // it); a later menu of its kind waits for it to be loaded again.
    static void clearCachedLayout(const orlet::OlQID& name);

    // --- opening ---------------------------------------------------------------
    static MenuObject* createMenuObject(std::int32_t kind);
    static void openMenu(MenuObject* p);
    static std::int32_t openInformation(const orlet::OlQID& key);
    static std::int32_t openInformationText(std::string_view text);
    static std::int32_t openOkCancel(const orlet::OlQID& key);
    static std::int32_t openOkCancelText(std::string_view text);
    static std::int32_t openOk(const orlet::OlQID& key);
    static std::int32_t openOkText(std::string_view text, bool backKey);
    static std::int32_t openOkError(std::int32_t code, std::int32_t number);
    static std::int32_t openRetryError(std::int32_t code, std::int32_t number);
    static std::int32_t openRetryError2(std::int32_t code, std::int32_t number);
    static std::int32_t openInput(const orlet::OlQID& key, std::string_view initialText);
    static std::int32_t openInputText(std::string_view text, std::string_view initialText);
    static std::int32_t openSelect(const std::vector<orlet::OlQID>& labels);
    // Progress screens over the caller's counters, ended only by closeMenu.
    // The extract screen shows the download caption.
    static std::int32_t openDownload2(const DownloadProgress* progress, const ProgressOptions& options);
    static std::int32_t openExtract(const DownloadProgress* progress, const ProgressOptions& options);
    static std::int32_t openFileCheck(const CheckProgress* progress, const ProgressOptions& options);
    // The choice of an account to link (or to transfer data with) and its
    // warning; the choice answers the chosen provider's code.
    static std::int32_t openExAccount(std::int32_t cautionMask, bool transferMode, std::uint64_t providerBits);
    static std::int32_t openExAccountConfirm();
    // Slides by threes (picture path, title, message), each held
    // `showSeconds` and moved in and out over `moveSeconds`; a negative
    // `start` shuffles them, else the show begins at slide `start` (0 when
    // there is no such slide).
    static std::int32_t openSlideshow(const std::vector<std::string>& slides, float showSeconds, float moveSeconds,
                                      std::int32_t start);
    // The pad configuration: answers 14 once OK has saved the map, 15 after
    // cancel (the changed map stays in use unsaved).
    static std::int32_t openPadConfig();
    // The login forms of the live service and the maker's account (its close
    // button shown): presets longer than 127 characters are cut; `callback`
    // gets the typed address and password once, when a button ends the form.
    static std::int32_t openKuvLogin(std::string_view address, std::string_view password, bool showClose,
                                     MenuObject::LoginCallback callback);
    static std::int32_t openTolvanLogin(std::string_view address, std::string_view password,
                                        MenuObject::LoginCallback callback);
    // The subtitle menu of a movie when its cue file has cues for the
    // current language; its id, 0 when none was opened.
    static std::int32_t openSubtitle(std::string_view moviePath);

    // --- queries and control -----------------------------------------------------
    // 0 while headless; the published answer, or -1 (undecided, closing, or
    // no menu with that id).
    static std::int32_t getResult(std::int32_t id);
    // The text typed into the field "input" of a menu that answered exactly 0.
    static std::string getInputText(std::int32_t id);
    static void closeMenu(std::int32_t id);
    static bool isEmpty();
    static MenuObject* findMenu(std::int32_t id);
    // The menus not asked to close, in the order they were opened.
    static std::vector<const MenuObject*> openMenus();
    // The id of the system string `key`; the empty id when the table has no
    // such row.
    static orlet::OlQID findMessage(std::string_view key);
    static std::string getSystemString(std::string_view key);

    // --- movie subtitles ---------------------------------------------------------
    // Stores the movie time in the subtitle menu `id` and, once its layout is
    // attached, shows the cue of that time.
    static void updateSubtitle(std::int32_t id, float movieTime);
    // The movie stopped: the subtitles go blank and the menu is asked to close.
    static void clearSubtitle(std::int32_t id);

    // --- test face -------------------------------------------------------------
    // Answers for the next menus that ask for one (every dialog style but
    // information), published as they are opened.
    static void scriptAnswers(std::vector<std::int32_t> answers);
    // The player decides `value` in menu `id`; a menu not yet shown answers
    // at once.
    static void decide(std::int32_t id, std::int32_t value);
};

} // namespace dravel::fw::menu
