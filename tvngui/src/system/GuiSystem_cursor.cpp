// GuiSystem: the drawn cursor across managers (shown and hidden with the
// pointer, placed by the host through a focus manager), and the hit test
// other code asks for a point.
#include "tvn/gui/GuiSystem.h"

#include <array>

#include "../component/ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "../input/GuiCollisionList.h"
#include "tvn/gui/GuiCursor.h"
#include "../input/GuiFocusManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTouchManager.h"

namespace tvn::gui {
namespace {

// The manager's focus cursor is on and no earlier manager owns the cursor.
bool showsFocusCursor(const GuiManager& manager)
{
    const GuiFocusManager& focus = *manager.getFocusManager();
    return manager.getCursor() != nullptr && focus.isCursorEnabled() && !focus.isSuspended();
}

} // namespace

// Takes the first match in list order, or null. moveMouseCursor and leaveMouseCursor both go
// through it, so they reach the same manager as long as the flags and the list stay unchanged.
GuiManager* GuiSystem::findFocusModeManager() const
{
    for (GuiManager* manager : managers_) {
        if (manager->getFocusCursorFlag()) {
            return manager;
        }
    }
    return nullptr;
}

// One cursor object is shared by the system and its managers; null takes it away from all of them.
// The stored copy also serves managers created later.
void GuiSystem::setCursor(std::shared_ptr<GuiCursor> cursor)
{
    cursor_ = std::move(cursor);
    for (GuiManager* manager : managers_) {
        manager->setCursor(cursor_);
    }
    // Tests the member, since the parameter has been moved from and is empty by now.
    hasCursor_ = cursor_ != nullptr;
}

void GuiSystem::getCursorPosition(std::int32_t& x, std::int32_t& y) const
{
    for (const GuiManager* manager : managers_) {
        if (showsFocusCursor(*manager)) {
            // Row 3 of the matrix holds the translation. The casts cut toward zero, so 12.9
            // becomes 12. When no manager shows a focus cursor, x and y keep the values the caller
            // gave them.
            const GuiCursorMatrix& current = manager->getFocusManager()->getCursorCurrent();
            x = static_cast<std::int32_t>(current[3][0]);
            y = static_cast<std::int32_t>(current[3][1]);
            return;
        }
    }
}

void GuiSystem::setMouseCursorActive(bool active)
{
    // Stored as well as forwarded: drawCursor tests it, and createGuiManager passes it on.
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
        // leaveMouseCursor hides the cursor again only when this move
        // brought it.
        if (cursor->isVisible()) {
            cursorWasVisible_ = true;
        } else {
            cursor->show(false);
            cursorWasVisible_ = false;
        }
    }
    // The move reaches the focus manager even when there is no cursor object to show.
    manager->getFocusManager()->moveCursor(move);
}

void GuiSystem::leaveMouseCursor()
{
    GuiManager* manager = findFocusModeManager();
    if (manager == nullptr) {
        return;
    }
    // The focus manager's mode is restored in any case; hiding depends on what moveMouseCursor
    // noted about the cursor.
    manager->getFocusManager()->restoreCursorMode();
    const std::shared_ptr<GuiCursor> cursor = manager->getCursor();
    if (!cursorWasVisible_ && cursor != nullptr) {
        cursor->hide(false);
    }
}

void GuiSystem::releaseMouseCursor(bool skipDelay)
{
    // Clearing the flag first makes drawCursor return early from now on, whatever the cursor's own
    // state.
    setMouseCursorActive(false);
    for (GuiManager* manager : managers_) {
        const std::shared_ptr<GuiCursor> cursor = manager->getCursor();
        // Unlike leaveMouseCursor, this covers every manager with the flag and ignores whether the
        // cursor was visible before the move.
        if (manager->getFocusCursorFlag() && cursor != nullptr) {
            cursor->hide(skipDelay);
        }
    }
}

void GuiSystem::drawCursor()
{
    if (!mouseCursorActive_) {
        return;
    }
    for (GuiManager* manager : managers_) {
        if (showsFocusCursor(*manager)) {
            manager->drawCursor();
            // Managers share one cursor, so going on could draw it a second time.
            return;
        }
    }
}

void GuiSystem::setFocusCursorValue(float value)
{
    for (GuiManager* manager : managers_) {
        // Managers with collision switched off keep the opacity they had.
        if (manager->isCollisionEnabled()) {
            manager->getFocusManager()->setCursorOpacity(value);
        }
    }
}

// Finds the button under a point by playing a made-up tap through the managers' user collision
// lists in list order. The first button hit fills value and node; on false both are left
// untouched.
bool GuiSystem::hitTest(float x, float y, orlet::OlQID& value, GuiNode*& node)
{
    for (GuiManager* manager : managers_) {
        GuiCollisionList* list = manager->getUserCollisions();
        if (list == nullptr) {
            continue;
        }
        std::array<TouchRecord, 2> tap{};
        // At most two records are written, and count says how many of them the dispatch may read.
        // The pointer array is needed because dispatchTouches takes pointers to records.
        const std::int32_t count = GuiTouchManager::makeTapPair(x, y, tap.data(), 2);
        const std::array<const TouchRecord*, 2> touches{&tap[0], &tap[1]};
        list->rebuildActive();
        CollisionNode* hit = list->dispatchTouches(touches.data(), count, false);
        // Resets the list's sequence after the made-up tap, hit or miss, before either way out of
        // this pass.
        list->resetSequence();
        ComponentNode* component = hit != nullptr ? hit->getComponent() : nullptr;
        ButtonComponentNode* button = component != nullptr ? component->asButtonComponent() : nullptr;
        // A hit on a node without a button component does not end the search; the next manager is
        // tried.
        if (button != nullptr) {
            value = button->getActionParam();
            node = hit;
            return true;
        }
    }
    return false;
}

} // namespace tvn::gui
