/*
 * Turns the "action" elements of a menu definition into action objects and supplies the helpers
 * that their load, execute and update methods rely on. loadList walks the elements, makeMenuAction
 * picks the class by type word, and the virtual load then fills the new object, starting with the
 * trigger id that execute is matched against. Trigger, menu and tag names go through nameId, so
 * they are hashed with the same long-name setting and can be compared. Managers and menus are
 * looked up at each call and not kept, so callers have to test the results for null.
 */
#include "GuiMenuAction.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "GuiMenuAction_local.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNames.h"
#include "tvn/gui/GuiNode.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/IGuiNode.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {

namespace menu_action {

const char* typeWord(const GutElement& element)
{
    const GutAttribute* first = element.getAttributes();
    if (first == nullptr || first->getName() == nullptr) {
        return nullptr;
    }
    // Only the first attribute is looked at: a "type" in second place yields null, and loadList
    // then skips the element. "xsi:type" counts only for an element of kind 2.
    const bool typed = std::strcmp(first->getName(), "type") == 0 ||
                       (element.getKind() == 2 && std::strcmp(first->getName(), "xsi:type") == 0);
    return typed ? first->getValue() : nullptr;
}

void forEachText(const GutElement& parent, const char* key, const std::function<void(const GutElement&)>& fn)
{
    const std::uint32_t nameKey = gutKey(key);
    for (const GutElement* child = parent.findChild(nameKey); child != nullptr;
         child = child->findNextSibling(nameKey)) {
        if (child->getString()[0] != '\0') {
            fn(*child);
        }
    }
}

orlet::OlQID nameId(const GuiMenu& menu, const char* text)
{
    if (text == nullptr || text[0] == '\0') {
        return {};
    }
    const GuiManager* manager = menu.getManager();
    return makeQID(text, manager != nullptr && manager->isHashLongNames());
}

const char* attribute(const GutElement& element, const char* name)
{
    for (const GutAttribute* a = element.getAttributes(); a != nullptr; a = a->getNext()) {
        if (a->getName() != nullptr && std::strcmp(a->getName(), name) == 0) {
            return a->getValue();
        }
    }
    return nullptr;
}

// Reads a leading decimal number and ignores what follows, so "12px" gives 12 while "px" gives 0.
// A value outside 32 bits, such as "3000000000", gives 0 and is not clamped.
std::int32_t parseInt(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number read as 0.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<std::int32_t>(value);
}

float parseFloat(const char* text)
{
    if (text == nullptr) {
        return 0.0f;
    }
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    // An end pointer still at the start means no digits were read. "0.5s" gives 0.5, and "fast"
    // gives 0.
    return end != text ? value : 0.0f;
}

// A linear search instead of a set keeps the ids in document order, which is the order the actions
// later work through them.
void appendUnique(std::vector<orlet::OlQID>& list, const orlet::OlQID& id)
{
    for (const orlet::OlQID& present : list) {
        if (present == id) {
            return;
        }
    }
    list.push_back(id);
}

orlet::OlQID readNextMenu(const GuiMenu& menu, const GutElement& element)
{
    const GutElement* next = element.findChild(gutKey("nextMenu"));
    return next != nullptr ? nameId(menu, next->getText()) : orlet::OlQID();
}

void readTagList(const GuiMenu& menu, const GutElement& element, const char* key, std::vector<orlet::OlQID>& out)
{
    forEachText(element, key, [&](const GutElement& child) { appendUnique(out, nameId(menu, child.getText())); });
}

GuiTransitionManager* transitions(const GuiMenu& menu)
{
    GuiManager* manager = menu.getManager();
    return manager != nullptr ? manager->getTransitionManager() : nullptr;
}

// Gives 0 without a manager, so callers can use the result without a test of their own.
float defaultTime(const GuiMenu& menu)
{
    const GuiManager* manager = menu.getManager();
    return manager != nullptr ? manager->getLabelTable().getTransitionTime() : 0.0f;
}

// Null covers three cases alike: no manager, no menu of that name, and a menu that is known but
// not loaded. Callers reach nodes or set priorities only through a non-null result.
GuiMenu* loadedMenu(const GuiMenu& anyMenu, const orlet::OlQID& name)
{
    const GuiManager* manager = anyMenu.getManager();
    GuiMenu* menu = manager != nullptr ? manager->findMenu(name) : nullptr;
    return menu != nullptr && menu->isLoaded() ? menu : nullptr;
}

// Faces without a node behind them are dropped, so the result can be shorter than what collectNode
// found but holds no null. The pointers are borrowed from the menu and are meant for use at once.
std::vector<GuiNode*> taggedNodes(GuiMenu& menu, const orlet::OlQID& tag)
{
    std::vector<IGuiNode*> faces;
    menu.collectNode(faces, tag);
    std::vector<GuiNode*> nodes;
    nodes.reserve(faces.size());
    for (IGuiNode* face : faces) {
        if (GuiNode* node = face->getNode()) {
            nodes.push_back(node);
        }
    }
    return nodes;
}

void showNode(GuiNode& node)
{
    if (node.getTimeLine() != nullptr) {
        node.showReserved(orlet::OlQID());
    } else {
        node.show(true);
    }
}

void hideNode(GuiNode& node)
{
    if (node.getTimeLine() != nullptr) {
        node.hideWithLabelOnly(orlet::OlQID());
    } else {
        node.hide(true);
    }
}

} // namespace menu_action

