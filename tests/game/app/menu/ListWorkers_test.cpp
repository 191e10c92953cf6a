// The list menus' workers: the library and music lists get their rows, and
// the flowchart walks its chart, on a thread of their own that finishWorker
// joins; a page's set-up waits for its worker. Part of the ThreadSanitizer
// stage.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../gamedata/InstalledTable.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuFlowchart.h"
#include "game/app/menu/MenuGalleryLibrary.h"
#include "game/app/menu/MenuGalleryMusic.h"
#include "game/app/menu/MenuGalleryPages.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiMonitor.h"

namespace dravel::test::menus::listworkers {
namespace {

namespace menu = mirel::app::menu;
namespace gamedata = mirel::app::gamedata;

// ItemName and ViewName refer to the children "lit_row" and "view_rows", so these names must
// change together. Five rows of 50 fill the view's 250 exactly.
std::string listNode(const char* name)
{
    return std::string("<ListComponentNode><Name>") + name +
           "</Name><Size><W>400</W><H>250</H></Size><Children>"
           "<ListItemComponentNode><Name>lit_row</Name><Size><W>400</W><H>50</H></Size><Children>"
           "<CollisionNode><Name>hit</Name><Size><W>400</W><H>50</H></Size></CollisionNode></Children>"
           "<CollisionName>hit</CollisionName></ListItemComponentNode>"
           "<ScrollviewComponentNode><Name>view_rows</Name><Size><W>400</W><H>250</H></Size><Children>"
           "<ComponentNode><Name>view</Name><Size><W>400</W><H>250</H></Size></ComponentNode>"
           "<CollisionNode><Name>hit</Name><Size><W>400</W><H>250</H></Size></CollisionNode></Children>"
           "<ViewName>view</ViewName><CollisionName>hit</CollisionName></ScrollviewComponentNode>"
           "</Children><ItemName>lit_row</ItemName><ViewName>view_rows</ViewName><DefaultXNum>1</DefaultXNum>"
           "<DefaultYNum>5</DefaultYNum></ListComponentNode>";
}

// Puts the given nodes under "menu_root" next to a "focus" picture, which the flowchart test later
// finds hidden. NoTexture lets the picture do without an image asset.
std::string layoutOf(const std::string& inside)
{
    return "<Layer><Widgets><WidgetNode><Name>menu_root</Name><Children>" + inside +
           "<ImageNode><Name>focus</Name><Children/><NoTexture>true</NoTexture></ImageNode>"
           "</Children></WidgetNode></Widgets></Layer>";
}

// A chart of two scenes and the line between them.
std::string chartOf()
{
    // The key is the node's name, and the chart reads route, day and scene out of it. Only the x
    // position differs between buttons; each is 64 wide, so its centre lies at x + 32.
    const auto button = [](const char* key, int x) {
        return std::string("<ButtonComponentNode><Name>") + key + "</Name><Position><X>" + std::to_string(x) +
               "</X><Y>0</Y></Position><Size><W>64</W><H>40</H></Size><Children><CollisionNode><Name>hit</Name>"
               "<Size><W>64</W><H>40</H></Size></CollisionNode></Children><TextName>none</TextName>"
               "<CollisionName>hit</CollisionName></ButtonComponentNode>";
    };
    // The line's name joins the short forms of the two scene keys with a dash. It starts at 32,
    // the first button's centre, and is 200 long, so it ends at 232, the second's. The 400 width
    // of "flw_data" is what the centres are scaled by.
    return "<ScrollviewComponentNode><Name>slv_flowchart</Name><Size><W>400</W><H>250</H></Size><Children>"
           "<ComponentNode><Name>view</Name><Size><W>400</W><H>250</H></Size><Children>"
           "<WidgetNode><Name>flw_main</Name><Children><WidgetNode><Name>flw_data</Name>"
           "<Size><W>400</W><H>100</H></Size><Children>" +
           button("00day_3route_01", 0) + button("00day_3route_02", 200) +
           "<ImageNode><Name>00_3_01-00_3_02</Name><Position><X>32</X><Y>18</Y></Position>"
           "<Size><W>200</W><H>3</H></Size><Children/><NoTexture>true</NoTexture></ImageNode>"
           "</Children></WidgetNode></Children></WidgetNode></Children></ComponentNode>"
           "<CollisionNode><Name>hit</Name><Size><W>400</W><H>250</H></Size></CollisionNode></Children>"
           "<ViewName>view</ViewName><CollisionName>hit</CollisionName></ScrollviewComponentNode>";
}

class ListWorkers : public ::testing::Test {
protected:
    void SetUp() override
    {
        menu::MenuApi::initialize();
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
    }
    void TearDown() override
    {
        // The page is a local of the test body and already gone here, so nothing uses the layout
        // any more. The layout goes before the manager it was made with.
        layout_ = MenuRef();
        manager_.reset();
        menu::MenuApi::initialize();
    }
    // The fixture holds the only reference kept here and the page gets a plain pointer, so a
    // second load in the same test would drop the first layout.
    tvn::gui::GuiMenu* load(const char* name, const std::string& layer)
    {
        layout_ = makeMenuWithLayerText(*manager_, files_.access, name, layer);
        return layout_.get();
    }
    // Polls finishWorker as the frames do, within a bound.
    static void join(menu::MenuBase& page)
    {
        // A fatal assertion in a helper returns from the helper alone, so after a timeout the test
        // body goes on and its own checks run as well.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (page.finishWorker() == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the worker did not end";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // -1 means the list was not found, which keeps a missing list apart from one without rows, 0.
    static std::int32_t items(menu::MenuBase& page, const char* list)
    {
        tvn::gui::IGuiListComponent* found = menu::MenuApi::findListNode(page.findChild("menu_root"), list);
        return found != nullptr ? found->getItemCount() : -1;
    }

    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
};

// Hears where a list made its items: the thread its cursor was first set on.
class ThreadMonitor : public tvn::gui::IGuiMonitor {
public:
    void onAttached(tvn::gui::IGuiManager*) override {}
    void onMenuLoaded(tvn::gui::GuiMenu*) override {}
    void onMenuUnloaded(tvn::gui::GuiMenu*) override {}
    // Runs on whichever thread moves the cursor. Each call overwrites the id, so the latest move
    // counts; the library test never attaches its layout, so no set-up on the main thread follows
    // the worker's moves.
    void onListCursorMoved(tvn::gui::IGuiListComponent*, std::int32_t, std::int32_t) override
    {
        ++moves;
        thread = std::this_thread::get_id();
    }
    // Plain fields, though the worker writes them: the test reads them only after join, and
    // joining the thread orders the writes before the reads.
    int moves = 0;
    std::thread::id thread;
};

TEST_F(ListWorkers, LibraryRowsOffMainThread)
{
    const resident::InstalledTable rows{"library_data", &gamedata::ResidentEpkPacks::libraryData,
                                        "id=qid::label=str::title=lstr::detail=lstr::\n"
                                        "1::a::A::a::\n2::b::B::b::\n3::c::C::c::\n"};
    ASSERT_TRUE(rows.loaded());
    const auto monitor = std::make_shared<ThreadMonitor>();
    // Added before onLoaded, as the worker may make its items at once and the monitor would miss
    // them.
    manager_->addMonitor(monitor);
    menu::MenuGalleryLibrary page;
    page.storeLayout(load("library", layoutOf(listNode("lst_library"))));
    page.onLoaded();
    join(page);
    EXPECT_EQ(items(page, "lst_library"), 3);
    // Without a move the id would still be the default one, which also differs from this thread's,
    // and the next check would pass without proving anything.
    ASSERT_GE(monitor->moves, 1);
    EXPECT_NE(monitor->thread, std::this_thread::get_id());
    EXPECT_EQ(page.finishWorker(), 1) << "joined once, done after";
}

TEST_F(ListWorkers, MusicListsTakeTheirTables)
{
    // Only the sound table is installed, with a header and no rows. Both lists must come out as 0
    // and not -1: found, left empty, and the worker ended normally even without a music table.
    const resident::InstalledTable sounds{"se_data", &gamedata::ResidentEpkPacks::seData,
                                          std::string(dravel::epk::autogen::EpkSeData::kCanonicalHeader)};
    menu::MenuGalleryMusic page;
    page.storeLayout(load("music", layoutOf(listNode("lst_se") + listNode("lst_bgm"))));
    page.onLoaded();
    join(page);
    EXPECT_EQ(items(page, "lst_se"), 0) << "a table without rows";
    EXPECT_EQ(items(page, "lst_bgm"), 0) << "no table";
}

TEST_F(ListWorkers, FlowchartWalksOnItsWorker)
{
    menu::MenuFlowchart chart;
    chart.storeLayout(load("flowchart", layoutOf(chartOf())));
    chart.onLoaded();
    join(chart);
    // Route 3, day 0, scene 2, taken from the key "00day_3route_02".
    const menu::MenuFlowchart::SceneEntry* second = chart.flowData().at(3, 0, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->registered);
    // Centres are stored as 65536ths of the chart's width with the lowest bit cleared: 232 * 65536
    // / 400 = 38010.88, cut to 38010, which is already even.
    EXPECT_EQ(second->centerX, static_cast<std::int32_t>((200.0f + 32.0f) * 65536.0f / 400.0f) & ~1);
    ASSERT_NE(chart.link("00_3_01-00_3_02"), nullptr);
    EXPECT_EQ(chart.link("00_3_01-00_3_02")->nodeCount, 1);
    EXPECT_FALSE(chart.findChild("focus")->isVisibleIgnoringParent()) << "the worker hid the focus first";
}

class StartingMenu : public menu::MenuBase {
public:
    // startWorker is made public below so that the test can hand in a worker of its own.
    StartingMenu() : MenuBase("starting") {}
    using MenuBase::startWorker;
};

TEST_F(ListWorkers, ThrowingWorkerStillSignalsItsEnd)
{
    StartingMenu starting;
    bool ran = false;
    // An exception that left a thread's function would end the whole process, so startWorker has
    // to catch it and still report the end. Otherwise join would poll until its deadline.
    starting.startWorker([&ran] {
        ran = true;
        throw std::runtime_error("assertion failure!!");
    });
    join(starting);
    EXPECT_TRUE(ran);
    EXPECT_EQ(starting.finishWorker(), 1);
}

// A page whose worker is still making its lists when its layout opens: the
// title frame opens a gallery page the moment it loaded, so the set-up must
// not run until the worker is done (else it fills a list still empty).
class SlowListMenu : public menu::MenuBase {
public:
    SlowListMenu() : MenuBase("slowlist") {}
    // The worker writes listMade_, a member of this class that is destroyed before the base
    // destructor runs. So the thread has to be joined here, not in the base.
    ~SlowListMenu() override { finishWorkerNow(); }
    void onLoaded() override
    {
        startWorker([this] {
            // The delay keeps the worker busy while the test goes straight on to attachLayout; the
            // flag is set only after it, so a set-up that did not wait would see false.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            listMade_.store(true);
        });
    }
    void onSetup() override { listSeenAtSetup = listMade_.load(); }
    bool listSeenAtSetup = false;

private:
    // Atomic because onSetup reads it on another thread: a set-up that came too early then shows
    // up as a plain false and not as a data race on the flag.
    std::atomic<bool> listMade_{false};
};

TEST_F(ListWorkers, SetUpWaitsForTheWorker)
{
    SlowListMenu page;
    tvn::gui::GuiMenu* layout = load("slowlist", layoutOf(""));
    page.storeLayout(layout);
    page.onLoaded();
    // No join before this on purpose: attachLayout itself has to block until the worker is done,
    // and only then run onSetup.
    page.attachLayout(layout);
    EXPECT_TRUE(page.listSeenAtSetup);
    EXPECT_EQ(page.finishWorker(), 1);
    // The page gives up the layout before the fixture drops its reference in TearDown.
    page.onTerm();
    page.releaseLayout();
}

} // namespace
} // namespace dravel::test::menus::listworkers
