// The view system's cursor: keeps the GUI's drawn cursor on the element of
// the component that holds the pad focus, and sends that component's button
// the pointer-over and pointer-out requests.
#include <algorithm>

#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiElement.h"
#include "tvn/gui/IGuiManager.h"
#include "tvn/gui/IGuiNode.h"

namespace dravel::fw::view {
namespace {

// Fade time for a cursor that had no target before; a change from one target to another uses 0
// instead.
constexpr float kFirstTargetFadeTime = 0.2f;
// Passed as the time when the cursor merely follows its element.
constexpr float kMoveWithoutFade = -1.0f;

// Left, top, width, height of the element's bound on screen.
void readRect(tvn::gui::IGuiElement* element, float rect[4])
{
    const tvn::gui::GuiNode* node = element->getNode();
    const tvn::gui::IGuiNode::Rect bound = node != nullptr ? node->getBoundScreenRect() : tvn::gui::IGuiNode::Rect{};
    rect[0] = bound[0];
    rect[1] = bound[1];
    rect[2] = bound[2] - bound[0];
    rect[3] = bound[3] - bound[1];
}

// Whether the menu holding the element's first enclosing widget node has
// settled; a chain without a widget node does not wait.
bool widgetReady(tvn::gui::IGuiElement* element)
{
    // Starts at the owner, not at the element itself. The first widget met decides, so widgets
    // further out are not asked, and a widget without a menu counts as settled.
    for (tvn::gui::IGuiElement* owner = element->getOwnerWidget(); owner != nullptr; owner = owner->getOwnerWidget()) {
        if (owner->getKind() != tvn::gui::kKindNumberWidget) {
            continue;
        }
        const tvn::gui::GuiNode* node = owner->getNode();
        const tvn::gui::GuiMenu* menu = node != nullptr ? node->getMenu() : nullptr;
        return menu == nullptr || menu->isOpened();
    }
    return true;
}

} // namespace

// Asks the target anew on each call, because its element can change or vanish while the target
// stays the same; updateCursor compares the result with cursorElement_ to notice that.
tvn::gui::IGuiElement* System::cursorElement() const
{
    if (cursorTarget_ == nullptr) {
        return nullptr;
    }
    return ConnectionObject::narrowCursorElement(cursorTarget_->getCursorTarget(0));
}

void System::releaseCursor()
{
    if (cursorApi_->present()) {
        cursorApi_->releaseCursor(true);
    }
}

void System::clearCursorTarget()
{
    releaseCursor();
    cursorTarget_ = nullptr;
    cursorService_ = nullptr;
    cursorState_ = 0;
}

// Only records the target; updateCursor places the cursor later. Null drops the present target.
// Naming the same target again keeps its Service and move time but returns to state 1, so the
// cursor is placed once more.
void System::setCursorTarget(Service* service, ConnectionObject* target, bool immediate)
{
    if (target == nullptr) {
        if (cursorState_ != 0) {
            clearCursorTarget();
        }
        return;
    }
    // Cleared first, so that a jump left from an earlier move does not carry over to this target.
    cursorFlags_ &= ~kCursorJump;
    if (target != cursorTarget_) {
        if (cursorTarget_ != nullptr) {
            // Must come before cursorTarget_ is overwritten, as the old target's node is reached
            // through it.
            if (tvn::gui::IGuiElement* old = cursorTarget_->getElement()) {
                if (tvn::gui::IGuiNode* node = old->getNodeInterface()) {
                    node->disableInput();
                }
            }
            cursorFlags_ |= kCursorJump;
            cursorMoveTime_ = 0.0f;
        } else {
            cursorMoveTime_ = kFirstTargetFadeTime;
        }
        cursorTarget_ = target;
        cursorService_ = service;
        cursorFlags_ |= kCursorTargetChanged;
        // Makes a first target jump too; a change from another target has set the flag already.
        if (immediate) {
            cursorFlags_ |= kCursorJump;
        }
    }
    cursorState_ = 1;
}

// One step of a small state machine: 0 has no target, 1 waits for the element and its menu, 2
// places the cursor, 3 follows the element. A call makes at most one transition, so placing
// happens at the earliest on the call after the wait ends.
void System::updateCursor()
{
    switch (cursorState_) {
    case 0:
        releaseCursor();
        return;
    case 1: {
        tvn::gui::IGuiElement* element = cursorElement();
        if (element == nullptr || !widgetReady(element)) {
            return;
        }
        cursorState_ = 2;
        return;
    }
    case 2: {
        cursorElement_ = cursorElement();
        if (cursorElement_ == nullptr) {
            return;
        }
        readRect(cursorElement_, cursorRect_);
        // The pointer-out for the old component goes ahead of the pointer-over for the new one.
        unhoverCursorTarget();
        // A hidden target that is itself the cursor's element gets neither a drawn cursor nor a
        // pointer-over request.
        if (cursorTarget_->getElement() == cursorElement_ &&
            (cursorTarget_->inputFlags() & ConnectionObject::kInputFlagHidden) != 0) {
            releaseCursor();
            cursorState_ = 3;
            return;
        }
        // The flag limits the pointer-over to once per new target; placing the same target again
        // does not repeat it.
        if ((cursorFlags_ & kCursorTargetChanged) != 0) {
            cursorFlags_ &= ~kCursorTargetChanged;
            const bool hoverOption =
                cursorService_ != nullptr && (cursorService_->options() & Service::kOptionHover) != 0;
            const bool padInUse = !mouseMode() && (cursorFlags_ & kCursorPadConnected) != 0;
            // Without the hover option the target is always hovered. With it, a pad must be
            // connected and mouse mode must be off.
            if (!hoverOption || padInUse) {
                hoverCursorTarget();
            }
        }
        moveCursor(cursorElement_, cursorMoveTime_, (cursorFlags_ & kCursorJump) != 0);
        cursorState_ = 3;
        return;
    }
    case 3: {
        tvn::gui::IGuiElement* element = cursorElement();
        // The element is gone: back to state 2, which waits until there is one again.
        if (element == nullptr) {
            cursorState_ = 2;
            return;
        }
        const bool changed = element != cursorElement_;
        if (changed) {
            cursorFlags_ |= kCursorJump;
            cursorElement_ = element;
        }
        float rect[4];
        readRect(element, rect);
        // An exact comparison is enough, since it only asks whether the bound is the same as last
        // time; an unmoved element costs no cursor call.
        const bool sameRect = std::equal(rect, rect + 4, cursorRect_);
        if (sameRect && !changed) {
            return;
        }
        std::copy(rect, rect + 4, cursorRect_);
        moveCursor(element, kMoveWithoutFade, (cursorFlags_ & kCursorJump) != 0);
        return;
    }
    default:
        return;
    }
}

// Does nothing until System::update has marked the cursor as shown.
void System::moveCursor(tvn::gui::IGuiElement* element, float time, bool jump)
{
    if ((cursorFlags_ & kCursorShown) == 0 || !cursorApi_->present() || element == nullptr) {
        return;
    }
    float rect[4];
    readRect(element, rect);
    tvn::gui::CursorMove move;
    move.x = rect[0];
    // The cursor points at the left edge, halfway down: left 100, top 50 and height 40 give x =
    // 100, y = 70.
    move.y = rect[1] + rect[3] * 0.5f;
    move.time = time;
    move.noTravel = 1;
    move.hostFlagA = 1;
    move.hostFlagB = 1;
    move.jump = jump ? 1 : 0;
    cursorApi_->setCursorMode(true);
    cursorApi_->moveCursor(move);
}

void System::hoverCursorTarget()
{
    if (cursorTarget_ == nullptr || !cursorTarget_->isComponent()) {
        return;
    }
    if (cursorService_ == nullptr) {
        return;
    }
    // The cast relies on the isComponent() test above.
    auto* component = static_cast<Component*>(cursorTarget_);
    tvn::gui::IGuiElement* element = component->getElement();
    if (element != nullptr && element->getKind() == tvn::gui::kKindNumberButton) {
        cursorService_->guiManager()->requestEnter(component->renewHoverRequest());
    }
    // Remembered only for a Service with the hover option, and for other kinds of element than
    // buttons too; unhoverCursorTarget checks the kind again before it sends anything.
    if ((cursorService_->options() & Service::kOptionHover) != 0) {
        hovered_ = cursorTarget_;
        hoveredService_ = cursorService_;
    }
}

void System::unhoverCursorTarget()
{
    if (hovered_ == nullptr || !hovered_->isComponent()) {
        return;
    }
    // The leave goes to the manager of the Service the component belongs to:
    // the cursor may have moved to another Service, or to no target, since.
    if (hoveredService_ != nullptr) {
        auto* component = static_cast<Component*>(hovered_);
        tvn::gui::IGuiElement* element = component->getElement();
        if (element != nullptr && element->getKind() == tvn::gui::kKindNumberButton) {
            hoveredService_->guiManager()->requestLeave(component->renewLeaveRequest());
        }
    }
    // Cleared even when no request was sent, so a repeated call does nothing.
    hovered_ = nullptr;
    hoveredService_ = nullptr;
}

// Drops the record without a pointer-out, and only if it belongs to `service`; another Service's
// hovered component stays recorded.
void System::forgetHovered(const Service* service)
{
    if (hovered_ != nullptr && hoveredService_ == service) {
        hovered_ = nullptr;
        hoveredService_ = nullptr;
    }
}

// Turns mouse mode on, but only if some Service has the hover option; without one the mode stays
// as it is.
void System::onPointerInput()
{
    for (const auto& service : services_) {
        if ((service->options() & Service::kOptionHover) != 0 && !mouseMode()) {
            unhoverCursorTarget();
            cursorFlags_ |= kCursorMouseMode;
        }
    }
}

// The reverse of onPointerInput: the present target is hovered again at once, without waiting for
// updateCursor to see a new target.
void System::onPadOrKeyInput()
{
    for (const auto& service : services_) {
        if ((service->options() & Service::kOptionHover) != 0 && mouseMode()) {
            hoverCursorTarget();
            cursorFlags_ &= ~kCursorMouseMode;
        }
    }
}

} // namespace dravel::fw::view
