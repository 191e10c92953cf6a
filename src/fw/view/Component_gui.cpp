// A component against its GUI element: binding by name, and the selection
// commands by the element's kind.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewLog.h"
#include "GuiElements.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiAttachmentListComponent.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiElement.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiMagneticSliderComponent.h"
#include "tvn/gui/IGuiTabComponent.h"

namespace dravel::fw::view {
namespace {

// A missing set or a missing button counts as selectable, so stepping passes over a button only
// when it exists and is disabled.
bool isButtonSelectable(const tvn::gui::IGuiButtonSetComponent* set, std::int32_t index)
{
    const tvn::gui::IGuiButtonComponent* button = set != nullptr ? set->getButton(index) : nullptr;
    return button == nullptr || button->isButtonEnabled();
}

// From `selected`, `offset` selectable items away, wrapping around; after a
// full round the last selectable item reached (`selected` when none was).
std::int32_t stepSelectable(std::int32_t selected, std::int32_t count, std::int32_t offset,
                            const std::function<bool(std::int32_t)>& selectable)
{
    // An empty range has to leave here, since the modulo below divides by `count`.
    if (offset == 0 || count <= 0) {
        return selected;
    }
    const std::int32_t step = offset > 0 ? 1 : -1;
    const std::int32_t wanted = std::abs(offset);
    std::int32_t at = selected;
    std::int32_t reached = selected;
    std::int32_t counted = 0;
    // At most `count` tries, so the last one lands on `selected` again and the loop ends even when
    // nothing is selectable. From 1 with count 4, offset 2 and item 2 disabled: 2 is skipped, 3 is
    // the first hit, 0 the second, and 0 is returned.
    for (std::int32_t tries = 0; tries < count; ++tries) {
        // `%` keeps the sign of its left side, so `count` is added before the second one: from 0
        // with step -1 and count 4, -1 becomes 3.
        at = ((at + step) % count + count) % count;
        if (!selectable(at)) {
            continue;
        }
        reached = at;
        if (++counted == wanted) {
            break;
        }
    }
    return reached;
}

// Passing an end lands on an end, and the rest of the offset is dropped. With 5 items, the cursor
// on 3 and offset 4, the sum 7 becomes 0 when looping (not 2) and 4 otherwise. The result is true
// even when the cursor stays, as the command counts as handled.
bool changeListIndex(tvn::gui::IGuiListComponent& list, std::int32_t offset, bool loop)
{
    const std::int32_t count = list.getItemCount();
    if (count <= 0) {
        // No item to select; the list leaves its cursor unchecked.
        return true;
    }
    const std::int32_t selected = list.getCursorIndex();
    std::int32_t index = selected + offset;
    if (index < 0) {
        index = loop ? count - 1 : 0;
    } else if (index >= count) {
        index = loop ? 0 : count - 1;
    }
    // A move that ends on the current item neither sets the cursor nor scrolls.
    if (index != selected) {
        list.setCursorIndex(index);
        list.scrollToItem(index);
    }
    return true;
}

// Single steps are left to the list's own `moveStep`; larger offsets are worked out here and stop
// at the ends. Without a selected item there is no index to count from, so nothing is done, yet
// the command still counts as handled.
bool changeAttachmentIndex(tvn::gui::IGuiAttachmentListComponent& list, std::int32_t offset)
{
    const tvn::gui::IGuiListItemComponent* current = list.getSelectedItem();
    if (current == nullptr) {
        return true;
    }
    if (offset == 1 || offset == -1) {
        list.moveStep(offset == 1);
        return true;
    }
    const std::int32_t last = list.getItemCount() - 1;
    // `std::clamp` needs its lower bound not to exceed the upper one, and `last` is -1 for a list
    // that reports no items. With 10 items, index 7 and offset 5, the sum 12 becomes 9.
    const std::int32_t index = std::clamp(current->getIndex() + offset, 0, std::max(last, 0));
    if (index != current->getIndex()) {
        list.selectItem(index);
    }
    return true;
}

} // namespace

// Binds the component once and then its children, each to a descendant element that bears its
// name. A child runs the same method on its own element, so its children are looked for below that
// element. A component that already has an element is left as it is.
void Component::bindElement(Service& service, View& view, tvn::gui::IGuiElement* element)
{
    if (element == nullptr || getElement() != nullptr) {
        return;
    }
    bindElement(element);
    // Comes after the binding because `getCursorTarget` starts from the bound element. Index 0 is
    // none of the four moves, so asking for the target does not shift a list's selection.
    if ((inputFlags() & kInputFlagFocusMark) != 0) {
        view.focusChanged(service, nullptr, nullptr, this, getCursorTarget(0), false);
    }
    if (children_.empty()) {
        return;
    }
    std::size_t binds = 0;
    for (tvn::gui::IGuiElement* inner : listDescendants(element)) {
        // Only bindings made in this pass are counted. With a child that was bound earlier the
        // count stays below the number of children, and the descendants are walked to the end.
        if (binds == children_.size()) {
            break;
        }
        for (Component* child : children_) {
            if (hasElementName(inner, child->getName())) {
                if (child->getElement() == nullptr) {
                    child->bindElement(service, view, inner);
                    ++binds;
                }
                // The first child with the matching name ends the search whether or not it was
                // bound just now, so a later element of the same name does not replace the earlier
                // binding.
                break;
            }
        }
    }
}

// Works from the children up: the highlight is taken off while the element is still known, the
// children are unbound, and the component's own element is let go last. A component without an
// element returns at once and does not visit its children.
void Component::unbindElement(View& view)
{
    tvn::gui::IGuiElement* element = getElement();
    if (element == nullptr) {
        return;
    }
    setElementHighlight(false, element, 0);
    for (Component* child : children_) {
        child->unbindElement(view);
    }
    request_.reset();
    hoverRequest_.reset();
    leaveRequest_.reset();
    unbindElement();
}

// True means that the element's kind took the command, even if the selection stayed where it was.
// `loop` reaches the plain list only: button sets and tabs wrap whatever it says, and the slider
// and the attachment list are not given it.
bool Component::changeSelectedIndex(std::int32_t offset, bool loop)
{
    tvn::gui::IGuiElement* element = getElement();
    tvn::gui::GuiNode* node = element != nullptr ? element->getNode() : nullptr;
    if (node == nullptr) {
        return false;
    }
    const std::int32_t kind = element->getKind();
    switch (kind) {
    case tvn::gui::kKindNumberList:
        if (tvn::gui::IGuiListComponent* list = node->asListFace()) {
            return changeListIndex(*list, offset, loop);
        }
        // A node that does not offer the face its kind calls for ends up at the log line below,
        // like an unsupported kind.
        break;
    case tvn::gui::kKindNumberMagneticSlider:
        if (tvn::gui::IGuiMagneticSliderComponent* slider = node->asMagneticSliderFace()) {
            // Only the lower end is held here: index 1 with offset -3 gives 0, while a sum beyond
            // the last stop is passed on as it is.
            slider->setIndex(std::max(0, slider->getIndex() + offset), false, true);
            return true;
        }
        break;
    case tvn::gui::kKindNumberButtonSet:
        if (tvn::gui::IGuiButtonSetComponent* set = node->asButtonSetFace()) {
            const std::int32_t selected = set->findSelectedIndex();
            const std::int32_t next = stepSelectable(selected, set->getButtonCount(), offset,
                                                     [set](std::int32_t i) { return isButtonSelectable(set, i); });
            if (next != selected) {
                set->select(next);
            }
            return true;
        }
        break;
    case tvn::gui::kKindNumberAttachmentList:
        if (tvn::gui::IGuiAttachmentListComponent* list = node->asAttachmentListFace()) {
            return changeAttachmentIndex(*list, offset);
        }
        break;
    case tvn::gui::kKindNumberTab:
        if (tvn::gui::IGuiTabComponent* tab = node->asTabFace()) {
            // May be null; `isButtonSelectable` then lets every tab be stepped to.
            const tvn::gui::IGuiButtonSetComponent* set = tab->getButtonSet();
            const std::int32_t selected = tab->getSelectedIndex();
            const std::int32_t next = stepSelectable(selected, tab->getTabCount(), offset,
                                                     [set](std::int32_t i) { return isButtonSelectable(set, i); });
            if (next != selected) {
                tab->select(next);
            }
            return true;
        }
        break;
    default:
        break;
    }
    ViewLog::printFor(this, "Unsupported ElementType %d", kind);
    return false;
}

} // namespace dravel::fw::view
