#pragma once
// What a widget and its nodes ask of the menu section that shows it: its
// kind and smooth setting, whether its menu shows it now, and the menu's
// name and input state. The menu's section is the one implementation; it is
// handed to the widget so that widgets need nothing of the menus.
#include <cstdint>

#include "orlet/OlQID.h"

namespace tvn::gui {

class GuiMenu;

class GuiWidgetSection {
public:
    virtual GuiMenu* getMenu() const = 0;
    // The landscape or portrait kind (GuiWidget::kLandscapeSection, …).
    virtual std::int32_t getKind() const = 0;
    virtual bool isSmooth() const = 0;
    // The menu's current section is this one.
    virtual bool isCurrent() const = 0;
    virtual orlet::OlQID getMenuName() const = 0;
    virtual bool isMenuInputEnabled() const = 0;

protected:
    ~GuiWidgetSection() = default;
};

} // namespace tvn::gui
