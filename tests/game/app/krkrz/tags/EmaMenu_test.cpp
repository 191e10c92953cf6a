// The votive-plaque shop: which plaques the unlock conditions offer and
// where their buttons stand (gaps kept); the focus over the grid with the
// back button above the first and below the last row; a purchase asks
// first, charges once (equal money is enough) and refocuses the plaque when
// declined or when its select vanished; clicks on names outside the table
// are dropped; the pictures tag shows each picture with its sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../KagImageFolder.h"
#include "../KagStageSnapshot.h"
#include "../KagTagRun.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/tags/EmaMenu.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"
#include "game/app/krkrz/tags/KagShrineData.h"
#include "game/app/menu/MenuApi.h"

namespace dravel::test::emamenu {
namespace {

using mirel::app::gamedata::zym::GameDataRoot;
using mirel::app::menu::MenuApi;
namespace krkrz = mirel::app::krkrz;
using krkrz::EmaButtonSlot;
using krkrz::EmaKeys;
using krkrz::findAttribute;
using krkrz::KAGAttributeMap;
using krkrz::KAGLayer;
using krkrz::KagScenario;
using krkrz::KagStageState;
using krkrz::Renderer;
namespace Kag = krkrz::Kag;

// Plaque indexes offered with the five shrine scene labels; plaque i sits
// in column i / 5 and row i % 5, its slot is column + 8 x row.
const std::vector<std::int32_t> kOffered = {0, 1, 2, 9, 17, 23, 26, 29, 30, 31, 32, 33, 38};

EmaKeys key(char which)
{
    EmaKeys keys;
    keys.left = which == 'l';
    keys.right = which == 'r';
    keys.up = which == 'u';
    keys.down = which == 'd';
    keys.decide = which == 'k';
    return keys;
}

class EmaMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        Renderer::setWindowSize(800, 600);
        GameDataRoot::setInstance(root_.get());
        MenuApi::initialize();
        folder_.addFile(krkrz::kSlipDataFile, "1\t0\t1\ta\n");
        folder_.addFile(krkrz::kResultDataFile, "\t1\t大吉\n");
        // Four frames of 20 x 10.
        for (const char* picture : {"jj_emabutton", "jj_emabutton_e", "jj_ret"}) {
            folder_.addWebp(picture, kag::KagImageFolder::plain(80, 10, 90, 60, 30), 80, 10);
        }
        folder_.start();
        Kag::setRunningScenario(scenario_);
        root_->system.jinja.money_ = 1000;
        root_->system.jinja.emaList_ = {22};
        ASSERT_EQ(untilDone("loadjinja", {}), 1);
        ASSERT_EQ(untilDone("initjinja", {}), 1);
        KAGAttributeMap attributes;
        attributes.insert_or_assign("target", "*back");
        attributes.insert_or_assign("disp", "*disp");
        ASSERT_EQ(untilDone("showemamenu", std::move(attributes)), 1);
        for (const auto& layer : stage_.manager().layerSet()->layers()) {
            if (layer != nullptr && layer->name().starts_with("button")) {
                layer->setVisible(true);
            }
        }
    }
    void TearDown() override
    {
        Kag::setPressedButton(nullptr);
        Kag::setRunningScenario(nullptr);
        Kag::moduleState().stage = KagStageState();
        MenuApi::initialize();
        GameDataRoot::setInstance(nullptr);
    }

    std::int32_t untilDone(const char* tag, KAGAttributeMap attributes)
    {
        kag::KagTagRun run(tag, std::move(attributes));
        run.only(tag);
        std::int32_t result = 0;
        std::int32_t calls = 0;
        kag::pollUntil([&] { result = run.call(*scenario_, calls++ * 16); }, [&] { return result == 1; });
        return result;
    }

    krkrz::EmaMenu& menu() { return *scenario_->jinjaObject()->emaMenu(); }

    std::shared_ptr<KAGLayer> plaque(std::int32_t index) { return slotOf(index).button_; }

    const EmaButtonSlot& slotOf(std::int32_t index)
    {
        return menu().slots()[static_cast<std::size_t>(krkrz::EmaMenu::placeOf(index).slot)];
    }

    std::shared_ptr<KAGLayer> backButton() const
    {
        for (const auto& layer : stage_.manager().layerSet()->layers()) {
            if (layer != nullptr && layer->storage() == "jj_ret") {
                return layer;
            }
        }
        return nullptr;
    }

    // The focus after one step of `which`, with a release step before it so
    // that every press is a fresh edge.
    std::shared_ptr<KAGLayer> step(char which)
    {
        menu().handleInput(EmaKeys{});
        return menu().handleInput(key(which));
    }

