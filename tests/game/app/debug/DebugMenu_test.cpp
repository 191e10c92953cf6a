// The debug menu manager and its menus: registration, touch order, removal,
// the selectors, and the boot menu drawn on a 1280 x 720 area.
#include "game/app/debug/DebugMenuManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "GameDebugDraw.h"
#include "ImageCompare.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "game/app/debug/DebugString.h"
#include "game/app/debug/DebugWindowList.h"

namespace mirel::app::debug {
namespace {

// The one manager for a test, on a 1280 x 720 area.
class ScopedMenus {
public:
    // The manager is created in the initialiser list, so it exists before the drawing size is set
    // and the font table is built for that size.
    ScopedMenus() : menus_(*DebugMenuManager::create())
    {
        DebugString::setDrawingSize(1280, 720);
        DebugString::buildFontTable();
    }
    ~ScopedMenus()
    {
        DebugMenuManager::destroy();
        DebugString::buildFontTable();
    }
    ScopedMenus(const ScopedMenus&) = delete;
    ScopedMenus& operator=(const ScopedMenus&) = delete;
    DebugMenuManager& operator*() const { return menus_; }
    DebugMenuManager* operator->() const { return &menus_; }

private:
    DebugMenuManager& menus_;
};

// The cast is unchecked: the menu passed in must have a DebugWindowList as its child. Items of
// that list count from 1, since the title is reached separately.
const DebugWindowList& listOf(const DebugWindowBase& menu)
{
    return *static_cast<const DebugWindowList*>(menu.child());
}

// The point is moved right by offsetX and the same offset is handed to the manager, so the two
// cancel and the part's own top left corner is what gets tested.
bool touchEnd(DebugMenuManager& menus, const DebugWindowPartsBase& part, std::int32_t offsetX = 0)
{
    const std::int32_t xs[] = {part.x() + offsetX};
    const std::int32_t ys[] = {part.y()};
    return menus.onTouchEnd(xs, ys, 1, offsetX, 0);
}

TEST(DebugMenu, NewestWindowFirst)
{
    const ScopedMenus menus;
    DebugMenuTop* top = menus->createTopMenu();
    DebugMenuSelector* routes = menus->createRouteSelector();
    EXPECT_EQ(menus->windows().head(), routes);
    EXPECT_EQ(menus->windows().size(), 2u);
    // Both lists' first buttons lie on the same rows: the newer one takes it.
    const DebugWindowPartsBase& route1 = *listOf(*routes).item(1);
    ASSERT_TRUE(touchEnd(*menus, route1, 320));
    EXPECT_EQ(routes->update(), 1);
    EXPECT_EQ(top->update(), 0) << "the older window never saw the touch";
    const std::int32_t xs[] = {5};
    const std::int32_t ys[] = {5};
    // No button is hit, so the touch is not taken and the earlier choice of 1 is not cleared.
    EXPECT_FALSE(menus->onTouchBegin(xs, ys, 1, 0, 0)) << "outside every button it goes on to the game";
    EXPECT_EQ(routes->update(), 1) << "the selection stays";

    // Built directly and not through the manager, so it was never put in the window list.
    DebugMenuTop stranger;
    menus->remove(&stranger);
    menus->remove(nullptr);
    EXPECT_EQ(menus->windows().size(), 2u) << "a window not in the list is left alone";
    menus->remove(routes);
    EXPECT_EQ(menus->windows().head(), top);
    EXPECT_EQ(menus->windows().size(), 1u);
    menus->remove(top);
    EXPECT_TRUE(menus->windows().empty());
}

TEST(DebugMenu, SelectorsFromTexts)
{
    const ScopedMenus menus;
    // The first text becomes the title and the others become buttons, here "1" to "19".
    std::vector<std::string> texts = {"SELECT DAY"};
    for (int i = 1; i < 20; ++i) {
        texts.push_back(std::to_string(i));
    }
    DebugMenuSelector* selector = menus->createSelector(texts);
    ASSERT_NE(selector, nullptr);
    const DebugWindowList& list = listOf(*selector);
    EXPECT_STREQ(list.title()->text(), "SELECT DAY");
    ASSERT_EQ(list.getItemCount(), 16) << "the first 16 of the 19";
    EXPECT_STREQ(list.item(16)->text(), "16");
    // With 16 buttons the top is 360 - 320 = 40. The title and the buttons make 17 rows of 40,
    // which reach exactly to 720, the bottom of the area.
    EXPECT_EQ(list.y(), 360 - 20 * 16);

    const dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Error);
    const bool debugMode = dravel::fw::isDebugMode();
    // Debug mode is off only around the call with the empty list, and the saved value is put back
    // straight after it. The sink has to exist before that call to catch the message.
    dravel::fw::setDebugMode(false);
    dravel::test::CapturingSink sink;
    EXPECT_EQ(menus->createSelector({}), nullptr);
    dravel::fw::setDebugMode(debugMode);
    EXPECT_TRUE(sink.contains("DebugMenuSelector(")) << "reported with its source";
    EXPECT_TRUE(sink.contains("[list.size() > 0]"));
    EXPECT_EQ(menus->windows().size(), 1u) << "nothing registered for the empty list";
    menus->remove(selector);
}

using DebugMenuDraw = test::GameDebugDraw;

TEST_F(DebugMenuDraw, BootMenuGolden)
{
    const ScopedMenus menus;
    DebugMenuTop* top = menus->createTopMenu();
    const DebugWindowList& list = listOf(*top);
    // 15 characters of title, five buttons: centred at (508, 260).
    EXPECT_EQ(list.x(), 640 - (16 * 15 + 24) / 2);
    EXPECT_EQ(list.y(), 360 - 20 * 5);
    for (std::int32_t k = 1; k <= 5; ++k) {
        EXPECT_EQ(list.item(k)->width(), 16 * 15);
        EXPECT_EQ(list.item(k)->y(), list.y() + 40 * k);
    }
    // Two states are set up for one picture: button 2 is released on and button 4 is hovered. The
    // hover does not replace the pending choice, so update still gives 2.
    ASSERT_TRUE(touchEnd(*menus, *list.item(2)));
    const std::int32_t xs[] = {list.item(4)->x()};
    const std::int32_t ys[] = {list.item(4)->y()};
    menus->onTouchMove(xs, ys, 1, 0, 0);
    EXPECT_EQ(top->update(), 2);
    DebugString::onDraw();
    // The outer boxes span (496, 248) to (760, 488).
    EXPECT_TRUE(dravel::test::matchesGolden(readArea(488, 240, 280, 256), "debug_game_boot_menu.ppm", 0));
    // The area read is (488, 240) to (768, 496), 8 pixels wider than the boxes on each side, so a
    // box drawn too large shows up here or in the image.
    EXPECT_EQ(litOutside(488, 240, 280, 256), 0);
    menus->remove(top);
}

} // namespace
} // namespace mirel::app::debug
