// The shrine scene's frame over a short "jinja.ks" of its own (the shrine
// made, its buttons shown, a text page), the real loader and a GUI manager
// over in-memory layouts (the story fixture's overlay): the start's steps,
// taps and the advance request, the back release, the hint under pad focus,
// the text's render size per window size, a steady frame's allocations and
// the teardown's time-out.
#include "game/app/frame/minigame/SubFrameJinja.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "../../../tvngui/GutTestFiles.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../krkrz/KagImageFolder.h"
#include "CapturingSink.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "PeakAllocationProbe.h"
#include "dravel/fw/input/Input.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/loader/Loader.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/vfx/VfxManager.h"
#include "tvn/gui/GuiManager.h"

namespace mirel::app::frame::minigame {
namespace {

namespace Kag = krkrz::Kag;
namespace rootvalues = app::story::rootvalues;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kLayouts[] = {"story", "play", "dialog", "select", "f_commenubg", "storymenu", "history"};
// The shrine made with its buttons on a first visit (the explanation and
// the way out), shown by the page turn, then a text page.
constexpr const char* kScript =
    "*start\n@loadjinja\n@initjinja\n@jinja_start\n@jinjabutton\n@trans time=0\n@wt\n"
    "@s\n*maesetsu\nthe shrine\n@p\n";
// The engine keyboard's code of Down.
constexpr std::uint8_t kDownKey = 18;

class ShrineFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        common_.reset();
        product_.reset();
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        krkrz::StoryFrameState::instance().reset();
        vfx::VfxManager::create();
        input::GameKeyMap::create(nullptr);
        menu::MenuApi::initialize();
        for (const char* storage : {"jj_account", "jj_back"}) {
            // Three frames of 20 x 10 side by side.
            folder_.addWebp(storage, dravel::test::kag::KagImageFolder::plain(60, 10, 200, 100, 50), 60, 10);
        }
        folder_.addFile("おみくじデータ.txt", "1\t0\t10\tslip\n");
        folder_.addFile("おみくじ運勢対応.txt", "\t1\tgood\n");
        folder_.addLooseScript("jinja.ks", kScript);
        folder_.start();
        for (const char* name : kLayouts) {
            const std::string layer = std::string(name) + "_h";
            files_.access.files["/gui/frame/" + std::string(name) + ".xml"] =
                "<MenuFile><menu><hLayer><layer>" + layer + "</layer></hLayer></menu></MenuFile>";
            files_.access.files["/gui/layers/" + layer + ".gut"] =
                std::string(name) == "story" ? storyLayer() : std::string(dravel::test::kPlainLayer);
        }
        gui_->setRootPath("/gui", "");
        frame_.guiManager_ = gui_.get();
        frame_.sysMessageManager_ = sysmessage::SysMessageManager::create(gui_.get());
        frame_.applyResize(1280, 720, 0, 0);
        shrine_ = std::make_unique<SubFrameJinja>();
    }
    void TearDown() override
    {
        if (shrine_ != nullptr && shrine_->initStep() == 0 && started_) {
            shrine_->setWaitTimeout(std::chrono::milliseconds(0));
            EXPECT_TRUE(runLoader([this] { return shrine_->onTerminate() == 1; }));
        }
        shrine_.reset();
        Kag::terminate();
        Kag::resetPlayState();
        story::StoryPlayController::destroyInstance();
        frame_.sysMessageManager_.reset();
        frame_.guiManager_ = nullptr;
        dravel::fw::input::Input::destroyInstance();
        menu::MenuApi::initialize();
        input::GameKeyMap::destroy();
        vfx::VfxManager::destroy();
        rootvalues::flagsWord() = 0;
        krkrz::StoryFrameState::instance().reset();
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }

    static std::string storyLayer()
    {
        const dravel::test::Bytes bytes = dravel::test::readBytes(dravel::test::fixturePath("gui/story/story.gut"));
        return std::string(bytes.begin(), bytes.end());
    }

