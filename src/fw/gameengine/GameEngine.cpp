/*
 * Hands out an engine from the installed binder, or a new in-process one when none is installed.
 */
#include "dravel/fw/gameengine/GameEngine.h"

#include <utility>

#include "dravel/fw/gameengine/InProcessGameEngine.h"

namespace dravel::fw {
namespace {

GameEngineBinder g_bind;
GameEngineUnbinder g_unbind;

} // namespace

IGameEngine* bindGameEngine()
{
    return g_bind ? g_bind() : new gameengine::InProcessGameEngine();
}

void unbindGameEngine(IGameEngine* engine)
{
    if (engine == nullptr) {
        return;
    }
    // Looks at the current unbinder, so the pair must not change while an engine is bound.
    if (g_unbind) {
        g_unbind(engine);
    } else {
        delete engine;
    }
}

void setGameEngineBinder(GameEngineBinder bind, GameEngineUnbinder unbind)
{
    g_bind = std::move(bind);
    g_unbind = std::move(unbind);
}

} // namespace dravel::fw
