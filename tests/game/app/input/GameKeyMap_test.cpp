#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dravel/fw/input/Input.h"
#include "game/app/input/GameKeyMap.h"
#include "tvn/gui/GuiManager.h"

namespace {

using dravel::fw::input::Input;
using mirel::app::input::GameKeyMap;

// Keyboard codes used below.
constexpr int kBackspace = 1, kEnter = 3, kEscape = 9, kSpace = 10, kLeft = 15, kUp = 16, kDelete = 21, kJ = 41,
              kR = 49, kS = 50, kT = 51, kX = 55, kZ = 57;

class GameKeyMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ownsInput_ = Input::getInstance() == nullptr;
        input_ = Input::createInstance();
    }
    void TearDown() override
    {
        GameKeyMap::destroy();
        if (ownsInput_) {
            Input::destroyInstance();
        }
    }

    // The codes bound to an action, empty slots left out.
    std::vector<int> codes(int action) const
    {
        std::vector<int> bound;
        const auto table = input_->actionTable();
        if (action >= static_cast<int>(table.size())) {
            return bound;
        }
        for (const int code : table[static_cast<std::size_t>(action)].codes) {
            if (code != 0) {
                bound.push_back(code);
            }
        }
        return bound;
    }
    int value(int action) const { return input_->actionTable()[static_cast<std::size_t>(action)].value; }

    Input* input_ = nullptr;
    bool ownsInput_ = false;
};

TEST_F(GameKeyMapTest, MenuModeAndBackRestoresTheStoryBindings)
{
    GameKeyMap* keys = GameKeyMap::create(nullptr);
    keys->registerPadLayouts();
    EXPECT_EQ(keys->inputMode(), GameKeyMap::kInGame);
    ASSERT_EQ(input_->actionTable().size(), static_cast<std::size_t>(GameKeyMap::kActionCount));
    const std::vector<int> story0 = codes(0);
    const std::vector<int> story4 = codes(4);
    const std::vector<int> story7 = codes(7);
    EXPECT_EQ(story0, (std::vector<int>{120}));
    EXPECT_EQ(story4, (std::vector<int>{124, kLeft, kR}));
    EXPECT_EQ(story7, (std::vector<int>{127, kX, kEscape}));
    EXPECT_EQ(codes(34), (std::vector<int>{kS}));
    EXPECT_EQ(codes(38), (std::vector<int>{120, kT, kUp}));

    keys->setMenuMode();
    EXPECT_EQ(keys->inputMode(), GameKeyMap::kMenu);
    EXPECT_EQ(codes(0), (std::vector<int>{120, kUp}));
    EXPECT_EQ(codes(7), (std::vector<int>{127, kJ}));
    // The menu table leaves the story shortcuts as they were.
    EXPECT_EQ(codes(34), (std::vector<int>{kS}));
    EXPECT_EQ(codes(38), (std::vector<int>{120, kT, kUp}));

    keys->setInGameAltMode();
    EXPECT_EQ(codes(0), (std::vector<int>{120, kUp}));
    EXPECT_EQ(codes(38), (std::vector<int>{kT}));
    keys->setInGameMode();
    EXPECT_EQ(codes(0), story0);
    EXPECT_EQ(codes(4), story4);
    EXPECT_EQ(codes(7), story7);
    EXPECT_EQ(codes(38), (std::vector<int>{120, kT, kUp}));
}

TEST_F(GameKeyMapTest, ValuesAreTheGuiInputBits)
{
    GameKeyMap::create(nullptr)->setInGameMode();
    const struct {
        int action;
        int value;
    } cases[] = {{0, 0x1},       {3, 0x8},        {6, 0x40}, {15, 0x8000}, {16, 0x400000},
                 {19, 0x100000}, {23, 0x1000000}, {33, 1},   {38, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(value(c.action), c.value) << c.action;
    }
    EXPECT_EQ(codes(16), (std::vector<int>{152}));
    EXPECT_EQ(codes(23), (std::vector<int>{154}));
}

TEST_F(GameKeyMapTest, DecideKeysFollowTheDecideButton)
{
    tvn::gui::GuiManager gui;
    GameKeyMap* keys = GameKeyMap::create(&gui);
    keys->setInGameMode();
    EXPECT_EQ(codes(5), (std::vector<int>{125, kX, kEscape, kBackspace, kDelete}));
    EXPECT_EQ(codes(6), (std::vector<int>{126, kZ, kEnter, kSpace}));
    EXPECT_EQ(codes(33), (std::vector<int>{125, kBackspace, kDelete}));
    // Menus that read keys themselves decide with the action Return is on.
    EXPECT_EQ(keys->decideAction(), 6);
    EXPECT_EQ(keys->cancelAction(), 5) << "the stand-in menus close on the action the cancel keys are on";

    gui.setDecideCancelSwap(true);
    keys->setInGameMode();
    EXPECT_EQ(codes(5), (std::vector<int>{125, kZ, kEnter, kSpace}));
    EXPECT_EQ(codes(6), (std::vector<int>{126, kX, kEscape, kBackspace, kDelete}));
    EXPECT_EQ(codes(33), (std::vector<int>{126, kBackspace, kDelete}));
    EXPECT_EQ(keys->decideAction(), 5);
    EXPECT_EQ(keys->cancelAction(), 6);

    // Save and load: Delete removes a save instead of cancelling.
    keys->setSaveLoadMode();
    EXPECT_EQ(codes(4), (std::vector<int>{124, kDelete}));
    EXPECT_EQ(codes(6), (std::vector<int>{126, kX, kEscape, kBackspace}));
}

TEST_F(GameKeyMapTest, PadLayoutOfModeAndStyle)
{
    GameKeyMap* keys = GameKeyMap::create(nullptr);
    keys->registerPadLayouts();
    keys->registerPadLayouts();
    EXPECT_EQ(keys->registeredPadLayouts().size(), 8u);

    using Setter = void (GameKeyMap::*)();
    const struct {
        Setter mode;
        std::uint8_t style;
        const char* name;
        std::uint32_t holds;
    } cases[] = {
        {&GameKeyMap::setInGameMode, GameKeyMap::kPadBoth, "zym-ingame-both", GameKeyMap::kBothHolds},
        {&GameKeyMap::setInGameAltMode, GameKeyMap::kPadSingle, "zym-ingame-single", GameKeyMap::kSingleHolds},
        {&GameKeyMap::setMenuMode, GameKeyMap::kPadSingle, "zym-menu-single", GameKeyMap::kSingleHolds},
        {&GameKeyMap::setTimelineMenuMode, GameKeyMap::kPadBoth, "zym-timeline-menu-both", GameKeyMap::kBothHolds},
        {&GameKeyMap::setSaveLoadMode, GameKeyMap::kPadBoth, "zym-saveload-both", GameKeyMap::kBothHolds},
        {&GameKeyMap::setPictureMode, GameKeyMap::kPadBoth, "zym-picture-both", GameKeyMap::kBothHolds},
        {&GameKeyMap::setFlowchartMode, GameKeyMap::kPadSingle, "zym-menu-single", GameKeyMap::kSingleHolds},
        // Another style keeps the layout chosen before.
        {&GameKeyMap::setPictureMode, 2, "zym-menu-single", GameKeyMap::kSingleHolds},
    };
    for (const auto& c : cases) {
        keys->setPadLayoutStyle(c.style);
        (keys->*c.mode)();
        EXPECT_EQ(keys->padLayoutName(), c.name);
        EXPECT_EQ(keys->validPadHolds(), c.holds) << c.name;
    }
    EXPECT_EQ(keys->inputMode(), GameKeyMap::kPicture);
}

} // namespace
