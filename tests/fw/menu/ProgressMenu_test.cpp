// The progress screens: waiting for the caller's first total, the file
// check's range fixed at that total, and what the download counters show.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/ProgressDisplay.h"
#include "fw/menu/MenuModule.h"
#include "tvn/gui/GuiMenu.h"

namespace dravel::fw::menu {
namespace {

// Follows progress screens whose counters belong to the caller and are read through a pointer, so
// a test changes a counter and then updates the menus to see the effect. The file check stays in
// WaitProgress until its total is above zero and then keeps that first total as its range. Other
// tests look at how long a layout counts as in use and at the pure functions that turn counters
// into texts and gauge values.
TEST(ProgressMenu, CheckRangeFixedAtFirstTotal)
{
    MenuApi::initialize();
    tvn::gui::GuiMenu layout(orlet::OlQID("filecheck"));
    MenuApi::onLoadedMenu(&layout);
    CheckProgress files;
    const std::int32_t id = MenuApi::openFileCheck(&files, {});
    for (int i = 0; i < 3; ++i) {
        MenuApi::update(0.1f);
    }
    EXPECT_EQ(MenuApi::findMenu(id)->state, MenuObject::State::WaitProgress) << "no total yet";
    files.itemTotal = 10;
    MenuApi::update(0.1f);
    EXPECT_EQ(MenuApi::findMenu(id)->checkTotal, 10);
    // Total and done both move on after the range was fixed at 10. The gauge is held at 10
    // although 15 are done, while the percentage uses the new total: 15 / 20 gives 75.
    files.itemTotal = 20;
    files.itemDone = 15;
    for (int i = 0; i < 10; ++i) {
        MenuApi::update(0.1f);
    }
    EXPECT_EQ(MenuApi::findMenu(id)->checkTotal, 10) << "the range keeps the first total";
    const CheckShow shown = showCheck(MenuApi::findMenu(id)->checkTotal, files);
    EXPECT_EQ(shown.gauge.maximum, 10.0f);
    EXPECT_EQ(shown.gauge.value, 10.0f) << "never beyond the range";
    EXPECT_EQ(shown.percent, "75") << "of the current total";
    EXPECT_EQ(MenuApi::getResult(id), -1) << "no buttons";
    MenuApi::closeMenu(id);
    for (int i = 0; i < 40 && !MenuApi::isEmpty(); ++i) {
        MenuApi::update(0.1f);
    }
    EXPECT_TRUE(MenuApi::isEmpty());

    // A screen whose counters never get a total ends unseen when closed.
    DownloadProgress never;
    const std::int32_t waiting = MenuApi::openDownload2(&never, {});
    MenuApi::update(0.1f);
    MenuApi::closeMenu(waiting);
    // As this screen never left its waiting state, two updates after the close are enough to
    // remove it, with no closing transition to step through.
    MenuApi::update(0.1f);
    MenuApi::update(0.1f);
    EXPECT_TRUE(MenuApi::isEmpty());
    const std::int32_t extract = MenuApi::openExtract(&never, {});
    EXPECT_TRUE(MenuApi::findMenu(extract)->progressOptions.downloadCaption);
    // The extract screen is still open and refers to counters that are local to this test, so the
    // menus are initialized again before those go out of scope.
    MenuApi::initialize();
}

// The patch run waits while a screen shows its layout, then lets the menus'
// cache of it go before the layout is unloaded.
TEST(ProgressMenu, LayoutInUseWhileShownAndCacheCleared)
{
    MenuApi::initialize();
    tvn::gui::GuiMenu layout(orlet::OlQID("filecheck"));
    MenuApi::onLoadedMenu(&layout);
    const orlet::OlQID name("filecheck");
    CheckProgress files{4, 0};
    const std::int32_t id = MenuApi::openFileCheck(&files, {});
    EXPECT_FALSE(MenuApi::isLayoutInUse(name)) << "not attached before the update";
    MenuApi::update(0.1f);
    EXPECT_TRUE(MenuApi::isLayoutInUse(name));
    EXPECT_FALSE(MenuApi::isLayoutInUse(orlet::OlQID("download2")));
    MenuApi::closeMenu(id);
    for (int i = 0; i < 40 && !MenuApi::isEmpty(); ++i) {
        MenuApi::update(0.1f);
    }
    EXPECT_FALSE(MenuApi::isLayoutInUse(name));
    // No screen uses the layout now, yet slot 3 still points at it. Code that unloads a layout
    // must therefore clear this cache as well as wait for isLayoutInUse to turn false, or the slot
    // would keep a dangling pointer.
    EXPECT_EQ(module::slot(3).layout, &layout);
    MenuApi::clearCachedLayout(name);
    EXPECT_EQ(module::slot(3).layout, nullptr);
    EXPECT_FALSE(module::slot(3).inUse);
    MenuApi::initialize();
}

TEST(ProgressMenu, DownloadCountersAndPercentages)
{
    const DownloadShow empty = showDownload({});
    EXPECT_EQ(empty.rate, "0");
    EXPECT_EQ(empty.bar.maximum, 0.0f);
    // 250 done of 200 would be 125 percent, so the rate is held at 100, while the bar keeps 200 as
    // its maximum.
    const DownloadShow files = showDownload({12, 3, 200, 250});
    EXPECT_EQ(files.fileCount, "0003/0012");
    EXPECT_EQ(files.rate, "100") << "done beyond the total";
    EXPECT_EQ(files.bar.maximum, 200.0f);
    EXPECT_EQ(files.files.value, 3.0f);

    // The percentage is cut and not rounded: 0.999 gives 99.9 and shows 99. A ratio of 2.0 is held
    // at 100, but 3e7 gives 0, like infinity and NaN; times 100 it would be 3e9, beyond the 32-bit
    // maximum of 2147483647.
    const std::pair<double, std::int32_t> percents[] = {{0.999, 99},
                                                        {-0.5, 0},
                                                        {2.0, 100},
                                                        {std::numeric_limits<double>::quiet_NaN(), 0},
                                                        {std::numeric_limits<double>::infinity(), 0},
                                                        {3e7, 0}};
    for (const auto& [ratio, percent] : percents) {
        EXPECT_EQ(progressPercent(ratio), percent) << ratio;
    }
}

} // namespace
} // namespace dravel::fw::menu
