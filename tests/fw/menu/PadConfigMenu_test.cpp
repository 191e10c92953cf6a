// The pad configuration over the sample's own layout: the row order, the
// one-press rule, the OK save of the map and the cancel that keeps it
// unsaved. No system GUI manager is given, so the focus mode is off and the
// row follows the menu's decided number.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../../tvngui/manager/GuiManagerTestSeam.h"
#include "Fixtures.h"
#include "RecordingMenuHost.h"
#include "TempDir.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/MenuObject.h"
#include "tvn/gui/GuiMenu.h"

namespace dravel::fw::menu {
namespace {

constexpr float kPadStep = 0.1f;
constexpr int kRawButtons = 16;

class PadConfigMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager_->setRootPath(test::fixturePath("../../data/sample/src/dravel_gui"), "");
        MenuApi::setHost(&host_);
        MenuApi::initialize();
        tvn::gui::GuiMenu* layout = manager_->loadMenu("padconfig.xml");
        ASSERT_NE(layout, nullptr);
        MenuApi::onLoadedMenu(layout);
        input_ = input::Input::createInstance();
        id_ = MenuApi::openPadConfig();
        for (int i = 0; i < 20 && menu().state != MenuObject::State::Open; ++i) {
            MenuApi::update(kPadStep);
        }
        ASSERT_EQ(menu().state, MenuObject::State::Open);
        MenuApi::update(kPadStep); // focuses the first row
        // The pad brings its buttons (which sets its maps up for them).
        const std::array<std::uint8_t, kRawButtons> up{};
        pad().update(0.0f, kRawButtons, up.data(), 0, nullptr, nullptr);
    }
    void TearDown() override
    {
        for (int i = 0; i < 10 && MenuApi::terminate() == 0; ++i) {
        }
        MenuApi::setHost(nullptr);
        input::Input::destroyInstance();
        if (db::Database* database = db::Database::getInstance()) {
            for (int i = 0; i < 10000 && database->terminate() == 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        db::Database::destroy();
    }

    MenuObject& menu() { return *MenuApi::findMenu(id_); }
    input::GamePad& pad() { return input_->pad(); }
    // The pad reports `buttons` newly pressed in one update, then the menu
    // steps once and the buttons are let go.
    void press(std::initializer_list<int> buttons)
    {
        std::array<std::uint8_t, kRawButtons> down{};
        for (int b : buttons) {
            down[static_cast<std::size_t>(b)] = 1;
        }
        pad().update(0.0f, kRawButtons, down.data(), 0, nullptr, nullptr);
        MenuApi::update(kPadStep);
        const std::array<std::uint8_t, kRawButtons> up{};
        pad().update(0.0f, kRawButtons, up.data(), 0, nullptr, nullptr);
    }
    std::int32_t answer()
    {
        // The save runs on the database's thread: real time passes here.
        for (int i = 0; i < 2000 && MenuApi::getResult(id_) < 0; ++i) {
            MenuApi::update(kPadStep);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return MenuApi::getResult(id_);
    }

    test::ScopedNodeFactory factory_;
    test::RecordingMenuHost host_;
    test::ManagerPtr manager_ = test::makeInitializedManager();
    input::Input* input_ = nullptr;
    std::int32_t id_ = 0;
    test::TempDir dir_;
};

TEST_F(PadConfigMenu, RowOrderThenOk)
{
    EXPECT_EQ(pad().padType(), 3) << "the editable mapping";
    EXPECT_EQ(menu().currentRow, 6);
    db::Database* database = db::Database::create();
    while (database->setup(dir_.path().string(), false) == 0) {
    }
    const std::vector<int> order = {6, 4, 8, 10, 11, 7, 5, 9, 3, 2, 1, 0};
    for (std::size_t k = 0; k < order.size(); ++k) {
        ASSERT_EQ(menu().currentRow, order[k]) << "step " << k;
        press({static_cast<int>(k)});
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        EXPECT_EQ(pad().buttonMap(order[k]), k) << "row " << order[k];
    }
    EXPECT_EQ(menu().assignedRows, 4095);
    EXPECT_EQ(menu().currentRow, MenuObject::kPadOk) << "OK comes after the last row";
    EXPECT_EQ(menu().decided, -1);

    // Past the last row a press has no row to go to: nothing is written.
    press({13});
    for (std::size_t k = 0; k < order.size(); ++k) {
        EXPECT_EQ(pad().buttonMap(order[k]), k) << "row " << order[k];
    }
    EXPECT_EQ(menu().assignedRows, 4095);

    MenuApi::decide(id_, MenuObject::kPadOk);
    EXPECT_EQ(answer(), MenuObject::kPadOk);
    EXPECT_EQ(database->getInteger("sys_game_pad_name", -1), 3);
    // Entries 0 to 7 of the map, one byte each from the lowest.
    const std::int64_t first = database->getInteger("sys_game_pad_button_index_0", -1);
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ((first >> (8 * row)) & 0xFF, pad().buttonMap(row)) << "row " << row;
    }
}

TEST_F(PadConfigMenu, TwoButtonsAssignNothing)
{
    press({2, 3});
    EXPECT_EQ(menu().assignedRows, 0);
    EXPECT_EQ(menu().currentRow, 6);
    press({}); // no press: nothing either
    EXPECT_EQ(menu().assignedRows, 0);

    press({5});
    EXPECT_EQ(menu().assignedRows, 1 << 6) << "one press assigns";
}

TEST_F(PadConfigMenu, CancelKeepsTheChangedMapUnsaved)
{
    db::Database* database = db::Database::create();
    press({9});
    EXPECT_EQ(pad().buttonMap(6), 9);
    EXPECT_EQ(menu().currentRow, 4);
    MenuApi::decide(id_, MenuObject::kPadCancel);
    EXPECT_EQ(answer(), MenuObject::kPadCancel);
    EXPECT_EQ(pad().buttonMap(6), 9) << "in use until the pad is set up again";
    EXPECT_EQ(database->getInteger("sys_game_pad_name", -1), -1) << "nothing saved";
}

} // namespace
} // namespace dravel::fw::menu
