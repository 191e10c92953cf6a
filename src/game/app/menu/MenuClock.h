#pragma once
// The menu clock: scaled seconds the root frame adds every update, read by
// the menus' input guards. Main thread only.
namespace mirel::app::menu {

float menuClock();
void advanceMenuClock(float dt);

} // namespace mirel::app::menu
