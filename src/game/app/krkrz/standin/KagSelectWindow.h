#pragma once
// The window the select stand-in shows a choice in: in the "select" layout
// the window of the choice count ("window_1" for two choices, "window_0" for
// the yes/no form, whose buttons the layout draws) with the title in
// "win_comment", the labels in "text_N" and a mark "focus_N" beside the
// focused choice (yes 0, no 1 in the yes/no form). The focus is kept here,
// not in the layout, so the keys answer the same choice whether the layout
// is loaded or not.
#include <cstdint>

namespace tvn::gui {
class GuiMenu;
}

namespace mirel::app::menu {

struct SelectDescription;

class KagSelectWindow {
public:
    static constexpr const char* kLayoutName = "select";

    // Keeps `layout` when it is the "select" layout; others are ignored. A
    // select shown before it came is filled in by the next `show`.
    void attachLayout(tvn::gui::GuiMenu* layout);
    // Forgets the layout (its frame unloads it) and closes the window.
    void detachLayout();
    tvn::gui::GuiMenu* layout() const { return layout_; }

    // Shows the select `id` with its first choice focused (no in the yes/no
    // form); the select that shows already, or showed last before a `hide`,
    // keeps its focus. True when this call filled the window, false when
    // `id` showed already.
    bool show(std::int32_t id, const SelectDescription& description);
    // Closes the layout; the window shows nothing afterwards.
    void hide();
    // The id of the select shown; 0 while none is.
    std::int32_t shownId() const { return shownId_; }

    // Moves the focus by `step` choices, wrapping round at either end.
    void moveFocus(std::int32_t step);
    std::int32_t focus() const { return focus_; }

private:
    void showFocusMark() const;

    tvn::gui::GuiMenu* layout_ = nullptr;
    std::int32_t shownId_ = 0;
    // The select the focus belongs to, kept over a hide.
    std::int32_t focusId_ = 0;
    std::int32_t count_ = 0;
    std::int32_t focus_ = 0;
};

} // namespace mirel::app::menu