    // Calls `step` until it answers true, the loader's worker given time in
    // between; false after 20 s.
    template <class Step>
    static bool runLoader(Step step)
    {
        return dravel::test::kag::pollUntil([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); },
                                            [&] { return step(); });
    }
    bool start()
    {
        started_ = runLoader([this] { return shrine_->onInitialize() == 1; });
        return started_;
    }
    // Updates until `done` holds; false when the scene ended or 20 s passed.
    template <class Done>
    bool updateUntil(Done done)
    {
        return runLoader([&] {
            if (done()) {
                return true;
            }
            EXPECT_EQ(shrine_->onUpdate(kFrame), 0);
            return false;
        });
    }
    // The visible front-page shrine button showing `storage`.
    static std::shared_ptr<krkrz::KAGLayer> shownButton(const std::string& storage)
    {
        for (const auto& layer : Kag::moduleService().stateManager()->layerSet()->layers()) {
            if (layer != nullptr && layer->name().starts_with("button") && layer->isVisible() && !layer->isBack() &&
                layer->storage() == storage) {
                return layer;
            }
        }
        return nullptr;
    }
    bool hintShown() const
    {
        const tvn::gui::GuiNode* hint = shrine_->menuStory().findChild("hint");
        return hint != nullptr && hint->isVisibleIgnoringParent();
    }

    MainFrame frame_{1280, 720};
    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    dravel::test::kag::KagImageFolder folder_;
    dravel::test::ScopedNodeFactory factory_;
    dravel::test::ScopedMemoryFiles files_;
    dravel::test::ManagerPtr gui_ = dravel::test::makeInitializedManager();
    dravel::test::ScopedLogThreshold debugLog_{orlet::OlLogLevel::Debug};
    dravel::test::CapturingSink sink_;
    std::unique_ptr<SubFrameJinja> shrine_;
    bool started_ = false;
};

TEST_F(ShrineFrame, InitStepsInOrder)
{
    // The constructor shows the message window and tracks gestures.
    rootvalues::setMessageWindowVisible(0);
    shrine_ = std::make_unique<SubFrameJinja>();
    EXPECT_EQ(rootvalues::messageWindowVisible(), 1);
    EXPECT_TRUE(shrine_->gesture().enabled);

    // Step 0: the key map's input-ready flag cleared, the screen blanked and
    // the flag beside it cleared, the play controller made.
    input::GameKeyMap::instance()->inGameLock = 1;
    frame_.blankForLoad_ = true;
    EXPECT_EQ(shrine_->onInitialize(), 0);
    EXPECT_EQ(shrine_->initStep(), 1);
    EXPECT_EQ(input::GameKeyMap::instance()->inGameLock, 0);
    EXPECT_EQ(input::GameKeyMap::instance()->inputMode(), input::GameKeyMap::kInGame);
    EXPECT_TRUE(frame_.blankUntilReady_);
    EXPECT_FALSE(frame_.blankForLoad_);
    ASSERT_NE(story::StoryPlayController::instance(), nullptr);

    // Step 1: the loader's hold taken once, the seven layouts loaded in
    // order with "story" and "play" opened.
    const std::int32_t permits = loader::Loader::getInstance()->downloadPermits();
    EXPECT_EQ(shrine_->onInitialize(), 0);
    EXPECT_EQ(shrine_->initStep(), 2);
    EXPECT_TRUE(shrine_->loaderHold());
    EXPECT_EQ(loader::Loader::getInstance()->downloadPermits(), permits + 1);
    std::vector<std::string> loaded;
    for (const auto& menu : shrine_->loadedMenus()) {
        loaded.emplace_back(menu->getName().c_str());
    }
    EXPECT_EQ(loaded, (std::vector<std::string>(std::begin(kLayouts), std::end(kLayouts))));

    // Step 2: KAG at 1/30 s a step on "jinja.ks" from line -1, the text
    // speed from the configuration.
    common_.config.fontspeed = 0.5f;
    EXPECT_EQ(shrine_->onInitialize(), 0);
    EXPECT_EQ(shrine_->initStep(), 3);
    EXPECT_FLOAT_EQ(Kag::frameInterval(), 0.033333335f);
    ASSERT_NE(Kag::runningScenario(), nullptr);
    EXPECT_EQ(Kag::runningScenario()->ksname(), "jinja.ks");
    ASSERT_NE(Kag::textLayer(), nullptr);
    EXPECT_EQ(Kag::textLayer()->revealStyle().textSpeed, 125);

    // Steps 3 to 5 once the script has loaded and the control menu has its
    // layout: the starting flag, the hint hidden and done.
    EXPECT_TRUE(start());
    EXPECT_EQ(shrine_->initStep(), 0);
    EXPECT_NE(shrine_->menuControl().layout(), nullptr);
    EXPECT_TRUE(shrine_->menuControl().openRequested());
    EXPECT_EQ(rootvalues::flagsWord() & rootvalues::kStoryStartingFlag, rootvalues::kStoryStartingFlag);
    EXPECT_EQ(shrine_->hintLayer(), nullptr);
    EXPECT_TRUE(sink_.contains("onLoadedMenu : story"));
    EXPECT_TRUE(sink_.contains("onOpenMenu : play"));
}

