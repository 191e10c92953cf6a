// The system menu module: the kind table and layout slots, the list of open
// menus with its update and shutdown, the openers and the queries.
#include "dravel/fw/menu/MenuApi.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <numeric>
#include <random>

#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/media/SystemSound.h"
#include "dravel/fw/menu/MenuHost.h"
#include "dravel/fw/menu/SystemStrings.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/Language.h"
#include "dravel/fw/view/Service.h"
#include "fw/menu/MenuModule.h"
#include "fw/menu/Slideshow.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNodeFaces.h"

namespace dravel::fw::menu {
namespace {

// Every open system menu lives in one owned list, and callers refer to it by the id an opener
// returns. An opener appends a menu, fills in its fields and then calls openMenu, which may
// already publish a scripted answer. After that, update steps each menu through its states, and
// the menu borrows its kind's layout from the slot table until it is released. The answer is
// polled with getResult, and the menu stays in the list until closeMenu asks it to go and a later
// update deletes it. Initialize must run before layouts are reported, because slots are matched by
// the names it fills in. Terminate is called repeatedly until it returns 1.
struct KindRow {
    const char* layout;
    // 0: the layout keeps the priority its file gives it.
    std::uint16_t priority;
    bool swallowsInput;
    bool locksInput;
};

// Kind 11 is a second login provider's own layout; no opener offers it.
constexpr std::array<KindRow, MenuObject::kKindCount> kKinds = {{
    {"dialog", 6, true, true},
    {"download", 4, false, false},
    {"extract", 5, false, false},
    {"filecheck", 0, false, false},
    {"download2", 4, false, false},
    {"exaccount", 6, true, true},
    {"exacconfirm", 6, true, true},
    {"slideshow", 1, true, false},
    {"subtitle", 2, false, false},
    {"padconfig", 3, true, true},
    {"kuvlogin", 0, true, true},
    {"", 0, true, true},
    {"tolvanlogin", 0, false, true},
    {"select", 0, true, true},
}};

// Finished menus deleted per update; the rest wait for the next call.
constexpr std::size_t kMaxRemovalsPerUpdate = 16;
// Each shutdown step lets every timed wait pass at once.
constexpr float kShutdownStep = 10.0f;

// Indexed by dialog style. openMenu pushes a view only for styles above 0 and inside this table,
// so a plain information dialog pushes none.
constexpr std::array<const char*, 6> kStyleViews = {"",          "dialog_ok_cancel", "dialog_yes_no",
                                                    "dialog_ok", "dialog_retry",     "dialog_input"};

// Borrowed, not owned, and it may be null; the code here tests it before each call on it.
MenuHost* g_host = nullptr;
// One slot per kind, at the kind's own index. The layouts are borrowed pointers; inUse gives a
// layout to one menu at a time.
std::array<module::LayoutSlot, MenuObject::kKindCount> g_slots;
// Owns the menus. Holding them by pointer keeps a MenuObject's address stable when an opener
// called during update makes the vector grow.
std::vector<std::unique_ptr<MenuObject>> g_menus;
// Raised before use, so the first id is 1. Initialize does not reset it, so an id kept from an
// earlier run does not match a new menu.
std::int32_t g_lastId = 0;
// Sum of the dt values given to update, including the large shutdown steps; it is also handed to
// SystemSound as its clock.
float g_clock = 0.0f;
module::DialogColor g_dialogColor;
// Where terminate resumes on its next call: 0 not begun, 1 waiting for menus to go, 2 releasing
// the strings.
std::int32_t g_shutdownStep = 0;
// Answers waiting to be used, taken from the front as menus open.
std::deque<std::int32_t> g_answers;

// The list owns the menu from here on. It stays in its waiting state until openMenu marks it
// opened, so fields can still be set after this returns.
MenuObject* newMenu(std::int32_t kind)
{
    auto menu = std::make_unique<MenuObject>(++g_lastId, kind);
    MenuObject* p = menu.get();
    DRAVEL_ASSERT(p != 0);
    g_menus.push_back(std::move(menu));
    return p;
}

// The key is stored, not the text; the string is looked up in setupDialog when the layout is
// ready.
std::int32_t openDialog(std::int32_t style, const orlet::OlQID& key)
{
    MenuObject* menu = newMenu(MenuObject::kDialog);
    menu->style = style;
    menu->messageKey = key;
    MenuApi::openMenu(menu);
    return menu->id;
}

std::int32_t openDialogText(std::int32_t style, std::string_view text)
{
    MenuObject* menu = newMenu(MenuObject::kDialog);
    menu->style = style;
    // Its own copy: a caller's temporary must not be read after it is gone.
    menu->messageText = std::string(text);
    // Makes setupDialog take the text instead of the message key, even when the text is empty.
    menu->hasMessageText = true;
    MenuApi::openMenu(menu);
    return menu->id;
}

// A non-zero code takes precedence over text and key in setupDialog, which builds the message from
// both numbers.
std::int32_t openErrorDialog(std::int32_t style, std::int32_t code, std::int32_t number)
{
    MenuObject* menu = newMenu(MenuObject::kDialog);
    menu->style = style;
    menu->errorCode = code;
    menu->errorNumber = number;
    MenuApi::openMenu(menu);
    return menu->id;
}

// At most 127 characters; a cut never splits a UTF-8 sequence.
std::string cutPreset(std::string_view text)
{
    if (text.size() <= MenuObject::kPresetMaxLength) {
        return std::string(text);
    }
    // text[length] is the first byte left out, and it exists because the text is longer than the
    // limit. While it is a continuation byte (10xxxxxx) the cut would fall inside a character, so
    // it moves back to that character's lead byte. With 126 ASCII bytes and then a three-byte
    // character, byte 127 is a continuation and byte 126 the lead, so 126 bytes are kept.
    std::size_t length = MenuObject::kPresetMaxLength;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0u) == 0x80u) {
        --length;
    }
    return std::string(text.substr(0, length));
}

