/*
 * Keeps one process-wide pointer to the running game frame, null until install sets it; the frame
 * is neither owned nor deleted here.
 */
#include "game/app/services/GameFrameServices.h"

namespace mirel::app::services {
namespace {

GameFrameServices*& installedFrame()
{
    static GameFrameServices* frame = nullptr;
    return frame;
}

} // namespace

GameFrameServices* GameFrameServices::installed()
{
    return installedFrame();
}

void GameFrameServices::install(GameFrameServices* frame)
{
    installedFrame() = frame;
}

} // namespace mirel::app::services
