#pragma once
// Questions about a GUI element and the chain of elements that enclose it:
// is it seen, which owner answers a test, and scrolling it into view.
#include <functional>

namespace tvn::gui {
class IGuiElement;
}

namespace dravel::fw::view {

// True when the element's node is visible and every pair of (owner, inner)
// up the chain passes: the owner's node is visible and, for a tab, the inner
// element is not on a page other than the selected one. Null is not shown.
bool isElementShown(tvn::gui::IGuiElement* element);

// Calls `test(owner, inner)` for each step up from `element`; true as soon as
// a call is; false at the top.
bool findInElementChain(tvn::gui::IGuiElement* element,
                        const std::function<bool(tvn::gui::IGuiElement* owner, tvn::gui::IGuiElement* inner)>& test);

// Hands the element's node to the nearest enclosing scroll view; nothing
// without one.
void revealInEnclosing(tvn::gui::IGuiElement* element);

} // namespace dravel::fw::view
