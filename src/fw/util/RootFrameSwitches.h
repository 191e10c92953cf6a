#pragma once
// Process-wide state of the root frame that code outside it reads or sets:
// the resolution deferral switch and the two suspend counters. Main thread.
namespace dravel::fw::util {

// While set, MainFrame::onResolutionUpdated keeps the size as pending; the
// next update after the switch is cleared applies the last size received.
bool isResolutionDeferred();
void setResolutionDeferred(bool on);

// Raised by MainFrame::onSuspend, lowered by onResume: one counter for the
// engine, one for the application.
int engineSuspendCount();
int applicationSuspendCount();
void enterSuspend();
void leaveSuspend();

} // namespace dravel::fw::util
