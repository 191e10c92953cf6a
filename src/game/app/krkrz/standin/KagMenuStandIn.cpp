#include "game/app/krkrz/standin/KagMenuStandIn.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "dravel/fw/input/Input.h"
#include "game/app/debug/DebugAssert.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/standin/KagSelectWindow.h"
#include "tvn/gui/GuiMenu.h"

namespace mirel::app::menu {
namespace {

struct MenuState {
    std::vector<MenuObject> objects;
    std::int32_t nextId = 1;
    bool modalOpen = false;
    bool selectsEnabled = true;
    std::vector<std::string> loadedLayouts;
    KagSelectWindow selectWindow;
};

MenuState& menuState()
{
    static MenuState state;
    return state;
}

// The choice window moves its focus with the pad's up and down (actions 0
// and 2; the story's key map binds the Down key to 2).
constexpr int kSelectPreviousAction = 0;
constexpr int kSelectNextAction = 2;

bool menuActionTriggered(int action)
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    return input != nullptr && static_cast<std::size_t>(action) < input->actionTable().size() &&
           input->isActionTrigger(action) != 0;
}

bool isSelectObject(const MenuObject& object)
{
    return object.kind == 0 && object.description != nullptr;
}

// A select shown that nobody answered or closed yet.
bool isWaitingSelect(const MenuObject& object)
{
    return isSelectObject(object) && object.shown && object.selected < 0 && !object.closeRequest;
}

// The story's lock word tells its keys and the panel that a select (bit
// 16), and which form (bit 8 the yes/no form), waits for an answer. Several
// selects can wait at once and the story resets the word under them, so
// the bits are worked out again from every select still waiting; while the
// word locks everything they are left to the next call.
void syncSelectLockBits()
{
    bool select = false;
    bool yesNo = false;
    for (const MenuObject& object : menuState().objects) {
        if (isWaitingSelect(object)) {
            select = true;
            yesNo = yesNo || object.description->flags[0] != 0;
        }
    }
    krkrz::KagHost::current().setSelectLocks(select, yesNo);
}

// The newest select, a choice or the yes/no form, that shows and waits for
// its answer. A yes/no question the story asks (skip a scene read before,
// save before a new day) would otherwise hold the story for good.
MenuObject* newestWaitingSelect()
{
    std::vector<MenuObject>& objects = menuState().objects;
    const auto found = std::find_if(objects.rbegin(), objects.rend(), isWaitingSelect);
    return found != objects.rend() ? &*found : nullptr;
}

// The window follows the waiting select and closes while the story hides
// its selects; while its input is on and no dialog covers it, the focus
// moves with actions 0 and 2 and the GUI's decide button answers the
// focused choice. Keys count from the frame after the window shows, so the
// press that ended the text wait before the select does not pick it.
void updateSelectWindow()
{
    KagSelectWindow& window = menuState().selectWindow;
    MenuObject* select = newestWaitingSelect();
    if (select == nullptr || !select->layoutVisible) {
        window.hide();
        return;
    }
    if (window.show(select->id, *select->description) || !select->inputEnabled || MenuApi::isModalOpen()) {
        return;
    }
    if (menuActionTriggered(kSelectPreviousAction)) {
        window.moveFocus(-1);
    } else if (menuActionTriggered(kSelectNextAction)) {
        window.moveFocus(1);
    } else if (menuActionTriggered(input::GameKeyMap::currentDecideAction())) {
        select->selected = window.focus();
        window.hide();
    }
}

// The newest dialog with buttons takes the GUI's decide button (the key
// map's decide action: 6 unswapped, 5 swapped) as its first
// button, yes or OK, and the other face button, the cancel, as its second,
// no (an OK dialog closes with either).
void answerNewestDialog()
{
    constexpr int kSwappedDecideAction = 5;
    constexpr int kUnswappedDecideAction = 6;
    const int firstButtonAction = input::GameKeyMap::currentDecideAction();
    const int secondButtonAction =
        firstButtonAction == kSwappedDecideAction ? kUnswappedDecideAction : kSwappedDecideAction;
    std::vector<MenuObject>& objects = menuState().objects;
    const auto newest = std::find_if(objects.rbegin(), objects.rend(), [](const MenuObject& object) {
        return object.kind == MenuApi::kKindDialog && object.hasButtons && object.selected < 0;
    });
    if (newest == objects.rend()) {
        return;
    }
    if (menuActionTriggered(firstButtonAction)) {
        newest->selected = 0;
    } else if (menuActionTriggered(secondButtonAction)) {
        newest->selected = newest->yesNo ? 1 : 0;
    }
}

} // namespace

