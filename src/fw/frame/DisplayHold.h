#pragma once
// The display held on while the OBB and patch sub-frames exist: one
// process-wide flag, true while the display is not held, so that a second
// holder asks nothing of the system again. Main thread.
namespace dravel::fw::frame::DisplayHold {

// Holds the display on unless it is held already.
void acquire();
// Lets it go when it is held.
void release();
bool isHeld();

} // namespace dravel::fw::frame::DisplayHold
