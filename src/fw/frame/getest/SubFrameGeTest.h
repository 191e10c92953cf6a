#pragma once
// The boot sub-frame "DEBUG-GE-TEST" that only the debug boot menu reaches:
// with `ge_test_mode` exactly "menu" it pages through every system message
// whose key begins with "msg" in OK/Cancel dialogs; otherwise it loads a
// sample map, a character with an animation, an effect and a camera into
// the world and leaves them on screen. It never ends by itself.
#include <cstdint>
#include <vector>

#include "dravel/fw/frame/FrameBase.h"
#include "fw/frame/SystemDialogBehavior.h"
#include "orlet/OlQID.h"

namespace dravel::fw::world::scene {
class SceneObject;
} // namespace dravel::fw::world::scene

namespace dravel::fw::frame {
class SystemFrameHost;
} // namespace dravel::fw::frame

namespace dravel::fw::frame::getest {

class SubFrameGeTest final : public FrameBase, public SystemDialogBehavior {
public:
    // The nine system layouts the test shows its dialogs with.
    static constexpr const char* kLayouts[] = {"dialog",  "exaccount", "exacconfirm", "subtitle", "padconfig",
                                               "extract", "filecheck", "download2",   "kuvlogin"};

    // `host`: null takes the root frame's at initialisation.
    explicit SubFrameGeTest(SystemFrameHost* host = nullptr) : host_(host) {}

    int onInitialize() override;
    // Always 0: the test runs until the frame is ended from outside.
    int onUpdate(float dt) override;
    int onTerminate() override;

    std::int32_t step() const { return step_; }
    std::int32_t messageStep() const { return msgstep_; }
    std::int32_t messageIndex() const { return msgindex_; }
    const std::vector<orlet::OlQID>& messageKeys() const { return msgkeys_; }
    float stepClock() const { return stepclock_; }

private:
    void stepWorld();
    void stepMessages();
    void enter(std::int32_t step);

    SystemFrameHost* host_;
    std::int32_t initstep_ = 0;
    std::int32_t termstep_ = 0;
    std::int32_t msgstep_ = 0;
    std::int32_t msgindex_ = 0;
    std::int32_t step_ = 0;
    float clock_ = 0.0f;
    float stepclock_ = 0.0f;
    std::int32_t menuid_ = -1;
    world::scene::SceneObject* actor_ = nullptr;
    world::scene::SceneObject* map_ = nullptr;
    world::scene::SceneObject* vfx_ = nullptr;
    world::scene::SceneObject* camera_ = nullptr;
    std::vector<orlet::OlQID> msgkeys_;
};

} // namespace dravel::fw::frame::getest
