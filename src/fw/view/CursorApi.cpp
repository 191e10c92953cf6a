/*
 * Passes cursor calls on to the `GuiSystem` instance, fetched anew on each call, so that without
 * an instance they do nothing.
 */
#include "dravel/fw/view/CursorApi.h"

#include "tvn/gui/GuiSystem.h"

namespace dravel::fw::view {

// The other calls drop their work silently, so this is how a caller can tell whether they take
// effect.
bool CursorApi::present() const
{
    return tvn::gui::GuiSystem::instance() != nullptr;
}

void CursorApi::setCursorMode(bool on)
{
    if (tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance()) {
        gui->setMouseCursorActive(on);
    }
}

void CursorApi::moveCursor(const tvn::gui::CursorMove& move)
{
    if (tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance()) {
        gui->moveMouseCursor(move);
    }
}

void CursorApi::releaseCursor(bool skipDelay)
{
    if (tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance()) {
        gui->releaseMouseCursor(skipDelay);
    }
}

// Sets the value of the focus cursor, whereas the calls above act on the mouse cursor.
void CursorApi::setCursorAlpha(float alpha)
{
    if (tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance()) {
        gui->setFocusCursorValue(alpha);
    }
}

} // namespace dravel::fw::view
