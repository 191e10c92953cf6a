// Process entry of the player: publishes the game's application object,
// then hands the process to the engine's host.
#include "dravel/fw/platform/ProcessEntry.h"
#include "game/app/Application.h"

int main(int argc, char** argv)
{
    dravel::game::applicationInstance = &dravel::game::application();
    return dravel::fw::platform::runProcess(argc, argv);
}
