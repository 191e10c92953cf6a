#pragma once
// A controller a menu section's "triggers" list attaches: it reads its part
// of the definition, follows the menu's states with the section's widget and
// turns the input it listens to into the menu's actions. Its listener is
// attached only between the menu's opened state and its close start.
#include <cstdint>

namespace tvn::gui {

class GuiWidget;
class GutElement;

class IGuiMenuController {
public:
    // getKind values.
    static constexpr std::int32_t kAction = 0;
    static constexpr std::int32_t kFlick = 1;
    static constexpr std::int32_t kSwipe = 2;

    virtual ~IGuiMenuController() = default;
    // Once, from the "trigger" element that made the controller.
    virtual void load(const GutElement& element) = 0;
    // Once, after the section set its new widget up.
    virtual void onWidgetCreated(GuiWidget& widget) = 0;
    virtual void onOpened(GuiWidget& widget) = 0;
    virtual void onCloseStart(GuiWidget& widget) = 0;
    virtual void onClosed(GuiWidget& widget) = 0;
    virtual void update(GuiWidget& widget, float step) = 0;
    virtual std::int32_t getKind() const = 0;
    // The widget then gets its full-size front touch area.
    virtual bool needsTouchArea() const = 0;
};

} // namespace tvn::gui