// Both login kinds share this. The presets are copied and cut here, so the caller's views need to
// live only for the call.
std::int32_t openLogin(std::int32_t kind, std::string_view address, std::string_view password, bool showClose,
                       MenuObject::LoginCallback callback)
{
    MenuObject* menu = newMenu(kind);
    menu->presetAddress = cutPreset(address);
    menu->presetPassword = cutPreset(password);
    menu->showClose = showClose;
    menu->loginCallback = std::move(callback);
    MenuApi::openMenu(menu);
    return menu->id;
}

// A scripted answer is published at once, so the menu never shows.
void answerScripted(MenuObject& menu)
{
    // An information dialog (style 0) asks nothing and leaves the queue alone, as does a subtitle.
    // Other menus use up one answer each, progress and slideshow kinds included, so a script must
    // count them too.
    const bool asks = menu.kind != MenuObject::kDialog || menu.style != 0;
    if (!asks || g_answers.empty() || menu.kind == MenuObject::kSubtitle) {
        return;
    }
    // With answers 0 and 1 queued, the first asking menu gets 0 and the next gets 1. Going
    // straight to WaitCaller skips the layout, and getResult can read the value at once; the menu
    // still needs closeMenu to leave the list.
    menu.decided = menu.result = g_answers.front();
    menu.state = MenuObject::State::WaitCaller;
    g_answers.pop_front();
}

} // namespace

