#pragma once
// The window half of the game menu module as its objects see it: the six
// system layout slots, the select-input switch, and the game frame's parts
// the windows reach (the input lock, the view service, the story's status
// word).
#include <cstdint>
#include <memory>
#include <string>

#include "orlet/OlQID.h"

namespace tvn::gui {
class GuiMenu;
}
namespace dravel::fw::view {
class Service;
class View;
} // namespace dravel::fw::view

namespace mirel::app::menu::windows {

struct LayoutSlot {
    tvn::gui::GuiMenu* layout = nullptr;
    orlet::OlQID name;
    bool inUse = false;
};

LayoutSlot& slot(std::int32_t kind);
// Set by MenuApi::openSelect and MenuApi::setSelectEnabled.
bool selectInputEnabled();

// The game frame's input lock; nothing without a game frame.
void lockFrameInput(bool locked);
// The game frame's view service; null without one.
dravel::fw::view::Service* viewService();
// The game view of the name as the game frame made it; null without one.
std::shared_ptr<dravel::fw::view::View> findGameView(const std::string& name);
// Bits of the story frame's status word while it exists; the word's
// lock-everything value is left alone, as clearing bits of it would unlock
// every other part of the story.
void setStatusBits(std::int32_t bits);
void clearStatusBits(std::int32_t bits);

// The status word's bits of an open select and of the yes/no form.
inline constexpr std::int32_t kStatusSelect = 0x10;
inline constexpr std::int32_t kStatusYesNo = 0x08;

// The quick save's slot address.
inline constexpr std::int32_t kQuickSaveSlot = -1;
inline constexpr std::int32_t kQuickSaveType = 1;

// Hides every "focus" node of the layout.
void hideFocusMarks(tvn::gui::GuiMenu& layout);

} // namespace mirel::app::menu::windows
