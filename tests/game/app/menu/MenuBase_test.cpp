// The menu base over the "menubase_test" layout: the open set-up in its
// order, localised texts from the layout's own text keys, the wheel rate,
// the key-guide signal row, workers, image assets and the node helpers.
#include "game/app/menu/MenuBase.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../../../../tvngui/src/collision/CollisionNode.h"
#include "../../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../../tvngui/src/component/ScrollviewComponentNode.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "InstalledUiconst.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiSystem.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menubase {
namespace {

namespace menu = mirel::app::menu;
using menu::MenuApi;

// The sealed tables of one fixture data folder as the resident ones.
class InstalledTables : public InstalledUiconst {
public:
    explicit InstalledTables(const std::string& folder)
        : InstalledUiconst(std::string(DRAVEL_MENUBASE_TABLES_DIR) + "/" + folder)
    {
        loadUistring();
    }
};

// A menu recording what its set-up found when onSetup ran, and taking the
// signal row it is told of.
class ProbeMenu : public menu::MenuBase {
public:
    ProbeMenu() : menu::MenuBase("menubase_test") {}

    void onSetup() override
    {
        const tvn::gui::GuiNode* signals = findChild("menu_signal");
        signalHiddenAtSetup = signals != nullptr && !signals->isVisibleIgnoringParent();
        priorityAtSetup = layout()->getPriority();
        effectsMutedAtSetup = menu::MenuSoundPlayer::instance().isSeMuted();
        textAtSetup = MenuApi::findTextNode(root(), "txt_start")->getText();
        ++setups;
        if (signalRow != nullptr) {
            setSignalNode(findChild(signalRow));
        }
    }
    tvn::gui::GuiNode* root() const { return findChild("menu_root"); }
    using menu::MenuBase::setWorker;

    const char* signalRow = nullptr;
    bool signalHiddenAtSetup = false;
    bool effectsMutedAtSetup = false;
    std::uint16_t priorityAtSetup = 0;
    std::string textAtSetup;
    int setups = 0;
};

class MenuBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
        const Bytes layer = readBytes(fixturePath("gui/menubase/menubase_test.gut"));
        layout_ =
            makeMenuWithLayerText(*manager_, files_.access, "menubase_test", std::string(layer.begin(), layer.end()));
        tvn::gui::GuiManagerTestSeam(*manager_).adopt(layout_.get());
        // As the manager marks a layout it loaded.
        layout_->setLoaded(true);
        layout_->setPriority(7);
    }
    void TearDown() override
    {
        layout_ = MenuRef();
        manager_.reset();
    }

    // The place of the signal `name` under the row `row`.
    std::array<float, 2> signalAt(const char* row, const char* name)
    {
        tvn::gui::GuiNode* node = MenuApi::findNode(menu_.findChild(row), name);
        EXPECT_NE(node, nullptr) << row << "/" << name;
        return node->getPosition();
    }

    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
    ProbeMenu menu_;
};

TEST_F(MenuBase, AttachLayoutOrder)
{
    InstalledTables tables("rate_1_5");
    menu_.attachLayout(layout_.get());
    ASSERT_EQ(menu_.layout(), layout_.get());

    // When onSetup runs the texts are localised and the signal row hidden,
    // but the priority is only applied after it.
    EXPECT_EQ(menu_.setups, 1);
    EXPECT_EQ(menu_.textAtSetup, "Start");
    EXPECT_TRUE(menu_.signalHiddenAtSetup);
    EXPECT_TRUE(menu_.effectsMutedAtSetup) << "UI effects are silent while a menu sets up";
    EXPECT_FALSE(menu::MenuSoundPlayer::instance().isSeMuted()) << "and sound again after it";
    EXPECT_EQ(menu_.priorityAtSetup, 7);
    EXPECT_EQ(layout_->getPriority(), 7) << "a name the table lacks keeps its priority";

    for (const char* name : {"btn_back", "btn_other"}) {
        tvn::gui::GuiNode* button = menu_.findChild(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->asButtonComponent()->getCollisionNode()->isHoldWhenCovered()) << name;
    }

    // A second layout offered keeps the first; set-up runs again.
    MenuRef other = makeMenu("title");
    menu_.attachLayout(other.get());
    EXPECT_EQ(menu_.layout(), layout_.get());
    EXPECT_EQ(menu_.setups, 2);
}