namespace {

// Three type words share WidgetAction and differ only in the mode passed to it. A null or unknown
// word gives null, which loadList takes as a child to skip.
std::unique_ptr<GuiMenuAction> makeMenuAction(GuiMenu& menu, const char* type)
{
    if (type == nullptr) {
        return nullptr;
    }
    auto is = [type](const char* word) { return std::strcmp(type, word) == 0; };
    if (is("PopAction")) {
        return std::make_unique<PopAction>(menu);
    }
    if (is("PushAction")) {
        return std::make_unique<PushAction>(menu);
    }
    if (is("ReplaceAction")) {
        return std::make_unique<ReplaceAction>(menu);
    }
    if (is("ReplaceCrossAction")) {
        return std::make_unique<ReplaceCrossAction>(menu);
    }
    if (is("OpenCloseAction")) {
        return std::make_unique<OpenCloseAction>(menu);
    }
    if (is("WidgetAction")) {
        return std::make_unique<WidgetAction>(menu, GuiMenuAction::kModeClick);
    }
    if (is("RollOverAction")) {
        return std::make_unique<WidgetAction>(menu, GuiMenuAction::kModeRollOver);
    }
    if (is("RollOutAction")) {
        return std::make_unique<WidgetAction>(menu, GuiMenuAction::kModeRollOut);
    }
    if (is("DialogAction")) {
        return std::make_unique<DialogAction>(menu);
    }
    return nullptr;
}

} // namespace

GuiMenuAction::GuiMenuAction(GuiMenu& menu, std::int32_t mode) : menu_(menu), mode_(mode) {}

GuiMenuAction::~GuiMenuAction() = default;

void GuiMenuAction::loadList(GuiMenu& menu, const GutElement& actions, List& out)
{
    const std::uint32_t actionKey = gutKey("action");
    for (const GutElement* element = actions.findChild(actionKey); element != nullptr;
         element = element->findNextSibling(actionKey)) {
        std::unique_ptr<GuiMenuAction> action = makeMenuAction(menu, menu_action::typeWord(*element));
        if (action == nullptr) {
            continue;
        }
        // The number counts accepted actions, not children: if the first child has an unknown
        // type, the second is named "0" in an empty list. ReplaceAction hands this name to its
        // menu as the pending action, so it has to be unique within the list.
        action->name_ = orlet::OlQID(std::to_string(out.size()).c_str());
        action->load(*element);
        out.push_back(std::move(action));
    }
}

void GuiMenuAction::load(const GutElement& element)
{
    const GutElement* trigger = element.findChild(gutKey("triggerAction"));
    // Without a "triggerAction" the trigger is the empty id, which matches only an empty action
    // parameter.
    trigger_ = trigger != nullptr ? menu_action::nameId(menu_, trigger->getText()) : orlet::OlQID();
}

} // namespace tvn::gui
