/*
 * Runs an engine test that either pages through the message dialogs or builds a small scene with a
 * map, an animated actor, an effect and a camera. Initialisation finds the host and brings up the
 * menu system, the first updates pick the mode from the configuration, and termination takes the
 * menus down again. Work is cut into numbered steps kept in members, so a call that has to wait
 * returns and the next one resumes at the same step. onUpdate returns 0 throughout, so the test
 * does not end by its own result.
 */
#include "fw/frame/getest/SubFrameGeTest.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/SystemStrings.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/world/World.h"
#include "dravel/fw/world/scene/SceneActor.h"
#include "fw/frame/SystemFrameHost.h"
#include "tvn/gui/GuiManager.h"

namespace dravel::fw::frame::getest {
namespace {

constexpr const char* kMapModel = "map/map000/mdl000/map000_mdl000_00_tex00_000";
constexpr const char* kActorModel = "chr/skl100/mdl000/skl100_mdl000_00_tex00_001";
constexpr const char* kActorAnimation = "chr/skl000/anmset002/skl000_anmset002";
constexpr const char* kEffect = "vfx/sample/bmsln/aura";
// The factory's object types.
constexpr int kCameraObject = 1;
constexpr int kActorObject = 4;
constexpr int kEffectObject = 5;
// Handed to the plug-in as they stand.
constexpr AnimationPlaySettings kPlaySettings = {0.0f, -1.0f, 0.0f, 10.0f, 1.0f};

// kReadKeys repeats until it finds keys; after that msgstep_ alternates between the other two.
enum MessageStep : std::int32_t { kReadKeys = 0, kOpenDialog = 1, kWaitAnswer = 2 };

} // namespace

int SubFrameGeTest::onInitialize()
{
    if (host_ == nullptr) {
        host_ = rootSystemFrameHost(*this);
    }
    if (host_ == nullptr) {
        return 0;
    }
    // A break leaves the switch but not the loop, so steps that need no wait run on within one
    // call. Returning 0 keeps initstep_, and the next call tries that step again.
    for (;;) {
        switch (initstep_) {
        case 0:
            host_->applyMediaMode();
            if (host_->systemGuiManager() != nullptr) {
                setupSystemGui();
            }
            initstep_ = 1;
            break;
        case 1:
            if (menu::MenuApi::initialize() <= 0) {
                return 0;
            }
            if (tvn::gui::GuiManager* gui = host_->systemGuiManager()) {
                gui->setBehavior(this);
                loadMenus(kLayouts, static_cast<int>(std::size(kLayouts)));
            }
            initstep_ = 2;
            break;
        default:
            // Back to 0, so that a later initialisation runs all the steps again.
            initstep_ = 0;
            uncoverScreen();
            return 1;
        }
    }
}

int SubFrameGeTest::onUpdate(float dt)
{
    clock_ += dt;
    menu::MenuApi::update(dt);
    switch (step_) {
    case 0:
        enter(1);
        break;
    case 1:
        // Only the exact text "menu" picks the dialogs at step 2; otherwise the scene starts at
        // step 3.
        enter(util::DravelConfig::getString("ge_test_mode", "") == "menu" ? 2 : 3);
        break;
    case 2:
        stepMessages();
        break;
    default:
        stepWorld();
        break;
    }
    return 0;
}

void SubFrameGeTest::enter(std::int32_t step)
{
    step_ = step;
    if (step == 11 || step == 13 || step == 16 || step == 20) {
        stepclock_ = clock_;
    }
}

void SubFrameGeTest::stepWorld()
{
    world::World* world = host_->world();
    if (world == nullptr) {
        // Without the plug-in there is nothing to load: the step waits.
        return;
    }
    switch (step_) {
    case 3:
        // The scene follows one pattern: a step makes a request once and the next one polls for
        // its outcome. A slow load therefore holds the scene at its step without blocking the
        // frame.
        world->loadModel(kMapModel);
        enter(4);
        break;
    case 4:
        if (world->isLoaded(kMapModel)) {
            enter(5);
        }
        break;
    case 5:
        world->loadModel(kActorModel);
        enter(6);
        break;
    case 6:
        if (world->isLoaded(kActorModel)) {
            enter(7);
        }
        break;
    case 7:
        // The animation set is not loaded in advance.
        enter(9);
        break;
    case 9:
        world->factory().create(kActorObject, orlet::OlQID("map"), kMapModel, "", nullptr, 0);
        enter(10);
        break;
    case 10:
        if ((map_ = world->findObject(orlet::OlQID("map"))) != nullptr) {
            enter(11);
        }
        break;
    case 11:
        world->factory().create(kActorObject, orlet::OlQID("actor"), kActorModel, kActorAnimation, nullptr, 0);
        enter(12);
        break;
    case 12:
        if ((actor_ = world->findObject(orlet::OlQID("actor"))) != nullptr) {
            enter(13);
        }
        break;
    case 13:
        // Neither pointer is tested here: steps 10 and 12 move on only once map_ and actor_ are
        // found. A new path to this step must keep that.
        actor_->setVisible(true);
        map_->setVisible(true);
        // findObject gives a general object, so the cast decides whether it can play an animation;
        // one of another type is only shown.
        if (auto* actor = dynamic_cast<world::scene::SceneActor*>(actor_)) {
            actor->playAnimation(kPlaySettings);
        }
        enter(16);
        break;
    case 16:
        // This call takes no path, yet the next step waits for kEffect. The two must mean the same
        // effect, or the scene stays at step 17.
        world->loadSampleEffect();
        enter(17);
        break;
    case 17:
        if (world->isLoaded(kEffect)) {
            enter(18);
        }
        break;
    case 18:
        world->factory().create(kEffectObject, orlet::OlQID("vfx"), kEffect, "", nullptr, 0);
        enter(19);
        break;
    case 19:
        if ((vfx_ = world->findObject(orlet::OlQID("vfx"))) != nullptr) {
            vfx_->setVisible(true);
            enter(20);
        }
        break;
    case 20:
        world->factory().create(kCameraObject, orlet::OlQID("gecam"), "", "", nullptr, 0);
        enter(21);
        break;
    case 21:
        if ((camera_ = world->findObject(orlet::OlQID("gecam"))) != nullptr) {
            // The camera is selected by its id, and only after the object has been found under it.
            world->setCamera(orlet::OlQID("gecam"));
            enter(22);
        }
        break;
    default:
        // The scene stays on screen.
        break;
    }
}

void SubFrameGeTest::stepMessages()
{
    switch (msgstep_) {
    case kReadKeys: {
        msgkeys_.clear();
        for (const std::string& key : menu::SystemStrings::keys()) {
            // Keeps keys that begin with "msg": "msg_a" passes, while "ms" and "a_msg" do not. A
            // key shorter than three characters just compares unequal.
            if (key.compare(0, 3, "msg") == 0) {
                msgkeys_.emplace_back(key.c_str());
            }
        }
        // A table without such keys has nothing to show: the test stays
        // here rather than open an empty dialog.
        if (msgkeys_.empty()) {
            return;
        }
        const orlet::OlQID first(util::DravelConfig::getString("ge_test_menu_msgid", "").c_str());
        const auto found = std::find(msgkeys_.begin(), msgkeys_.end(), first);
        // The configured id sets the starting message: the third key gives index 2, and an id not
        // in the table gives 0.
        msgindex_ = found == msgkeys_.end() ? 0 : static_cast<std::int32_t>(found - msgkeys_.begin());
        msgstep_ = kOpenDialog;
        return;
    }
    case kOpenDialog: {
        const orlet::OlQID& key = msgkeys_[static_cast<std::size_t>(msgindex_)];
        debugPrint("message id %s\n", key.c_str());
        menuid_ = menu::MenuApi::openOkCancel(key);
        msgstep_ = kWaitAnswer;
        return;
    }
    default: {
        const std::int32_t result = menu::MenuApi::getResult(menuid_);
        // A negative result means there is no answer yet, so the dialog stays open and is asked
        // again next frame.
        if (result < 0) {
            return;
        }
        menu::MenuApi::closeMenu(menuid_);
        menuid_ = -1;
        const auto last = static_cast<std::int32_t>(msgkeys_.size()) - 1;
        // 0 steps back and 1 steps on, both held at the ends. With 5 keys last is 4, so a 1 at
        // index 4 shows message 4 again and a 0 at index 0 stays there. Another result reopens the
        // same message.
        if (result == 0) {
            msgindex_ = std::max(msgindex_ - 1, 0);
        } else if (result == 1) {
            msgindex_ = std::min(msgindex_ + 1, last);
        }
        msgstep_ = kOpenDialog;
        return;
    }
    }
}

int SubFrameGeTest::onTerminate()
{
    for (;;) {
        switch (termstep_) {
        case 0:
            coverScreen();
            termstep_ = 1;
            break;
        case 1:
            // The menu system has to finish before its layouts are unloaded and the GUI is reset;
            // until then each call returns 0 and comes back to this step.
            if (menu::MenuApi::terminate() <= 0) {
                return 0;
            }
            termstep_ = 2;
            break;
        case 2:
            unloadMenus();
            // host_ is still null when initialisation never found a host, and then there is no GUI
            // to detach from.
            if (tvn::gui::GuiManager* gui = host_ != nullptr ? host_->systemGuiManager() : nullptr) {
                // The GUI was given this object at initialisation, so the pointer is cleared
                // before the sub-frame can go away.
                gui->setBehavior(nullptr);
                gui->reset();
            }
            termstep_ = 3;
            break;
        default:
            // The objects the test made stay in the world.
            termstep_ = 0;
            return 1;
        }
    }
}

} // namespace dravel::fw::frame::getest