// The data folder of each "wheel_scroll_rate" case and the vertical wheel
// step both scroll views get; the horizontal one stays 10.
TEST_F(MenuBase, WheelRateFromTable)
{
    const struct {
        const char* folder;
        float vertical;
    } cases[] = {
        {"rate_absent", 10.0f}, {"rate_0", 10.0f}, {"rate_negative", 10.0f}, {"rate_1_5", 15.0f}, {"rate_inf", 10.0f}};
    for (const auto& c : cases) {
        InstalledTables tables(c.folder);
        ProbeMenu menu;
        menu.attachLayout(layout_.get());
        for (const char* name : {"slv_first", "slv_second"}) {
            tvn::gui::GuiNode* node = menu.findChild(name);
            ASSERT_NE(node, nullptr) << name;
            const tvn::gui::ScrollviewComponentNode* scroll = node->asScrollviewComponent();
            ASSERT_NE(scroll, nullptr) << name;
            EXPECT_TRUE(scroll->isWheelEnabled()) << c.folder << " " << name;
            EXPECT_EQ(scroll->getWheelStep(), (std::array<float, 2>{10.0f, c.vertical})) << c.folder << " " << name;
        }
    }
}

TEST_F(MenuBase, LocalizeTextsUsesRowKeyOrNothing)
{
    InstalledTables tables("rate_1_5");
    menu_.storeLayout(layout_.get());
    MenuApi::findTextNode(menu_.root(), "txt_plain")->setText("kept");
    menu_.localizeTexts();
    EXPECT_EQ(MenuApi::findTextNode(menu_.root(), "txt_start")->getText(), "Start");
    EXPECT_EQ(MenuApi::findTextNode(menu_.root(), "txt_missing")->getText(), "m_tit_nosuch");
    EXPECT_EQ(MenuApi::findTextNode(menu_.root(), "txt_plain")->getText(), "kept");
}

TEST_F(MenuBase, ArrangeSignalsSkipsMissing)
{
    menu_.signalRow = "menu_signal";
    manager_->setInputDeviceType(2);
    menu_.attachLayout(layout_.get());
    menu_.arrangeSignals();
    // sig01 keeps (100, 50); sig02 follows its 40 wide prompt by 10, sig04
    // (sig03 is missing) follows sig02's 60 by 10, all on sig01's row.
    EXPECT_EQ(signalAt("menu_signal", "sig01"), (std::array<float, 2>{100.0f, 50.0f}));
    EXPECT_EQ(signalAt("menu_signal", "sig02"), (std::array<float, 2>{150.0f, 50.0f}));
    EXPECT_EQ(signalAt("menu_signal", "sig04"), (std::array<float, 2>{220.0f, 50.0f}));

    // An unchanged sig01 value moves nothing.
    MenuApi::findNode(menu_.findChild("menu_signal"), "sig04")->setPosition(1.0f, 2.0f);
    menu_.arrangeSignals();
    EXPECT_EQ(signalAt("menu_signal", "sig04"), (std::array<float, 2>{1.0f, 2.0f}));

    // Another device lays the row out with that device's widths (15, 25).
    manager_->setInputDeviceType(3);
    menu_.arrangeSignals();
    EXPECT_EQ(signalAt("menu_signal", "sig02"), (std::array<float, 2>{125.0f, 50.0f}));
    EXPECT_EQ(signalAt("menu_signal", "sig04"), (std::array<float, 2>{160.0f, 50.0f}));
}

