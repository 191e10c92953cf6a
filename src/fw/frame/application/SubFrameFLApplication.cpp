#include "fw/frame/application/SubFrameFLApplication.h"

#include "dravel/fw/util/LogOutput.h"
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
    return applicationInstance->onInitialize();
}

void SubFrameFLApplication::onStart()
{
    applicationInstance->onStart();
}

int SubFrameFLApplication::pollLeave(float /*dt*/)
{
    applicationInstance->pollLeave();
    return 1;
}

int SubFrameFLApplication::onUpdate(float dt)
{
    return applicationInstance->onUpdate(dt);
}

void SubFrameFLApplication::onDraw()
{
    applicationInstance->onDraw();
}

void SubFrameFLApplication::onDrawBack()
{
    applicationInstance->onDrawBack();
}

int SubFrameFLApplication::onTerminate()
{
    return applicationInstance->onTerminate();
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
