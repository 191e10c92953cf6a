// The actions that change menus through the transition manager: pop, push,
// replace (one after the other or crossing) and dialog.
#include "GuiMenuAction_local.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {

void PopAction::execute(const orlet::OlQID& actionParam, std::int32_t flags)
{
    // Logged before the trigger test: every click that reaches the menu's
    // controller shows up, whichever button made it.
    orlet::OlLogger::info("pop ->  actionParam : %s,  menu : %s", actionParam.c_str(), menu_.getName().c_str());
    if (!triggers(actionParam)) {
        return;
    }
    // Only a request is queued here, for the action's own menu and with the default time. Without
    // a transition manager the click has no effect beyond the log line.
    if (GuiTransitionManager* manager = menu_action::transitions(menu_)) {
        manager->pushClose(menu_.getName(), flags, menu_action::defaultTime(menu_));
    }
}

void PushAction::load(const GutElement& element)
{
    // The base reads the trigger id; without this call the trigger would stay as constructed and
    // execute would not react to the configured button.
    GuiMenuAction::load(element);
    nextMenu_ = menu_action::readNextMenu(menu_, element);
}

void PushAction::execute(const orlet::OlQID& actionParam, std::int32_t flags)
{
    // Unlike PopAction, the test comes before the log line, so only matching clicks are logged.
    if (!triggers(actionParam)) {
        return;
    }
    orlet::OlLogger::info("push ->  actionParam : %s,  menu : %s", actionParam.c_str(), nextMenu_.c_str());
    if (GuiTransitionManager* manager = menu_action::transitions(menu_)) {
        manager->pushOpen(nextMenu_, flags, menu_action::defaultTime(menu_));
    }
}

void ReplaceAction::load(const GutElement& element)
{
    GuiMenuAction::load(element);
    nextMenu_ = menu_action::readNextMenu(menu_, element);
    menu_action::readTagList(menu_, element, "showWidget", showSelf_);
    menu_action::readTagList(menu_, element, "hideWidget", hideSelf_);
    menu_action::readTagList(menu_, element, "showNextWidget", showNext_);
    menu_action::readTagList(menu_, element, "hideNextWidget", hideNext_);
}

// Works in three steps: request the replacement, remember this action for the nodes of its own
// menu, then change the nodes of the next menu. Without a transition manager it stops before the
// second step, so no pending name is left for a close that was not requested.
void ReplaceAction::execute(const orlet::OlQID& actionParam, std::int32_t flags)
{
    if (!triggers(actionParam)) {
        return;
    }
    orlet::OlLogger::info("replace ->  actionParam : %s,  popmenu : %s,  pushmenu : %s", actionParam.c_str(),
                          menu_.getName().c_str(), nextMenu_.c_str());
    GuiTransitionManager* manager = menu_action::transitions(menu_);
    if (manager == nullptr) {
        return;
    }
    manager->replaceWithTimeTrasition(menu_.getName(), nextMenu_, flags, menu_action::defaultTime(menu_));
    // The own menu's nodes change once it has closed: the controller calls
    // onMenuClosed for the action the menu names as pending.
    if (!showSelf_.empty() || !hideSelf_.empty()) {
        // The menu holds just one pending name, so a later call replaces it, and GuiMenu::onClosed
        // empties it once the close is through.
        menu_.setPendingAction(getName());
    }
    if (showNext_.empty() && hideNext_.empty()) {
        return;
    }
    // Looked up after the request above. If the next menu is not loaded by now, its show and hide
    // lists are skipped for this click; nothing stores them for later.
    GuiMenu* next = menu_action::loadedMenu(menu_, nextMenu_);
    if (next == nullptr) {
        return;
    }
    // Shows run before hides, so a node whose tag is in both lists gets the hide call last. The
    // same order holds in onMenuClosed.
    for (const orlet::OlQID& tag : showNext_) {
        orlet::OlLogger::info("next show -> widget : %s", tag.c_str());
        for (GuiNode* node : menu_action::taggedNodes(*next, tag)) {
            menu_action::showNode(*node);
        }
    }
    for (const orlet::OlQID& tag : hideNext_) {
        orlet::OlLogger::info("next hide -> widget : %s", tag.c_str());
        for (GuiNode* node : menu_action::taggedNodes(*next, tag)) {
            menu_action::hideNode(*node);
        }
    }
}

// Nodes of the own menu change here and not in execute, so the change is not seen while the menu
// is still closing. The menu may have been unloaded by the time it closes, hence the loaded test
// before its nodes are searched.
void ReplaceAction::onMenuClosed()
{
    if ((showSelf_.empty() && hideSelf_.empty()) || !menu_.isLoaded()) {
        return;
    }
    for (const orlet::OlQID& tag : showSelf_) {
        orlet::OlLogger::info("self show -> widget : %s", tag.c_str());
        for (GuiNode* node : menu_action::taggedNodes(menu_, tag)) {
            menu_action::showNode(*node);
        }
    }
    for (const orlet::OlQID& tag : hideSelf_) {
        orlet::OlLogger::info("self hide -> widget : %s", tag.c_str());
        for (GuiNode* node : menu_action::taggedNodes(menu_, tag)) {
            menu_action::hideNode(*node);
        }
    }
}

void ReplaceCrossAction::load(const GutElement& element)
{
    GuiMenuAction::load(element);
    nextMenu_ = menu_action::readNextMenu(menu_, element);
}

void ReplaceCrossAction::execute(const orlet::OlQID& actionParam, std::int32_t flags)
{
    if (!triggers(actionParam)) {
        return;
    }
    if (GuiTransitionManager* manager = menu_action::transitions(menu_)) {
        // The last argument, true, is what sets this apart from ReplaceAction's request: the two
        // transitions overlap instead of following each other. No pending action is set, since
        // this type has no node lists.
        manager->replaceWithTimeTrasition(menu_.getName(), nextMenu_, flags, menu_action::defaultTime(menu_), true);
    }
}

// Takes the first "openMenu" child with a non-empty text. forEachText cannot be stopped early, so
// the found flag makes the callback ignore the later ones.
void DialogAction::load(const GutElement& element)
{
    GuiMenuAction::load(element);
    bool found = false;
    menu_action::forEachText(element, "openMenu", [&](const GutElement& open) {
        if (found) {
            return;
        }
        found = true;
        dialogMenu_ = menu_action::nameId(menu_, open.getText());
        // A missing or unreadable "type" or "no" reads as 0. The cast to unsigned keeps the bits,
        // so "-1" becomes 4294967295.
        inputCode_ = static_cast<std::uint32_t>(menu_action::parseInt(menu_action::attribute(open, "type")));
        inputValue_ = static_cast<std::uint32_t>(menu_action::parseInt(menu_action::attribute(open, "no")));
    });
}

void DialogAction::execute(const orlet::OlQID& actionParam, std::int32_t flags)
{
    if (!triggers(actionParam)) {
        return;
    }
    if (GuiTransitionManager* manager = menu_action::transitions(menu_)) {
        // Hands over the own menu's name, the dialog's name and the input pair in one call; the
        // decision whether the dialog opens is made there, and this action does not learn the
        // outcome.
        manager->openUnlessTaken(menu_.getName(), dialogMenu_, inputCode_, inputValue_, flags,
                                 menu_action::defaultTime(menu_));
    }
}

} // namespace tvn::gui