TEST_F(MenuBase, ArrangeSignalsWithoutFirstStartsAtOrigin)
{
    menu_.signalRow = "signal_nofirst";
    menu_.attachLayout(layout_.get());
    menu_.arrangeSignals();
    EXPECT_EQ(signalAt("signal_nofirst", "sig02"), (std::array<float, 2>{0.0f, 0.0f}));
    // Without sig01 the row is laid out with the value stored last (none
    // yet, so each prompt is 0 wide).
    EXPECT_EQ(signalAt("signal_nofirst", "sig03"), (std::array<float, 2>{10.0f, 0.0f}));
    EXPECT_TRUE(MenuApi::findNode(menu_.findChild("signal_nofirst"), "sig03")->isVisibleIgnoringParent());
}

TEST_F(MenuBase, BackReleaseClosesUntilTheMenuHandlesIt)
{
    EXPECT_FALSE(menu_.onInputEnd(0, menu::MenuBase::kInputBack)) << "no presses";
    EXPECT_FALSE(menu_.onInputEnd(1, menu::MenuBase::kInputDecide));
    EXPECT_FALSE(menu_.closeRequest);
    EXPECT_TRUE(menu_.onInputEnd(1, menu::MenuBase::kInputBack));
    EXPECT_TRUE(menu_.closeRequest);

    // The guard timer grows to 0.4 s and starts again with a press.
    menu_.advanceInputTimer(0.3f);
    EXPECT_TRUE(menu_.isQuickRelease());
    menu_.advanceInputTimer(0.3f);
    EXPECT_FLOAT_EQ(menu_.inputTimer(), menu::MenuBase::kInputGuardSeconds);
    EXPECT_FALSE(menu_.isQuickRelease());
    menu_.onInputBegin();
    EXPECT_FLOAT_EQ(menu_.inputTimer(), 0.0f);
}

TEST_F(MenuBase, NodeHelpersReachEveryNodeOfTheName)
{
    menu_.storeLayout(layout_.get());
    tvn::gui::GuiNode* root = menu_.root();
    ASSERT_NE(root, nullptr);

    // A null name means every text node under the parent.
    MenuApi::setText(root, nullptr, "all");
    for (const char* name : {"txt_start", "txt_missing", "txt_plain"}) {
        EXPECT_EQ(MenuApi::findTextNode(root, name)->getText(), "all") << name;
    }
    MenuApi::setText(root, "txt_plain", "one");
    EXPECT_EQ(MenuApi::findTextNode(root, "txt_plain")->getText(), "one");
    EXPECT_EQ(MenuApi::findTextNode(root, "txt_start")->getText(), "all");

    // Components ÷ 255.
    MenuApi::setTextColored(layout_.get(), "txt_start", "red", 255, 51, 0);
    float r = 0.0f;
    float g = 0.0f;
    float b = 1.0f;
    MenuApi::findTextNode(root, "txt_start")->getColor(r, g, b);
    EXPECT_EQ(MenuApi::findTextNode(root, "txt_start")->getText(), "red");
    EXPECT_NEAR(r, 1.0f, 1e-6f);
    EXPECT_NEAR(g, 0.2f, 1e-6f);
    EXPECT_NEAR(b, 0.0f, 1e-6f);

    // The kind decides: a button's name finds no text node; a null parent
    // finds nothing.
    EXPECT_EQ(MenuApi::findTextNode(root, "btn_back"), nullptr);
    EXPECT_NE(MenuApi::findButtonNode(root, "btn_back"), nullptr);
    EXPECT_NE(MenuApi::findScrollviewNode(root, "slv_second"), nullptr);
    EXPECT_EQ(MenuApi::findNode(nullptr, "txt_start"), nullptr);
    // Parent first: the row itself, then its children.
    EXPECT_EQ(MenuApi::findNode(menu_.findChild("menu_signal"), nullptr), menu_.findChild("menu_signal"));

    menu_.setNodesVisible("txt_plain", false);
    EXPECT_FALSE(menu_.findChild("txt_plain")->isVisibleIgnoringParent());
    MenuApi::setVisible(root, "txt_plain", true);
    EXPECT_TRUE(menu_.findChild("txt_plain")->isVisibleIgnoringParent());
}

