#pragma once
// The game menu module: the node helpers every menu reaches its layout's
// nodes with, the display priority of the layouts, and the select, dialog
// and progress windows.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvn::gui {
class GuiMenu;
class GuiNode;
class IGuiManager;
class IGuiButtonComponent;
class IGuiImageNode;
class IGuiListComponent;
class IGuiScrollviewComponent;
class IGuiSliderComponent;
class IGuiTabComponent;
class IGuiTextNode;
} // namespace tvn::gui
namespace mirel::app::loader {
struct DownloadProgress;
}

namespace mirel::app::menu {

// Stand-in: the window objects of the select and dialog windows.
struct SelectDescription {
    struct Entry {
        std::string label;
        bool chosen = false;
    };
    std::string title;
    std::int32_t count = 0;
    // The yes/no form, its focus starting on yes, and the title fitted to
    // the window (see SelectTitleFit.h).
    std::array<std::uint8_t, 3> flags{};
    std::array<Entry, 7> entries{};
};

struct MenuObject {
    std::int32_t id = 0;
    // -1 while nothing is selected.
    std::int32_t selected = -1;
    bool closeRequest = false;
    bool shown = true;
    // The select's layout is visible and takes input (the story hides its
    // selects with the message window).
    bool layoutVisible = true;
    bool inputEnabled = true;
    std::string view;
    std::shared_ptr<SelectDescription> description;
    // System dialog objects: the kind (0 a select, 1 a dialog, 5 a download
    // progress), the message key, whether it asks yes or no (else one OK
    // button; the save-busy dialog has none) and its decide sound.
    std::int32_t kind = 0;
    std::string messageKey;
    bool yesNo = false;
    bool hasButtons = true;
    bool titleDecideSe = false;
    // Set by `open`: the object presents itself.
    bool opened = false;
    void open() { opened = true; }
    // Kind 5: the progress record it shows. Kind 1 for a download error:
    // the error code and where the retry answer goes.
    const loader::DownloadProgress* progress = nullptr;
    std::int32_t errorCode = 0;
    int* retryAnswer = nullptr;
};

class MenuApi {
public:
    // --- node helpers ---------------------------------------------------------
    // Each searches `parent` and its descendants, parent first, then the
    // children in order, depth first, by Name; a null or empty name stands
    // for every node of the kind. A null parent finds nothing.
    static tvn::gui::GuiNode* findNode(tvn::gui::GuiNode* parent, const char* name);
    static tvn::gui::IGuiTextNode* findTextNode(tvn::gui::GuiNode* parent, const char* name);
    static tvn::gui::IGuiImageNode* findImageNode(tvn::gui::GuiNode* parent, const char* name);
    static tvn::gui::IGuiListComponent* findListNode(tvn::gui::GuiNode* parent, const char* name);
    static tvn::gui::IGuiButtonComponent* findButtonNode(tvn::gui::GuiNode* parent, const char* name);
    static tvn::gui::IGuiScrollviewComponent* findScrollviewNode(tvn::gui::GuiNode* parent, const char* name);
    static tvn::gui::IGuiTabComponent* findTabNode(tvn::gui::GuiNode* parent, const char* name);
    static tvn::gui::IGuiSliderComponent* findSliderNode(tvn::gui::GuiNode* parent, const char* name);
    // Shows or hides every node of the name.
    static void setVisible(tvn::gui::GuiNode* parent, const char* name, bool visible);
    static void setText(tvn::gui::GuiNode* parent, const char* name, const std::string& text);
    // Every text node of the name in `layout` (a window's layout) gets the
    // text, then the colour (r, g, b) / 255; components are 0 to 255.
    static void setTextColored(tvn::gui::GuiMenu* layout, const char* name, const std::string& text, std::int32_t r,
                               std::int32_t g, std::int32_t b);
    // The texture by its name; the pattern (frame) index.
    static void setImage(tvn::gui::GuiNode* parent, const char* name, const char* textureName);
    static void setImageIndex(tvn::gui::GuiNode* parent, const char* name, std::int32_t index);
    static void setSliderValue(tvn::gui::GuiNode* parent, const char* name, float value);