TEST_F(ShrineFrame, TapShowsHiddenWindowFirst)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(updateUntil([] { return shownButton("jj_back") != nullptr; }));
    const auto scenario = Kag::runningScenario();
    const struct {
        const char* what;
        bool tap;
        bool windowShown;
        bool windowAfter;
        bool advance;
    } cases[] = {
        {"a tap on a hidden window only shows it", true, false, true, false},
        {"a tap on a shown window advances", true, true, true, true},
        {"the advance request on a hidden window only shows it", false, false, true, false},
        {"the advance request advances", false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scenario->setSkipNext(false);
        rootvalues::setMessageWindowVisible(c.windowShown ? 1 : 0);
        if (c.tap) {
            const std::int32_t x = 5;
            const std::int32_t y = 5;
            shrine_->onTouchBegin(&x, &y, 1, 0);
            shrine_->onTouchEnd(&x, &y, 1, 0);
        } else {
            frame_.postRequest(1);
        }
        // The skip flag is read by the scenario's next click wait: the
        // update's step is held back to look at it.
        Kag::setPaused(true);
        EXPECT_EQ(shrine_->onUpdate(kFrame), 0);
        Kag::setPaused(false);
        EXPECT_EQ(rootvalues::messageWindowVisible(), c.windowAfter ? 1 : 0);
        EXPECT_EQ(scenario->skipNext(), c.advance);
        EXPECT_FALSE(frame_.cancelRequest(1)) << "the advance request is taken";
    }
}

TEST_F(ShrineFrame, BackReleaseOutsideMenusIgnored)
{
    ASSERT_TRUE(start());
    const std::int32_t x = 640;
    const std::int32_t y = 360;
    // A back release posts the story menu's request, which the next update
    // drops with the other story view requests: no menu opens.
    shrine_->onTouchBegin(&x, &y, 1, 8);
    shrine_->onTouchEnd(&x, &y, 1, 8);
    ASSERT_EQ(frame_.requests().size(), 1u);
    EXPECT_EQ(frame_.requests().front(), 2);
    frame_.postRequest(3);
    frame_.postRequest(4);
    EXPECT_EQ(shrine_->onUpdate(kFrame), 0);
    EXPECT_TRUE(frame_.requests().empty());
    EXPECT_FALSE(shrine_->menuStoryMain().isOpen());
    EXPECT_FALSE(shrine_->menuHistory().isOpen());
    EXPECT_FALSE(shrine_->gesture().tap) << "a back release is no tap";
    // No points: taken, nothing done.
    EXPECT_TRUE(shrine_->onTouchEnd(&x, &y, 0, 8));
    EXPECT_TRUE(frame_.requests().empty());
}

TEST_F(ShrineFrame, HintFollowsPadFocus)
{
    auto* input = dravel::fw::input::Input::createInstance();
    ASSERT_TRUE(input->initialize());
    ASSERT_TRUE(start());
    ASSERT_TRUE(updateUntil([] { return shownButton("jj_back") != nullptr; }));
    EXPECT_FALSE(hintShown());

    // Down from nothing focused presses the first button: its hint shows at
    // its centre, relative to the image view.
    input->keyboard().queueKey(kDownKey, true);
    input->update(kFrame);
    EXPECT_EQ(shrine_->onUpdate(kFrame), 0);
    const auto account = shownButton("jj_account");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(shrine_->hintLayer(), account);
    EXPECT_EQ(Kag::pressedButton(), account);
    EXPECT_TRUE(hintShown());
    menu::MenuStory::ViewRect view;
    ASSERT_TRUE(shrine_->menuStory().getImageViewRect(view));
    const tvn::gui::GuiNode* hint = shrine_->menuStory().findChild("hint");
    EXPECT_FLOAT_EQ(hint->getPosition()[0],
                    account->screenX() - static_cast<float>(view.left) + account->getImageWidth() / 2.0f);
    input->endFrame();
    input->keyboard().queueKey(kDownKey, false);
    input->update(kFrame);
    EXPECT_EQ(shrine_->onUpdate(kFrame), 0);
    EXPECT_EQ(shrine_->hintLayer(), account) << "no focus move: the hint stays";
    input->endFrame();

    // The next press moves the hint with the focus.
    input->keyboard().queueKey(kDownKey, true);
    input->update(kFrame);
    EXPECT_EQ(shrine_->onUpdate(kFrame), 0);
    EXPECT_EQ(shrine_->hintLayer(), shownButton("jj_back"));

    // Without a pointer layer the hint goes.
    Kag::setPressedButton(nullptr);
    EXPECT_EQ(shrine_->onUpdate(kFrame), 0);
    EXPECT_EQ(shrine_->hintLayer(), nullptr);
    EXPECT_FALSE(hintShown());

    // The pointer: a layer without hint text, or named "dead", hides it.
    const auto back = shownButton("jj_back");
    ASSERT_NE(back, nullptr);
    shrine_->showHintFor(back, 1.0f, 2.0f);
    EXPECT_TRUE(hintShown());
    back->setButtonLink("*back", "");
    shrine_->showHintFor(back, 1.0f, 2.0f);
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(shrine_->hintLayer(), nullptr);
}

