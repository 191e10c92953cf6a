// GuiSystem: the pointer cursor and the focus cursor across managers, and
// the hit test other code asks for a point.
#include "tvn/gui/GuiSystem.h"

#include <array>

#include "tvn/gui/ButtonComponentNode.h"
#include "tvn/gui/CollisionNode.h"
#include "tvn/gui/GuiCollisionList.h"
#include "tvn/gui/GuiCursor.h"
#include "tvn/gui/GuiFocusManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTouchManager.h"

namespace tvn::gui {

// Returns the first listed manager whose focus-cursor flag is set. moveMouseCursor and
// leaveMouseCursor act on that one alone and do nothing when this gives null.
GuiManager* GuiSystem::findFocusModeManager() const
{
    for (GuiManager* manager : managers_) {
        if (manager->getFocusCursorFlag()) {
            return manager;
        }
    }
    return nullptr;
}

void GuiSystem::setCursor(std::shared_ptr<GuiCursor> cursor)
{
    cursor_ = std::move(cursor);
    for (GuiManager* manager : managers_) {
        manager->setCursor(cursor_);
    }
    hasCursor_ = cursor_ != nullptr;
}

// The first manager with a cursor that is not suppressed answers. If there is none, x and y stay
// as they were, so the caller must set them beforehand.
void GuiSystem::getCursorPosition(std::int32_t& x, std::int32_t& y) const
{
    for (const GuiManager* manager : managers_) {
        const GuiFocusManager& focus = *manager->getFocusManager();
        if (manager->getCursor() != nullptr && !focus.isCursorSuppressed()) {
            x = static_cast<std::int32_t>(focus.getCursorRect().x);
            y = static_cast<std::int32_t>(focus.getCursorRect().y);
            return;
        }
    }
}

void GuiSystem::setMouseCursorActive(bool active)
{
    // Kept here as well as in the managers, because drawCursor reads it to decide whether to draw
    // at all.
    mouseCursorActive_ = active;
    for (GuiManager* manager : managers_) {
        manager->setMouseCursorActive(active);
    }
}

void GuiSystem::moveMouseCursor(const CursorMove& move)
{
    GuiManager* manager = findFocusModeManager();
    if (manager == nullptr) {
        return;
    }
    if (const std::shared_ptr<GuiCursor> cursor = manager->getCursor()) {
        // leaveMouseCursor hides the cursor again only when the pointer
        // brought it.
        if (cursor->isVisible()) {
            cursorWasVisible_ = true;
        } else {
            cursor->fadeIn(false);
            cursorWasVisible_ = false;
        }
    }
    // Runs for a manager without a cursor object too; only the fading above needs one.
    manager->getFocusManager()->followPointer(move);
}

void GuiSystem::leaveMouseCursor()
{
    GuiManager* manager = findFocusModeManager();
    if (manager == nullptr) {
        return;
    }
    // The focus manager restores its cursor in either case; the fade below depends on what
    // moveMouseCursor remembered.
    manager->getFocusManager()->restoreCursor();
    const std::shared_ptr<GuiCursor> cursor = manager->getCursor();
    if (!cursorWasVisible_ && cursor != nullptr) {
        cursor->fadeOut(false);
    }
}

// Drawing is switched off first. Then the cursor of every manager in focus mode fades out, not
// only the first one's as in leaveMouseCursor.
void GuiSystem::releaseMouseCursor(bool skipDelay)
{
    setMouseCursorActive(false);
    for (GuiManager* manager : managers_) {
        const std::shared_ptr<GuiCursor> cursor = manager->getCursor();
        if (manager->getFocusCursorFlag() && cursor != nullptr) {
            cursor->fadeOut(skipDelay);
        }
    }
}

// Draws at most one cursor for each call: the first manager that has one, and whose focus manager
// has not suspended it, ends the walk.
void GuiSystem::drawCursor()
{
    if (!mouseCursorActive_) {
        return;
    }
    for (GuiManager* manager : managers_) {
        if (manager->getCursor() != nullptr && !manager->getFocusManager()->isCursorSuspended()) {
            manager->drawCursor();
            return;
        }
    }
}

// Hands the value to every manager in focus mode. The last one's rectangle is returned, or a
// default one when no manager is in that mode.
GuiCursorRect GuiSystem::setFocusCursorValue(float value)
{
    GuiCursorRect result;
    for (GuiManager* manager : managers_) {
        if (manager->getFocusCursorFlag()) {
            result = manager->getFocusManager()->takeCursorValue(value);
        }
    }
    return result;
}

// Runs a made-up tap at the point through each manager's user collisions in turn. The first hit
// that belongs to a button ends the search and gives its action parameter and the hit node. A hit
// on anything else moves on to the next manager, and value and node stay untouched when the result
// is false.
bool GuiSystem::hitTest(float x, float y, orlet::OlQID& value, GuiNode*& node)
{
    for (GuiManager* manager : managers_) {
        GuiCollisionList* list = manager->getUserCollisions();
        if (list == nullptr) {
            continue;
        }
        std::array<TouchRecord, 2> tap{};
        const std::int32_t count = GuiTouchManager::makeTapPair(x, y, tap.data(), 2);
        const std::array<const TouchRecord*, 2> touches{&tap[0], &tap[1]};
        list->rebuildActive();
        CollisionNode* hit = list->dispatchTouches(touches.data(), count, false);
        // Comes before the result is looked at, so the list is reset whether the tap hit a button,
        // something else or nothing.
        list->resetSequence();
        ComponentNode* component = hit != nullptr ? hit->getComponent() : nullptr;
        ButtonComponentNode* button = component != nullptr ? component->asButtonComponent() : nullptr;
        if (button != nullptr) {
            value = button->getActionParam();
            node = hit;
            return true;
        }
    }
    return false;
}

} // namespace tvn::gui
