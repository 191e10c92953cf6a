// The menu base over the "menubase_test" layout: the open set-up in its
// order, localised texts, the
// key-guide signal row and the node helpers.
// The text keys are set by program: the text reader leaves them empty.
#include "game/app/menu/MenuBase.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../../../../tvngui/src/collision/CollisionNode.h"
#include "../../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../../tvngui/src/node/GuiNodeFactory.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/menu/MenuApi.h"
#include "dravel/fw/util/EnginePaths.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menubase {
namespace {

namespace menu = mirel::app::menu;
using menu::MenuApi;
using menu::MenuBase;

// The sealed tables of one data folder as the resident ones for a scope.
class InstalledTables {
public:
    explicit InstalledTables(const std::string& folder) : previous_(fw::util::EnginePaths::dataDirectory())
    {
        fw::util::EnginePaths::setDataDirectory(std::string(DRAVEL_MENUBASE_TABLES_DIR) + "/" + folder);
        resident_.loadEpk("uiconst", resident_.packs().uiconst, {});
        resident_.loadEpk("uistring", resident_.packs().uistring, {});
        mirel::app::gamedata::ResidentEpk::setInstance(&resident_);
    }
    ~InstalledTables()
    {
        mirel::app::gamedata::ResidentEpk::setInstance(nullptr);
        if (previous_.empty()) {
            fw::util::EnginePaths::clearDataDirectory();
        } else {
            fw::util::EnginePaths::setDataDirectory(previous_);
        }
    }
    InstalledTables(const InstalledTables&) = delete;
    InstalledTables& operator=(const InstalledTables&) = delete;

private:
    std::string previous_;
    mirel::app::gamedata::ResidentEpk resident_;
};

// A menu recording what its set-up found when onSetup ran, and taking the
// signal row it is told of.
class ProbeMenu : public MenuBase {
public:
    ProbeMenu() : MenuBase("menubase_test") {}

    void onSetup() override
    {
        const tvn::gui::GuiNode* signals = findChild("menu_signal");
        signalHiddenAtSetup = signals != nullptr && !signals->isVisibleIgnoringParent();
        priorityAtSetup = layout()->getPriority();
        textAtSetup = MenuApi::findTextNode(root(), "txt_start")->getText();
        ++setups;
        if (signalRow != nullptr) {
            setSignalNode(findChild(signalRow));
        }
    }
    tvn::gui::GuiNode* root() const { return findChild("menu_root"); }

    const char* signalRow = nullptr;
    bool signalHiddenAtSetup = false;
    std::uint16_t priorityAtSetup = 0;
    std::string textAtSetup;
    int setups = 0;
};

class MenuBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (tvn::gui::GuiNodeFactory::getInstance() == nullptr) {
            tvn::gui::GuiNodeFactory::createInstance();
            ownsFactory_ = true;
        }
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
        const Bytes layer = readBytes(fixturePath("gui/menubase/menubase_test.gut"));
        files_.access.files["/gui/layers/menubase_test.gut"] = std::string(layer.begin(), layer.end());
        layout_ = makeMenu("menubase_test");
        layout_->setManager(manager_.get());
        layout_->createSection("menubase_test", "", 1);
        layout_->prepare(false);
        tvn::gui::GuiManagerTestSeam(*manager_).adopt(layout_.get());
        layout_->setPriority(7);
        // The text keys the layout's text nodes carry.
        menu_.storeLayout(layout_.get());
        MenuApi::findTextNode(menu_.root(), "txt_start")->setBindDirect(orlet::OlQID("m_tit_start"));
        MenuApi::findTextNode(menu_.root(), "txt_missing")->setBindDirect(orlet::OlQID("m_tit_nosuch"));
        menu_.releaseLayout();
    }
    void TearDown() override
    {
        layout_ = MenuRef();
        manager_.reset();
        if (ownsFactory_) {
            tvn::gui::GuiNodeFactory::releaseInstance();
        }
    }

    // The place of the signal `name` under the row `row`.
    std::array<float, 2> signalAt(const char* row, const char* name)
    {
        tvn::gui::GuiNode* node = MenuApi::findNode(menu_.findChild(row), name);
        EXPECT_NE(node, nullptr) << row << "/" << name;
        return node->getPosition();
    }

    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
    ProbeMenu menu_;
    bool ownsFactory_ = false;
};

TEST_F(MenuBaseTest, AttachLayoutOrder)
{
    InstalledTables tables("rate_1_5");
    menu_.attachLayout(layout_.get());
    ASSERT_EQ(menu_.layout(), layout_.get());

    // When onSetup runs the texts are localised and the signal row hidden,
    // but the priority is only applied after it.
    EXPECT_EQ(menu_.setups, 1);
    EXPECT_EQ(menu_.textAtSetup, "Start");
    EXPECT_TRUE(menu_.signalHiddenAtSetup);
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

TEST_F(MenuBaseTest, LocalizeTextsUsesRowKeyOrNothing)
{
    InstalledTables tables("rate_1_5");
    menu_.storeLayout(layout_.get());
    MenuApi::findTextNode(menu_.root(), "txt_plain")->setText("kept");
    menu_.localizeTexts();
    EXPECT_EQ(MenuApi::findTextNode(menu_.root(), "txt_start")->getText(), "Start");
    EXPECT_EQ(MenuApi::findTextNode(menu_.root(), "txt_missing")->getText(), "m_tit_nosuch");
    EXPECT_EQ(MenuApi::findTextNode(menu_.root(), "txt_plain")->getText(), "kept");
}

TEST_F(MenuBaseTest, ArrangeSignalsSkipsMissing)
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

TEST_F(MenuBaseTest, ArrangeSignalsWithoutFirstStartsAtOrigin)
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

TEST_F(MenuBaseTest, BackReleaseClosesUntilTheMenuHandlesIt)
{
    EXPECT_FALSE(menu_.onInputEnd(0, MenuBase::kInputBack)) << "no presses";
    EXPECT_FALSE(menu_.onInputEnd(1, MenuBase::kInputDecide));
    EXPECT_FALSE(menu_.closeRequest);
    EXPECT_TRUE(menu_.onInputEnd(1, MenuBase::kInputBack));
    EXPECT_TRUE(menu_.closeRequest);

    // The guard timer grows to 0.4 s and starts again with a press.
    menu_.advanceInputTimer(0.3f);
    EXPECT_TRUE(menu_.isQuickRelease());
    menu_.advanceInputTimer(0.3f);
    EXPECT_FLOAT_EQ(menu_.inputTimer(), MenuBase::kInputGuardSeconds);
    EXPECT_FALSE(menu_.isQuickRelease());
    menu_.onInputBegin();
    EXPECT_FLOAT_EQ(menu_.inputTimer(), 0.0f);
}

TEST_F(MenuBaseTest, NodeHelpersReachEveryNodeOfTheName)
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

} // namespace
} // namespace dravel::test::menubase
