#include "dravel/fw/diagram/Diagram.h"

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "DiagramTestXml.h"

namespace dravel::test::diagramfile {
namespace {

using namespace dravel::test::diagramxml;

std::vector<std::string> pageNames(const diagram::Diagram& read)
{
    std::vector<std::string> names;
    for (const auto& page : read.pages()) names.push_back(page->name());
    return names;
}

TEST(DiagramFile, EveryDiagramElementIsOnePage)
{
    // Pages anywhere in the document, in document order; a `diagram` inside
    // a page is no page of its own, and a page without a name has the empty
    // name.
    const auto read = readDiagram(R"(<any><diagram name="first"><diagram name="inner"/></diagram>)"
                                  R"(<deep><er><diagram name="second"/></er></deep><diagram/></any>)");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(pageNames(*read), (std::vector<std::string>{"first", "second", ""}));
}

TEST(DiagramFile, CompressedPageIsEmpty)
{
    const auto read = readDiagram(R"(<mxfile><diagram name="@views">7VhNb5tAEP01HCsBC9g5x</diagram></mxfile>)");
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->pages().size(), 1u);
    EXPECT_EQ(read->pages()[0]->rootCell(), nullptr);
    EXPECT_TRUE(read->pages()[0]->objects().empty());
    EXPECT_TRUE(read->pages()[0]->relations().empty());
}

TEST(DiagramFile, NoDiagramWithoutXmlOrFactory)
{
    EXPECT_EQ(readDiagram("<mxfile><diagram name=\"p\">"), nullptr); // cut
    EXPECT_EQ(readDiagram(""), nullptr);
    diagram::RegexCache cache;
    const std::string xml = onePage("");
    EXPECT_EQ(diagram::Diagram::parse(cache, xml.data(), xml.size(), [] { return nullptr; }), nullptr);
}

TEST(DiagramFile, EditorFormReads)
{
    // Written by the editor: cells "0" and "1", html styles, "&#xa;" in
    // labels, object-form cells and edges with an empty value.
    const auto read = readDiagram(readFixture("view/editor_form.xml"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(pageNames(*read), (std::vector<std::string>{"@views", "title@view"}));

    const diagram::Page& tree = *read->pages()[0];
    EXPECT_STREQ(tree.rootCell()->id, "0");
    const diagram::Object* title = tree.findObject("Vw8nHk2p-2");
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->label(), "title\nscreen");
    EXPECT_STREQ(title->cell().findProperty("detail"), "title");
    // An orthogonal edge leaving the bottom of its source.
    const diagram::Object* root = tree.findObject("Vw8nHk2p-1");
    ASSERT_EQ(root->links().size(), 1u);
    EXPECT_EQ(root->links()[0].target, title);
    EXPECT_EQ(root->links()[0].dx, 0.0f);
    EXPECT_EQ(root->links()[0].dy, 1.0f);

    const diagram::Page& detail = *read->pages()[1];
    ASSERT_NE(detail.rootCell(), nullptr);
    EXPECT_STREQ(detail.rootCell()->findProperty("onEnter"), "PlaySe : button = decide");
    const diagram::Object* start = detail.findObject("Tt5-4");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->absolutePosition().x, 100); // 40 + 20 + 20 + 20
    EXPECT_EQ(start->absolutePosition().y, 100);
    EXPECT_STREQ(detail.findObject("Tt5-5")->label(), "load\ngame");
}

} // namespace
} // namespace dravel::test::diagramfile
