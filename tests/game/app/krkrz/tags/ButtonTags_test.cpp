// Buttons and links: "locate" and "button" making a three-frame button on
// the back page (only once its picture is there), a release on it and "s"
// continuing after the label, the pointer on a button after the window's
// resize, the release callback's verdicts, the label search shared with
// "link", and "touchimages" filling the loader's cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CapturingSink.h"
#include "../KagImageFolder.h"
#include "../KagStageSnapshot.h"
#include "../KagTagRun.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/loader/Loader.h"

namespace dravel::test::buttontags {
namespace {

using kag::KagImageFolder;
using kag::KagStageSnapshot;
using kag::KagTagRun;
using mirel::app::krkrz::KAGLayer;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::Renderer;
using mirel::app::krkrz::ScenarioData;
using mirel::app::krkrz::SubSchedule;
using mirel::app::loader::Loader;
namespace Kag = mirel::app::krkrz::Kag;

constexpr std::int32_t kBack = 1;

// Line 2 waits for the release, line 3 must never run, line 4 is the label.
constexpr const char* kScript =
    "@locate x=0 y=0\n"
    "@button graphic=white target=*next\n"
    "@s\n"
    "@wait time=5\n"
    "*next\n"
    "@initabsolute\n"
    "@s\n";

bool startWorker(Loader& loader)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!loader.startWorker()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void stopWorker(Loader& loader)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!loader.stopWorker() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class ButtonTags : public ::testing::Test {
protected:
    void SetUp() override { Kag::setNow(1000); }
    void TearDown() override
    {
        SubSchedule::setCallObserver(nullptr);
        Kag::setRunningScenario(nullptr);
        Kag::setPressedButton(nullptr);
        Kag::setNow(0);
    }

    std::shared_ptr<KagScenario> compile()
    {
        auto scenario = std::make_shared<KagScenario>("buttons.ks", KagScenario::kNoStartLine, nullptr);
        scenario->onLoaded(kScript);
        return scenario;
    }

    // A visible button at the screen's top-left corner, as a page flip would
    // show it, so that a release at (0, 0) lands on it.
    std::shared_ptr<KAGLayer> shownButton(KagScenario& scenario, const char* target)
    {
        std::shared_ptr<KAGLayer> button = scenario.createButton(nullptr, 0, 0, "white", target, "data", 3);
        EXPECT_NE(button, nullptr);
        if (button == nullptr) {
            return button;
        }
        button->setVisible(true);
        button->setScreenPosition(0.0f, 0.0f);
        return button;
    }

    bool inSet(const std::shared_ptr<KAGLayer>& layer) const
    {
        const auto& layers = stage_.manager().layerSet()->layers();
        return std::find(layers.begin(), layers.end(), layer) != layers.end();
    }

    KagStageSnapshot stage_;
};

TEST_F(ButtonTags, CounterGrowsOnlyWhenMade)
{
    KagImageFolder folder;
    folder.addWebp("btn3", KagImageFolder::plain(300, 100, 40, 90, 200), 300, 100);
    // The worker starts only later: the picture is still loading meanwhile.
    const auto loader = std::make_shared<Loader>();
    Loader::setInstance(loader);
    KagScenario scenario("button.ks", KagScenario::kNoStartLine, {});

    EXPECT_EQ(KagTagRun("locate", {{"x", "120"}, {"y", "300"}}).call(scenario, 0), 1);
    KagTagRun button("button", {{"graphic", "btn3"}, {"target", "*next"}});
    EXPECT_EQ(button.call(scenario, 0), 0);
    const std::shared_ptr<KAGLayer> loading = scenario.loadingLayer();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->isVisible());
    EXPECT_EQ(button.call(scenario, 16), 0);
    EXPECT_EQ(scenario.buttonCounter(), 0u);
    EXPECT_EQ(stage_.manager().getLayer("button_0", kBack), nullptr);

    ASSERT_TRUE(startWorker(*loader));
    std::int32_t result = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (std::int32_t elapsed = 32; result == 0 && std::chrono::steady_clock::now() < deadline; elapsed += 16) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        result = button.call(scenario, elapsed);
    }
    stopWorker(*loader);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(scenario.buttonCounter(), 1u);
    EXPECT_EQ(scenario.loadingLayer(), nullptr);
    EXPECT_FALSE(inSet(loading));