// A task another thread posts to queue 0 stays queued until the GUI thread
// runs the queue (one the GUI thread posts itself runs at once, with key 0);
// the menu waits for it with or without a worker of its own.
TEST_F(MenuBase, FinishWorkerWaitsForTheQueuedTask)
{
    const bool ownsSystem = tvn::gui::GuiSystem::instance() == nullptr;
    tvn::gui::GuiSystem* system = tvn::gui::GuiSystem::getInstance(0);
    const auto postFromAnotherThread = [system](bool& ran) {
        std::uint32_t key = 0;
        std::thread([&] { key = system->postTask(0, [&ran] { ran = true; }); }).join();
        return key;
    };

    bool ran = false;
    const std::uint32_t key = postFromAnotherThread(ran);
    ASSERT_NE(key, 0u);
    menu_.setWorker(nullptr, key);
    EXPECT_EQ(menu_.finishWorker(), 0) << "queued, no worker thread";
    EXPECT_EQ(menu_.finishWorker(), 0);
    system->runPendingTasks();
    EXPECT_TRUE(ran);
    EXPECT_EQ(menu_.finishWorker(), 1);
    EXPECT_EQ(menu_.finishWorker(), 1) << "the key is gone";

    // A worker that posted its completion: joined only once the task ran.
    bool workerRan = false;
    bool taskRan = false;
    const std::uint32_t workerKey = postFromAnotherThread(taskRan);
    menu_.setWorker(std::make_unique<std::thread>([&workerRan] { workerRan = true; }), workerKey);
    EXPECT_EQ(menu_.finishWorker(), 0);
    system->runPendingTasks();
    EXPECT_EQ(menu_.finishWorker(), 1);
    EXPECT_TRUE(workerRan) << "joined";

    if (ownsSystem) {
        tvn::gui::GuiSystem::destroyInstance();
    }
}

TEST_F(MenuBase, ImageAssetsByName)
{
    // Nothing without a layout.
    menu_.setImageAssetPath("pic", "pic.png");
    menu_.loadImageAsset("pic");
    EXPECT_EQ(menu_.isImageAssetLoaded("pic"), 0);

    menu_.storeLayout(layout_.get());
    menu_.setImageAssetPath("pic", "pic.png");
    EXPECT_EQ(menu_.isImageAssetLoaded("pic"), 0) << "a path alone loads nothing";
    menu_.loadImageAsset("pic");
    EXPECT_NE(menu_.isImageAssetLoaded("pic"), 0);
    EXPECT_EQ(menu_.isImageAssetLoaded(""), 0);
    EXPECT_EQ(menu_.isImageAssetLoaded(nullptr), 0);

    // Released and loaded again by the menu's list of names.
    const char* const names[] = {"pic"};
    menu_.swapLocalizedTextures(false, names, 1);
    EXPECT_EQ(menu_.isImageAssetLoaded("pic"), 0);
    menu_.swapLocalizedTextures(true, names, 1);
    EXPECT_NE(menu_.isImageAssetLoaded("pic"), 0);
}

// Unbound, the menu finds its layout by name through the game's GUI
// manager, and leaves it alone while it is not loaded.
TEST_F(MenuBase, SwapLocalizedTexturesFindsTheLoadedLayout)
{
    menu_.storeLayout(layout_.get());
    menu_.setImageAssetPath("pic", "pic.png");
    menu_.loadImageAsset("pic");
    menu_.releaseLayout();

    MenuApi::setGuiManager(manager_.get());
    const char* const names[] = {"pic"};
    ProbeMenu unbound;
    layout_->setLoaded(false);
    unbound.swapLocalizedTextures(false, names, 1);
    EXPECT_NE(layout_->getImageAssetState(orlet::OlQID("pic")), 0) << "not loaded: kept";

    layout_->setLoaded(true);
    unbound.swapLocalizedTextures(false, names, 1);
    EXPECT_EQ(layout_->getImageAssetState(orlet::OlQID("pic")), 0);
    MenuApi::setGuiManager(nullptr);
}

} // namespace
} // namespace dravel::test::menubase