namespace module {

// The kind is not checked here, so it must lie in 0 to kKindCount - 1.
LayoutSlot& slot(std::int32_t kind)
{
    return g_slots[static_cast<std::size_t>(kind)];
}

// Pass a real layout: slots that have none yet hold null, and a null argument would match the
// first of them.
LayoutSlot* slotHolding(const tvn::gui::GuiMenu* layout)
{
    const auto found =
        std::find_if(g_slots.begin(), g_slots.end(), [layout](const LayoutSlot& s) { return s.layout == layout; });
    return found == g_slots.end() ? nullptr : &*found;
}

MenuHost* host()
{
    return g_host;
}

const DialogColor& dialogColor()
{
    return g_dialogColor;
}

bool swallowsInput(std::int32_t kind)
{
    return kKinds[static_cast<std::size_t>(kind)].swallowsInput;
}

bool locksInput(std::int32_t kind)
{
    return kKinds[static_cast<std::size_t>(kind)].locksInput;
}

} // namespace module

void MenuApi::setHost(MenuHost* host)
{
    g_host = host;
}

MenuHost* MenuApi::host()
{
    return g_host;
}

// Rebuilds the slots with no layouts, so layouts have to be reported through onLoadedMenu again
// after this. The host, the dialog colour, the clock and the last id are kept.
std::int32_t MenuApi::initialize()
{
    SystemStrings::initialize();
    for (std::size_t kind = 0; kind < g_slots.size(); ++kind) {
        g_slots[kind] = module::LayoutSlot{false, orlet::OlQID(kKinds[kind].layout), nullptr};
    }
    // The menus of an earlier run were terminated before.
    g_menus.clear();
    g_answers.clear();
    g_shutdownStep = 0;
    return 1;
}

float MenuApi::update(float dt)
{
    // Menus opened while stepping (a callback's dialog) are stepped from the
    // next call on.
    const std::size_t count = g_menus.size();
    // Deletion waits until the loop is over, because erasing inside it would shift the indices
    // still to be visited.
    std::vector<MenuObject*> finished;
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed afresh on each round, since a step may append a menu and move the vector's
        // storage, which would invalidate an iterator.
        MenuObject* menu = g_menus[i].get();
        if (menu->step(dt)) {
            // Beyond the sixteenth it stays finished and goes next call.
            if (finished.size() == kMaxRemovalsPerUpdate) {
                // Leaving the loop also means that the menus after this one are not stepped in
                // this call. The one that stopped it is still in Release and reports finished
                // again next time.
                break;
            }
            finished.push_back(menu);
        }
    }
    std::erase_if(g_menus, [&finished](const std::unique_ptr<MenuObject>& menu) {
        return std::find(finished.begin(), finished.end(), menu.get()) != finished.end();
    });
    g_clock += dt;
    media::SystemSound::clock = g_clock;
    return g_clock;
}

// Returns 0 while menus remain and 1 when done; call it again until then. A menu moves at most one
// state per call, so one that is Open needs at least six: Decided, Closing, Closed, WaitCaller,
// Release, then deletion.
std::int32_t MenuApi::terminate()
{
    switch (g_shutdownStep) {
    case 0:
        for (auto& menu : g_menus) {
            // Needed even for menus already answered, since WaitCaller lasts until a close is
            // requested.
            menu->closeRequest = true;
        }
        g_shutdownStep = 1;
        // Each call costs a drawn frame: only menus still closing wait.
        [[fallthrough]];
    case 1:
        update(kShutdownStep);
        if (!g_menus.empty()) {
            return 0;
        }
        g_shutdownStep = 2;
        [[fallthrough]];
    default:
        SystemStrings::release();
        g_shutdownStep = 0;
        return 1;
    }
}

// Gives a loaded layout to the first kind whose name matches. Until this has happened, a menu of
// that kind keeps waiting in waitLayout.
void MenuApi::onLoadedMenu(tvn::gui::GuiMenu* layout)
{
    if (layout == nullptr) {
        return;
    }
    for (auto& slot : g_slots) {
        // A slot without a name is passed over, so a nameless layout cannot land in it.
        if (slot.name.c_str()[0] != '\0' && slot.name == layout->getName()) {
            slot.layout = layout;
            // Loaded but not updated while no menu uses it.
            layout->pause();
            return;
        }
    }
}