    std::unique_ptr<GameDataRoot> root_ = std::make_unique<GameDataRoot>();
    kag::KagStageSnapshot stage_;
    kag::KagImageFolder folder_;
    std::shared_ptr<KagScenario> scenario_ =
        std::make_shared<KagScenario>("jinja.ks", KagScenario::kNoStartLine, KagScenario::LoadedCallback{});
};

TEST_F(EmaMenu, OffersAndPlacesWithGaps)
{
    std::vector<std::int32_t> built;
    for (const EmaButtonSlot& slot : menu().slots()) {
        if (slot.button_ != nullptr) {
            EXPECT_EQ(slot.button_->name(), "button_" + std::to_string(slot.plaque_));
            EXPECT_EQ(krkrz::EmaMenu::placeOf(slot.plaque_).slot, slot.slot_);
            built.push_back(slot.plaque_);
        }
    }
    std::sort(built.begin(), built.end());
    EXPECT_EQ(built, kOffered);
    const std::shared_ptr<KAGLayer> ema03 = plaque(2);
    EXPECT_EQ(ema03->x(), 80.0f);
    EXPECT_EQ(ema03->y(), 145.0f + 2 * 71.0f);
    EXPECT_EQ(ema03->frameCount(), 4);
    EXPECT_EQ(ema03->buttonTarget(), "*disp");
    // The back button, made first, is the scenario's "button_0" too: it
    // keeps its layer and ema01 gets one of its own.
    ASSERT_NE(backButton(), nullptr);
    EXPECT_EQ(backButton()->buttonTarget(), "*back");
    EXPECT_NE(plaque(0), backButton());

    // "[emacnt]39" holds with 39 plaques bought, "[level]4" never.
    krkrz::EmaMenu fresh;
    EXPECT_FALSE(fresh.isUnlocked(39));
    fresh.setBought(std::vector<std::int32_t>(39, 0));
    EXPECT_TRUE(fresh.isUnlocked(39));
    fresh.setSceneLabels({"[level]4", "arcD-04"});
    EXPECT_FALSE(fresh.isUnlocked(34));
    EXPECT_TRUE(fresh.isUnlocked(38));
    EXPECT_FALSE(fresh.isUnlocked(40));

    // A plaque's layer left on the stage after the shrine went drops a click.
    const std::shared_ptr<KAGLayer> left = plaque(0);
    ASSERT_EQ(untilDone("releasejinja", {}), 1);
    ASSERT_EQ(scenario_->jinjaObject(), nullptr);
    EXPECT_EQ(left->buttonCallback()(left), -1);
}

TEST_F(EmaMenu, DownToNearestThenBackButton)
{
    // Nothing focused: any direction takes the first button of the grid.
    EXPECT_EQ(step('d'), plaque(0));
    EXPECT_EQ(Kag::pressedButton(), plaque(0));
    // A held key moves no further.
    EXPECT_EQ(menu().handleInput(key('d')), nullptr);
    EXPECT_EQ(step('d'), plaque(1));
    // ema03 (column 0, row 2) has nothing below in its column: the nearest
    // lower button is ema10 in column 1 of the last row.
    EXPECT_EQ(step('d'), plaque(2));
    EXPECT_EQ(step('d'), plaque(9));
    // From the last row down reaches the back button; from it down and
    // right go to the lowest slot, up and left to the highest.
    EXPECT_EQ(step('d'), backButton());
    EXPECT_EQ(step('r'), plaque(0));
    EXPECT_EQ(step('u'), backButton()) << "up from the first row";
    EXPECT_EQ(step('l'), plaque(29)) << "slot 37 is the highest";
    // Rows wrap: ema01 and ema31 share row 0.
    EXPECT_EQ(step('r'), plaque(9)) << "row 4 holds slots 33 and 37";
    EXPECT_EQ(step('r'), plaque(29));
    EXPECT_EQ(step('u'), plaque(23)) << "ema24 and ema34 lie as near; the lower slot wins";

    // Decide clicks the focused plaque: the scenario takes its label.
    EXPECT_EQ(step('k'), plaque(23));
    EXPECT_EQ(scenario_->targetLabel(), "*disp");
}