    const std::shared_ptr<KAGLayer> made = stage_.manager().getLayer("button_0", kBack);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isBack());
    EXPECT_FALSE(made->isVisible());
    EXPECT_EQ(made->kind(), 1);
    EXPECT_FLOAT_EQ(made->z(), 10000.0f);
    EXPECT_FLOAT_EQ(made->x(), 120.0f);
    EXPECT_FLOAT_EQ(made->y(), 300.0f);
    EXPECT_EQ(made->frameCount(), 3);
    ASSERT_FALSE(made->meshes().empty());
    EXPECT_EQ(made->meshes().front()->frameCount(), 3);
    ASSERT_NE(made->getTexture(0), nullptr);
    EXPECT_EQ(made->getTexture(0)->width(), 300);
    EXPECT_EQ(made->buttonTarget(), "*next");
    EXPECT_EQ(layerLocal(*made).buttondata_, "");

    // The next button takes the next number.
    EXPECT_EQ(KagTagRun("button", {{"graphic", "white"}}).call(scenario, 0), 1);
    EXPECT_EQ(scenario.buttonCounter(), 2u);
    ASSERT_NE(stage_.manager().getLayer("button_1", kBack), nullptr);
    EXPECT_EQ(stage_.manager().getLayer("button_1", kBack)->buttonTarget(), "");
}

TEST_F(ButtonTags, ReleaseThenSContinuesAfterLabel)
{
    const std::shared_ptr<KagScenario> scenario = compile();
    Kag::setRunningScenario(scenario);
    std::vector<std::string> ran;
    SubSchedule::setCallObserver([&ran](const SubSchedule& host, const ScenarioData& command, std::int32_t, bool) {
        if (host.commandCallCount() == 1) {
            ran.push_back(command.name);
        }
    });

    EXPECT_EQ(scenario->update(nullptr), 0);
    EXPECT_EQ(scenario->update(nullptr), 0);
    ASSERT_NE(scenario->currentSpan(), nullptr);
    EXPECT_EQ(scenario->currentSpan()->line(), 2) << "waits at the first s";
    const std::shared_ptr<KAGLayer> button = stage_.manager().getLayer("button_0", kBack);
    ASSERT_NE(button, nullptr);

    // A release beside every button (none is shown yet) forgets the pressed
    // button and takes no label.
    Kag::setPressedButton(button);
    scenario->clickButtonAt(0.0f, 0.0f);
    EXPECT_EQ(Kag::pressedButton(), nullptr);
    EXPECT_EQ(scenario->targetLabel(), "");

    button->setVisible(true);
    button->setScreenPosition(0.0f, 0.0f);
    scenario->clickButtonAt(0.0f, 0.0f);
    EXPECT_EQ(scenario->targetLabel(), "*next");
    EXPECT_EQ(scenario->pressedButton(), button);

    EXPECT_EQ(scenario->update(nullptr), 0);
    ASSERT_NE(scenario->savedSpan(), nullptr);
    EXPECT_EQ(scenario->savedSpan()->line(), 2);
    EXPECT_EQ(scenario->targetLabel(), "");
    EXPECT_EQ(scenario->pressedButton(), nullptr);
    ASSERT_NE(scenario->currentSpan(), nullptr);
    EXPECT_EQ(scenario->currentSpan()->line(), 6) << "waits at the last s";
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "initabsolute"), 1);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "wait"), 0);
}

// The reader's decide (Return, the pad, a click beside the button) answers a
// wait on buttons: the button the pointer rests on, else the first shown one
// with a label; nothing while no "s" waits or no shown button has a label.
TEST_F(ButtonTags, DecideWhileSWaitsPressesItsButton)
{
    const std::shared_ptr<KagScenario> scenario = compile();
    scenario->seekLine(1);
    const std::shared_ptr<KAGLayer> early = shownButton(*scenario, "*next");
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(scenario->decideWaitingButton()) << "no s waits on line 1";
    EXPECT_EQ(scenario->targetLabel(), "");
    early->setVisible(false);

    scenario->seekLine(2);
    EXPECT_FALSE(scenario->decideWaitingButton()) << "no shown button";
    const std::shared_ptr<KAGLayer> unlabelled = shownButton(*scenario, "");
    ASSERT_NE(unlabelled, nullptr);
    EXPECT_FALSE(scenario->decideWaitingButton()) << "a button without a label takes nothing";
    const std::shared_ptr<KAGLayer> first = shownButton(*scenario, "*next");
    const std::shared_ptr<KAGLayer> second = shownButton(*scenario, "*tour");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    Kag::setPressedButton(second);
    EXPECT_TRUE(scenario->decideWaitingButton());
    EXPECT_EQ(scenario->targetLabel(), "*tour") << "the button under the pointer";
    EXPECT_EQ(scenario->pressedButton(), second);
    EXPECT_FALSE(scenario->decideWaitingButton()) << "one press is pending already";

    const std::shared_ptr<KagScenario> again = compile();
    again->seekLine(2);
    Kag::setPressedButton(nullptr);
    const std::shared_ptr<KAGLayer> only = shownButton(*again, "*next");
    ASSERT_NE(only, nullptr);
    EXPECT_TRUE(again->decideWaitingButton());
    EXPECT_EQ(again->targetLabel(), "*next");
    EXPECT_EQ(KagTagRun("s", {}).call(*again, 0), 1);
    EXPECT_EQ(again->currentSpan()->line(), 4) << "on the label's span";
}

