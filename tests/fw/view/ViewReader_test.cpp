// The view reader's size: its work grows with the boxes whatever shape their
// parent chains take, and a definition of more cells than one may hold is
// refused with an error before anything is built from it.
#include <gtest/gtest.h>

#include <string>

#include "CapturingSink.h"
#include "ViewTestXml.h"
#include "dravel/fw/diagram/Diagram.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/View.h"

namespace dravel::fw::view {
namespace {

using test::viewxml::box;
using test::viewxml::document;
using test::viewxml::page;

// Each box one to the right of its parent: the last sits as far right as
// the chain is long.
std::string chain(const std::string& prefix, const std::string& first, int length, const std::string& labels)
{
    std::string boxes;
    std::string parent = first;
    for (int i = 0; i < length; ++i) {
        const std::string id = prefix + std::to_string(i);
        boxes += box(id, labels.empty() ? id : labels, parent, 1, 0);
        parent = id;
    }
    return boxes;
}

TEST(ViewReader, ParentChainLinear)
{
    constexpr int kLength = 2000;
    // A chain of view nodes and one of components under a widget.
    const std::string xml = document({
        page("@views", box("v", "v") + chain("t", "1", kLength, "")),
        page("v@view", box("f", "f@frame") + box("l", "l@layer", "f") + box("w", "w@widget", "l") +
                           chain("c", "w", kLength, "part")),
    });
    const auto config = test::viewxml::readConfig(xml);
    ASSERT_NE(config, nullptr);
    for (const auto& page : config->pages()) {
        SCOPED_TRACE(page->name());
        EXPECT_LE(page->linkSteps(), 3 * page->objects().size()) << "a bounded number of steps per box";
    }
    const diagram::Object* lastNode = config->tree()->findObject("t" + std::to_string(kLength - 1));
    ASSERT_NE(lastNode, nullptr);
    EXPECT_EQ(lastNode->absolutePosition().x, kLength);
    const ViewDetailData* detail = config->findDetail("v");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->components().at("c" + std::to_string(kLength - 1))->absolutePosition().x, kLength);

    // The views build from it: every component of the chain is made.
    ViewBuilder::ViewTable table;
    ViewBuilder builder({}, table);
    builder.buildViews(*config);
    EXPECT_EQ(table.at("v")->components().size(), static_cast<std::size_t>(kLength));
}

TEST(ViewReader, OverLimitRefused)
{
    // The page's two root cells, the root view and bare cells up to `cells`.
    const auto definition = [](std::size_t cells) {
        std::string bare;
        for (std::size_t i = 3; i < cells; ++i) bare += "<mxCell id=\"b" + std::to_string(i) + "\"/>";
        return document({page("@views", box("tvnview", "tvnview") + bare)});
    };
    test::CapturingSink sink;
    EXPECT_NE(test::viewxml::readConfig(definition(diagram::Diagram::kMaxCells)), nullptr);
    EXPECT_TRUE(sink.texts().empty());
    EXPECT_EQ(test::viewxml::readConfig(definition(diagram::Diagram::kMaxCells + 1)), nullptr);
    EXPECT_TRUE(sink.contains("<Diagram::parse> more than 8192 cells: the document is not read"));
}

} // namespace
} // namespace dravel::fw::view
