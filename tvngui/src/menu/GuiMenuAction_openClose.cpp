// OpenCloseAction: a run that starts with the matching click and carries out
// each open, close and node entry once its delay has passed; switch entries
// act at the click. A close marks its menu as closed by the action, which
// keeps the manager updating it until the run finishes.
#include "GuiMenuAction_local.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {

// Builds five lists, each without duplicates: menu entries are told apart by menu id, node entries
// by tag and menu together. Document order is kept, and process works through each list in that
// order.
void OpenCloseAction::load(const GutElement& element)
{
    GuiMenuAction::load(element);
    auto find = [](std::vector<MenuEntry>& list, const orlet::OlQID& menu) -> MenuEntry* {
        for (MenuEntry& entry : list) {
            if (entry.menu == menu) {
                return &entry;
            }
        }
        return nullptr;
    };
    auto number = [](const GutElement& e, const char* name) {
        return menu_action::parseFloat(menu_action::attribute(e, name));
    };
    auto priority = [](const GutElement& e) {
        // The cast keeps the low 16 bits, so 65537 becomes 1. A missing or unreadable priority is
        // 0, which later means that the opened menu's priority is left alone.
        return static_cast<std::uint16_t>(menu_action::parseInt(menu_action::attribute(e, "priority")));
    };

    menu_action::forEachText(element, "openMenu", [&](const GutElement& e) {
        const orlet::OlQID menu = menu_action::nameId(menu_, e.getText());
        // A repeated menu only takes the new priority; its delay and time stay.
        if (MenuEntry* present = find(open_, menu)) {
            present->priority = priority(e);
            return;
        }
        open_.push_back({menu, priority(e), number(e, "delay"), number(e, "time"), false});
    });
    menu_action::forEachText(element, "closeMenu", [&](const GutElement& e) {
        const orlet::OlQID menu = menu_action::nameId(menu_, e.getText());
        // The first entry for a menu wins here and for "switchMenu"; a repeat is dropped whole,
        // while "openMenu" takes over a repeat's priority.
        if (find(close_, menu) == nullptr) {
            close_.push_back({menu, 0, number(e, "delay"), number(e, "time"), false});
        }
    });
    menu_action::forEachText(element, "switchMenu", [&](const GutElement& e) {
        const orlet::OlQID menu = menu_action::nameId(menu_, e.getText());
        if (find(switch_, menu) == nullptr) {
            // Delay and time are not read for a switch: it acts at the click with the default
            // time. The zeros only fill the shared struct.
            switch_.push_back({menu, priority(e), 0.0f, 0.0f, false});
        }
    });
    auto readWidgets = [&](const char* key, std::vector<WidgetEntry>& list) {
        menu_action::forEachText(element, key, [&](const GutElement& e) {
            // The menu that holds the node is required.
            const char* menuName = menu_action::attribute(e, "menu");
            if (menuName == nullptr || menuName[0] == '\0') {
                return;
            }
            const WidgetEntry entry{menu_action::nameId(menu_, e.getText()), menu_action::nameId(menu_, menuName),
                                    number(e, "delay"), false};
            // The same tag may appear again for another menu; only a repeat of both is dropped,
            // and the first delay stays.
            for (const WidgetEntry& present : list) {
                if (present.tag == entry.tag && present.menu == entry.menu) {
                    return;
                }
            }
            list.push_back(entry);
        });
    };
    readWidgets("showWidget", showWidget_);
    readWidgets("hideWidget", hideWidget_);
}

// Resets the run completely before doing any work: the clock, the flags and the done marks. The
// flags are stored because entries with a delay are carried out from update, which does not
// receive them.
void OpenCloseAction::execute(const orlet::OlQID& actionParam, std::int32_t flags)
{
    if (!triggers(actionParam)) {
        return;
    }
    // A click during a run starts it over.
    elapsed_ = 0.0f;
    runFlags_ = flags;
    running_ = true;
    for (auto* list : {&open_, &close_}) {
        for (MenuEntry& entry : *list) {
            entry.done = false;
        }
    }
    for (auto* list : {&showWidget_, &hideWidget_}) {
        for (WidgetEntry& entry : *list) {
            entry.done = false;
        }
    }
    // Entries without a delay act within the click itself. If that completes them all, the run
    // ends here and update has nothing to do.
    if (process(0.0f)) {
        finishRun();
    }

    GuiTransitionManager* manager = menu_action::transitions(menu_);
    if (manager == nullptr) {
        return;
    }
    for (const MenuEntry& entry : switch_) {
        orlet::OlLogger::info("switch ->  actionParam : %s,  menu : %s", actionParam.c_str(), entry.menu.c_str());
        const GuiMenu* menu = menu_action::loadedMenu(menu_, entry.menu);
        // Only a menu that is opening or open counts as showing. One that is closing, closed or
        // not loaded gets an open request instead.
        const bool showing =
            menu != nullptr && (menu->getState() == GuiMenu::kOpenStart || menu->getState() == GuiMenu::kOpened);
        if (showing) {
            manager->addClose(entry.menu, flags, menu_action::defaultTime(menu_));
            continue;
        }
        // The menu is looked up again after the open, because the pointer above is null when the
        // menu was not loaded at the time. A refused open leaves the priority as it was.
        if (manager->addOpen(entry.menu, flags, menu_action::defaultTime(menu_)) && entry.priority != 0) {
            if (GuiMenu* opened = menu_action::loadedMenu(menu_, entry.menu)) {
                opened->setPriority(entry.priority);
            }
        }
    }
}

