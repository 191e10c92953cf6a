// The flowchart's chart: its names taken apart (table of cases), the
// compiled-in tables against the story's scene list, and the worker's walk
// of the generator's small chart into scene records, branch slots and
// links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "CapturingSink.h"
#include "FlowchartFixture.h"
#include "game/app/menu/FlowchartKeys.h"
#include "game/app/menu/FlowchartNearest.h"
#include "game/app/menu/FlowchartTables.h"

namespace dravel::test::menus::flowchart {
namespace {

namespace flowkeys = mirel::app::menu::flowkeys;
namespace flowtables = mirel::app::menu::flowtables;
using Entry = menu::MenuFlowchart::SceneEntry;

// Plain string checks that need neither layout nor menu. The same helpers are used further down to
// check the compiled-in tables, so a failure here makes those results doubtful as well.
TEST(FlowchartKeys, NamesTakenApart)
{
    // A button's number is (route * 32 + day) * 64 + index, so route 2, day 3, index 11 gives 67 *
    // 64 + 11 = 4299, and route 2, day 5, index 3 gives 69 * 64 + 3 = 4419. Parsing and storing
    // are separate: "20day_0route_00" is read correctly, yet its number is -1 although day 20
    // would fit below the factor of 32. An empty name leaves -1 in all three parts, the same value
    // a written "-1day" gives the day.
    struct Case {
        const char* name;
        std::int32_t day, route, index, bit;
    };
    // bit: the scene number of the name as a button's (-1: not stored).
    const Case cases[] = {
        {"03day_2route_11", 3, 2, 11, (2 * 32 + 3) * 64 + 11},
        {"05day_2route_03_0001", 5, 2, 3, 4419},
        {"00day_8route_00", 0, 8, 0, -1},
        {"-1day_0route_00", -1, 0, 0, -1},
        {"99day_9route_99", 99, 9, 99, -1},
        {"20day_0route_00", 20, 0, 0, -1},
        {"", -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        const flowkeys::SceneNumbers scene = flowkeys::parseSceneKey(c.name);
        EXPECT_EQ(scene.day, c.day) << c.name;
        EXPECT_EQ(scene.route, c.route) << c.name;
        EXPECT_EQ(scene.index, c.index) << c.name;
        EXPECT_EQ(flowkeys::sceneNumberOfName(c.name), c.bit) << c.name;
    }
    EXPECT_EQ(flowkeys::sceneNumberOfName("br12"), -1) << "no day_ and route_";
    EXPECT_EQ(flowkeys::decimalPrefix("99999999999", 0), 2147483647) << "held at the 32-bit bound";
    // The lower bound is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(flowkeys::decimalPrefix("-99999999999", 0), -2147483647 - 1);
    EXPECT_EQ(flowkeys::decimalPrefix("ab", 5), 0) << "past the end";

    // The key begins with old text and later holds the first call's result, so both outcomes are
    // checked against leftovers: success replaces the text, and a negative route returns false and
    // empties the key.
    orlet::OlQID key("stale");
    EXPECT_TRUE(flowkeys::makeSceneKey({3, 2, 11}, key));
    EXPECT_STREQ(key.c_str(), "03day_2route_11");
    EXPECT_FALSE(flowkeys::makeSceneKey({3, -1, 11}, key));
    EXPECT_STREQ(key.c_str(), "");

    orlet::OlQID from;
    orlet::OlQID to;
    // A link name packs day_route_index twice around a '-', and both halves are written back as
    // full scene keys. The second call reuses the two filled strings, so finding them empty shows
    // that a failed split clears its outputs.
    flowkeys::splitLinkName("11_0_13-11_0_00", from, to);
    EXPECT_STREQ(from.c_str(), "11day_0route_13");
    EXPECT_STREQ(to.c_str(), "11day_0route_00");
    flowkeys::splitLinkName("11_0_1311_0_00", from, to);
    EXPECT_STREQ(from.c_str(), "") << "a link without '-'";
    EXPECT_STREQ(to.c_str(), "");

    // Two shapes pass: "br" with a number, and fifteen characters of the link pattern's length.
    // The check concerns shape alone, as "br999" passes although the branch numbers end at 159,
    // and so do fifteen zeros. Fourteen zeros are one character short, and a letter in the last
    // place fails at the right length.
    for (const char* line : {"br12", "br999", "11_0_13-11_0_00", "000000000000000"}) {
        EXPECT_TRUE(flowkeys::isLineNodeName(line)) << line;
    }
    for (const char* other : {"11_0_13-11_0_0a", "00000000000000", "day_line1", "b"}) {
        EXPECT_FALSE(flowkeys::isLineNodeName(other)) << other;
    }
}

// The generated rows must describe the story's chart: every link joins two
// scenes of the scene list, every branch row names a link, every branch
// number is used; the rows the chart's description fixes stand where it
// puts them.
TEST(FlowchartTables, RowsMatchTheSceneList)
{
    const auto isScene = [](const orlet::OlQID& key) { return mirel::app::timeline::flowSceneIndex(key.c_str()) >= 0; };
    // A set drops repeated names, so comparing its size with the table's count afterwards exposes
    // a link entered twice. It also serves as the lookup for the branch rows below.
    std::set<std::string> links;
    for (const char* name : flowtables::FLOW_LINK_TABLE) {
        orlet::OlQID from;
        orlet::OlQID to;
        flowkeys::splitLinkName(name, from, to);
        EXPECT_TRUE(isScene(from) && isScene(to)) << name;
        links.insert(name);
    }
    EXPECT_EQ(links.size(), flowtables::kLinkCount) << "no link twice";
    EXPECT_STREQ(flowtables::FLOW_LINK_TABLE[0], "00_3_01-00_3_02");
    EXPECT_STREQ(flowtables::FLOW_LINK_TABLE[3], "11_0_00-11_0_02");
    EXPECT_STREQ(flowtables::FLOW_LINK_TABLE.back(), "12_0_08-12_0_16");
    EXPECT_TRUE(links.count("11_0_13-11_0_00") == 1 && links.count("11_0_15-12_0_03") == 1);

    // A branch row has two numbers, with -1 where there is none, and that filler must be erased
    // before counting. With no negative number left, 160 distinct values whose greatest is 159 can
    // only be 0 to 159 without a gap.
    std::set<int> numbers;
    for (const flowtables::BranchRow& row : flowtables::FLOW_BRANCH_TABLE) {
        EXPECT_EQ(links.count(row.link), 1u) << row.link;
        numbers.insert(row.first);
        numbers.insert(row.second);
    }
    numbers.erase(-1);
    EXPECT_EQ(numbers.size(), 160u);
    EXPECT_EQ(*numbers.rbegin(), 159);
    EXPECT_STREQ(flowtables::FLOW_BRANCH_TABLE[4].link, "00_0_03-00_0_04");
    EXPECT_EQ(flowtables::FLOW_BRANCH_TABLE[4].first, 150);

    for (const flowtables::PadLinkRow& row : flowtables::FLOW_PAD_LINK_TABLE) {
        EXPECT_TRUE(isScene(orlet::OlQID(row.scene))) << row.scene;
        // An empty neighbour means the row gives no target in that direction; a filled one has to
        // be a scene of the list.
        for (const char* neighbour : row.neighbours) {
            EXPECT_TRUE(*neighbour == '\0' || isScene(orlet::OlQID(neighbour))) << row.scene << " " << neighbour;
        }
    }
}

using Flowchart = FlowchartFixture;

TEST_F(Flowchart, SceneRecordAndPadOverrides)
{
    // The extra node has to be in place before load(), which builds the records from the nodes it
    // finds. Its key has the right form but is not in the story's list.
    GuiNode* outside = addScene("03day_0route_14", 10.0f, 20.0f);
    load();
    const menu::MenuFlowchart::FlowData& data = menu_.flowData();
    // Records are addressed by route, day, index, while the key text puts the day first: at(2, 3,
    // 11) is "03day_2route_11". Swapping the first two arguments reaches a different scene.
    const Entry* scene = data.at(2, 3, 11);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->registered);
    EXPECT_STREQ(scene->key.c_str(), "03day_2route_11");
    EXPECT_EQ(scene->node, node("03day_2route_11"));
    EXPECT_EQ((std::array<int, 3>{scene->route, scene->day, scene->index}), (std::array<int, 3>{2, 3, 11}));
    EXPECT_GE(data.maxRoute(), 3) << "the prologue's band";
    EXPECT_GE(data.maxDay(2), 3);
    EXPECT_GE(data.maxIndex(2, 3), 11);
    EXPECT_TRUE(scene->hasPadOverride);
    EXPECT_EQ(scene->padOverride[0], data.at(0, 3, 0)) << "up";
    EXPECT_EQ(scene->padOverride[1], nullptr) << "down";
    EXPECT_EQ(scene->padOverride[2], data.at(0, 2, 12)) << "left";
    EXPECT_EQ(scene->padOverride[3], data.at(2, 3, 0)) << "right";
    EXPECT_FALSE(data.at(0, 3, 0)->hasPadOverride);
    EXPECT_EQ(scene->orderIndex, mirel::app::timeline::flowSceneIndex("03day_2route_11"));
    EXPECT_EQ(data.at(0, 0, 9)->orderIndex, 8) << "the ninth key";
    // The order index counts from 0, as the ninth key having 8 shows. An unlisted key therefore
    // shares the value 0 with the first listed one, and orderIndex alone cannot tell the two
    // apart.
    EXPECT_EQ(data.at(0, 3, 14)->orderIndex, 0) << "a key the list does not hold";
    EXPECT_EQ(data.at(0, 3, 14)->node, outside);

    // Chart units: the centre over the longer side of "flw_data", the lowest
    // bit cleared.
    const GuiNode::Pair chart = node("flw_data")->getSize();
    const float side = std::max(chart[0], chart[1]);
    const GuiNode::Pair position = scene->node->getPosition();
    // Adding 32 to the position gives the node's centre, which is scaled so that the longer chart
    // side equals 65536 units. With a side of 1000 and a position of 103, 135 * 65536 / 1000 is
    // 8847.36, cut to 8847 and then to 8846 by clearing the lowest bit.
    EXPECT_EQ(scene->centerX, static_cast<std::int32_t>((position[0] + 32.0f) * 65536.0f / side) & ~1);
    EXPECT_EQ(scene->centerX % 2, 0);

    // Status 30 has no icon; status 0 lists the button's "icon".
    EXPECT_EQ(data.at(0, 0, 5)->iconIndex, -1);
    EXPECT_EQ(scene->iconIndex, 0);
    EXPECT_EQ(std::count(menu_.iconNodes().begin(), menu_.iconNodes().end(), below(scene->node, "icon")), 1);
    EXPECT_EQ(std::count(menu_.iconNodes().begin(), menu_.iconNodes().end(), below(data.at(0, 0, 5)->node, "icon")), 0);
    EXPECT_FALSE(shown(below(scene->node, "img_close")));
    EXPECT_EQ(menu_.nodeByBit((2 * 32 + 3) * 64 + 11), scene->node);

    // Labels grow as the chart shrinks: (1 - s) * max + min - (1 - flw_max_scale),
    // here without UICONST rows (flw_max_scale 0).
    EXPECT_FLOAT_EQ(menu_.labelScale(0.5f, 3.0f, 0.8f), 0.5f * 3.0f + 0.8f - 1.0f);
    EXPECT_FLOAT_EQ(menu_.labelScale(1.0f, 3.0f, 0.8f), 0.8f - 1.0f);
}

TEST_F(Flowchart, BranchAbove159NotStored)
{
    // The sink has to exist before load(), because the message about a rejected branch number is
    // logged while the nodes are being walked.
    const CapturingSink log;
    for (const char* name : {"br160", "br-1", "br99999999999"}) {
        addNode(name);
    }
    // A seventh node of one link: the link holds six.
    for (int n = 0; n < 7; ++n) {
        addNode("01_0_00-01_0_03");
    }
    GuiNode* outside = addScene("99day_9route_99", 0.0f, 0.0f);
    load();
    EXPECT_TRUE(log.contains("brindex < LINE_BRANCH_MAX"));
    // Checking the name in every slot shows that the three rejected nodes neither displaced a
    // stored branch nor left a slot empty.
    for (int n = 0; n < 160; ++n) {
        GuiNode* branch = menu_.branchNode(n);
        ASSERT_NE(branch, nullptr) << n;
        EXPECT_STREQ(branch->getName().c_str(), ("br" + std::to_string(n)).c_str());
    }
    const menu::MenuFlowchart::LinkEntry* crowded = menu_.link("01_0_00-01_0_03");
    ASSERT_NE(crowded, nullptr);
    EXPECT_EQ(crowded->nodeCount, 6);
    EXPECT_EQ(crowded->nodes[0], node("01_0_00-01_0_03")) << "the layout's own line node came first";
    // A link with its line node and its two branch pieces.
    const menu::MenuFlowchart::LinkEntry* branched = menu_.link("01_0_00-01_0_05");
    ASSERT_NE(branched, nullptr);
    EXPECT_EQ(branched->nodeCount, 3);
    // A link keeps its line node in front and the branch pieces behind it, here the pieces
    // numbered 44 and 45.
    EXPECT_EQ(branched->nodes[1], menu_.branchNode(44));
    EXPECT_EQ(branched->nodes[2], menu_.branchNode(45));
    EXPECT_EQ(std::count(menu_.lineNodes().begin(), menu_.lineNodes().end(), node("01_0_00-01_0_05")), 1);

    // The record is dereferenced directly, so it has to exist even though no scene registered it;
    // registered is what separates an unused record from a filled one.
    EXPECT_FALSE(menu_.flowData().at(4, 16, 42)->registered) << "a key past the records is ignored";
    EXPECT_EQ(outside->getName(), orlet::OlQID("99day_9route_99"));
}

TEST_F(Flowchart, NearestEntryTieFirstWins)
{
    GuiNode first;
    GuiNode second;
    GuiNode nearer;
    GuiNode outside;
    GuiNode onEdge;
    first.setSize(10.0f, 10.0f);
    second.setSize(10.0f, 10.0f);
    nearer.setSize(10.0f, 10.0f);
    outside.setSize(10.0f, 10.0f);
    onEdge.setSize(10.0f, 10.0f);
    first.setPosition(15.0f, 45.0f);   // centre (20, 50): 30 from the target
    second.setPosition(75.0f, 45.0f);  // centre (80, 50): 30 from the target
    nearer.setPosition(45.0f, 65.0f);  // centre (50, 70): 20 from it
    outside.setPosition(45.0f, 46.0f); // centre (50, 51), outside the view
    onEdge.setPosition(-5.0f, 45.0f);  // centre (0, 50), on the left edge
    const mirel::app::menu::flownearest::Rect view{0.0f, 0.0f, 100.0f, 50.0f};

    // The second row's centre is 1 away from the target but below the view's bottom edge at 50, so
    // it loses to entries 30 away. Of the two equally distant ones, the entry stepped first must
    // stay.
    mirel::app::menu::flownearest::NearestEntry tie(view, 50.0f, 50.0f);
    for (GuiNode* n : {static_cast<GuiNode*>(nullptr), &outside, &first, &second}) {
        tie.step(n, n);
    }
    EXPECT_EQ(tie.best(), &first);
    // The squared distance sits above ten bits that hold the entry's place in the walk. The null
    // entry is 1, the outside one 2 and the first candidate 3, giving 900 * 1024 + 3 = 921603. The
    // later candidate at the same distance would give 921604, so the smaller key settles the tie.
    EXPECT_EQ(tie.bestKey(), (std::uint64_t{900} << 10) | 3) << "entries without a node count too";

    mirel::app::menu::flownearest::NearestEntry edge(view, 0.0f, 50.0f);
    edge.step(&first, &first);
    edge.step(&onEdge, &onEdge);
    EXPECT_EQ(edge.best(), &onEdge) << "edges count as inside";

    // The target is the centre of the first node itself, which would win at distance 0 if it were
    // not passed as the entry to skip. The other node wins from 60 away.
    mirel::app::menu::flownearest::NearestEntry skipping(view, 20.0f, 50.0f, &first);
    skipping.step(&first, &first);
    skipping.step(&second, &second);
    EXPECT_EQ(skipping.best(), &second) << "the current entry is never picked";

    // A taller view is needed because the nearer node's centre lies at y 70. Its squared distance
    // of 400 beats 900 although it is stepped later, so order matters for ties alone.
    const mirel::app::menu::flownearest::Rect tall{0.0f, 0.0f, 100.0f, 100.0f};
    mirel::app::menu::flownearest::NearestEntry closer(tall, 50.0f, 50.0f);
    closer.step(&first, &first);
    closer.step(&nearer, &nearer);
    EXPECT_EQ(closer.best(), &nearer);
}

} // namespace
} // namespace dravel::test::menus::flowchart
