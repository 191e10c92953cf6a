// What a detail page refuses: objects without a parent of the right kind and
// component parents that would close a cycle; and names that are no valid
// pattern.
#include "dravel/fw/view/ConfigData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "ViewTestXml.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/View.h"
#include "tvn/gui/GuiNames.h"

namespace dravel::fw::view {
namespace {

using test::viewxml::box;
using test::viewxml::document;
using test::viewxml::page;

TEST(ViewConfig, MissingParentsAndComponentCyclesAreRefused)
{
    const std::string xml = document({
        page("@views", box("v", "v")),
        page("v@view", box("f", "f@frame") + box("l", "l@layer", "nowhere") + box("w", "w@widget", "nowhere") +
                           box("self", "self", "self") + box("a", "a", "b") + box("b", "b", "a") +
                           box("c", "c", "nowhere")),
    });
    test::CapturingSink sink;
    const auto config = test::viewxml::readConfig(xml);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(sink.texts(),
              (std::vector<std::string>{
                  "[tvnview] レイヤー \"l\" の親フレームが見つかりませんでした。",
                  "[tvnview] ウィジェット \"w\" の親レイヤーが見つかりませんでした。",
                  "[tvnview] コンポーネント \"b\" の親ウィジェット|コンポーネントが見つかりませんでした。",
                  "[tvnview] コンポーネント \"c\" の親ウィジェット|コンポーネントが見つかりませんでした。",
                  "[tvnview] コンポーネント \"self\" の親ウィジェット|コンポーネントが見つかりませんでした。",
              }));
    const ViewDetailData* detail = config->findDetail("v");
    ASSERT_NE(detail, nullptr);
    const auto& components = detail->components();
    EXPECT_EQ(components.at("a")->parentObject(), components.at("b").get());
    EXPECT_EQ(components.at("b")->parentObject(), nullptr);
    EXPECT_EQ(components.at("self")->parentObject(), nullptr);
    EXPECT_EQ(components.at("a")->absolutePosition().x, 0);

    // Building ends, and nothing unreachable from a widget is built.
    ViewBuilder::ViewTable table;
    ViewBuilder builder({}, table);
    builder.buildViews(*config);
    EXPECT_EQ(table.at("v")->components().size(), 4u);
    EXPECT_TRUE(table.at("v")->findFrame("f")->layers().empty());
}

TEST(ViewConfig, NamesArePatternsOrPlainText)
{
    const std::string longName = "averyveryverylongname";
    // A valid pattern, but nested deeper than a definition name may be.
    const std::string nested = std::string(150, '(') + std::string(150, ')');
    const std::string xml = document({
        page("@views", box("v", "v")),
        page("v@view", box("bad", "[@frame") + box("good", "menu_.*@frame") + box("long", longName + "@layer", "good") +
                           box("huge", nested + "@frame")),
    });
    test::CapturingSink sink;
    const auto table = test::viewxml::buildViews(xml);
    const View& view = *table.at("v");

    const Frame* bad = view.findFrame("[");
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(bad->pattern().isPattern());
    EXPECT_TRUE(bad->pattern().matches("["));
    EXPECT_FALSE(bad->pattern().matches("x"));
    EXPECT_TRUE(sink.contains("[tvnview:/v/[] Name is not a valid pattern; it is compared as plain text."));

    // A name too long to compile safely is plain text as well.
    const Frame* huge = view.findFrame(nested);
    ASSERT_NE(huge, nullptr);
    EXPECT_FALSE(huge->pattern().isPattern());
    EXPECT_TRUE(huge->pattern().matches(nested));
    EXPECT_FALSE(huge->pattern().matches(""));

    const Frame* good = view.findFrame("menu_.*");
    EXPECT_TRUE(good->pattern().matches("menu_title"));
    EXPECT_FALSE(good->pattern().matches("xmenu_title"));

    // A long layer name is matched by its hashed id text.
    const Layer* layer = good->findLayer(longName);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->pattern().matches(tvn::gui::makeQID(longName.c_str(), true).c_str()));
    EXPECT_FALSE(layer->pattern().matches(longName));
}

} // namespace
} // namespace dravel::fw::view
