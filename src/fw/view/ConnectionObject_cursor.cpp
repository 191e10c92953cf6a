// Where the cursor sits inside an object: a list's item entered from the
// side the move came from, an attachment list's current item, a button's
// anchor; and which remembered targets still belong to the object.
#include "dravel/fw/view/ConnectionObject.h"
#include "dravel/fw/view/Service.h"
#include "GuiElements.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiAttachmentListComponent.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiElement.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiMagneticSliderComponent.h"

namespace dravel::fw::view {
namespace {

using tvn::gui::IGuiElement;
using tvn::gui::IGuiListComponent;

// Cursor indexes of the four moves.
constexpr std::int32_t kMoveLeft = 8;
constexpr std::int32_t kMoveRight = 9;
constexpr std::int32_t kMoveUp = 10;
constexpr std::int32_t kMoveDown = 11;

// A missing item is not selectable, so `enterList` does not put the cursor on it.
bool isItemSelectable(IGuiListComponent& list, std::int32_t index)
{
    const tvn::gui::IGuiListItemComponent* item = list.getItem(index);
    return item != nullptr && item->isItemEnabled();
}

// Selects the entry item of a move: stepping by `step` from the far side of
// the stepped dimension (the near side for a positive step), keeping the
// other coordinate of the selection, up to one try per column (row).
void enterList(IGuiListComponent& list, bool byColumns, std::int32_t step)
{
    std::int32_t cols = 0;
    std::int32_t rows = 0;
    list.getGrid(cols, rows);
    const std::int32_t extent = byColumns ? cols : rows;
    // `cols` is a divisor below, so it must be positive even when the move goes by rows.
    if (extent <= 0 || cols <= 0) {
        return;
    }
    const std::int32_t selected = list.getCursorIndex();
    const std::int32_t count = list.getItemCount();
    for (std::int32_t attempt = 1; attempt <= extent; ++attempt) {
        // For step -1 and extent 4 the attempts give 3, 2, 1 and 0, from the far side inwards.
        // Step 1 goes past the extent and is set to 0, the near side.
        std::int32_t position = extent + attempt * step;
        if (position >= extent) {
            position = 0;
        }
        // Items are numbered row by row. With 3 columns, item 5 is row 1, column 2: a move by
        // columns to position 0 gives 1 * 3 + 0 = 3, a move by rows to position 3 gives 3 * 3 + 2
        // = 11.
        std::int32_t target = byColumns ? (selected / cols) * cols + position : position * cols + selected % cols;
        // The last row may be short: with 10 items, target 11 goes back one row to 8.
        if (target >= count) {
            target -= cols;
        }
        if (target < 0) {
            target = 0;
        }
        // Landing on the item already selected is no entry, so the next attempt is made. If all
        // attempts fail, the selection stays as it was.
        if (target == selected) {
            continue;
        }
        if (isItemSelectable(list, target)) {
            list.setCursorIndex(target);
            list.scrollToItem(target);
            return;
        }
    }
}

// A button with its anchor on names its hit area; other elements none.
IGuiElement* cursorAnchorOf(IGuiElement* element)
{
    // Uses `element` unchecked, so callers have to rule out null first.
    tvn::gui::GuiNode* node = element->getNode();
    tvn::gui::IGuiButtonComponent* button = node != nullptr ? node->asButtonFace() : nullptr;
    return button != nullptr && button->isCursorAnchorEnabled() ? elementOf(button->getCollision()) : nullptr;
}

} // namespace

// Although const, this moves a list's selection when `index` is one of the four moves; with other
// values such as 0 it only reads. The result is narrowed from the element to the current item of a
// list, and from there to the hit area of a button whose anchor is on.
IGuiElement* ConnectionObject::getCursorTarget(std::int32_t index) const
{
    IGuiElement* element = getElement();
    tvn::gui::GuiNode* node = element != nullptr ? element->getNode() : nullptr;
    if (node == nullptr) {
        return element;
    }
    const std::int32_t kind = element->getKind();
    if (IGuiListComponent* list = kind == tvn::gui::kKindNumberList ? node->asListFace() : nullptr) {
        if (index == kMoveLeft || index == kMoveRight) {
            enterList(*list, true, index == kMoveLeft ? -1 : 1);
        } else if (index == kMoveUp || index == kMoveDown) {
            enterList(*list, false, index == kMoveUp ? -1 : 1);
        }
        // Read again because `enterList` may just have moved it. An index outside the items keeps
        // the list's own element as the target.
        const std::int32_t selected = list->getCursorIndex();
        if (selected >= 0 && selected < list->getItemCount()) {
            if (tvn::gui::IGuiListItemComponent* item = list->getItem(selected)) {
                element = elementOf(item);
            }
        }
    } else if (kind == tvn::gui::kKindNumberAttachmentList) {
        tvn::gui::IGuiAttachmentListComponent* list = node->asAttachmentListFace();
        if (tvn::gui::IGuiListItemComponent* item = list != nullptr ? list->getSelectedItem() : nullptr) {
            element = elementOf(item);
        }
    }
    // The item's element has replaced the list's by now and `cursorAnchorOf` does not check for
    // null.
    if (element == nullptr) {
        return nullptr;
    }
    IGuiElement* anchor = cursorAnchorOf(element);
    return anchor != nullptr ? anchor : element;
}

// Goes one level deeper than `getCursorTarget`: to a button's pad cursor node, or to the slider
// stop at the current index. Where there is no such part, the target itself is returned, so a
// valid target does not turn into null here.
IGuiElement* ConnectionObject::narrowCursorElement(IGuiElement* target)
{
    tvn::gui::GuiNode* node = target != nullptr ? target->getNode() : nullptr;
    if (node == nullptr) {
        return target;
    }
    if (target->getKind() == tvn::gui::kKindNumberButton) {
        IGuiElement* cursorNode = elementOf(node->getPadCursorNode());
        return cursorNode != nullptr ? cursorNode : target;
    }
    if (target->getKind() == tvn::gui::kKindNumberMagneticSlider) {
        tvn::gui::IGuiMagneticSliderComponent* slider = node->asMagneticSliderFace();
        IGuiElement* item = slider != nullptr ? elementOf(slider->getStop(slider->getIndex())) : nullptr;
        return item != nullptr ? item : target;
    }
    return target;
}

// Clears `target` unless it still belongs to this object, comparing it with what the object would
// offer now. For lists and attachment lists the items count, not the list's own element.
void ConnectionObject::validateCursorTarget(Service& service, IGuiElement*& target) const
{
    IGuiElement* element = getElement();
    tvn::gui::GuiNode* node = element != nullptr ? element->getNode() : nullptr;
    if (target == nullptr || element == nullptr) {
        target = nullptr;
        return;
    }
    const std::int32_t kind = element->getKind();
    if (kind == tvn::gui::kKindNumberList) {
        IGuiListComponent* list = node != nullptr ? node->asListFace() : nullptr;
        // With the navigation option set the items are not compared, and the remembered target of
        // a list is cleared.
        if (list != nullptr && (service.options() & Service::kOptionNavigation) == 0) {
            for (std::int32_t index = 0; index < list->getItemCount(); ++index) {
                if (elementOf(list->getItem(index)) == target) {
                    // The list's cursor follows the remembered item, so that a later
                    // `getCursorTarget` starts from the same item.
                    list->setCursorIndex(index);
                    return;
                }
            }
        }
        target = nullptr;
        return;
    }
    if (kind == tvn::gui::kKindNumberAttachmentList) {
        tvn::gui::IGuiAttachmentListComponent* list = node != nullptr ? node->asAttachmentListFace() : nullptr;
        // Only membership is checked; unlike the list above, the selection is not changed. A
        // missing face skips the loop, and the target is cleared.
        for (std::int32_t index = 0; list != nullptr && index < list->getItemCount(); ++index) {
            if (elementOf(list->getItem(index)) == target) {
                return;
            }
        }
        target = nullptr;
        return;
    }
    // For other kinds `getCursorTarget` gives either the element or its anchor, so nothing else is
    // accepted.
    if (target != element && target != cursorAnchorOf(element)) {
        target = nullptr;
    }
}

} // namespace dravel::fw::view
