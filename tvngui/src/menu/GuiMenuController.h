#pragma once
// What the three controllers share: the menu they act for, the transition
// flags of their own "trasitions" list, and the calls that do nothing unless
// a controller needs them.
#include <cstdint>

#include "orlet/OlMemory.h"
#include "IGuiMenuController.h"

namespace tvn::gui {

class GuiMenu;
class IGuiCollisionBehavior;

class GuiMenuController : public IGuiMenuController, public orlet::OlMemoryObjectAttr<> {
public:
    explicit GuiMenuController(GuiMenu& menu) : menu_(menu) {}
    GuiMenuController(const GuiMenuController&) = delete;
    GuiMenuController& operator=(const GuiMenuController&) = delete;

    void onWidgetCreated(GuiWidget& /*widget*/) override {}
    void onClosed(GuiWidget& /*widget*/) override {}
    void update(GuiWidget& /*widget*/, float /*step*/) override {}

    GuiMenu& getMenu() const { return menu_; }
    std::int32_t getTransitionFlags() const { return flags_; }

protected:
    // The bits of the element's first "trasitions" child; unknown words add
    // nothing.
    void readTransitionFlags(const GutElement& element);
    // The widget's full-size touch area, when the set-up made one.
    static void listenToTouchArea(GuiWidget& widget, IGuiCollisionBehavior* listener, bool listen);

private:
    GuiMenu& menu_;
    std::int32_t flags_ = 0;
};

} // namespace tvn::gui
