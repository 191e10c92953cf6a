// The tool's look into the GUI framework: the widget list of the front
// menus, showing and hiding widgets or nodes inside them, the wire and
// text-overflow views and the overflow report. The two long answers go out
// as main-thread tasks on the next update, since handlers never send.
#include <string>
#include <vector>

#include "dravel/fw/util/LogOutput.h"
#include "fw/r2vel/R2velCommandText.h"
#include "fw/r2vel/R2velManager_local.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiSystem.h"
#include "tvn/gui/IGuiTextNode.h"
#include "tvn/gui/IGuiWidgetNode.h"

namespace dravel::fw::debug {
namespace {

using tvn::gui::GuiMenu;
using tvn::gui::GuiNode;

// The pointers are borrowed from the GUI system. The handlers use them up before they return and
// never carry them into a posted task.
std::vector<GuiMenu*> frontMenus(const tvn::gui::GuiSystem& system)
{
    std::vector<GuiMenu*> menus;
    system.getFrontMenus(menus);
    return menus;
}

// Names are compared byte for byte with the text of the id.
bool named(const orlet::OlQID& id, const std::string& name)
{
    return name == id.c_str();
}

// A menu is known to the tool by the name of its current layer, so the same menu answers to
// another name once that layer changes.
std::string menuName(const GuiMenu& menu)
{
    return menu.getCurrentLayerName().c_str();
}

// The widget nodes of both layers, vertical first: each layer's leading
// special node, its top-level widgets, its trailing special node.
std::vector<GuiNode*> widgetNodes(GuiMenu& menu)
{
    std::vector<tvn::gui::IGuiWidgetNode*> faces;
    menu.collectWidget(faces, orlet::OlQID());
    std::vector<GuiNode*> nodes;
    for (tvn::gui::IGuiWidgetNode* face : faces) {
        // A face without a node is left out, so callers can use the pointers without a null check.
        if (GuiNode* node = face->getNode()) {
            nodes.push_back(node);
        }
    }
    return nodes;
}

const char* showWord(bool show)
{
    return show ? "show" : "hide";
}

// format must take exactly two strings: the node's name, then "show" or "hide".
void setShown(GuiNode& node, bool show, const char* format)
{
    node.setShownByParent(show);
    debugPrint(format, node.getName().c_str(), showWord(show));
}

// Each item is led by a TAB. With "|" for TAB, one menu "Main" with the widgets A (visible) and B
// (hidden by a parent) gives "1|2|Main|A|1|Main|B|0". A menu with nothing to list gives "skip" in
// place of its count.
std::string guiListText(const std::vector<GuiMenu*>& menus)
{
    std::string text = std::to_string(menus.size());
    for (GuiMenu* menu : menus) {
        const std::string name = menuName(*menu);
        // Gathered apart from text because the count, known only after the loop, has to stand
        // before the entries.
        std::string entries;
        std::size_t shown = 0;
        for (const GuiNode* widget : widgetNodes(*menu)) {
            // A widget hidden by itself is left out; one hidden only through its parent is listed
            // with "0".
            if (widget->isVisibleIgnoringParent()) {
                ++shown;
                entries += '\t' + name + '\t' + widget->getName().c_str() + '\t' + (widget->isVisible() ? '1' : '0');
            }
        }
        text += shown == 0 ? std::string("\tskip") : '\t' + std::to_string(shown) + entries;
    }
    return text;
}

// Here each item is followed by a TAB. With "|" for TAB, one menu with two text nodes, the first
// without a finding and the second with the line "L", gives "1|2|skip|L|". The number before a
// menu's items counts text nodes, not lines, so a node with several lines adds more fields than
// the number tells.
std::string errorTextReport(const std::vector<GuiMenu*>& menus)
{
    std::string text = std::to_string(menus.size()) + '\t';
    std::vector<tvn::gui::IGuiTextNode*> texts;
    std::vector<std::string> info;
    for (GuiMenu* menu : menus) {
        texts.clear();
        menu->collectText(texts, orlet::OlQID());
        text += std::to_string(texts.size()) + '\t';
        for (tvn::gui::IGuiTextNode* node : texts) {
            info.clear();
            node->getErrorTextInfo(info);
            if (info.empty()) {
                text += "skip\t";
            }
            for (const std::string& line : info) {
                text += line + '\t';
            }
        }
    }
    return text;
}

} // namespace

// The list is built at once and only its sending waits for the next update, so it shows the menus
// as they were at the request. Without a GUI system no reply text is set.
void R2velManager::Local::onGuiGetInfo(const char*, const std::uint8_t*, std::int32_t, std::vector<std::uint8_t>& reply)
{
    if (const tvn::gui::GuiSystem* system = tvn::gui::GuiSystem::instance()) {
        postGuiText("STDCMD_GetGList", guiListText(frontMenus(*system)));
        setReplyText(reply, "ok");
    }
}

void R2velManager::Local::onGuiGetErrorText(const char*, const std::uint8_t*, std::int32_t,
                                            std::vector<std::uint8_t>& reply)
{
    if (const tvn::gui::GuiSystem* system = tvn::gui::GuiSystem::instance()) {
        postGuiText("STDCMD_GetETList", errorTextReport(frontMenus(*system)));
        setReplyText(reply, "ok");
    }
}

// command is captured as a bare pointer, so it must live until the task has run, as a literal
// does. The text moves into the task, which owns the bytes when the send reads them.
void R2velManager::Local::postGuiText(const char* command, std::string text)
{
    postTask([this, command, text = std::move(text)] {
        sendLongMessageDirect(command, reinterpret_cast<const std::uint8_t*>(text.data()),
                              static_cast<int>(text.size()),
                              [this](const char* name, const std::uint8_t* ack, std::int32_t ackSize) {
                                  onGuiListSendComplete(name, ack, ackSize);
                              });
    });
}

void R2velManager::Local::onGuiListSendComplete(const char*, const std::uint8_t*, std::int32_t)
{
    debugPrint("get gui list > send ok\n");
}

// The fields are menu name, widget name and a number. "ok" confirms that the request arrived and
// not that a widget matched; without a GUI system no reply text is set.
void R2velManager::Local::onGuiShowHide(const char*, const std::uint8_t* body, std::int32_t size,
                                        std::vector<std::uint8_t>& reply)
{
    const std::vector<std::string> fields = splitTabFields(bodyText(body, size));
    const tvn::gui::GuiSystem* system = tvn::gui::GuiSystem::instance();
    if (system == nullptr) {
        return;
    }
    setReplyText(reply, "ok");
    // Without its three fields the request names nothing to change.
    if (fields.size() < 3) {
        return;
    }
    // Any number but 0 shows the widget, whereas onGuiShowHideDetail shows for 1 alone: "2" shows
    // here and hides there.
    const bool show = readFieldInteger(fields[2]) != 0;
    for (GuiMenu* menu : frontMenus(*system)) {
        if (menuName(*menu) != fields[0]) {
            continue;
        }
        for (GuiNode* widget : widgetNodes(*menu)) {
            if (named(widget->getName(), fields[1])) {
                setShown(*widget, show, "widget %s : %s\n");
                // Only the first match changes. A menu with the right name but without the widget
                // does not end the search, since another front menu may have the same name.
                return;
            }
        }
    }
}

// The fields are menu, widget, tag, name and a number. An empty menu or widget field matches each
// of its kind. The reply is "ok" in advance, so a request that finds nothing is told apart only by
// the log.
void R2velManager::Local::onGuiShowHideDetail(const char*, const std::uint8_t* body, std::int32_t size,
                                              std::vector<std::uint8_t>& reply)
{
    setReplyText(reply, "ok");
    const std::vector<std::string> fields = splitTabFields(bodyText(body, size));
    // Empty fields count: four TABs and then "1" make five fields, and that request shows each
    // widget of each front menu.
    if (fields.size() < 5) {
        debugPrint("tag指定 : パラメータが足りない\n");
        return;
    }
    const tvn::gui::GuiSystem* system = tvn::gui::GuiSystem::instance();
    if (system == nullptr) {
        return;
    }
    const std::string& menuField = fields[0];
    const std::string& widgetField = fields[1];
    const std::string& tagField = fields[2];
    const std::string& nameField = fields[3];
    std::vector<GuiMenu*> menus;
    for (GuiMenu* menu : frontMenus(*system)) {
        if (menuField.empty() || menuName(*menu) == menuField) {
            menus.push_back(menu);
        }
    }
    if (menus.empty()) {
        debugPrint("tag指定 : 該当 gut がみつからない [%s]\n", menuField.c_str());
        return;
    }
    std::vector<GuiNode*> widgets;
    for (GuiMenu* menu : menus) {
        for (GuiNode* widget : widgetNodes(*menu)) {
            if (widgetField.empty() || named(widget->getName(), widgetField)) {
                widgets.push_back(widget);
            }
        }
    }
    if (widgets.empty()) {
        debugPrint("tag指定 : 該当 widget がみつからない [%s]\n", widgetField.c_str());
        return;
    }
    const bool show = readFieldInteger(fields[4]) == 1;
    // With neither tag nor name the request means the widgets themselves, not the nodes inside
    // them.
    if (tagField.empty() && nameField.empty()) {
        for (GuiNode* widget : widgets) {
            setShown(*widget, show, "widget %s : %s\n");
        }
        return;
    }
    std::vector<GuiNode*> subtree;
    for (GuiNode* widget : widgets) {
        subtree.clear();
        widget->collectNodesByTag(tvn::gui::GuiNodeKind::Node, orlet::OlQID(), subtree);
        for (GuiNode* node : subtree) {
            // Nested widget nodes stay as they are; their insides can match.
            if (node->asWidgetNode() != nullptr) {
                continue;
            }
            // Tag and name are alternatives: a node that matches either one changes, and one that
            // matches both is set twice to the same value. The checks for empty fields keep an
            // empty tag or name from matching nodes that have none.
            if (!tagField.empty() && named(node->getTag(), tagField)) {
                setShown(*node, show, "node %s : %s\n");
            }
            if (!nameField.empty() && named(node->getName(), nameField)) {
                setShown(*node, show, "node %s : %s\n");
            }
        }
    }
}

void R2velManager::Local::onGuiViewWire(const char*, const std::uint8_t* body, std::int32_t size,
                                        std::vector<std::uint8_t>& reply)
{
    // Only a body of exactly "1" switches the view on; any other text, an empty one included,
    // switches it off.
    const bool on = bodyText(body, size) == "1";
    tvn::gui::GuiSystem* system = tvn::gui::GuiSystem::instance();
    if (system == nullptr) {
        return;
    }
    system->setDebugDrawEnabled(on);
    setReplyText(reply, "ok");
}

void R2velManager::Local::onGuiViewErrorText(const char*, const std::uint8_t* body, std::int32_t size,
                                             std::vector<std::uint8_t>& reply)
{
    // Read like the body of onGuiViewWire: "1" is on, anything else is off.
    const bool on = bodyText(body, size) == "1";
    tvn::gui::GuiSystem* system = tvn::gui::GuiSystem::instance();
    if (system == nullptr) {
        return;
    }
    system->setErrorTextView(on);
    setReplyText(reply, "ok");
}

} // namespace dravel::fw::debug