bool MenuApi::isModalOpen()
{
    return menuState().modalOpen || std::any_of(menuState().objects.begin(), menuState().objects.end(),
                                                [](const MenuObject& object) { return object.kind == kKindDialog; });
}

void MenuApi::setModalOpen(bool open)
{
    menuState().modalOpen = open;
}

std::int32_t MenuApi::openSelect(const SelectDescription& description)
{
    MenuObject object;
    object.id = menuState().nextId++;
    if (description.flags[0] != 0) {
        object.view = "select_yn";
    } else {
        MIREL_ASSERT(description.count >= 1 && description.count <= 6);
        char view[16];
        std::snprintf(view, sizeof view, "select_%02d", static_cast<int>(description.count));
        object.view = view;
    }
    object.description = std::make_shared<SelectDescription>(description);
    menuState().objects.push_back(std::move(object));
    syncSelectLockBits();
    return menuState().objects.back().id;
}

std::int32_t MenuApi::getResult(std::int32_t id)
{
    const MenuObject* object = findObject(id);
    return object != nullptr ? object->selected : -1;
}

void MenuApi::requestClose(std::int32_t id)
{
    std::erase_if(menuState().objects, [id](const MenuObject& object) { return object.id == id; });
    syncSelectLockBits();
}

MenuObject* MenuApi::findObject(std::int32_t id)
{
    for (MenuObject& object : menuState().objects) {
        if (object.id == id) {
            return &object;
        }
    }
    return nullptr;
}

const std::vector<MenuObject>& MenuApi::objects()
{
    return menuState().objects;
}

void MenuApi::answer(std::int32_t id, std::int32_t index)
{
    if (MenuObject* object = findObject(id)) {
        object->selected = index;
    }
    syncSelectLockBits();
}

void MenuApi::clear()
{
    menuState() = MenuState();
}

std::int32_t MenuApi::initialize()
{
    // The frame that calls it loads its own layouts afterwards.
    menuState().selectWindow.detachLayout();
    return 1;
}

void MenuApi::update(float)
{
    updateSelectWindow();
    answerNewestDialog();
    // Also catches selects closed by their flag and a lock word that just
    // dropped its all-locked value.
    syncSelectLockBits();
}

MenuObject* MenuApi::createObject(std::int32_t kind)
{
    MenuObject object;
    object.id = menuState().nextId++;
    object.kind = kind;
    menuState().objects.push_back(std::move(object));
    return &menuState().objects.back();
}

std::int32_t MenuApi::openYesNoDialog(const std::string& messageKey)
{
    MenuObject* dialog = createObject(kKindDialog);
    dialog->messageKey = messageKey;
    dialog->yesNo = true;
    return dialog->id;
}

std::int32_t MenuApi::openQuickLoadDialog(const std::string& messageKey)
{
    // Asks yes or no like the yes/no dialog; the quick save's picture and
    // texts come with the dialog layout.
    return openYesNoDialog(messageKey);
}

std::int32_t MenuApi::openOkDialogText(const std::string& text)
{
    MenuObject* dialog = createObject(kKindDialog);
    dialog->messageKey = text;
    dialog->view = "dialog";
    dialog->description = std::make_shared<SelectDescription>();
    dialog->description->title = text;
    dialog->description->count = 1;
    return dialog->id;
}

