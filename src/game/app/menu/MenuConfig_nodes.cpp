// The configuration menu's shared helpers: controls by Name and the tables.
#include <cmath>
#include <cstdio>

#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/media/MediaManager.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuConfig_local.h"
#include "game/app/services/GameFrameServices.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiSliderComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu::configmenu {
namespace {

// Every helper here that takes a layout goes through this one look-up, so a change of a name
// reaches each node carrying it and not just the first match.
template <class Visit>
void eachNamed(tvn::gui::GuiMenu* layout, const char* name, Visit&& visit)
{
    view::layoutnodes::forEachNamed(layout, orlet::OlQID(name), visit);
}

// Nodes without a text face are passed over. The empty text goes in first, so setting the same
// words again still passes the face through a change.
void showText(tvn::gui::GuiNode& node, const std::string& text)
{
    if (tvn::gui::IGuiTextNode* face = node.asTextFace()) {
        face->setText("");
        face->setText(text);
    }
}

} // namespace

// The pointer leads into the root object itself, so it must not be kept beyond the root's life.
gamedata::cmn::GameDataConfig* config()
{
    gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance();
    return root != nullptr ? &root->config : nullptr;
}

// The autosave record hangs under the zym root, not the cmn root that config() and systemData()
// use, so one can be null while the others are not.
gamedata::cmn::GameDataAutosave* autosave()
{
    gamedata::zym::GameDataRoot* root = gamedata::zym::GameDataRoot::instance();
    return root != nullptr ? &root->autosave : nullptr;
}

const gamedata::cmn::GameDataSystem* systemData()
{
    const gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance();
    return root != nullptr ? &root->system : nullptr;
}

// Does nothing until both the frame services and their media manager exist. No values are passed
// along, so new volumes must be stored in the settings before this call.
void applyVolumes()
{
    if (services::GameFrameServices* game = services::GameFrameServices::installed()) {
        if (media::MediaManager* media = game->mediaManager()) {
            media->applyVolumes();
        }
    }
}

// The fallback stands in only for a missing row; a row that holds 0 gives 0.
float constFloat(const char* label, float fallback)
{
    const auto row = gamedata::GameDataUtil::findUiconst(label);
    return row != nullptr ? row->float_value() : fallback;
}

// With the default fallback a missing row and a row holding 0 look alike; constPresent tells them
// apart.
std::int32_t constInt(const char* label, std::int32_t fallback)
{
    const auto row = gamedata::GameDataUtil::findUiconst(label);
    return row != nullptr ? row->int_value() : fallback;
}

bool constPresent(const char* label)
{
    return gamedata::GameDataUtil::findUiconst(label) != nullptr;
}

// Showing the key makes a missing row visible on screen. The key must not be null, since a
// std::string is built from it.
std::string uistring(const char* key)
{
    const auto row = gamedata::GameDataUtil::findUistring(key);
    return row != nullptr ? std::string(row->string()) : std::string(key);
}

// The index counts from 0, and for on/off sets it comes from indexOf, so 0 is on.
void selectButtonSet(tvn::gui::GuiMenu* layout, const char* name, std::int32_t index)
{
    eachNamed(layout, name, [index](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiButtonSetComponent* set = node.asButtonSetFace()) {
            set->select(index);
        }
    });
}

void setToggle(tvn::gui::GuiMenu* layout, const char* name, bool down)
{
    eachNamed(layout, name, [down](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiButtonComponent* button = node.asButtonFace()) {
            button->setToggleDown(down, false);
        }
    });
}

void setSliderRange(tvn::gui::GuiMenu* layout, const char* name, float min, float max)
{
    eachNamed(layout, name, [min, max](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiSliderComponent* slider = node.asSliderFace()) {
            slider->setRange(min, max);
        }
    });
}

void setSlider(tvn::gui::GuiMenu* layout, const char* name, float value)
{
    // The lift keeps a value stored a hair under a hundredth from losing one: 0.7 becomes 70.01,
    // then 70, then 0.7, while 0.256 becomes 25.61, then 25, then 0.25.
    const float rounded = std::floor((value + 0.0001f) * 100.0f) / 100.0f;
    eachNamed(layout, name, [rounded](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiSliderComponent* slider = node.asSliderFace()) {
            slider->setValue(rounded);
        }
    });
}

void setText(tvn::gui::GuiMenu* layout, const char* name, const std::string& text)
{
    // The text is captured by reference, so the visits have to finish before this call returns.
    eachNamed(layout, name, [&text](tvn::gui::GuiNode& node) { showText(node, text); });
}

void setTextInt(tvn::gui::GuiMenu* layout, const char* name, std::int32_t value)
{
    setText(layout, name, std::to_string(value));
}

void setTextDecimal(tvn::gui::GuiMenu* layout, const char* name, float value)
{
    char text[32];
    // One digit after the point, so 8.5 shows as "8.5"; snprintf cuts off whatever would not fit
    // the buffer.
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    setText(layout, name, text);
}

void setVisible(tvn::gui::GuiMenu* layout, const char* name, bool visible)
{
    eachNamed(layout, name, [visible](tvn::gui::GuiNode& node) { visible ? node.show(true) : node.hide(true); });
}

void setEnabled(tvn::gui::GuiMenu* layout, const char* name, bool enabled)
{
    eachNamed(layout, name, [enabled](tvn::gui::GuiNode& node) { node.setEnabled(enabled); });
}

// Limits the change to one subtree, which voice rows need because the same control names repeat in
// each row. A null parent is ignored.
void setToggleBelow(tvn::gui::GuiNode* parent, const char* name, bool down)
{
    if (parent == nullptr) {
        return;
    }
    view::layoutnodes::forEachInSubtree(*parent, orlet::OlQID(name), [down](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiButtonComponent* button = node.asButtonFace()) {
            button->setToggleDown(down, false);
        }
    });
}

void setTextBelow(tvn::gui::GuiNode* parent, const char* name, const std::string& text)
{
    if (parent != nullptr) {
        view::layoutnodes::forEachInSubtree(*parent, orlet::OlQID(name),
                                            [&text](tvn::gui::GuiNode& node) { showText(node, text); });
    }
}

} // namespace mirel::app::menu::configmenu
