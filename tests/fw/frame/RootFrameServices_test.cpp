// The services the root frame's update steps around the frames (store
// readiness, input change listeners and device lines, marks, the world's
// sound listener, media, pads, the saved pad layout), the order of suspend
// and resume, and the media library's file access through the engine's file
// API.
#include "TestRootFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "PurchaseTestApplication.h"
#include "TempDir.h"
#include "../util/pack/PackTestSupport.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/frame/ScriptedSubFrame.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/media/MovieManager.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/PackRegistry.h"
#include "purchase/Client.h"
#include "purchase/Entry.h"

namespace dravel::fw::frame {
namespace {

// A sub-frame that tells whether the sound library was suspended when it
// heard of the suspend and the resume.
class SuspendProbe : public FrameBase {
public:
    explicit SuspendProbe(std::vector<std::string>& log) : log_(log) {}
    int onInitialize() override { return 1; }
    int onUpdate(float) override { return 0; }
    int onTerminate() override { return 1; }
    // The state is read at the moment of the call, which is how the log reveals whether the sound
    // changed before or after the frame was told.
    void onSuspend() override { log_.push_back(std::string("frame suspend, sound ") + soundState()); }
    void onResume() override { log_.push_back(std::string("frame resume, sound ") + soundState()); }

private:
    static const char* soundState()
    {
        const tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance();
        return sound == nullptr ? "none" : sound->isSuspended() ? "suspended" : "running";
    }
    std::vector<std::string>& log_;
};

class RecordingMark : public standby::WaitingMark {
public:
    RecordingMark(std::vector<std::string>& log, std::string name)
        : WaitingMark("", "missing.config", 32, 32), log_(log), name_(std::move(name))
    {
    }
    // Does not call the base, so the mark does nothing but log the step it was handed, printed
    // with six decimals.
    void update(float step) override { log_.push_back(name_ + " " + std::to_string(step)); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class RecordingTapMark : public TapActionMark {
public:
    explicit RecordingTapMark(std::vector<std::string>& log) : TapActionMark("missing", 32, 32, 300), log_(log) {}
    void update(float step) override { log_.push_back("tap " + std::to_string(step)); }

private:
    std::vector<std::string>& log_;
};

class RootServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_ = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
        frame_->setSubFrameFactory(SubFrameKind::Standby, [this] { return new SuspendProbe(log_); });
    }
    void TearDown() override
    {
        // The frame goes first, while the log its doubles refer to and the shared media and input
        // instances still exist.
        frame_.reset();
        media::MediaManager::release();
        input::Input::destroyInstance();
    }