TEST_F(EmaMenu, DeclineRefocusesPlaque)
{
    ASSERT_EQ(menu().onPlaqueButton(plaque(1)), 0) << "the select asks first";
    ASSERT_NE(menu().selectId(), 0);
    EXPECT_EQ(Kag::moduleState().stage.buttonsEnabled, 0);
    EXPECT_EQ(menu().currentScript(), "絵馬002.ks");
    EXPECT_EQ(menu().onPlaqueButton(plaque(1)), 0) << "no answer yet";
    EXPECT_EQ(step('d'), nullptr) << "the select holds the input";

    MenuApi::answer(menu().selectId(), 1);
    EXPECT_EQ(menu().onPlaqueButton(plaque(1)), -1);
    EXPECT_EQ(menu().selectId(), 0);
    EXPECT_EQ(Kag::moduleState().stage.buttonsEnabled, 1);
    EXPECT_EQ(root_->system.jinja.money_, 1000);
    EXPECT_EQ(menu().bought(), (std::vector<std::int32_t>{22}));
    EXPECT_EQ(menu().handleInput(EmaKeys{}), plaque(1)) << "the focus goes back at once";
    EXPECT_EQ(Kag::pressedButton(), plaque(1));

    // A select that vanished counts as "no".
    ASSERT_EQ(menu().onPlaqueButton(plaque(2)), 0);
    MenuApi::initialize();
    EXPECT_EQ(menu().onPlaqueButton(plaque(2)), -1);
    EXPECT_EQ(menu().selectId(), 0);
    EXPECT_EQ(menu().handleInput(EmaKeys{}), plaque(2));
}

TEST_F(EmaMenu, EqualMoneyBuys)
{
    root_->system.jinja.money_ = 799;
    EXPECT_EQ(menu().onPlaqueButton(plaque(1)), -1) << "800 needed";
    EXPECT_EQ(menu().selectId(), 0);

    root_->system.jinja.money_ = 800;
    ASSERT_EQ(menu().onPlaqueButton(plaque(1)), 0);
    MenuApi::answer(menu().selectId(), 0);
    EXPECT_EQ(menu().onPlaqueButton(plaque(1)), 1);
    EXPECT_EQ(root_->system.jinja.money_, 0);
    EXPECT_EQ(menu().bought(), (std::vector<std::int32_t>{22, 1}));
    // Owned: straight on, not charged again.
    EXPECT_EQ(menu().onPlaqueButton(plaque(1)), 1);
    EXPECT_EQ(menu().selectId(), 0);
    EXPECT_EQ(root_->system.jinja.money_, 0);

    // Names outside the table are dropped.
    for (const char* name : {"button_40", "button_-1", "omikuji"}) {
        const auto layer = stage_.manager().layerSet()->createLayer(nullptr, 1, name);
        EXPECT_EQ(menu().onPlaqueButton(layer), -1) << name;
    }

    // Closing keeps the plaques in the shrine record.
    EXPECT_EQ(untilDone("ema_end", {}), 1);
    EXPECT_EQ(root_->system.jinja.emaList_, (std::vector<std::int32_t>{22, 1}));
    EXPECT_FALSE(scenario_->jinjaObject()->emaMenuOpen());
}

TEST_F(EmaMenu, PicturesWithTheirSounds)
{
    const struct {
        std::int32_t plaque;
        std::vector<std::string> commands;
    } cases[] = {
        {22,
         {"clfg", "image", "transex", "se", "p", "image", "transex", "se", "p", "image", "transex", "se", "p", "image",
          "transex", "se", "p"}},
        {38, {"clfg", "image", "transex", "p", "image", "transex", "p", "image", "transex", "p"}},
        {0, {"clfg", "image", "transex", "p"}},
    };
    root_->system.jinja.money_ = 100000;
    for (const auto& c : cases) {
        const auto layer =
            stage_.manager().layerSet()->createLayer(nullptr, 1, ("button_" + std::to_string(c.plaque)).c_str());
        if (menu().onPlaqueButton(layer) == 0) {
            MenuApi::answer(menu().selectId(), 0);
            ASSERT_EQ(menu().onPlaqueButton(layer), 1);
        }
        kag::KagTagRun images("showemaimages", {});
        images.only("showemaimages");
        images.only("showemaimages");
        ASSERT_EQ(images.call(*scenario_, 0), 1);
        std::vector<std::string> names;
        for (const auto& [name, attributes] : images.insertedCommands()) {
            names.push_back(name);
        }
        EXPECT_EQ(names, c.commands) << "plaque " << c.plaque;
        kag::KagTagRun comment("showemacomment", {});
        comment.only("showemacomment");
        comment.only("showemacomment");
        ASSERT_EQ(comment.call(*scenario_, 0), 1);
        char script[32];
        std::snprintf(script, sizeof(script), "絵馬%03d.ks", c.plaque + 1);
        ASSERT_EQ(comment.insertedCommands().size(), 1u);
        EXPECT_STREQ(findAttribute(comment.insertedCommands()[0].second, "storage"), script);
    }
}

} // namespace
} // namespace dravel::test::emamenu
