#pragma once
// A controller a menu section's "triggers" list attaches: it follows the
// menu's states and updates with the section's widget.
//
// Stand-in: the component layer's menu controllers plug in here. Only the
// calls a section makes are declared.
namespace tvn::gui {

class GuiWidget;

class IGuiMenuController {
public:
    virtual ~IGuiMenuController() = default;
    // The widget then gets its full-size front touch area.
    virtual bool needsTouchArea() const = 0;
    // Once, after the section set its new widget up.
    virtual void onWidgetCreated(GuiWidget& widget) = 0;
    virtual void onOpened(GuiWidget& widget) = 0;
    virtual void onCloseStart(GuiWidget& widget) = 0;
    virtual void onClosed(GuiWidget& widget) = 0;
    virtual void update(GuiWidget& widget, float step) = 0;
};

} // namespace tvn::gui
