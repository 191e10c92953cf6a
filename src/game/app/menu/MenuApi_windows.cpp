// The window half of the game menu module: the six system layout slots, the
// object list with its update and shutdown, the openers and the queries.
#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <vector>

#include "game/app/story/StoryUiLock.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuApi_local.h"
#include "game/app/menu/MenuObject.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/util/DebugAssert.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiImageNode.h"

namespace mirel::app::menu {
namespace {

// The position of a name is its kind number: restoreSlots fills the slots by it and onMenuLoaded
// turns a slot's position back into a kind. A reordered or inserted name must match the kind
// constants of MenuObject.
constexpr std::array<const char*, MenuObject::kKindCount> kSlotNames = {
    "select", "dialog", "download", "extract", "filecheck", "download2",
};
// Finished objects removed per update; the rest go on the next call.
constexpr std::size_t kMaxRemovalsPerUpdate = 16;
// Each shutdown step lets every timed wait pass at once.
constexpr float kShutdownStep = 10.0f;
constexpr const char* kSaveBusyKey = "string_sys_save_busy_string";

// The pictures of the two layouts that change with the language.
constexpr std::array<const char*, 4> kSelectLocalized = {"dialog_com3_1", "dialog_com3_3", "dialog_com4_1",
                                                         "dialog_com4_3"};
// Some names also stand in the select list. Each layout is searched separately, so a picture used
// in both has to be listed in both.
constexpr std::array<const char*, 14> kDialogLocalized = {
    "dialog_com1_1", "dialog_com1_3", "dialog_com2_1",  "dialog_com2_3", "dialog_com3_1",
    "dialog_com3_3", "dialog_com4_1", "dialog_com4_3",  "dialog_com5_1", "dialog_com5_3",
    "dialog_com6_1", "dialog_com6_3", "icon_savelavel", "icon_savemode",
};

// The state shared by all windows. It owns the objects, while the layouts in the slots are
// borrowed from the GUI and are never deleted here.
struct WindowState {
    // In order of creation, which isModalOpen relies on when it takes the first shown window.
    std::vector<std::unique_ptr<MenuObject>> objects;
    std::array<windows::LayoutSlot, MenuObject::kKindCount> slots;
    // Survives initialize(); openSelect turns it on again for each new select.
    bool selectInput = true;
    // Tells the first closeAll call, which asks the windows to close, from the later ones, which
    // wait for them.
    bool shuttingDown = false;
};

WindowState& state()
{
    // Built on first use, with slots that do not have their names yet. initialize() has to run
    // before onMenuLoaded can match a layout to a slot.
    static WindowState windowState;
    return windowState;
}

// Process-wide, so an id is never given twice.
std::int32_t lastId = 0;

void restoreSlots()
{
    for (std::size_t kind = 0; kind < kSlotNames.size(); ++kind) {
        // The whole slot is replaced, so the layout pointer and the in-use mark are dropped
        // together and no window can find a stale layout through it.
        state().slots[kind] = windows::LayoutSlot{nullptr, orlet::OlQID(kSlotNames[kind]), false};
    }
}

// Creates and fills the dialog but does not show it, so an opener can still set further fields
// before it passes the object to openedId.
MenuObject* openDialog(std::int32_t type, const std::string& messageKey)
{
    MenuObject* dialog = MenuApi::createObject(MenuObject::kDialog);
    if (dialog == nullptr) {
        return nullptr;
    }
    dialog->dialogType = type;
    dialog->messageKey = messageKey;
    return dialog;
}

// The last step of most openers. It accepts the null of a failed creation and turns it into -1,
// which is never a valid id because ids start at 1.
std::int32_t openedId(MenuObject* object)
{
    if (object == nullptr) {
        return -1;
    }
    object->open();
    return object->id();
}

void reloadImages(tvn::gui::GuiMenu* layout, const char* name)
{
    view::layoutnodes::forEachNamed(layout, orlet::OlQID(name), [](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiImageNode* image = node.asImageFace()) {
            image->unloadImage();
            image->loadImage();
        }
    });
}

} // namespace

