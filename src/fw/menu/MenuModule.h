#pragma once
// The system menu module's shared state as the menu objects see it: the
// layout slots of the fourteen kinds, the host and the dialog colour.
#include <array>
#include <cstdint>

#include "orlet/OlQID.h"

namespace tvn::gui {
class GuiMenu;
} // namespace tvn::gui

namespace dravel::fw::menu {

class MenuHost;

namespace module {

struct LayoutSlot {
    bool inUse = false;
    orlet::OlQID name;
    tvn::gui::GuiMenu* layout = nullptr;
};

struct DialogColor {
    bool loaded = false;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
};

LayoutSlot& slot(std::int32_t kind);
LayoutSlot* slotHolding(const tvn::gui::GuiMenu* layout);
MenuHost* host();
const DialogColor& dialogColor();
// Whether the kind's layout takes all input while it is up.
bool swallowsInput(std::int32_t kind);
// Whether a shown menu of the kind holds the dialog input lock.
bool locksInput(std::int32_t kind);

} // namespace module
} // namespace dravel::fw::menu