void OpenCloseAction::update(float dt)
{
    if (!running_) {
        return;
    }
    // Time adds up from the click. With a dt of 0.2, an entry with delay 0.5 is passed over at 0.2
    // and 0.4 and acts at 0.6, on the third update.
    elapsed_ += dt;
    if (process(elapsed_)) {
        finishRun();
    }
}

// Works in a fixed order: opens, closes, shows, hides. When several entries fall due in one call
// this order decides, not their delays. Without a transition manager nothing is marked done and
// the run stays active.
bool OpenCloseAction::process(float t)
{
    GuiTransitionManager* manager = menu_action::transitions(menu_);
    if (manager == nullptr) {
        return false;
    }
    const float defaultTime = menu_action::defaultTime(menu_);
    auto due = [t](const auto& entry) { return !entry.done && entry.delay <= t; };

    for (MenuEntry& entry : open_) {
        if (!due(entry)) {
            continue;
        }
        // Marked before the request, so an open that addOpen refuses is not tried again in this
        // run.
        entry.done = true;
        // A time of 0, which is also what a missing attribute reads as, stands for the default, so
        // an entry cannot ask for a zero-length transition unless the default itself is 0.
        const float time = entry.time == 0.0f ? defaultTime : entry.time;
        orlet::OlLogger::info("OpenCloseAction open ->  actionParam : %s,  menu : %s delay : %f time : %f",
                              getTrigger().c_str(), entry.menu.c_str(), entry.delay, time);
        if (manager->addOpen(entry.menu, runFlags_, time) && entry.priority != 0) {
            if (GuiMenu* menu = menu_action::loadedMenu(menu_, entry.menu)) {
                menu->setPriority(entry.priority);
            }
        }
    }
    for (MenuEntry& entry : close_) {
        if (!due(entry)) {
            continue;
        }
        entry.done = true;
        const float time = entry.time == 0.0f ? defaultTime : entry.time;
        orlet::OlLogger::info("OpenCloseAction close ->  actionParam : %s,  menu : %s delay : %f time : %f",
                              getTrigger().c_str(), entry.menu.c_str(), entry.delay, time);
        manager->addClose(entry.menu, runFlags_, time);
        if (GuiMenu* menu = menu_action::loadedMenu(menu_, entry.menu)) {
            // Set only on a menu that is loaded now; finishRun takes the mark off again. Without
            // it, a menu that closes itself could stop being updated, and the entries with longer
            // delays would not come due.
            menu->setHeld();
        }
    }
    processWidgets(showWidget_, t, true);
    processWidgets(hideWidget_, t, false);

    // An empty list counts as done, so an action with only switch entries finishes its run at the
    // click. The switch list is left out because execute handles it outside the run.
    auto allDone = [](const auto& list) {
        for (const auto& entry : list) {
            if (!entry.done) {
                return false;
            }
        }
        return true;
    };
    return allDone(open_) && allDone(close_) && allDone(showWidget_) && allDone(hideWidget_);
}

// An entry whose menu is not loaded stays pending and is tried again on the
// next update.
void OpenCloseAction::processWidgets(std::vector<WidgetEntry>& entries, float t, bool show)
{
    // An entry with delay 1.0 whose menu loads only at 3.0 seconds acts at the first update from
    // then on, and until that time it keeps the whole run from finishing.
    for (WidgetEntry& entry : entries) {
        if (entry.done || entry.delay > t) {
            continue;
        }
        GuiMenu* menu = menu_action::loadedMenu(menu_, entry.menu);
        if (menu == nullptr) {
            continue;
        }
        // Set once the menu is loaded, whether or not a node carries the tag; a tag without nodes
        // therefore does not hold up the run.
        entry.done = true;
        for (GuiNode* node : menu_action::taggedNodes(*menu, entry.tag)) {
            if (show) {
                orlet::OlLogger::info("OpenCloseAction showWidget : %s menu : %s delay %f", entry.tag.c_str(),
                                      entry.menu.c_str(), entry.delay);
                menu_action::showNode(*node);
            } else {
                orlet::OlLogger::info("OpenCloseAction hideWidget : %s menu : %s delay : %f", entry.tag.c_str(),
                                      entry.menu.c_str(), entry.delay);
                menu_action::hideNode(*node);
            }
        }
    }
}

// Releases the menus of all close entries, since process returns true only when each has been
// carried out. Menus unloaded in the meantime are passed over.
void OpenCloseAction::finishRun()
{
    elapsed_ = 0.0f;
    running_ = false;
    for (const MenuEntry& entry : close_) {
        if (GuiMenu* menu = menu_action::loadedMenu(menu_, entry.menu)) {
            menu->clearHeld();
        }
    }
}

} // namespace tvn::gui