// A window resize leaves the stage at the size its buffers were made with:
// a button made before it is drawn where it was, and the pointer, which the
// image view hands over as a fraction of the stage, hovers (frame 1),
// presses (frame 2) and releases it to its label at any window size.
TEST_F(ButtonTags, PointerHitsTheButtonInAnyWindowSize)
{
    // The stage's size from Kag's start, as the story's buffers have it; the
    // size before is put back however the case ends.
    struct StageSize {
        StageSize() { Renderer::setWindowSize(1920, 1080); }
        ~StageSize() { Renderer::setWindowSize(width, height); }
        const std::int32_t width = Renderer::screen().targetWidth;
        const std::int32_t height = Renderer::screen().targetHeight;
    } const stageSize;
    KagImageFolder folder;
    folder.addWebp("btn3", KagImageFolder::plain(300, 100, 40, 90, 200), 300, 100);
    folder.start();
    const std::shared_ptr<KagScenario> scenario = compile();
    Kag::setRunningScenario(scenario);
    scenario->seekLine(2);
    EXPECT_EQ(KagTagRun("locate", {{"x", "400"}, {"y", "300"}}).call(*scenario, 0), 1);
    KagTagRun make("button", {{"graphic", "btn3"}, {"target", "*next"}});
    std::int32_t made = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (std::int32_t elapsed = 0; made == 0 && std::chrono::steady_clock::now() < deadline; elapsed += 16) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        made = make.call(*scenario, elapsed);
    }
    ASSERT_EQ(made, 1);
    const std::shared_ptr<KAGLayer> button = stage_.manager().getLayer("button_0", kBack);
    ASSERT_NE(button, nullptr);
    button->setVisible(true);
    const float x = button->screenX();
    const float y = button->screenY();
    const auto origin = button->computeDrawOrigin({x, y, 0.0f});
    // The middle of the button's first frame (100 x 100), as a fraction of
    // the 1920 x 1080 stage.
    const float u = (x + 50.0f) / 1920.0f;
    const float v = (y + 50.0f) / 1080.0f;

    mirel::app::frame::MainFrame game(1920, 1080);
    for (const auto& [width, height] : {std::pair{1600, 900}, std::pair{1280, 720}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        game.applyResize(width, height, 0, 0);
        Kag::hoverButtonAt(u, v);
        EXPECT_EQ(button->meshes().front()->currentFrame(), 1) << "hover";
        Kag::pressButtonAt(u, v);
        EXPECT_EQ(button->meshes().front()->currentFrame(), 2) << "pressed";
        EXPECT_EQ(Kag::pressedButton().get(), button.get());
        // Each size's release on a scenario of its own, whose label is
        // still unset.
        const std::shared_ptr<KagScenario> releasing = compile();
        releasing->clickButtonAt(u, v);
        EXPECT_EQ(releasing->targetLabel(), "*next");
        EXPECT_EQ(releasing->pressedButton().get(), button.get());
        EXPECT_EQ(button->meshes().front()->currentFrame(), 0) << "released";

        // Placed again (a move, a page flip), the button stays where it is
        // drawn.
        button->updateScreenPosition();
        EXPECT_FLOAT_EQ(button->screenX(), x);
        EXPECT_FLOAT_EQ(button->screenY(), y);
        const auto drawn = button->computeDrawOrigin({button->screenX(), button->screenY(), 0.0f});
        EXPECT_FLOAT_EQ(drawn[0], origin[0]);
        EXPECT_FLOAT_EQ(drawn[1], origin[1]);
    }
}

TEST_F(ButtonTags, CallbackVerdictsOfTheRelease)
{
    struct Case {
        std::int32_t verdict;
        std::int32_t result;
        const char* targetAfter;
        std::int32_t lineAfter;
    };
    const Case cases[] = {
        {0, 0, "*next", 2}, // undecided: asked again next frame
        {-3, 0, "", 2},     // refused: keeps waiting for another release
        {7, 1, "", 4},      // taken: on the label's span
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.verdict);
        const std::shared_ptr<KagScenario> scenario = compile();
        scenario->seekLine(2);
        const std::shared_ptr<KAGLayer> button = shownButton(*scenario, "*next");
        ASSERT_NE(button, nullptr);
        std::int32_t asked = 0;
        layerLocal(*button).buttoncallback_ = [&](const std::shared_ptr<KAGLayer>& pressed) {
            EXPECT_EQ(pressed, button);
            ++asked;
            return each.verdict;
        };
        scenario->clickButtonAt(0.0f, 0.0f);
        KagTagRun wait("s", {});
        EXPECT_EQ(wait.call(*scenario, 0), each.result);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(scenario->targetLabel(), each.targetAfter);
        EXPECT_EQ(scenario->currentSpan()->line(), each.lineAfter);
        if (each.result == 0) {
            wait.call(*scenario, 16);
            EXPECT_EQ(asked, each.verdict == 0 ? 2 : 1) << "a refused release is forgotten";
        }
    }
}