    test::TempDir dir_;
    test::RootFramePtr frame_;
    std::vector<std::string> log_;
};

TEST_F(RootServices, StoreReadyCallbackIsToldOnceWhetherTheClientCanServe)
{
    test::PurchaseTestApplication application;
    application.dataFolder = dir_.file("purchase");
    // Declared after the application and so destroyed before it: the library stops while the
    // application it was given is still alive, even if the case ends early.
    struct Stop {
        ~Stop() { purchase::stopLibrary(); }
    } stop;
    // The round without the library has to come first, since nothing stops it between rounds.
    for (const bool started : {false, true}) {
        if (started) {
            purchase::startLibrary(&application, [](const char*) { return 0; });
        }
        std::vector<bool> answers;
        // The callback refers to a vector of this round only, so it must be dropped before the
        // round ends; the last check confirms that.
        frame_->storeReadyCallback_ = [&answers](bool ready) { answers.push_back(ready); };
        frame_->onUpdate(0.016f);
        // A second update would add a second answer if the callback were kept; the expected vector
        // holds exactly one entry, the value of started.
        frame_->onUpdate(0.016f);
        EXPECT_EQ(answers, std::vector<bool>{started}) << "started " << started;
        EXPECT_FALSE(frame_->storeReadyCallback_);
    }
}

TEST_F(RootServices, InputChangeListenersHearOnlyOfUpdatesThatSawInput)
{
    input::Input* input = input::Input::createInstance();
    input->initialize();
    int changes = 0;
    input->addChangeListener([&changes] { ++changes; });
    frame_->onUpdate(0.016f);
    EXPECT_EQ(changes, 0);
    // Moving the pointer counts as input for the next update only: the count goes from 0 to 1 and
    // stays there once the position stops changing.
    input->mouse().setPosition(5, 7);
    frame_->onUpdate(0.016f);
    EXPECT_EQ(changes, 1);
    frame_->onUpdate(0.016f);
    EXPECT_EQ(changes, 1) << "the pointer did not move again";
}

TEST_F(RootServices, DebugLinesNameTheInputDevicesBetweenPointerAndLevels)
{
    input::Input* input = input::Input::createInstance();
    // Both the frame's own flag and the global switch are turned on. The global one outlives the
    // frame, so the case turns it off again at the end.
    frame_->dispDebugString_ = true;
    setDispDebugString(true);
    // Taking the lines also empties the list, so what is read after the update comes from that
    // update alone.
    debug::DebugString::takeFrameLines();
    frame_->onUpdate(0.016f);
    std::vector<std::string> lines = debug::DebugString::takeFrameLines();
    // Asserted rather than expected, because the lines below index into the vector.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind("MOUSE <", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("CPU LEVEL", 0), 0u) << "no pad, no pad lines: " << lines[2];

    input->initialize();
    input->setPadPresent(true);
    input->pad().setJoystickIndex(2);
    // Shown in the pad line as eight hexadecimal digits with the leading zero kept, after the
    // joystick index: 2:045e02ea.
    input->pad().setProductId(0x045e02ea);
    frame_->onUpdate(0.016f);
    lines = debug::DebugString::takeFrameLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "[PAD]<2:045e02ea>(DISABLED)\n");
    EXPECT_EQ(lines[3].rfind("CPU LEVEL", 0), 0u) << lines[3];
    setDispDebugString(false);
}

TEST_F(RootServices, MarksAreSteppedWithTheFrameStep)
{
    frame_->marks_[0] = std::make_unique<RecordingMark>(log_, "waiting");
    frame_->marks_[2] = std::make_unique<RecordingMark>(log_, "accessing");
    frame_->tapActionMark_ = std::make_unique<RecordingTapMark>(log_);
    // The frame caps the step at 0.1, so 0.5 reaches the marks as 0.1. Slot 1 is left empty and is
    // skipped; the tap mark comes after the others.
    frame_->onUpdate(0.5f);
    EXPECT_EQ(log_, (std::vector<std::string>{"waiting " + std::to_string(0.1f), "accessing " + std::to_string(0.1f),
                                              "tap " + std::to_string(0.1f)}));
}

TEST_F(RootServices, SoundListenerFollowsTheDebugCameraEvenWhilePaused)
{
    struct Case {
        bool debugCamera;
        bool paused;
        bool follows;
    };
    // The four combinations of camera and pause: the listener stays behind only when the scene
    // camera is active and the frame is paused.
    for (const Case& c :
         {Case{true, true, true}, Case{false, true, false}, Case{false, false, true}, Case{true, false, true}}) {
        tvn::sound::SoundManager* sound = tvn::sound::SoundManager::createInstance(nullptr, -1);
        frame_->world_ = std::make_unique<world::World>(nullptr);
        world::ObjectFactory& factory = frame_->world_->factory();
        auto* debugCamera = factory.create(2, orlet::OlQID("debugcam"), {}, {}, nullptr, 0)->asCamera();
        auto* sceneCamera = factory.create(1, orlet::OlQID("scene"), {}, {}, nullptr, 0)->asCamera();
        world::scene::SceneCamera& camera = c.debugCamera ? *debugCamera : *sceneCamera;
        camera.eyeRef() = {1.0f, 2.0f, 3.0f, 1.0f};
        // The debug camera is the default one in every round; what changes is which of the two is
        // made current on the next line.
        frame_->world_->setDefaultCamera(debugCamera);
        frame_->world_->setCamera(camera.keyRef());
        frame_->paused_ = c.paused;
        frame_->onUpdate(0.016f);
        // The ear stands 3 ahead of the eye (1, 2, 3) towards the origin.
        EXPECT_EQ(sound->ear().position[0] != 0.0f, c.follows) << "debug " << c.debugCamera << " paused " << c.paused;
        // World and sound manager are made anew for each round, so an ear moved in one cannot
        // satisfy the next.
        frame_->world_.reset();
        tvn::sound::SoundManager::releaseInstance();
    }
}

TEST_F(RootServices, MediaIsSteppedOnlyWhenItExistsAndTheFrameRuns)
{
    frame_->onUpdate(0.05f); // no media bridge: nothing to step
    // The update must not create the sound manager by itself.
    EXPECT_EQ(tvn::sound::SoundManager::getInstance(), nullptr);

    media::MediaManager::create(dir_.file("home"));
    tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance();
    ASSERT_NE(sound, nullptr);
    // Returns how far the sound clock moved in one update. The step of 0.05 lies under the frame's
    // cap of 0.1, so it should arrive whole.
    auto stepped = [&](bool paused) {
        const double before = sound->clock();
        frame_->paused_ = paused;
        frame_->onUpdate(0.05f);
        return sound->clock() - before;
    };
    EXPECT_EQ(stepped(true), 0.0) << "paused";
    // Compared with a tolerance because the float 0.05f is not exactly the double 0.05.
    EXPECT_NEAR(stepped(false), 0.05, 1e-6);
}

TEST_F(RootServices, PadsEndTheirFrameOnlyWhilePresent)
{
    input::Input* input = input::Input::createInstance();
    input->frameAxes = {0.5f, -0.5f};
    std::array<uint8_t, input::GamePad::kButtonCount> buttons{};
    buttons[3] = 1; // logical button 3: mask 0x10
    input->pad().setPadType(0);
    // Feeds the pressed button in directly, so the pad has something to report once it counts as
    // present.
    input->pad().update(0.016f, input::GamePad::kButtonCount, buttons.data(), 0, nullptr, nullptr);
    // With no pad present the pad layer is not stepped and the axes keep their values; the same
    // update with a pad steps the layer once and sets the axes back to zero.
    frame_->onUpdate(0.016f);
    EXPECT_EQ(input->padLayer().updateCount(), 0);
    EXPECT_EQ(input->frameAxes[0], 0.5f);

    input->setPadPresent(true);
    frame_->onUpdate(0.016f);
    EXPECT_EQ(input->padLayer().updateCount(), 1);
    EXPECT_EQ(input->padLayer().held(), 0x10u);
    EXPECT_EQ(input->frameAxes, (std::array<float, 2>{0.0f, 0.0f}));
}

TEST_F(RootServices, LogoEndAppliesTheStoredPadTypeWhenPadsExist)
{
    struct Case {
        bool pads;
        bool saved;
        int padType;
    };
    resetSubFrameScripts(); // the logo ends after one frame
    SubFrameScript obbRuns;
    obbRuns.exitCode = 0;
    setSubFrameScript(SubFrameKind::DownloadObb, obbRuns);
    // A stored type of 1 is applied, a missing one falls back to the default, and without pads the
    // stored 1 is ignored and the type stays 0.
    for (const Case& c :
         {Case{true, true, 1}, Case{true, false, input::GamePad::kDefaultPadType}, Case{false, true, 0}}) {
        // A new database for each round, so the type stored in the first does not reach the round
        // that expects none.
        db::Database* database = db::Database::create();
        if (c.saved) {
            database->setInteger(input::GamePad::kPadTypeKey, 1);
        }
        input::Input* input = input::Input::createInstance();
        input->setPadPresent(c.pads);
        input->pad().setPadType(0); // left alone unless the logo's end applies the stored type
        frame_ = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
        // A scripted OBB step that keeps running holds the boot right after
        // the logo.
        frame_->setSubFrameFactory(SubFrameKind::DownloadObb,
                                   [] { return new ScriptedSubFrame(SubFrameKind::DownloadObb); });
        frame_->setSubFrameFactory(SubFrameKind::Logo, [] { return new ScriptedSubFrame(SubFrameKind::Logo); });
        // Enters the boot sequence directly at the logo, skipping the steps before it.
        frame_->bootState_ = 2;
        // Stops as soon as the state moves on, and after four updates at most, so a logo that
        // never ends fails the check below instead of hanging.
        for (int i = 0; i < 4 && frame_->bootState_ == 2; ++i) {
            frame_->onUpdate(0.016f);
        }
        EXPECT_EQ(frame_->bootState_, 3);
        EXPECT_EQ(input->pad().padType(), c.padType) << "pads " << c.pads << " saved " << c.saved;
        input::Input::destroyInstance();
        db::Database::destroy();
    }
    // The scripts are shared between cases, so the running OBB step must not be left behind.
    resetSubFrameScripts();
}

TEST_F(RootServices, SuspendStopsTheSoundAfterTheFramesHeardOfIt)
{
    // The probe has to be running before the suspend, or it would hear of neither call.
    frame_->onUpdate(0.016f); // the probe starts
    media::MediaManager::create(dir_.file("home"));
    frame_->onSuspend();
    EXPECT_TRUE(tvn::sound::SoundManager::getInstance()->isSuspended());
    frame_->onResume();
    EXPECT_FALSE(tvn::sound::SoundManager::getInstance()->isSuspended());
    // The order is mirrored: on suspend the frames hear first and the sound stops after them, on
    // resume the sound runs again before the frames hear. Both entries therefore say "running".
    EXPECT_EQ(log_, (std::vector<std::string>{"frame suspend, sound running", "frame resume, sound running"}));
}

TEST_F(RootServices, SoundLibraryFilesGoThroughThePackAwareFileApi)
{
    const std::string data = dir_.file("game/data");
    dir_.write("game/data/sound/loose.txt", "loose");
    // The frame has mixed the scramble table already; mkpack writes with it.
    const std::string pack = test::makePack(dir_, "src", {{"sound/packed.fcd", "packed bytes"}}, "s.pack");
    // Lets a full path below the data folder match the pack's relative entry: the data path plus
    // /sound/packed.fcd finds sound/packed.fcd.
    util::addFileUtilPackSharedPath(data);
    util::FileUtil::addPackFile(pack, nullptr, false);

    // Creating the media manager installs the file callbacks in the sound library, so the pack is
    // registered before any of them is used.
    media::MediaManager::create(data);
    const tvn::sound::FileCallbacks& files = tvn::sound::SoundManager::getInstance()->fileCallbacks();
    ASSERT_NE(files.open, nullptr);
    const std::int32_t descriptor = files.open((data + "/sound/packed.fcd").c_str(), 0, 0);
    ASSERT_GE(descriptor, 0) << "the file exists only inside the pack";
    // "packed bytes" is 12 bytes long; from offset 7 only the 5 of "bytes" remain, so the read of
    // 16 returns 5 and not an error.
    EXPECT_EQ(files.lseek64(descriptor, 7, SEEK_SET), 7);
    char bytes[16] = {};
    EXPECT_EQ(files.read(descriptor, bytes, sizeof bytes), 5);
    EXPECT_EQ(std::string(bytes, 5), "bytes");
    EXPECT_EQ(files.close(descriptor), 0);

    // Rename and unlink are tried on the loose file, which exists on disk, and the result is
    // checked there.
    EXPECT_EQ(files.rename((data + "/sound/loose.txt").c_str(), (data + "/sound/moved.txt").c_str()), 0);
    EXPECT_EQ(dir_.read("game/data/sound/moved.txt"), "loose");
    EXPECT_EQ(files.unlink((data + "/sound/moved.txt").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("game/data/sound/moved.txt")));
    // A file found neither in the pack nor on disk gives a negative descriptor.
    EXPECT_LT(files.open((data + "/sound/none.fcd").c_str(), 0, 0), 0);
    // The pack registration is not tied to the frame, so it is taken back before the temporary
    // folder holding the pack disappears.
    util::FileUtil::removePackFileEntry(pack);
}

} // namespace
} // namespace dravel::fw::frame
