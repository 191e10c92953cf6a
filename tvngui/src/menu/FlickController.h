#pragma once
// A "FlickController" trigger: the flicks that the widget's full-size touch
// area reports run the flick actions of its "flicks" list, in order.
#include "GuiMenuController.h"
#include "GuiMenuFlickAction.h"
#include "tvn/gui/IGuiCollisionBehavior.h"

namespace tvn::gui {

class FlickController final : public GuiMenuController, public IGuiCollisionBehavior {
public:
    using GuiMenuController::GuiMenuController;

    void load(const GutElement& element) override;
    void onOpened(GuiWidget& widget) override { listenToTouchArea(widget, this, true); }
    void onCloseStart(GuiWidget& widget) override { listenToTouchArea(widget, this, false); }
    std::int32_t getKind() const override { return kFlick; }
    bool needsTouchArea() const override { return true; }

    void onFlick(CollisionNode* node, std::int32_t direction) override;

    std::size_t getActionCount() const { return actions_.size(); }

private:
    GuiMenuFlickAction::List actions_;
};

} // namespace tvn::gui
