/*
 * Checks how a key map fills the input system's action tables and chooses its pad hold layouts as
 * the game changes mode. The fixture provides the Input singleton; a test creates the key map,
 * registers the pad layouts, calls a mode setter and reads the result back from Input, either as
 * table entries or as the actions a simulated key press fires. Modes are switched on one shared
 * map and table, so what an earlier mode left behind is part of what is checked. The pad tests
 * compare masks, layout identity and the layout selected for a mode and setting.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dravel/fw/input/Input.h"
#include "game/app/input/GameKeyMap.h"
#include "tvn/gui/GuiManager.h"

namespace {
// Named inside the file's own namespace: unity batches join test files.
namespace keymap_test {

using dravel::fw::input::Input;
using dravel::fw::input::KeyAction;
using KeyMap = mirel::app::input::GameKeyMap;
using Codes = std::vector<int>;

// Keyboard codes used below.
constexpr int kBackspace = 1, kEnter = 3, kShift = 4, kCtrl = 5, kEscape = 9, kSpace = 10, kPageUp = 11, kPageDown = 12,
              kLeft = 15, kUp = 16, kRight = 17, kDown = 18, kDelete = 21, kJ = 41, kR = 49, kS = 50, kT = 51, kX = 55,
              kZ = 57, kPeriod = 71, kComma = 89;

// The bound codes of an entry, empty slots left out.
Codes codesOf(const KeyAction& action)
{
    // Code 0 marks an empty slot. The others keep their slot order, so the expected lists in the
    // tests must name codes in that order.
    Codes bound;
    for (const int code : action.codes) {
        if (code != 0) {
            bound.push_back(code);
        }
    }
    return bound;
}

bool sameBinding(const KeyAction& a, const KeyAction& b)
{
    // Compares the raw code slots, empty ones included, so the same keys held in different slots
    // count as different bindings.
    return a.codes == b.codes && a.modifiers == b.modifiers && a.value == b.value &&
           a.exclusiveKeyboard == b.exclusiveKeyboard && a.digitalOnly == b.digitalOnly;
}

class GameKeyMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be read before createInstance, after which an instance exists either way.
        // TearDown uses it to destroy only an Input that this fixture made and to leave one that
        // was already there.
        ownsInput_ = Input::getInstance() == nullptr;
        input_ = Input::createInstance();
    }
    void TearDown() override
    {
        // The key map goes first, while the Input it was working on still exists.
        KeyMap::destroy();
        if (ownsInput_) {
            Input::destroyInstance();
        }
    }

    Codes codes(int action) const
    {
        // The table is empty until something sets it, so an action beyond its end reads as having
        // no codes. The action must not be negative, as only the upper end is checked.
        const auto table = input_->actionTable();
        return action < static_cast<int>(table.size()) ? codesOf(table[static_cast<std::size_t>(action)]) : Codes{};
    }
    // One input update with `code` pressed; the next one releases it.
    void press(int code)
    {
        // Two updates make a full press: the first sees the key go down, the second sees it go up,
        // so a later press of the same key is a new one. Results are copied in the first update
        // because a trigger belongs to the update in which the key goes down.
        for (const bool down : {true, false}) {
            input_->endFrame();
            input_->keyboard().queueKey(static_cast<std::uint8_t>(code), down);
            input_->update(1.0f / 60.0f);
            if (down) {
                pressedTriggers_ = triggeredActions();
                pressedNavigation_ = input_->getDigitalState().trigger;
            }
        }
    }
    std::vector<int> triggeredActions() const
    {
        // Filled in ascending action order, which is the order the expected lists must use.
        std::vector<int> fired;
        for (int action = 0; action < KeyMap::kActionCount; ++action) {
            if (input_->isActionTrigger(action) != 0) {
                fired.push_back(action);
            }
        }
        return fired;
    }

    Input* input_ = nullptr;
    bool ownsInput_ = false;
    // Both hold what press saw while the key was down, so they can still be checked after the
    // release.
    std::vector<int> pressedTriggers_;
    int pressedNavigation_ = 0;
};

TEST_F(GameKeyMap, MenuThenStoryRestores33To38)
{
    KeyMap* keys = KeyMap::create(nullptr);
    keys->registerPadLayouts();
    ASSERT_EQ(keys->inputMode(), KeyMap::kInGame);
    ASSERT_EQ(input_->actionTable().size(), static_cast<std::size_t>(KeyMap::kActionCount));
    // A copy, not a view: the mode changes below rewrite the live table, and this is what they are
    // compared with.
    const std::vector<KeyAction> story(input_->actionTable().begin(), input_->actionTable().end());
    // Entries no game action fills are made unbound, reporting 1.
    EXPECT_TRUE(codesOf(story[30]).empty());
    EXPECT_EQ(story[30].value, 1);
    EXPECT_EQ(codes(33), (Codes{125, kBackspace, kDelete}));
    EXPECT_EQ(codes(38), (Codes{120, kT, kUp}));

    keys->setMenuMode();
    EXPECT_EQ(codes(0), (Codes{120, kUp}));
    EXPECT_EQ(codes(7), (Codes{127, kJ}));
    // The menu table has no shortcuts: the story's stay in the game table.
    for (int action = 33; action <= 38; ++action) {
        EXPECT_TRUE(sameBinding(input_->actionTable()[action], story[action])) << action;
    }

    // The second story mode differs from the first only in actions 0 and 38.
    keys->setInGameAltMode();
    for (int action = 0; action < KeyMap::kActionCount; ++action) {
        // Works both ways: 0 and 38 must differ from the first story mode and the rest must not.
        // Code 120 and Up move from 38 to 0, which leaves 38 with T alone.
        EXPECT_EQ(sameBinding(input_->actionTable()[action], story[action]), action != 0 && action != 38) << action;
    }
    EXPECT_EQ(codes(0), (Codes{120, kUp}));
    EXPECT_EQ(codes(38), (Codes{kT}));

    // Going back must undo the changes to 0 and 38, so the whole table is compared again.
    keys->setInGameMode();
    for (int action = 0; action < KeyMap::kActionCount; ++action) {
        EXPECT_TRUE(sameBinding(input_->actionTable()[action], story[action])) << action;
    }
}

TEST_F(GameKeyMap, BindingsOfEachModeAndDecideButton)
{
    // The key map takes the decide and cancel swap from this manager, so setting it on gui is
    // enough to reach the map.
    tvn::gui::GuiManager gui;
    KeyMap* keys = KeyMap::create(&gui);
    keys->registerPadLayouts();
    using Setter = void (KeyMap::*)();
    // The swap exchanges the keyboard keys of 5 and 6 but leaves their leading codes: 5 goes from
    // 125 with X, Escape, Backspace and Delete to 125 with Z, Enter and Space. Action 33 does the
    // reverse, keeping Backspace and Delete while its leading code goes from 125 to 126.
    const struct {
        Setter mode;
        bool swapped;
        int action;
        Codes codes;
    } cases[] = {
        {&KeyMap::setInGameMode, false, 2, {122, kDown}},
        {&KeyMap::setInGameMode, false, 4, {124, kLeft, kR}},
        {&KeyMap::setInGameMode, false, 5, {125, kX, kEscape, kBackspace, kDelete}},
        {&KeyMap::setInGameMode, false, 6, {126, kZ, kEnter, kSpace}},
        {&KeyMap::setInGameMode, false, 10, {130, kComma, kShift}},
        {&KeyMap::setInGameMode, false, 16, {152}},
        {&KeyMap::setInGameMode, false, 23, {154}},
        {&KeyMap::setInGameMode, true, 5, {125, kZ, kEnter, kSpace}},
        {&KeyMap::setInGameMode, true, 6, {126, kX, kEscape, kBackspace, kDelete}},
        {&KeyMap::setInGameMode, true, 33, {126, kBackspace, kDelete}},
        {&KeyMap::setMenuMode, false, 8, {128, kPageDown, kShift}},
        {&KeyMap::setMenuMode, false, 13, {133, kT}},
        {&KeyMap::setTimelineMenuMode, false, 8, {128, kPageDown, kShift, kComma}},
        {&KeyMap::setTimelineMenuMode, false, 9, {129, kPageUp, kCtrl, kPeriod}},
        // Save and load: Delete removes a save instead of cancelling.
        {&KeyMap::setSaveLoadMode, false, 4, {124, kDelete}},
        {&KeyMap::setSaveLoadMode, false, 5, {125, kX, kEscape, kBackspace}},
        {&KeyMap::setSaveLoadMode, true, 6, {126, kX, kEscape, kBackspace}},
        {&KeyMap::setSaveLoadMode, false, 7, {127}},
        {&KeyMap::setPictureMode, false, 4, {124}},
        {&KeyMap::setPictureMode, false, 5, {125, kX, kEscape, kBackspace, kDelete}},
        {&KeyMap::setPictureMode, false, 9, {129, kPageUp}},
        {&KeyMap::setFlowchartMode, false, 1, {121, kRight}},
        {&KeyMap::setFlowchartMode, false, 8, {128}},
    };
    for (const auto& c : cases) {
        // Set for each case, on or off, and before the mode setter, so the bindings are filled
        // under this case's swap and not the one before.
        gui.setDecideCancelSwap(c.swapped);
        (keys->*c.mode)();
        EXPECT_EQ(codes(c.action), c.codes) << "action " << c.action << (c.swapped ? " swapped" : "");
    }
    // The last case left the swap off, hence 6. After the swap is turned on the answer becomes 5
    // with no mode call between, so these two follow the flag directly.
    EXPECT_EQ(keys->decideAction(), 6);
    gui.setDecideCancelSwap(true);
    EXPECT_EQ(keys->decideAction(), 5);
    EXPECT_EQ(keys->cancelAction(), 6);

    // Up to action 15 the value is the bit of the action's own number: 6 gives 1 << 6, or 0x40.
    // The later ones checked break that pattern: 16 has bit 22, 19 has bit 20 and 23 has bit 24,
    // so a value cannot be worked out from the number there.
    const struct {
        int action;
        int value;
    } values[] = {{0, 0x1}, {3, 0x8}, {6, 0x40}, {15, 0x8000}, {16, 0x400000}, {19, 0x100000}, {23, 0x1000000}};
    for (const auto& v : values) {
        EXPECT_EQ(input_->actionTable()[v.action].value, v.value) << v.action;
    }
    EXPECT_EQ(input_->actionTable()[33].value, 1) << "the story's shortcuts report 1";
}

TEST_F(GameKeyMap, ApplyWritesTheGameAndTheEngineTables)
{
    // The two flags are not set here, so the 1s expected further down have to come from
    // applyToInput.
    KeyAction binding;
    binding.codes[0] = kJ;
    binding.value = 0x80;
    const mirel::app::input::BindingTable table = {{7, binding}, {30, binding}, {33, binding}};

    // Without a game action table only the engine's own table takes it.
    KeyMap::applyToInput(table);
    // applyToInput does not create the game table; a caller that wants it filled must set one of
    // full size first, as is done next.
    EXPECT_TRUE(input_->actionTable().empty());
    ASSERT_EQ(input_->ownActionTable().size(), static_cast<std::size_t>(Input::kOwnActionCount));
    EXPECT_EQ(codesOf(input_->ownActionTable()[7]), (Codes{kJ}));

    input_->setActionTable(std::vector<KeyAction>(KeyMap::kActionCount));
    // Put back before the copy is taken, because the first applyToInput has already written to the
    // engine's table.
    input_->setDefaultKeyActions();
    const std::vector<KeyAction> defaults(input_->ownActionTable().begin(), input_->ownActionTable().end());
    // The engine's defaults come back before the table is written.
    KeyAction stray;
    // 8 is not in the table and 30 is, yet both should lose this binding: 8 since the defaults are
    // restored first, 30 since its entry is passed over in the engine's table as well.
    stray.codes[0] = kS;
    input_->setOwnAction(8, stray);
    input_->setOwnAction(30, stray);
    KeyMap::applyToInput(table);

    const auto game = input_->actionTable();
    const auto own = input_->ownActionTable();
    EXPECT_EQ(codesOf(game[7]), (Codes{kJ}));
    EXPECT_EQ(game[7].value, 0x80);
    EXPECT_EQ(game[7].digitalOnly, 1) << "an analogue trigger reports the value itself";
    EXPECT_EQ(codesOf(game[33]), (Codes{kJ}));
    EXPECT_TRUE(codesOf(game[30]).empty()) << "30 is no game action";
    EXPECT_EQ(codesOf(own[7]), (Codes{kJ}));
    EXPECT_EQ(own[7].exclusiveKeyboard, 1);
    EXPECT_EQ(own[7].digitalOnly, 1);
    EXPECT_TRUE(sameBinding(own[8], defaults[8]));
    EXPECT_TRUE(sameBinding(own[30], defaults[30]));
}

TEST_F(GameKeyMap, KeysFireTheirActionsThroughInput)
{
    ASSERT_TRUE(input_->initialize());
    KeyMap* keys = KeyMap::create(nullptr);
    keys->registerPadLayouts();
    keys->setSaveLoadMode();
    press(kDelete);
    // 33 keeps the story's binding: the menu table has no shortcuts.
    EXPECT_EQ(pressedTriggers_, (std::vector<int>{4, 33}));
    // 0x10 is 1 << 4, the value of action 4. Action 33 fired too, but its value of 1 does not show
    // up here.
    EXPECT_EQ(pressedNavigation_, 0x10) << "the GUI hears R_Up";

    keys->setMenuMode();
    press(kDelete);
    // The same key now fires 5 in place of 4, and the navigation bit follows it from 1 << 4 to 1
    // << 5.
    EXPECT_EQ(pressedTriggers_, (std::vector<int>{5, 33}));
    EXPECT_EQ(pressedNavigation_, 0x20);

    keys->setInGameMode();
    press(kUp);
    EXPECT_EQ(pressedTriggers_, (std::vector<int>{38})) << "Up skips back in the first story mode";
    keys->setInGameAltMode();
    press(kUp);
    EXPECT_EQ(pressedTriggers_, (std::vector<int>{0}));
}

TEST_F(GameKeyMap, HoldLayoutsRegisteredOnce)
{
    KeyMap::create(nullptr)->registerPadLayouts();
    const char* const names[] = {"zym-ingame-both",   "zym-menu-both",    "zym-timeline-menu-both",
                                 "zym-saveload-both", "zym-picture-both", "zym-flowchart-both",
                                 "zym-ingame-single", "zym-menu-single"};
    // Holding the pointers keeps the first layouts alive, so a replacement could not reuse an
    // address and pass the identity check at the end.
    std::vector<std::shared_ptr<const dravel::fw::io::hid::PadHoldLayout>> first;
    for (const char* name : names) {
        first.push_back(input_->findPadHoldLayout(name));
        // Stops the test here on a missing layout, since the checks below read through the
        // pointer.
        ASSERT_NE(first.back(), nullptr) << name;
        const bool single = std::string(name).ends_with("-single");
        EXPECT_EQ(input_->hasPadLayoutName(name), single) << name;
        // Holds the layout leaves empty take the engine default's.
        for (const int hold : single ? std::vector<int>{1, 2, 3, 4} : std::vector<int>{1, 3}) {
            // These are the holds a layout does not define itself: a single layout defines hold 0,
            // the others 0, 2 and 4.
            EXPECT_EQ(first.back()->holds[hold]->masks, Input::makePadKeyLayout(hold).masks) << name << " " << hold;
        }
    }

    const auto standard = Input::makePadKeyLayout(0).masks;
    // Rows expecting a standard mask are slots the layout leaves as the engine has them. A mask of
    // 0 is a slot with no button: slot 24 of hold 2 is 0x80 in the menu layout but 0 in the
    // timeline and flowchart ones. A mask may join several bits, as 0x2000408 does with bits 3, 10
    // and 25.
    const struct {
        const char* name;
        int hold;
        int slot;
        std::uint32_t mask;
    } masks[] = {
        {"zym-ingame-both", 0, 0, standard[0]},
        {"zym-ingame-both", 2, 7, 0x100},
        {"zym-ingame-both", 2, 29, 0x4000},
        {"zym-ingame-both", 4, 7, 0x800000},
        {"zym-ingame-both", 4, 28, 0x8000000},
        {"zym-menu-both", 0, 0, 0x2000408},
        {"zym-menu-both", 0, 3, 0x10002001},
        {"zym-menu-both", 0, 4, standard[4]},
        {"zym-menu-both", 2, 0, 0x2000},
        {"zym-menu-both", 2, 24, 0x80},
        {"zym-menu-both", 4, 24, 0x400000},
        {"zym-menu-both", 4, 21, 0x1000000},
        {"zym-timeline-menu-both", 0, 2, 0x8001002},
        {"zym-timeline-menu-both", 2, 24, 0},
        {"zym-saveload-both", 4, 24, 0},
        {"zym-saveload-both", 4, 23, 0x200000},
        {"zym-picture-both", 0, 0, standard[0]},
        {"zym-picture-both", 2, 21, 0x200},
        {"zym-flowchart-both", 4, 0, 0x4000000},
        {"zym-flowchart-both", 2, 24, 0},
        {"zym-ingame-single", 0, 0, 0x2000400},
        {"zym-ingame-single", 0, 6, 0},
        {"zym-ingame-single", 0, 21, 0},
        {"zym-ingame-single", 0, 29, 0x20000000},
        {"zym-menu-single", 0, 6, 0x100020},
        {"zym-menu-single", 0, 21, 0x80010},
        {"zym-menu-single", 0, 7, 0x100020},
    };
    for (const auto& m : masks) {
        EXPECT_EQ(input_->findPadHoldLayout(m.name)->holds[m.hold]->masks[m.slot], m.mask)
            << m.name << " hold " << m.hold << " slot " << m.slot;
    }

    // A second registration keeps every layout of the first.
    KeyMap::instance()->registerPadLayouts();
    // Compares pointers, so a rebuilt layout with equal masks would still fail.
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(input_->findPadHoldLayout(names[i]), first[i]) << names[i];
    }
}

TEST_F(GameKeyMap, PadLayoutOfModeAndSetting)
{
    KeyMap* keys = KeyMap::create(nullptr);
    keys->registerPadLayouts();
    // Registering also selects the layout of the current mode, without a mode call.
    EXPECT_EQ(input_->padHoldLayoutName(), "zym-ingame-both");

    using Setter = void (KeyMap::*)();
    // Bit n of holds stands for hold n: 0x15 is holds 0, 2 and 4, and 0x1 is hold 0 alone. There
    // are just two single layouts, so the flowchart shares the menu's.
    const struct {
        Setter mode;
        std::uint8_t setting;
        const char* name;
        std::uint32_t holds;
    } cases[] = {
        {&KeyMap::setInGameAltMode, KeyMap::kPadSingle, "zym-ingame-single", 0x1},
        {&KeyMap::setMenuMode, KeyMap::kPadSingle, "zym-menu-single", 0x1},
        {&KeyMap::setMenuMode, KeyMap::kPadBoth, "zym-menu-both", 0x15},
        {&KeyMap::setTimelineMenuMode, KeyMap::kPadBoth, "zym-timeline-menu-both", 0x15},
        {&KeyMap::setSaveLoadMode, KeyMap::kPadBoth, "zym-saveload-both", 0x15},
        {&KeyMap::setPictureMode, KeyMap::kPadBoth, "zym-picture-both", 0x15},
        {&KeyMap::setFlowchartMode, KeyMap::kPadSingle, "zym-menu-single", 0x1},
        // Another setting keeps the layout chosen before.
        {&KeyMap::setPictureMode, 2, "zym-menu-single", 0x1},
        {&KeyMap::setFlowchartMode, KeyMap::kPadBoth, "zym-flowchart-both", 0x15},
    };
    // The order of the cases matters, as they share one key map. Setting 2 expects zym-menu-single
    // only because the flowchart case before it chose that layout. The setting is given before the
    // mode setter, which is the call that picks the layout.
    for (const auto& c : cases) {
        keys->setPadLayoutStyle(c.setting);
        (keys->*c.mode)();
        EXPECT_EQ(input_->padHoldLayoutName(), c.name);
        EXPECT_EQ(input_->validPadHold(), c.holds) << c.name;
        EXPECT_EQ(input_->isSingleLayout(), c.holds == 0x1) << c.name;
    }
}

} // namespace keymap_test
} // namespace