// Matches by name against the table, not the slots, so it does not depend on the layout having
// been registered. The "dialog" layout gets 6, while "filecheck" has 0 and keeps its own.
void MenuApi::setMenuPriority(tvn::gui::GuiMenu* layout)
{
    if (layout == nullptr) {
        return;
    }
    for (const KindRow& row : kKinds) {
        if (row.priority != 0 && layout->getName() == orlet::OlQID(row.layout)) {
            layout->setPriority(row.priority);
            return;
        }
    }
}

void MenuApi::loadDialogColor(std::string_view path)
{
    util::ConfigFile file("gui");
    file.setPath(path);
    if (!file.load()) {
        // A failed load leaves the previous colour and its loaded flag untouched.
        return;
    }
    g_dialogColor = {true, file.getFloat("dravel", "dialog_color_r", 1.0f),
                     file.getFloat("dravel", "dialog_color_g", 1.0f), file.getFloat("dravel", "dialog_color_b", 1.0f)};
}

// Counts a menu from the moment it takes the layout until its release, including the closing
// transition.
bool MenuApi::isLayoutInUse(const orlet::OlQID& name)
{
    return std::any_of(g_menus.begin(), g_menus.end(), [&name](const auto& menu) {
        return menu->layout != nullptr && menu->layout->getName() == name;
    });
}

// Forgets the slot's pointer but does not touch a menu that still holds the layout; isLayoutInUse
// tells whether one does. The name stays, so onLoadedMenu can fill the slot again.
void MenuApi::clearCachedLayout(const orlet::OlQID& name)
{
    for (auto& slot : g_slots) {
        if (slot.layout != nullptr && slot.layout->getName() == name) {
            slot.layout = nullptr;
            slot.inUse = false;
        }
    }
}

// Gives null for a kind out of range. The list owns the result, so the caller must not delete it,
// and nothing is shown until openMenu.
MenuObject* MenuApi::createMenuObject(std::int32_t kind)
{
    DRAVEL_ASSERT(kind >= 0 && kind < MenuObject::kKindCount);
    return kind >= 0 && kind < MenuObject::kKindCount ? newMenu(kind) : nullptr;
}

// The style and kind must be set before this call, since both the pushed view and the scripted
// answer depend on them.
void MenuApi::openMenu(MenuObject* p)
{
    DRAVEL_ASSERT(p != 0);
    if (p == nullptr) {
        return;
    }
    p->opened = true;
    if (p->kind == MenuObject::kDialog && p->style > 0 && p->style < static_cast<std::int32_t>(kStyleViews.size()) &&
        g_host != nullptr) {
        if (view::Service* views = g_host->viewService()) {
            views->pushView(kStyleViews[static_cast<std::size_t>(p->style)]);
        }
    }
    answerScripted(*p);
}

std::int32_t MenuApi::openInformation(const orlet::OlQID& key)
{
    return openDialog(0, key);
}
std::int32_t MenuApi::openInformationText(std::string_view text)
{
    return openDialogText(0, text);
}
std::int32_t MenuApi::openOkCancel(const orlet::OlQID& key)
{
    return openDialog(1, key);
}
std::int32_t MenuApi::openOkCancelText(std::string_view text)
{
    return openDialogText(1, text);
}
std::int32_t MenuApi::openOk(const orlet::OlQID& key)
{
    return openDialog(3, key);
}
std::int32_t MenuApi::openOkText(std::string_view text, bool backKey)
{
    const std::int32_t id = openDialogText(3, text);
    // Setting this after opening is in time, because buttons are attached during update. The
    // lookup finds the menu because the list is not trimmed between the two calls.
    findMenu(id)->backKeyAllowed = backKey;
    return id;
}
std::int32_t MenuApi::openOkError(std::int32_t code, std::int32_t number)
{
    return openErrorDialog(3, code, number);
}
std::int32_t MenuApi::openRetryError(std::int32_t code, std::int32_t number)
{
    return openErrorDialog(4, code, number);
}
// Gives the same dialog as openRetryError, style 4.
std::int32_t MenuApi::openRetryError2(std::int32_t code, std::int32_t number)
{
    return openErrorDialog(4, code, number);
}
// The initial text goes into the field at set-up; what the user typed is read back with
// getInputText.
std::int32_t MenuApi::openInput(const orlet::OlQID& key, std::string_view initialText)
{
    MenuObject* menu = newMenu(MenuObject::kDialog);
    menu->style = 5;
    menu->messageKey = key;
    menu->inputText = std::string(initialText);
    openMenu(menu);
    return menu->id;
}
std::int32_t MenuApi::openInputText(std::string_view text, std::string_view initialText)
{
    MenuObject* menu = newMenu(MenuObject::kDialog);
    menu->style = 5;
    menu->messageText = std::string(text);
    menu->hasMessageText = true;
    menu->inputText = std::string(initialText);
    openMenu(menu);
    return menu->id;
}

