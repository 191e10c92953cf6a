#pragma once
// The view a gallery page hangs its focus-change handler on: found by name
// at the page's set-up, its input handlers cleared when the page closes.
#include <functional>
#include <memory>

namespace dravel::fw::view {
class View;
}
namespace tvn::gui {
class GuiNode;
class IGuiElement;
} // namespace tvn::gui

namespace mirel::app::menu {

class MenuFocusView {
public:
    using FocusChanged = std::function<void(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next)>;

    // Finds the game view of that name and installs the handler; false (and
    // no view held) when the game has none.
    bool attach(const char* name, FocusChanged onFocusChanged);
    // Clears the view's input handlers and lets it go.
    void detach();
    bool attached() const { return view_ != nullptr; }
    // Moves the view's focus to the node; nothing without either.
    void focus(tvn::gui::GuiNode* node);

private:
    std::shared_ptr<dravel::fw::view::View> view_;
};

} // namespace mirel::app::menu
