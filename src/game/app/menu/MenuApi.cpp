/*
 * Gives menus access to layout nodes by name and assigns layouts their display priority. The node
 * helpers share one path: a walk over a parent's subtree hands each matching node to a small
 * callback, which asks the node for the face it needs (text, image, slider and so on) and skips
 * nodes without it. Finders keep the first face met, while setters act on every match. Priorities
 * come from a fixed table looked up by layout name. The only state kept here is the GUI manager
 * pointer, which the game frame has to set before a menu can look its layout up through it.
 */
#include "game/app/menu/MenuApi.h"

#include <algorithm>
#include <array>

#include "game/app/view/LayoutNodes.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiSliderComponent.h"
#include "tvn/gui/IGuiTabComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

// The name is a view, not a copy, so a row must point at text that outlives the table; the string
// literals below do.
struct PriorityRow {
    std::string_view layout;
    std::uint16_t priority;
};

// Searched from the first row; the first equal name wins.
constexpr std::array<PriorityRow, 57> kPriorityTable = {{
    {"control", 30},    {"config", 39},      {"dialog", 45},     {"download", 32},    {"download2", 32},
    {"extra", 4},       {"extract", 33},     {"f_config", 39},   {"f_flowchart", 40}, {"f_flowchart2", 40},
    {"history", 35},    {"f_loadgame", 41},  {"f_savegame", 41}, {"f_talvek", 42},    {"f_weapon", 43},
    {"f_keyguide", 44}, {"f_commenubg", 37}, {"gallery", 15},    {"picture", 16},     {"movie", 17},
    {"music", 18},      {"flowchart", 19},   {"flowchart2", 19}, {"talvek", 20},      {"weapon", 21},
    {"endinglist", 22}, {"library", 23},     {"loadgame", 5},    {"play", 36},        {"purchase", 24},
    {"s_config", 27},   {"s_flowchart", 27}, {"s_history", 27},  {"s_loadgame", 27},  {"s_savegame", 27},
    {"scenario", 25},   {"se", 13},          {"select", 34},     {"status", 9},       {"story", 26},
    {"storymenu", 38},  {"brummel", 11},     {"title", 1},       {"commenubg", 2},    {"chara_top", 9},
    {"chara0", 10},     {"chara1", 10},      {"chara2", 10},     {"chara3", 10},      {"chara4", 10},
    {"chara5", 10},     {"chara6", 10},      {"chara7", 10},     {"chara8", 10},      {"chara9", 10},
    {"date", 31},       {"sysmessage", 45},
}};

// Calls visit(node) for every node of the name under `parent` (itself
// first, depth first); nothing for a null parent.
template <class Visit>
void eachNamed(tvn::gui::GuiNode* parent, const char* name, Visit&& visit)
{
    // The parent is dereferenced for the walk, so this check is what makes a null parent a quiet
    // no-op for the helpers built on it.
    if (parent != nullptr) {
        view::layoutnodes::forEachInSubtreeOrAll(*parent, orlet::OlQID(name), visit);
    }
}

// The first node of the name whose face `cast` gives, or null.
template <class Face, class Cast>
Face* findFirst(tvn::gui::GuiNode* parent, const char* name, Cast cast)
{
    Face* found = nullptr;
    // The walk has no early exit: after a hit the remaining nodes are still visited, but the null
    // test skips them. A node of the right name without the wanted face does not end the search
    // either. If the first "label" is an image and the second a text, findTextNode returns the
    // second.
    eachNamed(parent, name, [&](tvn::gui::GuiNode& node) {
        if (found == nullptr) {
            found = cast(node);
        }
    });
    return found;
}

} // namespace

tvn::gui::GuiNode* MenuApi::findNode(tvn::gui::GuiNode* parent, const char* name)
{
    // This cast never gives null, so the first node of the name wins whatever its kind.
    return findFirst<tvn::gui::GuiNode>(parent, name, [](tvn::gui::GuiNode& node) { return &node; });
}

tvn::gui::IGuiTextNode* MenuApi::findTextNode(tvn::gui::GuiNode* parent, const char* name)
{
    return findFirst<tvn::gui::IGuiTextNode>(parent, name, [](tvn::gui::GuiNode& node) { return node.asTextFace(); });
}

tvn::gui::IGuiImageNode* MenuApi::findImageNode(tvn::gui::GuiNode* parent, const char* name)
{
    return findFirst<tvn::gui::IGuiImageNode>(parent, name, [](tvn::gui::GuiNode& node) { return node.asImageFace(); });
}

tvn::gui::IGuiListComponent* MenuApi::findListNode(tvn::gui::GuiNode* parent, const char* name)
{
    return findFirst<tvn::gui::IGuiListComponent>(parent, name,
                                                  [](tvn::gui::GuiNode& node) { return node.asListFace(); });
}

tvn::gui::IGuiButtonComponent* MenuApi::findButtonNode(tvn::gui::GuiNode* parent, const char* name)
{
    return findFirst<tvn::gui::IGuiButtonComponent>(parent, name,
                                                    [](tvn::gui::GuiNode& node) { return node.asButtonFace(); });
}

tvn::gui::IGuiScrollviewComponent* MenuApi::findScrollviewNode(tvn::gui::GuiNode* parent, const char* name)
{
    return findFirst<tvn::gui::IGuiScrollviewComponent>(
        parent, name, [](tvn::gui::GuiNode& node) { return node.asScrollviewFace(); });
}