std::int32_t MenuApi::openSelect(const std::vector<orlet::OlQID>& labels)
{
    MenuObject* menu = newMenu(MenuObject::kSelect);
    menu->labels = labels;
    // Choosing entry 0 therefore plays the cancel sound in playDecisionSound.
    menu->cancelValue = 0;
    openMenu(menu);
    return menu->id;
}

// The progress object is kept by pointer, not copied, so it must outlive the menu. This holds for
// openExtract and openFileCheck as well.
std::int32_t MenuApi::openDownload2(const DownloadProgress* progress, const ProgressOptions& options)
{
    MenuObject* menu = newMenu(4);
    menu->download = progress;
    menu->progressOptions = options;
    openMenu(menu);
    return menu->id;
}

std::int32_t MenuApi::openExtract(const DownloadProgress* progress, const ProgressOptions& options)
{
    MenuObject* menu = newMenu(2);
    menu->download = progress;
    menu->progressOptions = options;
    // Set after the copy, so it overrides whatever the caller's options said.
    menu->progressOptions.downloadCaption = true;
    openMenu(menu);
    return menu->id;
}

std::int32_t MenuApi::openFileCheck(const CheckProgress* progress, const ProgressOptions& options)
{
    MenuObject* menu = newMenu(3);
    menu->check = progress;
    menu->progressOptions = options;
    openMenu(menu);
    return menu->id;
}

std::int32_t MenuApi::openExAccount(std::int32_t cautionMask, bool transferMode, std::uint64_t providerBits)
{
    MenuObject* menu = newMenu(MenuObject::kAccount);
    menu->cautionMask = cautionMask;
    menu->transferMode = transferMode;
    menu->providerBits = providerBits;
    openMenu(menu);
    return menu->id;
}

std::int32_t MenuApi::openExAccountConfirm()
{
    MenuObject* menu = newMenu(MenuObject::kAccountWarning);
    openMenu(menu);
    return menu->id;
}

std::int32_t MenuApi::openSlideshow(const std::vector<std::string>& slides, float showSeconds, float moveSeconds,
                                    std::int32_t start)
{
    MenuObject* menu = newMenu(MenuObject::kSlideshow);
    menu->slides = slides;
    menu->showSeconds = showSeconds;
    menu->moveSeconds = moveSeconds;
    // Taken after the slides are stored, since the count comes from the menu itself.
    const std::int32_t count = menu->slideCount();
    if (start < 0) {
        // A negative start asks for a random order with a fresh seed each time.
        menu->slideOrder = slideshow::shuffledOrder(count, std::random_device()());
    } else {
        menu->slideOrder.resize(static_cast<std::size_t>(count));
        std::iota(menu->slideOrder.begin(), menu->slideOrder.end(), 0);
        // A start past the end falls back to the first slide: with five slides, 3 starts at the
        // fourth and 7 at the first.
        menu->slidePosition = start < count ? start : 0;
    }
    openMenu(menu);
    return menu->id;
}