TEST_F(ButtonTags, SWaitsOnAMissingLabelAndReleasesWithoutLabelChangeNothing)
{
    const std::shared_ptr<KagScenario> scenario = compile();
    scenario->seekLine(2);
    const std::shared_ptr<KAGLayer> unlabelled = shownButton(*scenario, "");
    ASSERT_NE(unlabelled, nullptr);
    scenario->clickButtonAt(0.0f, 0.0f);
    EXPECT_EQ(scenario->targetLabel(), "");
    EXPECT_EQ(scenario->pressedButton(), nullptr);
    unlabelled->setVisible(false);

    shownButton(*scenario, "*nowhere");
    scenario->clickButtonAt(0.0f, 0.0f);
    KagTagRun wait("s", {});
    EXPECT_EQ(wait.call(*scenario, 0), 0);
    EXPECT_EQ(wait.call(*scenario, 16), 0);
    EXPECT_EQ(scenario->targetLabel(), "*nowhere") << "tried again every frame";
    EXPECT_EQ(scenario->currentSpan()->line(), 2);
}

TEST_F(ButtonTags, LabelSearchAndLinkLandOnTheLabel)
{
    const std::shared_ptr<KagScenario> scenario = compile();
    scenario->seekLine(0);
    EXPECT_FALSE(scenario->findLabelSpan("**next")) << "one star only is removed";
    EXPECT_EQ(scenario->currentSpan()->line(), 0);
    EXPECT_TRUE(scenario->findLabelSpan("*next"));
    EXPECT_EQ(scenario->currentSpan()->line(), 4);
    EXPECT_TRUE(scenario->findLabelSpan("next"));

    EXPECT_FALSE(scenario->jumpToLabelSpan("*next")) << "the caller removes the star";
    EXPECT_TRUE(scenario->jumpToLabelSpan("next"));
    EXPECT_EQ(scenario->currentSpan()->line(), 5);

    // "link" lands on the label span like "s", so the step runs the span
    // after it next; a missing label changes nothing.
    scenario->seekLine(0);
    EXPECT_EQ(KagTagRun("link", {{"target", "*next"}}).call(*scenario, 0), 1);
    EXPECT_EQ(scenario->currentSpan()->line(), 4);
    scenario->seekLine(0);
    EXPECT_EQ(KagTagRun("link", {{"target", "*nowhere"}}).call(*scenario, 0), 1);
    EXPECT_EQ(KagTagRun("link", {}).call(*scenario, 0), 1);
    EXPECT_EQ(scenario->currentSpan()->line(), 0);
}

TEST_F(ButtonTags, TouchImagesLeavesPicturesInTheCache)
{
    KagImageFolder folder;
    for (const char* name : {"a", "b", "c"}) {
        folder.addWebp(name, KagImageFolder::plain(4, 4, 10, 20, 30), 4, 4);
    }
    folder.start();
    Loader& loader = folder.loader();
    CapturingSink log;
    KagScenario scenario("touch.ks", KagScenario::kNoStartLine, {});
    const std::string tooLong(300, 'x');
    EXPECT_EQ(KagTagRun("touchimages", {{"storages", "a,," + tooLong + ",b"}}).call(scenario, 0), 1);
    EXPECT_EQ(KagTagRun("touchimages", {}).call(scenario, 0), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (loader.hasPendingWork() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(log.contains("load <a> ext <webp>"));
    EXPECT_TRUE(log.contains("res <.webp> not found")) << "the empty field is asked for too";
    EXPECT_FALSE(log.contains(tooLong.substr(0, 64))) << "a name the loader cannot hold is not asked for";

    // Preloaded pictures are handed over at once; one not named was never
    // asked for (whether the worker has it right after a request is a race).
    for (const char* name : {"a.webp", "b.webp"}) {
        const std::optional<mirel::app::loader::LoadedEntry> entry =
            loader.findLoaded(loader.requestLoad(name, "layer", 1));
        ASSERT_TRUE(entry.has_value()) << name;
        EXPECT_NE(entry->image, nullptr) << name;
    }
    EXPECT_FALSE(log.contains("load <c> ext <webp>"));
}

} // namespace
} // namespace dravel::test::buttontags