    // The display priority the table gives a layout name, none for a name
    // the table lacks.
    static std::optional<std::uint16_t> priorityOf(std::string_view layoutName);
    // Applies the table to a loaded layout; a name the table lacks keeps the
    // priority it was loaded with.
    static void setMenuPriority(tvn::gui::GuiMenu* layout);
    // The game frame's GUI manager, in which a menu without a bound layout
    // looks its layout up; the game frame sets it while it holds one.
    static void setGuiManager(tvn::gui::IGuiManager* manager);
    static tvn::gui::IGuiManager* guiManager();

    // --- windows --------------------------------------------------------------
    // Stand-in: the game's select, dialog and progress windows plug in here
    // (krkrz/standin/KagMenuStandIn.cpp); until they do, an object is the
    // record below, answered by `answer` or the keys.
    // Shows "select_yn" for a yes/no choice, else "select_%02d" with the
    // count, which must be 1 to 6, and marks the story's lock word (a select
    // waits; the yes/no form) until it is answered or closed. The id of the
    // new object.
    static std::int32_t openSelect(const SelectDescription& description);
    // The chosen index (0 is yes), -1 while none.
    static std::int32_t getResult(std::int32_t id);
    static void requestClose(std::int32_t id);

    // The open objects; null when `id` names none.
    static MenuObject* findObject(std::int32_t id);
    static const std::vector<MenuObject>& objects();
    // The player's pick.
    static void answer(std::int32_t id, std::int32_t index);
    // A modal system menu (a dialog) is open. No dialog exists yet, so only
    // a test opens one, with setModalOpen; clear closes it.
    static bool isModalOpen();
    static void setModalOpen(bool open);
    static void clear();

    // --- what the story frame uses of the registry --------------------------
    // Non-zero once the registry is ready (at once: it has nothing to load);
    // the layouts the frame loads next replace the ones it had.
    static std::int32_t initialize();
    // The menus' per-update step; their animations plug in with them. The
    // newest waiting select shows in the "select" layout: actions 0 and 2
    // move its focus (a yes/no select starts on no) and the GUI's decide
    // button (action 5 once the main frame swapped decide and cancel, else
    // 6) picks the focused one, from the frame after the window shows. The
    // window closes while the story hides its selects.
    static void update(float dt);
    // Asks every open object to close; non-zero once none is left (at once:
    // the objects close without a transition). The frame's layouts are
    // forgotten, as it unloads them next.
    static std::int32_t closeAll();
    // Registers a system layout (for example "dialog"); the names are kept,
    // and "select" becomes the choice window's layout.
    static void onMenuLoaded(tvn::gui::GuiMenu* layout);
    static const std::vector<std::string>& loadedLayouts();
    // The shown selects' input and the global selects-enabled byte.
    static void setSelectEnabled(bool enabled);
    // The shown selects' layouts shown or hidden.
    static void setSelectVisible(bool visible);
    static bool selectsEnabled();
    // A yes/no select is shown and not yet answered.
    static bool isYesNoSelectOpen();

    // --- system dialog objects -----------------------------------------------
    // Stand-in: the dialog layout plugs in here. Until it does a dialog is an
    // object (kind 1) whose answer comes from `answer` or from the keys:
    // action 6 picks the first button and action 5 the second (an OK dialog
    // closes with either), served by `update` for the newest dialog.
    static constexpr std::int32_t kKindDialog = 1;
    static constexpr std::int32_t kKindDownloadProgress = 5;
    static std::int32_t openYesNoDialog(const std::string& messageKey);
    // The quick-load question: yes loads the quick save.
    static std::int32_t openQuickLoadDialog(const std::string& messageKey);
    // An OK dialog (the "dialog" view) over `text`, a message key or the
    // text itself; its result is 0 (OK) once answered.
    static std::int32_t openOkDialogText(const std::string& text);
    // Shown while a save is written; it has no button and only closes.
    static std::int32_t openSaveBusyDialog();
    // The dialog decides with the title's decide sound.
    static void useTitleDecideSe(std::int32_t id);
    // A new open object of `kind`; the pointer holds until the next object
    // opens or closes.
    static MenuObject* createObject(std::int32_t kind);
};

} // namespace mirel::app::menu
