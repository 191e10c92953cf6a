#pragma once
// The engine's screen-effect manager: full-screen effects and fades drawn
// over the picture, and effect objects that may place an object in the world.
//
// Stand-in: the engine effects work (layers, fades, screenshot flash) plugs in
// here. Until it exists the manager keeps its start values, flags and effect
// objects, steps its clock and draws nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dravel::fw::world {
class World;
}

namespace dravel::fw::vfx {

// One running effect. `worldObjectId` names the object it placed in the world
// (empty when it placed none); `textures` are the GL names it draws with.
struct VfxEffectObject {
    std::string worldObjectId;
    std::vector<std::uint32_t> textures;
};

class VfxManager {
public:
    static constexpr std::size_t kStartValueSize = 16;
    using StartValue = std::array<std::uint8_t, kStartValueSize>;

    static VfxManager& createInstance();
    static VfxManager* getInstance();
    static void releaseInstance();

    // Starts the manager at `time` with the value the engine keeps for it.
    void start(double time, const StartValue& value);
    void update(float step);
    void draw() {}
    void drawFade() {}
    // Where screen shakes move the picture; (0, 0) while no effect does.
    int drawOffsetX() const { return 0; }
    int drawOffsetY() const { return 0; }

    double startTime() const { return startTime_; }
    const StartValue& startValue() const { return startValue_; }
    double clock() const { return clock_; }

    bool sceneFlag_ = false;
    bool mountComplete_ = false;
    world::World* world_ = nullptr;
    std::vector<std::unique_ptr<VfxEffectObject>> effects_;

private:
    VfxManager() = default;

    double startTime_ = 0.0;
    double clock_ = 0.0;
    StartValue startValue_{};
};

} // namespace dravel::fw::vfx
