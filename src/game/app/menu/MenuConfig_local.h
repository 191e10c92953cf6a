#pragma once
// What the configuration menu's files share: the controls addressed by Name
// across every section of the layout (both orientations keep the same
// state), and the table look-ups with their fallbacks.
#include <cstdint>
#include <string>

#include "game/app/menu/MenuConfig.h"
#include "orlet/OlQID.h"

namespace tvn::gui {
class GuiMenu;
class GuiNode;
class IGuiButtonComponent;
} // namespace tvn::gui

namespace mirel::app::gamedata::cmn {
struct GameDataAutosave;
struct GameDataConfig;
struct GameDataSystem;
} // namespace mirel::app::gamedata::cmn

namespace mirel::app::menu::configmenu {

// UI sounds of the menu sound player.
inline constexpr std::int32_t kSeDecide = 0;
inline constexpr std::int32_t kSeCancel = 1;
inline constexpr std::int32_t kSeFocus = 14;
inline constexpr float kSliderSoundSeconds = 0.1f;
inline constexpr float kVoiceTestScale = 0.5f;

// Null without the game data (tools, some tests).
gamedata::cmn::GameDataConfig* config();
gamedata::cmn::GameDataAutosave* autosave();
const gamedata::cmn::GameDataSystem* systemData();

// A UICONST row's number; `fallback` without the row.
float constFloat(const char* label, float fallback = 0.0f);
std::int32_t constInt(const char* label, std::int32_t fallback = 0);
bool constPresent(const char* label);
// The UISTRING text of `key`, the key itself without a row.
std::string uistring(const char* key);

// Every node of the name in every section of the layout.
void selectButtonSet(tvn::gui::GuiMenu* layout, const char* name, std::int32_t index);
void setToggle(tvn::gui::GuiMenu* layout, const char* name, bool down);
void setSliderRange(tvn::gui::GuiMenu* layout, const char* name, float min, float max);
// Rounded down to hundredths after the small lift.
void setSlider(tvn::gui::GuiMenu* layout, const char* name, float value);
void setText(tvn::gui::GuiMenu* layout, const char* name, const std::string& text);
void setTextInt(tvn::gui::GuiMenu* layout, const char* name, std::int32_t value);
void setTextDecimal(tvn::gui::GuiMenu* layout, const char* name, float value);
void setVisible(tvn::gui::GuiMenu* layout, const char* name, bool visible);
void setEnabled(tvn::gui::GuiMenu* layout, const char* name, bool enabled);
// The same below one node only.
void setToggleBelow(tvn::gui::GuiNode* parent, const char* name, bool down);
void setTextBelow(tvn::gui::GuiNode* parent, const char* name, const std::string& text);

// The node a voice row's controls hang under (past the groups inside a
// row), and the row's character number; 0 outside a row.
tvn::gui::GuiNode* rowNodeOf(tvn::gui::GuiNode* node);
std::int32_t voiceRowOf(tvn::gui::GuiNode* node);

// The volumes of the settings onto the sound categories now.
void applyVolumes();

inline bool isId(const orlet::OlQID& id, const char* name)
{
    return id == orlet::OlQID(name);
}

inline void setWordBit(std::int32_t& word, std::int32_t bit, bool on)
{
    word = on ? (word | bit) : (word & ~bit);
}

// Index 0 means on throughout.
inline std::int32_t indexOf(bool on)
{
    return on ? 0 : 1;
}

} // namespace mirel::app::menu::configmenu
