#pragma once
// The game as the engine sees it: the engine's application sub-frame
// forwards its frame hooks here. The game publishes its one object through
// `applicationInstance` before anything else runs.
#include <cstddef>
#include <cstdint>

namespace dravel::game {

class IApplication {
public:
    virtual void onStart() = 0;
    // Called when the application sub-frame's own leave sequence has ended.
    virtual void pollLeave() = 0;
    // 0 while working, 1 when done.
    virtual int onInitialize() = 0;
    // 0 while working, 1 when done.
    virtual int onTerminate() = 0;
    // Non-zero ends the application sub-frame with that exit code.
    virtual int onUpdate(float dt) = 0;
    virtual void onDraw() = 0;
    virtual void onDrawBack() = 0;
    virtual int onResolutionChanging(int width, int height) = 0;
    virtual int onResolutionChanged(int width, int height) = 0;
    virtual void onSuspend() {}
    virtual void onResume() {}
    // A remote call of the server-client library, handed on by the
    // application sub-frame; the game takes none.
    virtual void onRemoteCall(std::int32_t /*command*/, const void* /*arguments*/, std::size_t /*size*/) {}
    virtual ~IApplication() = default;
};

// The game's application object; null until the process entry sets it.
extern IApplication* applicationInstance;

} // namespace dravel::game
