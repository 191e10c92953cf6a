#include "dravel/fw/gameengine/GameEngine.h"

#include <utility>

namespace dravel::fw {
namespace {

class StandInGameEngine final : public IGameEngine {
public:
    std::string dataFolderName() const override { return "gameengine"; }
    int loadData(const std::string& /*path*/) override { return 1; }
    void setScreenSize(int width, int height) override
    {
        width_ = width;
        height_ = height;
    }
    void setFileApi(const GameEngineFileApi& api) override { fileApi_ = api; }
    void update(float /*step*/) override {}
    void prepareFrame() override {}
    void drawScene() override {}
    void endFrame() override {}
    void drawSceneOverlay(const vfx::VfxManager& /*effects*/) override {}
    void terminate() override {}

private:
    int width_ = 0;
    int height_ = 0;
    GameEngineFileApi fileApi_;
};

GameEngineBinder g_bind;
GameEngineUnbinder g_unbind;

} // namespace

IGameEngine* bindGameEngine()
{
    return g_bind ? g_bind() : new StandInGameEngine();
}

void unbindGameEngine(IGameEngine* engine)
{
    if (engine == nullptr) {
        return;
    }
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
