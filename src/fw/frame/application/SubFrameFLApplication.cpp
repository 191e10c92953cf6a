#include "fw/frame/application/SubFrameFLApplication.h"

#include "dravel/fw/util/LogOutput.h"
#include "fw/frame/CloudSaveManager.h"
#include "dravel/game/IApplication.h"

namespace dravel::game {
IApplication* applicationInstance = nullptr;
} // namespace dravel::game

namespace dravel::fw::frame::application {

using game::applicationInstance;

int SubFrameFLApplication::onInitialize()
{
    if (applicationInstance == nullptr) {
        debugPrint("<SubFrameFLApplication::onInitialize> no application object");
        return kNoApplication;
    }
    const int result = applicationInstance->onInitialize();
    if (result > 0) {
        uncoverScreen();
    }
    return result;
}

void SubFrameFLApplication::onStart()
{
    // The game starts with the save data as they are now: a restart asked
    // for before is done by this start.
    takeRestart();
    applicationInstance->onStart();
}

int SubFrameFLApplication::pollLeave(float /*dt*/)
{
    applicationInstance->pollLeave();
    return 1;
}

int SubFrameFLApplication::onUpdate(float dt)
{
    if (restart_ != Restart::None) {
        return stepRestart();
    }
    if (takeRestart()) {
        debugPrint("<SubFrameFLApplication::onUpdate> restarting the application");
        applicationInstance->pollLeave();
        restart_ = Restart::Terminating;
        return 0;
    }
    return applicationInstance->onUpdate(dt);
}

bool SubFrameFLApplication::takeRestart()
{
    CloudSaveManager* cloudSave = CloudSaveManager::instance();
    return cloudSave != nullptr && cloudSave->takeRestartPending();
}

int SubFrameFLApplication::stepRestart()
{
    if (restart_ == Restart::Terminating) {
        const int result = applicationInstance->onTerminate();
        if (result < 0) {
            return result;
        }
        if (result > 0) {
            restart_ = Restart::Initialising;
        }
        return 0;
    }
    const int result = applicationInstance->onInitialize();
    if (result < 0) {
        return result;
    }
    if (result > 0) {
        restart_ = Restart::None;
        applicationInstance->onStart();
    }
    return 0;
}

// Nothing is drawn while the game is being restarted.
void SubFrameFLApplication::onDraw()
{
    if (restart_ == Restart::None) {
        applicationInstance->onDraw();
    }
}

void SubFrameFLApplication::onDrawBack()
{
    if (restart_ == Restart::None) {
        applicationInstance->onDrawBack();
    }
}

int SubFrameFLApplication::onTerminate()
{
    const int result = applicationInstance->onTerminate();
    if (result > 0) {
        coverScreen();
    }
    return result;
}

int SubFrameFLApplication::onResolutionChanging(int width, int height)
{
    return applicationInstance->onResolutionChanging(width, height);
}

int SubFrameFLApplication::onResolutionChanged(int width, int height)
{
    return applicationInstance->onResolutionChanged(width, height);
}

void SubFrameFLApplication::onSuspend()
{
    applicationInstance->onSuspend();
}

void SubFrameFLApplication::onResume()
{
    applicationInstance->onResume();
}

} // namespace dravel::fw::frame::application
