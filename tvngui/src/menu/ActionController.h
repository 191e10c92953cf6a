#pragma once
// An "ActionController" trigger: the clicks, roll-overs and roll-outs of the
// widget's buttons run the actions of its "actions" list, and the action a
// replace left pending runs once the menu has closed.
#include "GuiMenuAction.h"
#include "GuiMenuController.h"
#include "tvn/gui/IGuiButtonBehavior.h"

namespace tvn::gui {

class ActionController final : public GuiMenuController, public IGuiButtonBehavior {
public:
    explicit ActionController(GuiMenu& menu);

    void load(const GutElement& element) override;
    void onOpened(GuiWidget& widget) override;
    void onCloseStart(GuiWidget& widget) override;
    void onClosed(GuiWidget& widget) override;
    void update(GuiWidget& widget, float step) override;
    std::int32_t getKind() const override { return kAction; }
    bool needsTouchArea() const override { return false; }

    void onButtonClicked(IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonIn(IGuiButtonComponent* button, std::int32_t x, std::int32_t y) override;
    void onButtonOut(IGuiButtonComponent* button, std::int32_t x, std::int32_t y) override;

    std::size_t getActionCount() const { return actions_.size(); }

private:
    void run(std::int32_t mode, const orlet::OlQID& param);

    GuiMenuAction::List actions_;
};

} // namespace tvn::gui