tvn::gui::IGuiTabComponent* MenuApi::findTabNode(tvn::gui::GuiNode* parent, const char* name)
{
    return findFirst<tvn::gui::IGuiTabComponent>(parent, name,
                                                 [](tvn::gui::GuiNode& node) { return node.asTabFace(); });
}

tvn::gui::IGuiSliderComponent* MenuApi::findSliderNode(tvn::gui::GuiNode* parent, const char* name)
{
    return findFirst<tvn::gui::IGuiSliderComponent>(parent, name,
                                                    [](tvn::gui::GuiNode& node) { return node.asSliderFace(); });
}

void MenuApi::setVisible(tvn::gui::GuiNode* parent, const char* name, bool visible)
{
    eachNamed(parent, name, [visible](tvn::gui::GuiNode& node) { visible ? node.show(true) : node.hide(true); });
}

void MenuApi::setText(tvn::gui::GuiNode* parent, const char* name, const std::string& text)
{
    eachNamed(parent, name, [&text](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiTextNode* face = node.asTextFace()) {
            face->setText(text);
        }
    });
}

void MenuApi::setTextColored(tvn::gui::GuiMenu* layout, const char* name, const std::string& text, std::int32_t r,
                             std::int32_t g, std::int32_t b)
{
    // This starts from a whole menu rather than a node, so it bypasses eachNamed and its null
    // check; the layout pointer is passed on as it is.
    view::layoutnodes::forEachNamed(layout, orlet::OlQID(name), [&](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiTextNode* face = node.asTextFace()) {
            face->setText(text);
            // The components become floats before the division, as integer division would turn
            // everything below 255 into 0. For example 51 becomes 0.2 and 255 becomes 1.0. Nothing
            // is clamped here, so the caller keeps the values within 0 to 255.
            face->setColor(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                           static_cast<float>(b) / 255.0f);
        }
    });
}

void MenuApi::setImage(tvn::gui::GuiNode* parent, const char* name, const char* textureName)
{
    // Built once outside the walk and captured by reference; the callback runs before this
    // function returns, so the reference stays valid.
    const orlet::OlQID texture(textureName);
    eachNamed(parent, name, [&texture](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiImageNode* face = node.asImageFace()) {
            face->changeImageAsset(texture);
        }
    });
}

float MenuApi::setImagePattern(tvn::gui::GuiNode* parent, const char* name, const char* textureName, std::int32_t index)
{
    const orlet::OlQID texture(textureName);
    // A negative height means that no image has been met yet. Zero cannot serve as the mark,
    // because an image may really be 0 high and must still count as the first.
    float height = -1.0f;
    eachNamed(parent, name, [&](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiImageNode* face = node.asImageFace()) {
            // The order matters: the size is fitted to a chip of the new texture, so both the
            // texture and the index must be in place first. The height is read after the fit for
            // the same reason.
            face->changeImageAsset(texture);
            face->setChipIndex(index);
            face->fitSizeToChip();
            // Later images are changed and fitted too, but do not alter the result: with fitted
            // heights of 64 and then 48 the call returns 64.
            if (height < 0.0f) {
                height = node.getSize()[1];
            }
        }
    });
    // Turns the "no image" mark into 0, so callers can use the result in layout arithmetic without
    // a test.
    return height < 0.0f ? 0.0f : height;
}

void MenuApi::setImageIndex(tvn::gui::GuiNode* parent, const char* name, std::int32_t index)
{
    eachNamed(parent, name, [index](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiImageNode* face = node.asImageFace()) {
            face->setChipIndex(index);
        }
    });
}

void MenuApi::setSliderValue(tvn::gui::GuiNode* parent, const char* name, float value)
{
    eachNamed(parent, name, [value](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiSliderComponent* face = node.asSliderFace()) {
            face->setValue(value);
        }
    });
}

std::optional<std::uint16_t> MenuApi::priorityOf(std::string_view layoutName)
{
    // Names are compared whole and with case: "chara1" gives 10, while "chara10" and "Config"
    // match no row.
    const auto row = std::find_if(kPriorityTable.begin(), kPriorityTable.end(),
                                  [layoutName](const PriorityRow& entry) { return entry.layout == layoutName; });
    if (row == kPriorityTable.end()) {
        // An empty optional keeps "no row" apart from a real priority, which lets setMenuPriority
        // leave such a layout alone.
        return std::nullopt;
    }
    return row->priority;
}

namespace {

// A borrowed pointer: nothing here deletes it. Whoever sets it must replace it or set null before
// the manager goes away, since guiManager() hands it out unchecked.
tvn::gui::IGuiManager* gameGuiManager = nullptr;

} // namespace

void MenuApi::setGuiManager(tvn::gui::IGuiManager* manager)
{
    gameGuiManager = manager;
}

tvn::gui::IGuiManager* MenuApi::guiManager()
{
    return gameGuiManager;
}

void MenuApi::setMenuPriority(tvn::gui::GuiMenu* layout)
{
    if (layout == nullptr) {
        return;
    }
    // The name is viewed just for the length of the lookup; priorityOf returns a number, so no
    // view of the layout's name outlives this line. A layout named "title" gets priority 1.
    if (const std::optional<std::uint16_t> priority = priorityOf(layout->getName().c_str())) {
        layout->setPriority(*priority);
    }
}

} // namespace mirel::app::menu
