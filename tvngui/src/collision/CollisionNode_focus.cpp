// The collision node's cursor focus (with the enlarged hit frame), its
// registration in the collision lists and the focus manager, and the node
// hooks that register and unregister it.
#include "CollisionNode.h"

#include <algorithm>

#include "../input/GuiCollisionList.h"
#include "../input/GuiFocusManager.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiTouchManager.h"

namespace tvn::gui {

// --- Focus --------------------------------------------------------------------------

bool CollisionNode::isFocused() const
{
    // The flag alone is not enough: setFocus raises it even when there is no list to record the
    // focus.
    const GuiCollisionList* list = getSystemList();
    return focused_ && list != nullptr && list->isFocused(this);
}

bool CollisionNode::isFocusable() const
{
    const GuiServices* manager = getGuiManager();
    return manager != nullptr && manager->isCollisionEnabled() && !isCursorAnchorDisabled() && isShownInTree() &&
           isEnabled();
}

void CollisionNode::restoreFocusFrame()
{
    const GuiCollisionList* list = getSystemList();
    if (list == nullptr) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    std::uint8_t fit = 0;
    // These are the values setFocus stored before it enlarged the node. Restoring after a focus
    // that did not enlarge would apply whatever frame the list saved last.
    list->getSavedFocusFrame(x, y, w, h, fit);
    setFit(fit != 0);
    setPosition(x, y);
    setSize(w, h);
}

void CollisionNode::setFocus(bool on, bool enlarge)
{
    // Repeated requests stop here, so an enlarged frame is not saved as the original or grown a
    // second time.
    if (focused_ == on) {
        return;
    }
    focused_ = on;
    GuiCollisionList* list = getSystemList();
    if (!on) {
        if (list != nullptr) {
            list->clearFocus();
        }
        if (enlarge) {
            restoreFocusFrame();
        }
        return;
    }
    if (list == nullptr) {
        return;
    }
    knownToLists_ = true;
    list->setFocused(this);
    if (!enlarge) {
        return;
    }
    const Pair position = getPosition();
    const Pair size = getSize();
    // Must come before the resize below, since restoreFocusFrame has no other source for the
    // original frame.
    list->saveFocusFrame(position[0], position[1], size[0], size[1], isFit() ? 1 : 0);
    // A generous frame, so that a tap near the focused node still hits it.
    const GuiServices* manager = getGuiManager();
    const float growth = manager != nullptr && manager->isTouchMode() ? kFocusGrowthTouch : kFocusGrowth;
    float w = size[0] * growth;
    float h = size[1] * growth;
    if (isInPerspectiveWidget()) {
        // The limit applies to the final size, so a node already larger than it shrinks while
        // focused.
        w = std::min(w, kFocusLimit3d);
        h = std::min(h, kFocusLimit3d);
    }
    setFit(false);
    // Half the growth goes to each side, which keeps the centre in place. With a growth of 1.5, a
    // width of 100 becomes 150 and the node moves left by 25. Fit stays off until
    // restoreFocusFrame puts it back.
    setPosition(position[0] - (w - size[0]) / 2.0f, position[1] - (h - size[1]) / 2.0f);
    setSize(w, h);
}

void CollisionNode::setFocusRemembered(bool on, bool enlarge)
{
    setFocus(on, enlarge);
    GuiServices* manager = getGuiManager();
    // Runs even when setFocus returned early because nothing changed.
    if (manager != nullptr && !manager->isTouchMode()) {
        if (GuiTouchManager* touches = manager->getTouchManager()) {
            touches->setFocusShown(on);
        }
    }
}

// --- Registration ---------------------------------------------------------------------

void CollisionNode::registerNode()
{
    if (outsideWidget_ || getOwner() == nullptr || findWidgetNodeAncestor() == nullptr) {
        return;
    }
    if (!isOwnerRegisteringInput() || !isVisibleInTree()) {
        return;
    }
    // Lifts the block that unfocus sets, and does so before the lists are looked up, so it is
    // lifted even if they are absent.
    setFlag(true, kFlagBlocked);
    GuiCollisionList* system = getSystemList();
    GuiCollisionList* user = getUserList();
    // The node joins both lists or neither. registered_ is not tested, so several hooks may run
    // this in a row for the same node.
    if (system == nullptr || user == nullptr) {
        return;
    }
    system->add(this);
    user->add(this);
    knownToLists_ = true;
    registered_ = true;
    if (GuiFocusManager* focus = getGuiManager()->getFocusManager()) {
        focus->addSystemCollision(this);
    }
}

void CollisionNode::unregisterNode()
{
    GuiCollisionList* system = getSystemList();
    GuiCollisionList* user = getUserList();
    if (system != nullptr) {
        system->remove(this);
    }
    if (user != nullptr) {
        user->remove(this);
    }
    // The lists are cleaned regardless, but the focus manager is only told if registerNode
    // completed. Clearing registered_ afterwards keeps a second call from telling it again.
    if (GuiServices* manager = getGuiManager(); manager != nullptr && registered_) {
        if (GuiFocusManager* focus = manager->getFocusManager()) {
            focus->removeSystemCollision(this);
        }
    }
    registered_ = false;
}

// --- Node hooks ---------------------------------------------------------------------------

void CollisionNode::onRelayout()
{
    reset();
    // Refreshed before registerNode, which refuses any node still marked as outside a widget.
    outsideWidget_ = findWidgetNodeAncestor() == nullptr;
    if (!outsideWidget_) {
        registerNode();
    }
}

void CollisionNode::onOpenStart()
{
    reset();
}

void CollisionNode::onOpened()
{
    registerNode();
}

void CollisionNode::onCloseStartSecond()
{
    const GuiServices* manager = getGuiManager();
    // The focus is given up while the node is still registered, and its saved frame restored. In
    // touch mode focused_ is left as it is.
    if (focused_ && manager != nullptr && !manager->isTouchMode()) {
        setFocus(false, true);
    }
    unregisterNode();
    reset();
}

void CollisionNode::onAttached()
{
    registerNode();
    GuiNode::onAttached();
}

void CollisionNode::onDetached()
{
    // Unlike closing or hiding, detaching does not reset the touch state here.
    unregisterNode();
    GuiNode::onDetached();
}

void CollisionNode::onEnableInputRegistration()
{
    registerNode();
}

void CollisionNode::onVisibilityChanged(bool visible)
{
    if (visible) {
        // registerNode tests the visibility of the tree itself, so a node shown under a hidden
        // parent is not registered yet.
        registerNode();
    } else {
        unregisterNode();
        reset();
    }
    GuiNode::onVisibilityChanged(visible);
}

} // namespace tvn::gui
