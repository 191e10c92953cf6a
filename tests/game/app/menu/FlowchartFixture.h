/*
 * Stands up a working flowchart menu for each test. SetUp() builds the manager and the layout and
 * hands the layout to the menu, load() waits for the worker's walk to end, and open() saves scene
 * titles and attaches the layout so the chart is set up from them. Tests call load() before
 * open(); nodes added or moved for a test come before load(), so that the walk meets them. The
 * lookup helpers then read the result by node name and pass a missing node on as null.
 */
#pragma once
// The flowchart over the generator's small chart (days 0 to 3): both
// game-data roots, a TIMELINE_DATA row per scene of those days (status 0,
// "00day_0route_05" 30) and the chart walked by the menu's worker.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../../../../tvngui/src/collision/CollisionNode.h"
#include "../../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../gamedata/InstalledTable.h"
#include "FileBytes.h"
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/gamedata/GameNames.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuFlowchart.h"
#include "game/app/timeline/FlowSceneOrder.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"

namespace dravel::test::menus::flowchart {

namespace menu = mirel::app::menu;
namespace gamedata = mirel::app::gamedata;
using tvn::gui::GuiNode;

inline std::string smallChartRows()
{
    std::string rows = std::string(dravel::epk::autogen::EpkTimelineData::kCanonicalHeader);
    int id = 1;
    for (const std::string_view key : mirel::app::timeline::FLOW_SCENE_ORDER) {
        // Text comparison is enough because the day is two zero-padded digits: "03" stays, "04"
        // and "10" end the loop. Stopping here relies on the order running by day, as a day 3
        // scene listed after a later day would get no row.
        if (key.substr(0, 2) > "03") {
            break;
        }
        const int status = key == "00day_0route_05" ? 30 : 0;
        const int rowId = id++;
        // The first scene, for example, gives "1::KEY::ks1::t::x::th::d::KEY::0::0::" with its key
        // twice.
        rows += std::to_string(rowId) + "::" + std::string(key) + "::ks" + std::to_string(rowId) +
                "::t::x::th::d::" + std::string(key) + "::0::" + std::to_string(status) + "::\n";
    }
    return rows;
}

// The title of a heroine route's scene (day counted from 1, as the save
// keys count it).
inline std::string routeTitle(int route, int day, int index)
{
    // Day 4 here belongs to the keys that start with "03day". The index is padded to two digits,
    // so 5 ends the title in "-05" and 11 in "-11".
    const auto& routes = gamedata::GameNames::heroineRoutes();
    return std::string(routes[static_cast<std::size_t>(route)].routeWord) + gamedata::GameNames::dayNumeral(day) +
           std::string(gamedata::GameNames::kDayWordEnd) + "-" + (index < 10 ? "0" : "") + std::to_string(index);
}

class FlowchartFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        common_.reset();
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        menu::MenuApi::initialize();
        // The section the tests write their debug switches under, as in "zym2 { ... }".
        dravel::fw::util::DravelConfig::setAppSectionName("zym2");
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
        const Bytes bytes = readBytes(std::string(DRAVEL_FLOWCHART_FIXTURE_DIR) + "/flowchart.gut");
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "flowchart", std::string(bytes.begin(), bytes.end()));
        menu_.storeLayout(layout_.get());
    }
    void TearDown() override
    {
        // The menu holds a plain pointer to the layout, so it lets go before the layout and then
        // the manager are dropped.
        menu_.onTerm();
        menu_.releaseLayout();
        layout_ = MenuRef();
        manager_.reset();
        // Drops any switches a test loaded, which would otherwise reach the next test.
        dravel::fw::util::DravelConfig::unload();
        dravel::fw::util::DravelConfig::setAppSectionName("");
        menu::MenuApi::initialize();
        // The roots are members of this fixture; leaving them set would keep pointers to destroyed
        // objects.
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }
    // The worker's walk, joined as the frames join it (with a bound).
    void load()
    {
        menu_.onLoaded();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (menu_.finishWorker() == 0) {
            // A failed assertion returns from load() only; the test body goes on after it.
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the walk did not end";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void open(const std::vector<std::string>& titles)
    {
        for (const std::string& title : titles) {
            // Titles add up over several calls, so a test that wants a fresh set clears the map
            // first.
            common_.system.contextsavemap[title] = "";
        }
        menu_.attachLayout(layout_.get());
    }
    GuiNode* node(const char* name) const { return menu_.findChild(name); }
    static GuiNode* below(GuiNode* parent, const char* name)
    {
        return parent != nullptr ? mirel::app::view::layoutnodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
    }
    // False for a missing node as well as a hidden one.
    static bool shown(GuiNode* node) { return node != nullptr && node->isVisibleIgnoringParent(); }
    // A button of `key` added to the chart before the walk.
    GuiNode* addScene(const char* key, float x, float y)
    {
        GuiNode* button = node("flw_data")->addButtonChild(false, x, y, 64.0f, 40.0f);
        button->setName(orlet::OlQID(key));
        return button;
    }

    // A plain node (no button) of that name added to the chart.
    GuiNode* addNode(const char* name)
    {
        GuiNode* added = node("flw_data")->addCollisionChild(0.0f, 0.0f, 8.0f, 4.0f);
        added->setName(orlet::OlQID(name));
        return added;
    }

    // Declared first, so the rows are installed before the other members exist and outlive the
    // menu, which is destroyed first.
    resident::InstalledTable timeline_{"timeline_data", &gamedata::ResidentEpkPacks::timelineData, smallChartRows()};
    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
    menu::MenuFlowchart menu_;
};

} // namespace dravel::test::menus::flowchart