std::int32_t MenuApi::openSaveBusyDialog()
{
    MenuObject* dialog = createObject(kKindDialog);
    dialog->hasButtons = false;
    return dialog->id;
}

void MenuApi::useTitleDecideSe(std::int32_t id)
{
    MenuObject* p = findObject(id);
    MIREL_ASSERT(p != 0);
    if (p != nullptr) {
        p->titleDecideSe = true;
    }
}

std::int32_t MenuApi::closeAll()
{
    menuState().objects.clear();
    menuState().modalOpen = false;
    syncSelectLockBits();
    // The frame unloads its layouts next.
    menuState().selectWindow.detachLayout();
    return 1;
}

void MenuApi::onMenuLoaded(tvn::gui::GuiMenu* layout)
{
    if (layout != nullptr) {
        menuState().loadedLayouts.push_back(layout->getName().c_str());
        menuState().selectWindow.attachLayout(layout);
    }
}

const std::vector<std::string>& MenuApi::loadedLayouts()
{
    return menuState().loadedLayouts;
}

void MenuApi::setSelectEnabled(bool enabled)
{
    for (MenuObject& object : menuState().objects) {
        if (object.shown) {
            object.inputEnabled = enabled;
        }
    }
    menuState().selectsEnabled = enabled;
}

void MenuApi::setSelectVisible(bool visible)
{
    for (MenuObject& object : menuState().objects) {
        if (object.shown) {
            object.layoutVisible = visible;
        }
    }
}

bool MenuApi::selectsEnabled()
{
    return menuState().selectsEnabled;
}

bool MenuApi::isYesNoSelectOpen()
{
    return std::any_of(menuState().objects.begin(), menuState().objects.end(), [](const MenuObject& object) {
        return object.shown && object.selected < 0 && object.description != nullptr &&
               object.description->flags[0] != 0;
    });
}

BacklogManager& BacklogManager::instance()
{
    static BacklogManager backlog;
    return backlog;
}

std::int32_t BacklogManager::speakerIndex(std::string_view name)
{
    const std::vector<std::string> characters = krkrz::KAGConfig::getStringList("charactors");
    for (std::size_t index = 0; index < characters.size(); ++index) {
        // An unreadable entry names nobody; the empty text would match every name.
        if (!characters[index].empty() && name.find(characters[index]) != std::string_view::npos) {
            return static_cast<std::int32_t>(index + 1);
        }
    }
    return 0;
}

void BacklogManager::addEntry(Entry entry)
{
    if (entryCount_ < kEntryCount) {
        entries_[(firstEntry_ + entryCount_) % kEntryCount] = std::move(entry);
        ++entryCount_;
        return;
    }
    entries_[firstEntry_] = std::move(entry);
    firstEntry_ = (firstEntry_ + 1) % kEntryCount;
}

const BacklogManager::Entry* BacklogManager::lastEntry() const
{
    if (entryCount_ == 0) {
        return nullptr;
    }
    return &entries_[(firstEntry_ + entryCount_ - 1) % kEntryCount];
}

void BacklogManager::addFromSpan(const krkrz::ScenarioSpan* span)
{
    if (first_ == nullptr) {
        first_ = span;
    }
    last_ = span;
    ++recorded_;
    reset_ = false;
}

void BacklogManager::updateFromTimeline()
{
    ++updates_;
}

void BacklogManager::addSpanContainer(const krkrz::ScenarioSpan* target)
{
    last_ = target;
}

void BacklogManager::collectLabels(const krkrz::ScenarioSpan* from)
{
    first_ = from;
    last_ = from;
}

void BacklogManager::logClear()
{
    forgetPositions();
    entries_ = {};
    firstEntry_ = 0;
    entryCount_ = 0;
    recorded_ = 0;
    updates_ = 0;
    krkrz::kagLog(200, "BacklogManager", __LINE__, "Backlog(0) log clear.");
    reset_ = true;
}

void BacklogManager::forgetPositions()
{
    first_ = nullptr;
    last_ = nullptr;
}

} // namespace mirel::app::menu