TEST_F(ShrineFrame, FontResolutionOncePerSize)
{
    ASSERT_TRUE(start());
    // The script's own window set-up is over once its buttons show.
    ASSERT_TRUE(updateUntil([] { return shownButton("jj_back") != nullptr; }));
    const auto layer = Kag::textLayer();
    ASSERT_NE(layer, nullptr);
    shrine_->setFontResize(true);
    // The fixture's "story2_h" is 1280 x 720: the text renders at twice it
    // with the shrine's margins.
    EXPECT_EQ(shrine_->onUpdate(kFrame), 0);
    EXPECT_EQ(shrine_->fontSize(), (std::array<std::int32_t, 2>{2560, 1440}));
    EXPECT_EQ(layer->leftMargin(), 110);
    EXPECT_EQ(layer->topMargin(), 20);
    // Once per size: a margin changed meanwhile stays until the size changes.
    layer->setMargins(1, 2);
    EXPECT_EQ(shrine_->onUpdate(kFrame), 0);
    EXPECT_EQ(layer->leftMargin(), 1);
    frame_.applyResize(1920, 1080, 0, 0);
    EXPECT_EQ(shrine_->onUpdate(kFrame), 0);
    EXPECT_EQ(layer->leftMargin(), 110);
    EXPECT_EQ(layer->topMargin(), 20);
}

TEST_F(ShrineFrame, SteadyFrameAllocatesNothing)
{
    auto* input = dravel::fw::input::Input::createInstance();
    ASSERT_TRUE(input->initialize());
    ASSERT_TRUE(start());
    ASSERT_TRUE(updateUntil([] { return shownButton("jj_back") != nullptr; }));
    // A button under pad focus with its hint shown, the key let go and the
    // fade-in over: the script waits on its buttons.
    for (const bool down : {true, false}) {
        input->keyboard().queueKey(kDownKey, down);
        input->update(kFrame);
        EXPECT_EQ(shrine_->onUpdate(kFrame), 0);
        input->endFrame();
    }
    input->update(kFrame);
    input->endFrame();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(shrine_->onUpdate(kFrame), 0);
    }
    ASSERT_NE(shrine_->hintLayer(), nullptr);
    ASSERT_FALSE(frame_.blankUntilReady_) << "the fade-in has not begun";

    // Any block a frame takes, even one it gives back, shows.
    const dravel::test::PeakAllocationProbe allocations;
    ASSERT_TRUE(allocations.isAtPeak());
    for (int i = 0; i < 100; ++i) {
        shrine_->onUpdate(kFrame);
    }
    EXPECT_EQ(allocations.peakGrowth(), 0);
    EXPECT_NE(shrine_->hintLayer(), nullptr) << "the focus stays through the frames";
}

TEST_F(ShrineFrame, TeardownWaitTimesOut)
{
    ASSERT_TRUE(start());
    // A loader whose worker has stopped never serves the unload of step 7:
    // step 8 waits for it until the time-out, logs it and goes on to the end.
    loader::Loader& loader = *loader::Loader::getInstance();
    ASSERT_TRUE(runLoader([&loader] { return loader.stopWorker(); }));
    shrine_->setWaitTimeout(std::chrono::milliseconds(50));
    const auto begin = std::chrono::steady_clock::now();
    std::int32_t result = 0;
    while (result == 0 && std::chrono::steady_clock::now() - begin < std::chrono::seconds(20)) {
        result = shrine_->onTerminate();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    started_ = false;
    EXPECT_EQ(result, 1);
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(50));
    EXPECT_TRUE(sink_.contains("<SubFrameJinja::onTerminate::unload> timed out"));
    EXPECT_FALSE(sink_.contains("<SubFrameJinja::onTerminate::saveload> timed out"));
    EXPECT_FALSE(shrine_->loaderHold());
    EXPECT_EQ(shrine_->termStep(), 0);
    EXPECT_EQ(story::StoryPlayController::instance(), nullptr);
    EXPECT_EQ(rootvalues::flagsWord(), 0u);
    // The unload still waits for a worker: the next test's folder starts one.
    EXPECT_TRUE(loader.hasPendingWork());
}

} // namespace
} // namespace mirel::app::frame::minigame
