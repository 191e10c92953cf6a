#pragma once
// A "SwipeController" trigger: it listens to the widget's full-size touch
// area without acting on it and keeps the next and previous menu names for
// the host.
#include "orlet/OlQID.h"
#include "GuiMenuController.h"
#include "tvn/gui/IGuiCollisionBehavior.h"

namespace tvn::gui {

class SwipeController final : public GuiMenuController, public IGuiCollisionBehavior {
public:
    using GuiMenuController::GuiMenuController;

    void load(const GutElement& element) override;
    void onOpened(GuiWidget& widget) override { listenToTouchArea(widget, this, true); }
    void onCloseStart(GuiWidget& widget) override { listenToTouchArea(widget, this, false); }
    std::int32_t getKind() const override { return kSwipe; }
    bool needsTouchArea() const override { return true; }

    const orlet::OlQID& getNextMenu() const { return nextMenu_; }
    const orlet::OlQID& getPrevMenu() const { return prevMenu_; }

private:
    orlet::OlQID nextMenu_;
    orlet::OlQID prevMenu_;
};

} // namespace tvn::gui