std::int32_t MenuApi::openPadConfig()
{
    MenuObject* menu = newMenu(MenuObject::kPadConfig);
    openMenu(menu);
    return menu->id;
}

std::int32_t MenuApi::openKuvLogin(std::string_view address, std::string_view password, bool showClose,
                                   MenuObject::LoginCallback callback)
{
    return openLogin(MenuObject::kKuvLogin, address, password, showClose, std::move(callback));
}

std::int32_t MenuApi::openTolvanLogin(std::string_view address, std::string_view password,
                                      MenuObject::LoginCallback callback)
{
    return openLogin(MenuObject::kTolvanLogin, address, password, true, std::move(callback));
}

// Works between the answer and closeMenu: the result must be 0 and the layout still held, because
// release drops it. In other cases it returns an empty string. If several fields carry the tag,
// the last one visited wins.
std::string MenuApi::getInputText(std::int32_t id)
{
    MenuObject* menu = findMenu(id);
    if ((g_host != nullptr && g_host->isHeadless()) || menu == nullptr || menu->result != 0 ||
        menu->layout == nullptr) {
        return {};
    }
    std::string text;
    menu->layout->forEachInputText(orlet::OlQID("input"),
                                   [&text](tvn::gui::IGuiInputTextComponent* input) { text = input->getText(); });
    return text;
}

// When headless, any id gives 0, so callers do not wait for an answer nobody can give. Otherwise
// -1 also stands for an id no longer in the list.
std::int32_t MenuApi::getResult(std::int32_t id)
{
    if (g_host != nullptr && g_host->isHeadless()) {
        return 0;
    }
    const auto found = std::find_if(g_menus.begin(), g_menus.end(), [id](const auto& menu) { return menu->id == id; });
    return found == g_menus.end() ? -1 : (*found)->result;
}

// Only leaves a request, which the menu honours in WaitLayout, Open or WaitCaller; one still
// opening finishes that first. An unknown id is ignored.
void MenuApi::closeMenu(std::int32_t id)
{
    if (MenuObject* menu = findMenu(id)) {
        menu->closeRequest = true;
    }
}

// Counts menus that are closing too, unlike openMenus.
bool MenuApi::isEmpty()
{
    return g_menus.empty();
}

MenuObject* MenuApi::findMenu(std::int32_t id)
{
    const auto found = std::find_if(g_menus.begin(), g_menus.end(), [id](const auto& menu) { return menu->id == id; });
    return found == g_menus.end() ? nullptr : found->get();
}

// The pointers are borrowed and may dangle after the next update, which deletes finished menus.
std::vector<const MenuObject*> MenuApi::openMenus()
{
    std::vector<const MenuObject*> menus;
    for (const auto& menu : g_menus) {
        if (!menu->closeRequest) {
            menus.push_back(menu.get());
        }
    }
    return menus;
}

orlet::OlQID MenuApi::findMessage(std::string_view key)
{
    // The string copy supplies the terminating null that a string_view does not promise.
    return SystemStrings::has(key) ? orlet::OlQID(std::string(key).c_str()) : orlet::OlQID();
}

std::string MenuApi::getSystemString(std::string_view key)
{
    return SystemStrings::getSystemString(key);
}

// Replaces answers still queued instead of adding to them.
void MenuApi::scriptAnswers(std::vector<std::int32_t> answers)
{
    g_answers.assign(answers.begin(), answers.end());
}

// Answers a menu from code as a button would. An Open menu picks the value up on its next step and
// closes with its usual sound and transition.
void MenuApi::decide(std::int32_t id, std::int32_t value)
{
    MenuObject* menu = findMenu(id);
    if (menu == nullptr) {
        return;
    }
    menu->decided = value;
    // A menu without a layout has nothing to close, so the result is published here and now.
    if (menu->state == MenuObject::State::WaitLayout) {
        menu->result = value;
        menu->state = MenuObject::State::WaitCaller;
    }
}

} // namespace dravel::fw::menu