namespace windows {

LayoutSlot& slot(std::int32_t kind)
{
    // A kind out of range is moved to the nearest slot instead of reading past the array: with six
    // kinds, -1 gives slot 0 and 9 gives slot 5. The reference stays valid for good, but
    // restoreSlots may change what it holds.
    return state().slots[static_cast<std::size_t>(std::clamp(kind, 0, MenuObject::kKindCount - 1))];
}

bool selectInputEnabled()
{
    return state().selectInput;
}

void lockFrameInput(bool locked)
{
    if (services::GameFrameServices* game = services::GameFrameServices::installed()) {
        game->setInputLocked(locked);
    }
}

dravel::fw::view::Service* viewService()
{
    services::GameFrameServices* game = services::GameFrameServices::installed();
    return game != nullptr ? game->viewService() : nullptr;
}

std::shared_ptr<dravel::fw::view::View> findGameView(const std::string& name)
{
    services::GameFrameServices* game = services::GameFrameServices::installed();
    return game != nullptr ? game->findView(name) : nullptr;
}

void setStatusBits(std::int32_t bits)
{
    std::int32_t* word = story::uiLockWord();
    if (word != nullptr && *word != story::kUiLockAll) {
        *word |= bits;
    }
}

void clearStatusBits(std::int32_t bits)
{
    std::int32_t* word = story::uiLockWord();
    // Other bits stay as they are: clearing 0x08 from 0x18 leaves 0x10.
    if (word != nullptr && *word != story::kUiLockAll) {
        *word &= ~bits;
    }
}

void hideFocusMarks(tvn::gui::GuiMenu& layout)
{
    view::layoutnodes::forEachNamed(&layout, orlet::OlQID("focus"), [](tvn::gui::GuiNode& node) { node.hide(true); });
}

} // namespace windows

std::int32_t MenuApi::initialize()
{
    // Objects of an earlier frame hold layouts that frame has unloaded:
    // they go without touching them.
    for (const std::unique_ptr<MenuObject>& object : state().objects) {
        object->forgetLayout();
    }
    // The id counter is not reset with the list, so an id kept from an earlier frame finds nothing
    // rather than a new window.
    state().objects.clear();
    restoreSlots();
    state().shuttingDown = false;
    return 1;
}

MenuObject* MenuApi::createObject(std::int32_t kind)
{
    // The nothrow form makes a failed allocation of the object come back as null, which the
    // openers pass on as -1. The counter moves on after that check, so a failed attempt uses up no
    // id.
    std::unique_ptr<MenuObject> object(new (std::nothrow) MenuObject(lastId + 1, kind));
    MenuObject* p = object.get();
    MIREL_ASSERT(p != 0);
    if (p == nullptr) {
        return nullptr;
    }
    ++lastId;
    // The list now owns the object. The raw pointer stays good when the list grows, as the owning
    // pointers move and the objects do not; it ends when update() or initialize() removes the
    // object.
    state().objects.push_back(std::move(object));
    return p;
}

std::int32_t MenuApi::openSelect(const krkrz::SelectDescription& description)
{
    MenuObject* select = createObject(MenuObject::kSelect);
    if (select == nullptr) {
        return -1;
    }
    select->setSelectDescription(description);
    // Lifts a lock left by an earlier setSelectEnabled(false). It comes before open() so that the
    // new window is set up with input on.
    state().selectInput = true;
    select->open();
    // A plain select sets 0x10; the yes/no form sets 0x10 | 0x08 = 0x18.
    windows::setStatusBits(windows::kStatusSelect | (description.yesNo ? windows::kStatusYesNo : 0));
    return select->id();
}

std::int32_t MenuApi::openYesNoDialog(const std::string& messageKey)
{
    return openedId(openDialog(MenuObject::kDialogYesNo, messageKey));
}

std::int32_t MenuApi::openOkDialogText(const std::string& messageKey)
{
    return openedId(openDialog(MenuObject::kDialogOk, messageKey));
}

std::int32_t MenuApi::openOkDialog(std::int32_t number)
{
    MenuObject* dialog = openDialog(MenuObject::kDialogOk, std::string());
    if (dialog != nullptr) {
        // Set between creation and opening, since openedId shows the dialog at once. The empty key
        // leaves the number as the source of the text.
        dialog->messageNumber = number;
    }
    return openedId(dialog);
}

