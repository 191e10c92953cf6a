/*
 * Keeps one running total, in seconds, of the steps it is handed.
 */
#include "game/app/menu/MenuClock.h"

namespace mirel::app::menu {
namespace {

float clockSeconds = 0.0f;

} // namespace

float menuClock()
{
    return clockSeconds;
}

void advanceMenuClock(float dt)
{
    clockSeconds += dt;
}

} // namespace mirel::app::menu
