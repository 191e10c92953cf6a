/*
 * Keeps the reserved nodes, the focus widgets and the state of the focus cursor. The cursor
 * rectangle can be lent to the pointer: followPointer saves it and moves it, restoreCursor brings
 * it back, and takeCursorValue reads whichever position is current. The per-frame methods just
 * note their step.
 */
#include "tvn/gui/GuiFocusManager.h"

#include <algorithm>

#include "../manager/GuiFrameSteps.h"
#include "../manager/GuiTeardownLog.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiManager.h"

namespace tvn::gui {

GuiFocusManager::GuiFocusManager(GuiManager& manager) : manager_(manager) {}

GuiFocusManager::~GuiFocusManager()
{
    noteTeardown("GuiFocusManager");
}

// Repeating a call changes nothing: a node is added only when absent and removed only when
// present.
void GuiFocusManager::setReserved(GuiNode* node, bool on)
{
    auto found = std::find(reserved_.begin(), reserved_.end(), node);
    if (on && found == reserved_.end()) {
        reserved_.push_back(node);
    } else if (!on && found != reserved_.end()) {
        reserved_.erase(found);
    }
}

void GuiFocusManager::pushFocusWidget(GuiNode* widgetNode)
{
    // Removing first keeps the widget from being listed twice and moves it to the back: pushing A
    // onto A, B, C gives B, C, A.
    removeFocusWidget(widgetNode);
    focusWidgets_.push_back(widgetNode);
}

void GuiFocusManager::removeFocusWidget(GuiNode* widgetNode)
{
    auto found = std::find(focusWidgets_.begin(), focusWidgets_.end(), widgetNode);
    if (found != focusWidgets_.end()) {
        focusWidgets_.erase(found);
    }
}

void GuiFocusManager::update(float /*seconds*/)
{
    noteFrameStep("focus.update");
}

void GuiFocusManager::endFrame(float /*seconds*/)
{
    if (cursorSuspended_) {
        return;
    }
    noteFrameStep("focus.endFrame");
}

bool GuiFocusManager::arbitrateCursor(bool shownBefore, bool keptBefore)
{
    cursorKeptBefore_ = keptBefore;
    // A cursor already shown by an earlier claimant rules this one out. keptBefore is stored but
    // has no part in the answer.
    cursorShown_ = !shownBefore && focusCursorFlag_ && manager_.isCursorActive();
    return cursorShown_;
}

void GuiFocusManager::followPointer(const CursorMove& move)
{
    // Only the first move saves the rectangle. From (10, 10), moves to (50, 60) and (70, 80) still
    // restore (10, 10); saving on each move would bring back (50, 60).
    if (!following_) {
        savedCursorRect_ = cursorRect_;
        following_ = true;
    }
    cursorRect_.x = move.x;
    cursorRect_.y = move.y;
}

void GuiFocusManager::restoreCursor()
{
    // Without a move since the last restore, the saved rectangle is out of date and must not be
    // applied.
    if (following_) {
        cursorRect_ = savedCursorRect_;
        following_ = false;
    }
}

GuiCursorRect GuiFocusManager::takeCursorValue(float value)
{
    cursorValue_ = value;
    return cursorRect_;
}

void GuiFocusManager::dumpCounts() const
{
    // No focus lists are kept yet, so every count is 0.
    orlet::OlLogger::info("focus collision count[system] %d", 0);
    orlet::OlLogger::info("focus collision count[user] %d", 0);
    orlet::OlLogger::info("focus stack count %d", 0);
    orlet::OlLogger::info("focus widget count");
    orlet::OlLogger::info("focus decide count");
    orlet::OlLogger::info("focus reserve count");
}

} // namespace tvn::gui