std::int32_t MenuApi::openRetryDialog(std::int32_t code, std::int32_t* resultFlag)
{
    MenuObject* dialog = openDialog(MenuObject::kDialogRetry, std::string());
    if (dialog != nullptr) {
        dialog->errorCode = code;
        // The pointer itself is kept and written when the dialog has closed, so the caller's
        // integer must live at least that long. A dialog that could not be made leaves it
        // untouched here.
        dialog->resultFlag = resultFlag;
    }
    return openedId(dialog);
}

std::int32_t MenuApi::openSaveBusyDialog()
{
    // This dialog type does not count as a question, so isModalOpen gives false for it.
    return openedId(openDialog(MenuObject::kDialogNone, kSaveBusyKey));
}

std::int32_t MenuApi::openQuickLoadDialog(const std::string& messageKey)
{
    return openedId(openDialog(MenuObject::kDialogQuickLoad, messageKey));
}

std::int32_t MenuApi::openDownloadProgress(const loader::DownloadProgress* progress)
{
    MenuObject* window = createObject(MenuObject::kDownload2);
    if (window != nullptr) {
        // The window keeps the pointer and not a copy, so the progress data must stay alive while
        // the window may still read it.
        window->download = progress;
        window->progressLabel = 0;
    }
    return openedId(window);
}

