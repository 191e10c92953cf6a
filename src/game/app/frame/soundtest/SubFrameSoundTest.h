#pragma once
// The sound test (scene state 12): plays one sound effect and logs once its
// data has arrived. It does not end by itself; the quit propagation removes
// it when the game ends.
#include <cstdint>
#include <memory>

#include "game/app/frame/FrameBase.h"

namespace tvn::sound {
class SoundObject;
}

namespace mirel::app::frame::soundtest {

class SubFrameSoundTest final : public FrameBase {
public:
    static constexpr const char* kSoundName = "se056.fcd";
    static constexpr int kSoundCategory = 1;

    SubFrameSoundTest();
    ~SubFrameSoundTest() override;

    std::int32_t onInitialize() override;
    std::int32_t onUpdate(float dt) override;
    std::int32_t onTerminate() override { return 1; }
    bool onTouchEnd(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t kind) override;

    std::int32_t updateState() const { return updateState_; }
    bool inputSeen() const { return inputSeen_ != 0; }
    const std::shared_ptr<tvn::sound::SoundObject>& sound() const { return sound_; }

private:
    std::int32_t updateState_ = 0;
    std::int32_t inputSeen_ = 0;
    std::shared_ptr<tvn::sound::SoundObject> sound_;
};

} // namespace mirel::app::frame::soundtest
