// The story overlay's day titles on a layout of date windows, title cards,
// curtains and day-title lists: which window or card shows, the digits and
// pictures it is given, the curtains' fades and the clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "game/app/gamedata/cmn/GameDataConfig.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/menu/MenuStory.h"
#include "game/app/menu/StoryDayCards.h"
#include "game/app/view/LayoutNodes.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"

namespace dravel::test::menus::daytitle {
namespace {

using mirel::app::menu::MenuStory;
using tvn::gui::GuiNode;

// The nodes carry a name and nothing else, since the cases read visibility, chip index and alpha
// but no sizes or positions.
std::string image(const std::string& name)
{
    return "<ImageNode><Name>" + name + "</Name></ImageNode>";
}

std::string group(const std::string& name, const std::string& children)
{
    return "<WidgetNode><Name>" + name + "</Name><Children>" + children + "</Children></WidgetNode>";
}

// A date window: its curtains, the route title, the day's three numbers
// with their a and b images, and the English day line.
std::string dateWindow(const std::string& name)
{
    // Month, day tens and day units are separate groups, and each has an a and a b image. The a
    // images take the day itself and the b images the day before, so both dates sit in the same
    // window.
    std::string numbers;
    for (const char* number : {"num_month", "num_day1", "num_day2"}) {
        numbers += group(number, image("img_a") + image("img_b"));
    }
    return group(name, image("black_back") + group("title", image("title_main") + image("title_sub")) +
                           group("day_main", numbers) + group("day_sub", image("img_day_sub")) + image("black_front"));
}

// A card has no curtains, no main title and only b images, and its numbers lie directly below it.
// Paths such as "num_1/img_b" therefore work on a card but not on a date window.
std::string titleCard(const std::string& name)
{
    std::string numbers;
    for (const char* number : {"num_1", "num_2", "num_3"}) {
        numbers += group(number, image("img_b"));
    }
    return group(name, group("title", image("title_sub")) + numbers);
}

// All windows and cards sit side by side in one layer, so a case can tell whether exactly one of
// them shows. The "dt" and "line" groups stand for the lists whose children the clearing hides.
std::string storyLayer()
{
    std::string windows;
    for (const char* name : {"date_win_n", "date_win_n2", "date_win_n3", "date_win_n4"}) {
        windows += dateWindow(name);
    }
    for (const char* name : {"interlude_n", "interlude_r", "interlude_w", "interlude_o", "interlude_ro", "opening",
                             "epilogue", "epilogue2"}) {
        windows += titleCard(name);
    }
    windows += group("dt", image("dt_ke0801a")) + group("line", image("line_1"));
    return "<Layer><Widgets>" + group("menu_root", windows) + "</Widgets></Layer>";
}

class StoryDayTitle : public ::testing::Test {
protected:
    // No game data instance is set here, so the cases begin without a configured language. The
    // date case relies on that when it expects the English day line to be hidden.
    void SetUp() override
    {
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "story", storyLayer());
        menu_.attachLayout(layout_.get());
    }
    void TearDown() override
    {
        // This comes first because a case may have set the instance to a root in its own body,
        // which is gone by now. The menu then releases the layout before the layout is destroyed,
        // and the manager goes last.
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
        menu_.releaseLayout();
        layout_ = MenuRef();
        manager_.reset();
    }

    // Several nodes share a name, "title" and "img_b" among them, and this keeps the first one
    // visited. It suits the windows, cards and list entries, whose names occur once; anything
    // deeper goes through below().
    GuiNode* node(const char* name)
    {
        GuiNode* found = nullptr;
        mirel::app::view::layoutnodes::forEachNamed(layout_.get(), orlet::OlQID(name), [&found](GuiNode& each) {
            if (found == nullptr) {
                found = &each;
            }
        });
        return found;
    }
    // The node at `path` below the window or card: "day_main/num_month/img_a".
    GuiNode* below(const char* window, const std::string& path)
    {
        GuiNode* at = node(window);
        // Takes one name per round. For "day_main/num_month/img_a" the slashes are at 8 and 18, so
        // the rounds start at 0, 9 and 19. The last find gives npos, which min turns into the size
        // 24; start becomes 25 and the loop ends. A name that is not found makes `at` null and
        // ends it early.
        for (std::size_t start = 0; at != nullptr && start <= path.size();) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            at = mirel::app::view::layoutnodes::findBelow(*at, orlet::OlQID(path.substr(start, slash - start).c_str()));
            start = slash + 1;
        }
        return at;
    }
    std::int32_t chip(const char* window, const std::string& path)
    {
        GuiNode* at = below(window, path);
        // -100 stands for a node that is missing or has no image. It differs from the -1 the
        // tables use for a hidden number, so a wrong path can't pass as a hidden digit.
        return at != nullptr && at->asImageFace() != nullptr ? at->asImageFace()->getChipIndex() : -100;
    }
    bool shown(const char* window, const std::string& path)
    {
        GuiNode* at = below(window, path);
        // Reads the node's own switch, not whether it can be seen: a child of a hidden window may
        // still count as shown. A missing node counts as hidden.
        return at != nullptr && at->isVisibleIgnoringParent();
    }
    // The one window or card that shows; empty for none, "many" for more.
    std::string shownWindow()
    {
        std::string name;
        for (const char* each :
             {"date_win_n", "date_win_n2", "date_win_n3", "date_win_n4", "interlude_n", "interlude_r", "interlude_w",
              "interlude_o", "interlude_ro", "opening", "epilogue", "epilogue2"}) {
            if (node(each)->isVisibleIgnoringParent()) {
                // A second hit turns the name into "many", and further hits leave it so. An
                // expected name therefore also proves that the other windows and cards are hidden.
                name = name.empty() ? each : "many";
            }
        }
        return name;
    }

