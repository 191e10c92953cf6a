/*
 * Answers questions about a GUI element by climbing the owner widgets above it. One shared walk
 * hands each owner to a test, together with the element just below it on the path, and stops at
 * the first test that returns true. The visibility check uses it to look for a reason to be
 * hidden, and the reveal step uses it to find the nearest scrollview.
 */
#include "dravel/fw/view/ElementHelpers.h"

#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiElement.h"
#include "tvn/gui/IGuiNode.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiTabComponent.h"

namespace dravel::fw::view {
namespace {

using tvn::gui::IGuiElement;

bool isNodeVisible(IGuiElement* element)
{
    const tvn::gui::IGuiNode* node = element->getNodeInterface();
    return node != nullptr && node->isVisible();
}

// A tab shows one page at a time: an inner element that is one of its pages
// is seen only while that page is the selected one.
bool isOnUnselectedPage(IGuiElement* tabElement, IGuiElement* inner)
{
    const tvn::gui::IGuiTabComponent* tab = tabElement->asTabFace();
    const tvn::gui::IGuiNode* innerNode = inner->getNodeInterface();
    if (tab == nullptr || innerNode == nullptr) {
        return false;
    }
    const std::int32_t count = tab->getPageCount();
    for (std::int32_t index = 0; index < count; ++index) {
        if (tab->getPage(index) == innerNode) {
            // With page 2 as the inner element and page 0 selected this gives true; with page 2
            // selected it gives false.
            return index != tab->getSelectedIndex();
        }
    }
    return false;
}

} // namespace

bool isElementShown(IGuiElement* element)
{
    if (element == nullptr || !isNodeVisible(element)) {
        return false;
    }
    // The walk starts at the owner, so the element's own visibility has to be checked before it.
    // The test returns true for an owner that hides the element, hence the negated result.
    const bool hidden = findInElementChain(element, [](IGuiElement* owner, IGuiElement* inner) {
        if (!isNodeVisible(owner)) {
            return true;
        }
        return owner->getKind() == tvn::gui::kKindNumberTab && isOnUnselectedPage(owner, inner);
    });
    return !hidden;
}

bool findInElementChain(IGuiElement* element, const std::function<bool(IGuiElement*, IGuiElement*)>& test)
{
    if (element == nullptr) {
        return false;
    }
    IGuiElement* inner = element;
    for (IGuiElement* owner = element->getOwnerWidget(); owner != nullptr; owner = owner->getOwnerWidget()) {
        if (test(owner, inner)) {
            return true;
        }
        // Keeps inner one step below owner, which the tab test needs to recognise the page it came
        // through.
        inner = owner;
    }
    return false;
}

void revealInEnclosing(IGuiElement* element)
{
    if (element == nullptr) {
        return;
    }
    findInElementChain(element, [element](IGuiElement* owner, IGuiElement* /*inner*/) {
        if (owner->getKind() != tvn::gui::kKindNumberScrollview) {
            return false;
        }
        if (tvn::gui::IGuiScrollviewComponent* scrollview = owner->asScrollviewFace()) {
            scrollview->scrollToNode(element->getNodeInterface());
        }
        // Ends the walk at the innermost scrollview, even when it has no face; scrollviews further
        // out are not scrolled.
        return true;
    });
}

} // namespace dravel::fw::view
