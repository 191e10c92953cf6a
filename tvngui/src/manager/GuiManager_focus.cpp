// GuiManager: the focus operations, handed on to the focus manager.
#include <algorithm>

#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiCursor.h"
#include "../input/GuiCollisionList.h"
#include "../input/GuiFocusManager.h"
#include "GuiManager_local.h"
#include "tvn/gui/GuiNode.h"

namespace tvn::gui {
namespace {

// Lets the methods below take a null node: the focus manager then gets a null element and the node
// is never dereferenced.
IGuiNode* nodeElementOf(GuiNode* node)
{
    return node != nullptr ? node->getNodeInterface() : nullptr;
}

// The element of the first listed node with that name, or null.
IGuiNode* findByName(const std::vector<CollisionNode*>& list, const orlet::OlQID& name)
{
    auto found =
        std::find_if(list.begin(), list.end(), [&name](CollisionNode* node) { return node->getName() == name; });
    return found != list.end() ? (*found)->getNodeInterface() : nullptr;
}

} // namespace

// The GuiServices methods here test their manager before use and do nothing without it, whereas
// the GuiManager methods further down call the focus manager directly and need it to exist.
void GuiServices::setFocusWidgetReserved(WidgetNode* widget, bool on)
{
    if (focusManager_ != nullptr) {
        focusManager_->setReserved(widget, on);
    }
}

void GuiServices::pushFocusWidget(WidgetNode* widget)
{
    if (focusManager_ != nullptr) {
        focusManager_->pushFocusWidget(widget);
    }
}

void GuiServices::forgetFocusWidget(WidgetNode* widget)
{
    if (focusManager_ != nullptr) {
        // Both traces of the widget go, first its reservation and then its entry as a focus
        // widget, so one call undoes setFocusWidgetReserved and pushFocusWidget alike.
        focusManager_->setReserved(widget, false);
        focusManager_->removeFocusWidget(widget);
    }
}

void GuiServices::copySystemHitNodes(std::vector<CollisionNode*>& out) const
{
    // Without a collision list, out is left exactly as the caller passed it; it is not cleared
    // here.
    if (systemCollisions_ != nullptr) {
        systemCollisions_->copyHitNodes(out);
    }
}

GuiNode* GuiManager::getFocus()
{
    // The focus manager works in IGuiNode elements while callers of the manager hold GuiNode, so
    // the element is turned back into its node. No focus gives null.
    IGuiNode* element = focusManager_->getFocusedElement();
    return element != nullptr ? element->getNode() : nullptr;
}

void GuiManager::refreshFocus()
{
    focusManager_->refreshFocus();
}

void GuiManager::focusFirst()
{
    focusManager_->resetFocus();
}

// Pairs with popFocus: this goes through the remembering call and popFocus through the restoring
// one, while setFocus uses neither.
void GuiManager::pushFocus(GuiNode* node)
{
    focusManager_->setFocusRemembering({nodeElementOf(node), 0});
}

void GuiManager::setFocus(GuiNode* node)
{
    focusManager_->setFocus({nodeElementOf(node), 0});
}

void GuiManager::popFocus()
{
    focusManager_->restoreFocus();
}

void GuiManager::addDecideEntry(GuiNode* node, std::uint32_t /*first*/, std::uint32_t /*second*/)
{
    focusManager_->addDecideElement(nodeElementOf(node));
}

void GuiManager::removeDecideEntry(const orlet::OlQID& nodeId)
{
    // The id is looked up among the nodes listed at this moment, so an id that is not listed does
    // nothing. With two nodes of one name, a call removes the element of the first only.
    if (IGuiNode* element = findByName(focusManager_->getDecideCollisions(), nodeId)) {
        focusManager_->removeDecideElement(element);
    }
}

void GuiManager::setCursorPosition(const GuiCursorRequest& request, std::uint32_t /*first*/, std::uint32_t /*second*/)
{
    focusManager_->moveCursor(request);
}

void GuiManager::restoreCursor()
{
    focusManager_->restoreCursorMode();
}

// The argument is ignored, so snapCursor(false) snaps just as snapCursor(true) does.
void GuiManager::snapCursor(bool /*value*/)
{
    focusManager_->snapCursor();
}

void GuiManager::addUserCollision(GuiNode* node, std::int32_t /*first*/, std::int32_t /*second*/)
{
    focusManager_->addUserCollision(nodeElementOf(node));
}

void GuiManager::removeUserCollision(const orlet::OlQID& nodeId)
{
    if (IGuiNode* element = findByName(focusManager_->getUserCollisions(), nodeId)) {
        focusManager_->removeUserCollision(element);
    }
}

void GuiManager::clearUserCollisions()
{
    focusManager_->clearUserCollisions();
}

void GuiManager::notifyCollision(std::int32_t value, GuiNode* node)
{
    // The signed value is taken as a bit mask, so -1 becomes 0xFFFFFFFF with every input bit set.
    focusManager_->setElementInputMask(static_cast<std::uint32_t>(value), nodeElementOf(node));
}

void GuiManager::setNavigationOption(bool option)
{
    focusManager_->setStickScrollEnabled(option);
}

const std::uint8_t* GuiManager::getFocusValue() const
{
    // The matrix is handed out as raw bytes without conversion; a reader has to interpret them
    // with the matrix's own element type.
    return reinterpret_cast<const std::uint8_t*>(focusManager_->getCursorMatrix().data());
}

bool GuiManager::getFocusCursorFlag() const
{
    return focusManager_->isCursorEnabled();
}

void GuiManager::setFocusCursorFlag(bool flag)
{
    focusManager_->setCursorEnabled(flag);
    // Switching the flag off also hides the cursor object; switching it on only sets the flag and
    // leaves showing the cursor to other calls.
    if (!flag && settings_.hasCursor && cursor_) {
        cursor_->hide(false);
    }
}

} // namespace tvn::gui