    // Members are destroyed in reverse order, so the factory, declared first, outlasts the nodes,
    // the layout and the manager.
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
    MenuStory menu_;
};

TEST_F(StoryDayTitle, DateWindowsShowTheirDate)
{
    struct Case {
        const char* text;
        std::int32_t route;
        const char* window;
        // a and b month, a and b day tens (-1: hidden), a and b day units.
        std::int32_t monthA, monthB, tensA, tensB, unitsA, unitsB;
        bool title;
        std::int32_t titleMain, titleSub;
    };
    // "0810" shows 10 with 09 as the day before: tens 1 and hidden, units 0 and 9. A zero in the
    // tens is hidden, while a zero in the units is drawn. For "0801" the b side steps back a month
    // to 7, 3 and 1, but "0401" keeps month 4 and shows day 0.
    const Case cases[] = {
        // The prologue's first day: no route, so no title; the day before
        // is day 0 of the same month.
        {"0401", -1, "date_win_n3", 4, 4, -1, -1, 1, 0, false, 0, -100},
        // August 1 comes from July 31 in a window of its own.
        {"0801", 0, "date_win_n", 8, 7, -1, 3, 1, 1, true, 0, 1},
        {"0731", 0, "date_win_n2", 7, 7, 3, 3, 1, 1, true, 0, 0},
        {"0810", 1, "date_win_n4", 8, 8, 1, -1, 0, 9, true, 2, 7},
        {"0412", 2, "date_win_n3", 4, 4, 1, 1, 2, 1, true, 3, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each row starts from cleared windows; otherwise the window of the row before could still
        // show and shownWindow would answer "many".
        menu_.resetDateWindow(MenuStory::kDateWindows);
        EXPECT_EQ(shownWindow(), "");
        menu_.showDayTitle(c.route, c.text);
        EXPECT_EQ(shownWindow(), c.window);
        EXPECT_EQ(chip(c.window, "day_main/num_month/img_a"), c.monthA);
        EXPECT_EQ(chip(c.window, "day_main/num_month/img_b"), c.monthB);
        // Visibility and picture are folded into one number, so a hidden tens digit compares as -1
        // whatever chip it still holds.
        EXPECT_EQ(shown(c.window, "day_main/num_day1/img_a") ? chip(c.window, "day_main/num_day1/img_a") : -1, c.tensA);
        EXPECT_EQ(shown(c.window, "day_main/num_day1/img_b") ? chip(c.window, "day_main/num_day1/img_b") : -1, c.tensB);
        EXPECT_EQ(chip(c.window, "day_main/num_day2/img_a"), c.unitsA);
        EXPECT_EQ(chip(c.window, "day_main/num_day2/img_b"), c.unitsB);
        EXPECT_EQ(shown(c.window, "title"), c.title);
        // The main title's chip is not the route number: routes 0, 1 and 2 give 0, 2 and 3.
        // Without a route the title group is hidden and its chips don't matter.
        if (c.title) {
            EXPECT_EQ(chip(c.window, "title/title_main"), c.titleMain);
            EXPECT_EQ(chip(c.window, "title/title_sub"), c.titleSub);
        }
        EXPECT_FALSE(shown(c.window, "day_sub")) << "the English day line in another language";
    }

    // The instance points at this local root, so it is set just for the last call. With the
    // language set to US the day line appears, and "0415" picks chip 15.
    mirel::app::gamedata::cmn::GameDataRoot root;
    root.config.language = mirel::app::gamedata::cmn::GameDataConfig::kLanguageUs;
    mirel::app::gamedata::cmn::GameDataRoot::setInstance(&root);
    menu_.showDayTitle(-1, "0415");
    EXPECT_TRUE(shown("date_win_n3", "day_sub"));
    EXPECT_EQ(chip("date_win_n3", "day_sub/img_day_sub"), 15);
}

TEST_F(StoryDayTitle, CurtainsFadeWhileTheirSwitchIsOnAndClearWithTheReset)
{
    menu_.resetDateWindow(MenuStory::kDateWindows);
    // The curtains of a window not shown yet still take the fade.
    menu_.fadeBlack(0.25f, false);
    EXPECT_FLOAT_EQ(below("date_win_n3", "black_back")->getAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(below("date_win_n3", "black_front")->getAlpha(), 0.0f);
    // Switching the curtain off on one window shows that the fade checks each curtain by itself:
    // this one stays at 0 while the front curtain of date_win_n3 goes to 0.75.
    below("date_win_n", "black_front")->hide(true);
    menu_.fadeBlack(0.75f, true);
    EXPECT_FLOAT_EQ(below("date_win_n3", "black_front")->getAlpha(), 0.75f);
    EXPECT_FLOAT_EQ(below("date_win_n", "black_front")->getAlpha(), 0.0f) << "a curtain switched off";

    // The back curtain still has 0.25 and the front one 0.75 at this point. The reset has to hide
    // the window and also bring both alphas back to 0, or an old fade would show with the next
    // title.
    menu_.showDayTitle(-1, "0401");
    menu_.resetDateWindow(MenuStory::kDateWindows);
    EXPECT_EQ(shownWindow(), "");
    EXPECT_FLOAT_EQ(below("date_win_n3", "black_back")->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(below("date_win_n3", "black_front")->getAlpha(), 0.0f);
}

TEST_F(StoryDayTitle, ClearHidesTheWindowAndTheListedNodes)
{
    menu_.resetDateWindow(MenuStory::kDateWindows);
    menu_.showDayTitle(0, "0801");
    // Asserted first, as the checks after the clearing would prove nothing if these nodes had been
    // hidden from the start.
    ASSERT_TRUE(node("dt_ke0801a")->isVisibleIgnoringParent());
    ASSERT_TRUE(node("line_1")->isVisibleIgnoringParent());
    menu_.clearDayTitle();
    EXPECT_EQ(shownWindow(), "");
    EXPECT_FALSE(node("dt_ke0801a")->isVisibleIgnoringParent());
    EXPECT_FALSE(node("line_1")->isVisibleIgnoringParent());
    EXPECT_TRUE(node("dt")->isVisibleIgnoringParent()) << "the lists themselves stay";
}

TEST_F(StoryDayTitle, TitleCardsByNameRouteAndNumbers)
{
    struct Case {
        std::int32_t mode;
        const char* text;
        std::int32_t route;
        const char* card;
        // The numbers' pictures, -1 for a number hidden.
        std::int32_t tens, units, third;
    };
    // The number before the dash is split into tens and units, the one after it stays whole:
    // "12-14-out" gives 1, 2 and 14. "3--4" hides the tens and reads 4 past the double dash. The
    // card depends on the route too: "11-2" takes interlude_r on route 2 but interlude_n on route
    // 1. In the second mode "16-2" goes to a date window instead of interlude_w.
    const Case cases[] = {
        {MenuStory::kTitleCards, "10-5", 0, "interlude_r", 1, 0, 5},
        {MenuStory::kTitleCards, "11-2", 2, "interlude_r", 1, 1, 2},
        {MenuStory::kTitleCards, "11-2", 1, "interlude_n", 1, 1, 2},
        {MenuStory::kTitleCards, "16-2", 1, "interlude_w", 1, 6, 2},
        {MenuStory::kTitleCards, "mirel", 0, "opening", -1, -1, -1},
        {MenuStory::kTitleCards, "epilogue_in2", 0, "epilogue2", -1, -1, -1},
        {MenuStory::kTitleCards, "12-14-out", 0, "interlude_ro", 1, 2, 14},
        {MenuStory::kTitleCards, "11-16-out", 1, "interlude_o", 1, 1, 16},
        {MenuStory::kTitleCards, "3--4", 0, "interlude_n", -1, 3, 4},
        {MenuStory::kTitleCards2, "16-2", 1, "date_win_n", 1, 6, 2},
        {MenuStory::kTitleCards2, "10-5", 2, "interlude_r", 1, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in mode " + std::to_string(c.mode));
        menu_.resetDateWindow(c.mode);
        menu_.showDayTitle(c.route, c.text);
        EXPECT_EQ(shownWindow(), c.card);
        const std::string card = c.card;
        // A date window has no num_1 to num_3 directly below it, so for such a row only the choice
        // of window is compared.
        if (card.rfind("date_win", 0) == 0) {
            continue;
        }
        // On a card the sub title's chip is the route plus one, so route 0 shows chip 1 and route
        // 2 chip 3. This holds for the cards chosen by name as well.
        EXPECT_EQ(chip(c.card, "title/title_sub"), c.route + 1);
        EXPECT_EQ(shown(c.card, "num_1") ? chip(c.card, "num_1/img_b") : -1, c.tens);
        EXPECT_EQ(shown(c.card, "num_2") ? chip(c.card, "num_2/img_b") : -1, c.units);
        EXPECT_EQ(shown(c.card, "num_3") ? chip(c.card, "num_3/img_b") : -1, c.third);
    }
}

} // namespace
} // namespace dravel::test::menus::daytitle