// The result is borrowed. Look it up again by id after an update() rather than keeping it, because
// a finished object is destroyed there.
MenuObject* MenuApi::findObject(std::int32_t id)
{
    for (const std::unique_ptr<MenuObject>& object : state().objects) {
        if (object->id() == id) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<std::int32_t> MenuApi::objectIds()
{
    std::vector<std::int32_t> ids;
    for (const std::unique_ptr<MenuObject>& object : state().objects) {
        ids.push_back(object->id());
    }
    return ids;
}

std::int32_t MenuApi::getResult(std::int32_t id)
{
    const MenuObject* object = findObject(id);
    // -1 covers both a window still waiting and an unknown id; findObject tells the two apart.
    return object != nullptr ? object->finalResult() : -1;
}

void MenuApi::requestClose(std::int32_t id)
{
    if (MenuObject* object = findObject(id)) {
        object->requestClose();
    }
}

void MenuApi::answer(std::int32_t id, std::int32_t index)
{
    if (MenuObject* object = findObject(id)) {
        object->publishAnswer(index);
    }
}

void MenuApi::useTitleDecideSe(std::int32_t id)
{
    constexpr std::int32_t kTitleDecideSound = 13;
    if (MenuObject* object = findObject(id)) {
        object->confirmSound = kTitleDecideSound;
    }
}

void MenuApi::update(float dt)
{
    // Objects opened while stepping are stepped from the next call on.
    std::vector<std::unique_ptr<MenuObject>>& objects = state().objects;
    const std::size_t count = objects.size();
    std::vector<MenuObject*> finished;
    // The loop uses an index and not an iterator, because a step may open a window and make the
    // list reallocate. It stops at the sixteenth finished object, and those after it are not
    // stepped in this call: if 20 would all finish, 16 go now and 4 are stepped on the next call.
    for (std::size_t i = 0; i < count && finished.size() < kMaxRemovalsPerUpdate; ++i) {
        MenuObject* object = objects[i].get();
        if (object->step(dt)) {
            finished.push_back(object);
        }
    }
    // Removal waits until the loop is over so that the indexes stay right while stepping. The
    // objects left keep their order, and ones opened during the loop are not in the finished list
    // and stay.
    std::erase_if(objects, [&finished](const std::unique_ptr<MenuObject>& object) {
        return std::find(finished.begin(), finished.end(), object.get()) != finished.end();
    });
}

std::int32_t MenuApi::closeAll()
{
    WindowState& windows = state();
    // The first call just asks every window to close and returns 0, even with an empty list. With
    // one window that finishes in its first step, the second call removes it and also returns 0,
    // and the third returns 1.
    if (!windows.shuttingDown) {
        windows.shuttingDown = true;
        for (const std::unique_ptr<MenuObject>& object : windows.objects) {
            object->requestClose();
        }
        return 0;
    }
    if (!windows.objects.empty()) {
        update(kShutdownStep);
        return 0;
    }
    // Reset so that the next shutdown starts with the close requests again.
    windows.shuttingDown = false;
    // The frame unloads its layouts next: a window opened before the next
    // frame loads its own must wait rather than show into a freed one.
    restoreSlots();
    return 1;
}

void MenuApi::onMenuLoaded(tvn::gui::GuiMenu* layout)
{
    if (layout == nullptr) {
        return;
    }
    // Layouts whose name is not in a slot belong to ordinary menus and are left untouched.
    const auto found = std::find_if(state().slots.begin(), state().slots.end(),
                                    [layout](const windows::LayoutSlot& s) { return s.name == layout->getName(); });
    if (found == state().slots.end()) {
        return;
    }
    found->layout = layout;
    // A system layout rests paused until a window uses it; the loop below resumes it when a window
    // is already waiting for it.
    layout->pause();
    windows::hideFocusMarks(*layout);
    // As a menu attaching its layout: a press is kept while another element
    // covers the button.
    view::layoutnodes::forEachNamed(layout, orlet::OlQID(), [](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiButtonComponent* button = node.asButtonFace()) {
            button->setHoldOption(true);
        }
    });
    // The distance from the first slot is the kind: a hit on the second slot gives 1, the place of
    // "dialog".
    const auto kind = static_cast<std::int32_t>(found - state().slots.begin());
    for (const std::unique_ptr<MenuObject>& object : state().objects) {
        // A window takes the layout over here only if requestReattach marked it beforehand; others
        // of the kind stay as they are.
        if (object->kind() == kind && object->reattachRequested()) {
            layout->resume();
            object->reattachLayout(layout);
        }
    }
}

void MenuApi::requestReattach(std::int32_t kind)
{
    for (const std::unique_ptr<MenuObject>& object : state().objects) {
        if (object->kind() == kind) {
            // This just leaves a mark. The takeover happens in onMenuLoaded, so the request must
            // come before the layout is loaded again.
            object->setReattach();
        }
    }
}

void MenuApi::refreshLocalizedTextures()
{
    tvn::gui::GuiMenu* select = state().slots[MenuObject::kSelect].layout;
    for (const char* name : kSelectLocalized) {
        reloadImages(select, name);
    }
    tvn::gui::GuiMenu* dialog = state().slots[MenuObject::kDialog].layout;
    for (const char* name : kDialogLocalized) {
        reloadImages(dialog, name);
    }
}

bool MenuApi::isYesNoSelectOpen()
{
    return std::any_of(state().objects.begin(), state().objects.end(), [](const std::unique_ptr<MenuObject>& object) {
        return object->kind() == MenuObject::kSelect && object->isShown() && object->isYesNoSelect();
    });
}

bool MenuApi::isModalOpen()
{
    // The first shown select or dialog in the list settles the answer and later ones are not
    // asked. Shown windows of other kinds, such as progress windows, are passed over.
    for (const std::unique_ptr<MenuObject>& object : state().objects) {
        if (!object->isShown()) {
            continue;
        }
        if (object->kind() == MenuObject::kSelect) {
            return object->selectDescription() == nullptr || object->isYesNoSelect();
        }
        if (object->kind() == MenuObject::kDialog) {
            return object->dialogType != MenuObject::kDialogNone;
        }
    }
    return false;
}

void MenuApi::setSelectEnabled(bool enabled)
{
    for (const std::unique_ptr<MenuObject>& object : state().objects) {
        // Not every select has a layout to switch, so the pointer is tested before use.
        if (object->kind() == MenuObject::kSelect && object->isShown() && object->layout() != nullptr) {
            enabled ? object->layout()->resume() : object->layout()->pause();
        }
    }
    // Kept even when no select is shown, since windows set up later read it through
    // selectInputEnabled(). The next openSelect sets it back to true.
    state().selectInput = enabled;
}

void MenuApi::setSelectVisible(bool visible)
{
    for (const std::unique_ptr<MenuObject>& object : state().objects) {
        if (object->kind() == MenuObject::kSelect && object->isShown() && object->layout() != nullptr) {
            // Unlike setSelectEnabled, this records nothing: it touches the selects shown at this
            // moment, and one shown later is not affected.
            object->layout()->setInputEnabled(visible);
        }
    }
}

} // namespace mirel::app::menu
