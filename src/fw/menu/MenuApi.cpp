#include "dravel/fw/menu/MenuApi.h"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>

#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/FileUtil.h"

namespace dravel::fw::menu {
namespace {

std::string g_dialogColorPath;
std::set<std::int64_t> g_openSubtitles;
std::int64_t g_lastSubtitleId = 0;

std::set<std::string, std::less<>> g_messages;
std::vector<std::unique_ptr<MenuObject>> g_menus;
std::int32_t g_lastMenuId = 0;
std::deque<std::int32_t> g_answers;

MenuObject& addMenu(std::int32_t kind, MenuObject::Style style)
{
    // Without dialog views to play their closing, closed menus go when the
    // next one is made.
    std::erase_if(g_menus, [](const auto& menu) { return menu->closeRequest != 0; });
    auto menu = std::make_unique<MenuObject>();
    menu->id = ++g_lastMenuId;
    menu->kind = kind;
    menu->style = style;
    g_menus.push_back(std::move(menu));
    return *g_menus.back();
}

void show(MenuObject& menu)
{
    menu.opened = true;
    if (menu.style != MenuObject::Style::Information && !g_answers.empty()) {
        menu.decided = g_answers.front();
        g_answers.pop_front();
    }
}

std::int32_t openDialog(MenuObject::Style style, const orlet::OlQID& message)
{
    MenuObject& menu = addMenu(0, style);
    menu.message = message;
    show(menu);
    return menu.id;
}

} // namespace

bool MenuApi::loadDialogColor(std::string_view configPath)
{
    g_dialogColorPath = std::string(configPath);
    return util::FileUtil::exists(configPath);
}

const std::string& MenuApi::dialogColorPath()
{
    return g_dialogColorPath;
}

std::int64_t MenuApi::openSubtitle(std::string_view /*moviePath*/)
{
    g_openSubtitles.insert(++g_lastSubtitleId);
    return g_lastSubtitleId;
}

void MenuApi::setSubtitleTime(std::int64_t /*id*/, float /*seconds*/) {}

void MenuApi::clearSubtitle(std::int64_t id)
{
    g_openSubtitles.erase(id);
}

bool MenuApi::isSubtitleOpen(std::int64_t id)
{
    return g_openSubtitles.count(id) != 0;
}

orlet::OlQID MenuApi::findMessage(std::string_view key)
{
    if (g_messages.find(key) == g_messages.end()) {
        return {};
    }
    return orlet::OlQID(std::string(key).c_str());
}

MenuObject* MenuApi::createMenuObject(std::int32_t kind)
{
    if (kind != kSelectMenu) {
        return nullptr;
    }
    return &addMenu(kind, MenuObject::Style::Select);
}

bool MenuApi::openMenu(MenuObject* p)
{
    DRAVEL_ASSERT(p != 0);
    if (p == nullptr) {
        return false;
    }
    show(*p);
    return true;
}

std::int32_t MenuApi::openInformation(const orlet::OlQID& message)
{
    return openDialog(MenuObject::Style::Information, message);
}

std::int32_t MenuApi::openOk(const orlet::OlQID& message)
{
    return openDialog(MenuObject::Style::Ok, message);
}

std::int32_t MenuApi::openOkCancel(const orlet::OlQID& message)
{
    return openDialog(MenuObject::Style::OkCancel, message);
}

std::int32_t MenuApi::openOkError(std::int32_t code, std::int32_t displayNumber)
{
    MenuObject& menu = addMenu(0, MenuObject::Style::OkError);
    menu.errorCode = code;
    menu.displayNumber = displayNumber;
    show(menu);
    return menu.id;
}

MenuObject* MenuApi::findMenu(std::int32_t id)
{
    const auto found = std::find_if(g_menus.begin(), g_menus.end(),
                                    [id](const auto& menu) { return menu->id == id && menu->closeRequest == 0; });
    return found == g_menus.end() ? nullptr : found->get();
}

std::int32_t MenuApi::getResult(std::int32_t id)
{
    const MenuObject* menu = findMenu(id);
    return menu != nullptr ? menu->decided : -1;
}

void MenuApi::close(std::int32_t id)
{
    if (MenuObject* menu = findMenu(id)) {
        menu->closeRequest = 1;
    }
}

void MenuApi::addMessage(std::string_view key)
{
    g_messages.emplace(key);
}

void MenuApi::scriptAnswers(std::vector<std::int32_t> answers)
{
    g_answers.assign(answers.begin(), answers.end());
}

void MenuApi::decide(std::int32_t id, std::int32_t value)
{
    if (MenuObject* menu = findMenu(id)) {
        menu->decided = value;
    }
}

std::vector<const MenuObject*> MenuApi::openMenus()
{
    std::vector<const MenuObject*> menus;
    for (const auto& menu : g_menus) {
        if (menu->closeRequest == 0) {
            menus.push_back(menu.get());
        }
    }
    return menus;
}

void MenuApi::reset()
{
    g_menus.clear();
    g_messages.clear();
    g_answers.clear();
}

} // namespace dravel::fw::menu
