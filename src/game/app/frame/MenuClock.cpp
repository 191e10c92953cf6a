/*
 * Adds up the steps it is given in one file-local float that starts at zero and is not reset here.
 */
#include "game/app/frame/MenuClock.h"

namespace mirel::app::frame {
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

} // namespace mirel::app::frame
