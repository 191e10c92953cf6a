// The shrine buttons: which of the four exist as the shrine record's
// knowledge and money allow, made once each; and the keys on the visible
// ones: up and down press the neighbour on their first frame only, wrapping
// at both ends, and decide clicks only a button pressed before.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "../KagImageFolder.h"
#include "../KagStageSnapshot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"

namespace dravel::test::shrinebuttons {
namespace {

using mirel::app::gamedata::zym::GameDataRoot;
using mirel::app::krkrz::KagJinjaObject;
using mirel::app::krkrz::KAGLayer;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::ShrineKeys;
namespace Kag = mirel::app::krkrz::Kag;

constexpr const char* kStorages[] = {"jj_omikuji", "jj_ema", "jj_account", "jj_back"};

class ShrineButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameDataRoot::setInstance(root_.get());
        for (const char* storage : kStorages) {
            // Three frames of 20 x 10 side by side.
            folder_.addWebp(storage, kag::KagImageFolder::plain(60, 10, 200, 100, 50), 60, 10);
        }
        folder_.start();
        Kag::setRunningScenario(scenario_);
    }
    void TearDown() override
    {
        Kag::setPressedButton(nullptr);
        Kag::setRunningScenario(nullptr);
        GameDataRoot::setInstance(nullptr);
    }

    void makeButtons(KagJinjaObject& shrine)
    {
        ASSERT_TRUE(kag::pollUntil([] {}, [&] { return shrine.showButtons(nullptr); }));
    }

    std::set<std::string> buttonStorages() const
    {
        std::set<std::string> storages;
        for (const auto& layer : stage_.manager().layerSet()->layers()) {
            if (layer->name().starts_with("button")) {
                storages.insert(layer->storage());
            }
        }
        return storages;
    }

    std::shared_ptr<KAGLayer> button(const std::string& storage) const
    {
        for (const auto& layer : stage_.manager().layerSet()->layers()) {
            if (layer->name().starts_with("button") && layer->storage() == storage) {
                return layer;
            }
        }
        return nullptr;
    }

    std::unique_ptr<GameDataRoot> root_ = std::make_unique<GameDataRoot>();
    kag::KagStageSnapshot stage_;
    kag::KagImageFolder folder_;
    std::shared_ptr<KagScenario> scenario_ =
        std::make_shared<KagScenario>("jinja.ks", KagScenario::kNoStartLine, KagScenario::LoadedCallback{});
};

TEST_F(ShrineButtons, NeedKnownAndMoney)
{
    const struct {
        bool known;
        std::int32_t money;
        std::set<std::string> made;
    } cases[] = {
        {false, 5000, {"jj_account", "jj_back"}},
        {true, 99, {"jj_ema", "jj_account", "jj_back"}},
        {true, 100, {"jj_omikuji", "jj_ema", "jj_account", "jj_back"}},
    };
    for (const auto& c : cases) {
        stage_.manager().clearLayers();
        root_->system.jinja.known_ = c.known;
        root_->system.jinja.money_ = c.money;
        KagJinjaObject shrine;
        makeButtons(shrine);
        EXPECT_EQ(buttonStorages(), c.made) << "known " << c.known << " money " << c.money;
        // Another call finds them all and makes nothing.
        const std::uint32_t counter = scenario_->buttonCounter();
        EXPECT_TRUE(shrine.showButtons(nullptr));
        EXPECT_EQ(scenario_->buttonCounter(), counter);
    }
    const std::shared_ptr<KAGLayer> back = button("jj_back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->buttonTarget(), "*back");
    EXPECT_EQ(back->frameCount(), 3);
    EXPECT_FALSE(back->isVisible()) << "made on the back page";
}

TEST_F(ShrineButtons, WrapAndDecideNeedsRemembered)
{
    root_->system.jinja.known_ = true;
    root_->system.jinja.money_ = 100;
    KagJinjaObject shrine;
    makeButtons(shrine);
    EXPECT_EQ(shrine.handleButtonInput({false, true, false}), nullptr) << "none shown yet";
    for (const char* storage : kStorages) {
        ASSERT_NE(button(storage), nullptr);
        button(storage)->setVisible(true);
    }
    const ShrineKeys none{};
    const ShrineKeys up{true, false, false};
    const ShrineKeys down{false, true, false};
    const ShrineKeys decide{false, false, true};

    // Decide with nothing remembered clicks nothing.
    EXPECT_EQ(shrine.handleButtonInput(decide), button("jj_back"));
    EXPECT_EQ(scenario_->targetLabel(), "");
    // Up from nothing remembered presses the last; held, it moves no more.
    EXPECT_EQ(shrine.handleButtonInput(up), button("jj_back"));
    EXPECT_EQ(Kag::pressedButton(), button("jj_back"));
    EXPECT_EQ(shrine.handleButtonInput(up), nullptr);
    EXPECT_EQ(Kag::pressedButton(), button("jj_back"));
    // Down on the last wraps to the first, up on the first to the last.
    EXPECT_EQ(shrine.handleButtonInput(down), button("jj_omikuji"));
    EXPECT_EQ(Kag::pressedButton(), button("jj_omikuji"));
    EXPECT_EQ(shrine.handleButtonInput(none), nullptr);
    EXPECT_EQ(shrine.handleButtonInput(up), button("jj_back"));
    EXPECT_EQ(shrine.handleButtonInput(none), nullptr);
    EXPECT_EQ(shrine.handleButtonInput(up), button("jj_account"));
    // A hidden button is passed over.
    button("jj_ema")->setVisible(false);
    EXPECT_EQ(shrine.handleButtonInput(none), nullptr);
    EXPECT_EQ(shrine.handleButtonInput(up), button("jj_omikuji"));
    // Decide (no edge of its own) clicks the remembered button.
    EXPECT_EQ(shrine.handleButtonInput(decide), button("jj_omikuji"));
    EXPECT_EQ(scenario_->targetLabel(), "*omikuji");
}

} // namespace
} // namespace dravel::test::shrinebuttons
