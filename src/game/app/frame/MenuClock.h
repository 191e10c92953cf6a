#pragma once
// The menu clock: scaled seconds the root frame adds every update, read by
// the menus' input guards. Main thread only.
namespace mirel::app::frame {

float menuClock();
void advanceMenuClock(float dt);

} // namespace mirel::app::frame
