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

#include "game/app/krkrz/module/KagWindows.h"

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

class MenuObject;
struct ExtractProgress;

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
    // Both, then each image sized to that one pattern; the first image's
    // height after (0 without one).
    static float setImagePattern(tvn::gui::GuiNode* parent, const char* name, const char* textureName,
                                 std::int32_t index);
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
    // The game's select, dialog and progress windows: an opener returns an
    // id (from 1, never reused); the caller polls getResult each frame until
    // it is not -1 and then calls requestClose. A window shows in the system
    // layout of its kind, one window of a kind at a time.

    // Empties the object list and forgets the six layouts; 1.
    static std::int32_t initialize();
    // A new object of `kind` at the end of the list, not yet shown; the
    // caller sets its fields and calls MenuObject::open. Null when it could
    // not be made.
    static MenuObject* createObject(std::int32_t kind);
    // Shows "select_yn" for the yes/no form, else "select_%02d" with the
    // count, which must be 1 to 6, and marks the story's status word (a
    // select is open; the yes/no form) until a window starts closing.
    static std::int32_t openSelect(const krkrz::SelectDescription& description);
    static std::int32_t openYesNoDialog(const std::string& messageKey);
    // An OK dialog over a message key (a key without a UISTRING row shows
    // as the text itself).
    static std::int32_t openOkDialogText(const std::string& messageKey);
    // An OK dialog over entry `number` of the built-in message table.
    static std::int32_t openOkDialog(std::int32_t number);
    // The retry question over the client error text of `code`; *resultFlag
    // becomes 1 once the dialog has closed.
    static std::int32_t openRetryDialog(std::int32_t code, std::int32_t* resultFlag);
    // Shown while a save is written; it has no button and only closes.
    static std::int32_t openSaveBusyDialog();
    // The quick-load question with the quick save's picture and texts.
    static std::int32_t openQuickLoadDialog(const std::string& messageKey);
    static std::int32_t openDownloadProgress(const loader::DownloadProgress* progress);
    // The chosen button once the window has closed; -1 before, and for an
    // id no object has.
    static std::int32_t getResult(std::int32_t id);
    // Lets the object leave once it has closed; unknown ids are ignored.
    static void requestClose(std::int32_t id);
    // The object answers yes with the title's decide sound.
    static void useTitleDecideSe(std::int32_t id);
    // Steps every object by `dt` seconds and removes finished ones, at most
    // sixteen a call.
    static void update(float dt);
    // Called each frame while the frame ends: 0 while objects remain, 1 on
    // the call after the list became empty, which also forgets the six
    // layouts the frame is about to unload.
    static std::int32_t closeAll();
    // A loaded layout: one of the six system layouts goes into its slot and
    // to every object of its kind waiting to take it over.
    static void onMenuLoaded(tvn::gui::GuiMenu* layout);
    // Every object of the kind takes the layout over when it loads again.
    static void requestReattach(std::int32_t kind);
    // Reloads the language-dependent pictures of the select and dialog
    // layouts.
    static void refreshLocalizedTextures();
    // A shown select uses the yes/no form.
    static bool isYesNoSelectOpen();
    // The first shown select or dialog asks something: a select without a
    // description or of the yes/no form, a dialog of a type but 0.
    static bool isModalOpen();
    // Locks (false) or unlocks (true) the layouts of the shown selects and
    // of selects set up later.
    static void setSelectEnabled(bool enabled);
    // The enable switch of the shown selects' layouts.
    static void setSelectVisible(bool visible);

    // The open objects; null when `id` names none.
    static MenuObject* findObject(std::int32_t id);
    // The ids of the objects in list order.
    static std::vector<std::int32_t> objectIds();
    // Test face (tests and `dvtool kag run --answer`): the window answers
    // `index` at once, as if a button was clicked and the window closed.
    static void answer(std::int32_t id, std::int32_t index);
};

} // namespace mirel::app::menu
