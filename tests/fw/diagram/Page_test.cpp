/*
 * Checks how the XML of one page turns into objects and relations: which cells are looked at, what
 * a cell needs to count as a box or an edge, and how its ids, numbers and properties are read.
 * Most tests build a small document, read it with readOnePage and compare what the page then
 * holds. The last test instead plugs its own page kind in through a diagram subclass, to show what
 * happens when a page turns a box down.
 */
#include "dravel/fw/diagram/Page.h"

#include <gtest/gtest.h>

#include "DiagramTestXml.h"

namespace dravel::test::pagereading {
namespace {

using namespace dravel::test::diagramxml;

// Ids come in the order of the page's object list, so a comparison checks the reading order as
// well as which cells were taken.
std::vector<std::string> objectIds(const diagram::Page& page)
{
    std::vector<std::string> ids;
    for (const diagram::Object* object : page.objects()) ids.emplace_back(object->id());
    return ids;
}

TEST(DiagramPage, CandidatesNeverDescend)
{
    // The root cell sits two levels down; cells after it at its level, its
    // parent's level and so on up to the page are read, but nothing inside a
    // candidate, and nothing past the page.
    const char* cell = "<mxCell id=\"%s\" value=\"v\" parent=\"1\"><mxGeometry width=\"1\" height=\"1\"/></mxCell>";
    // Only the first "%s" is replaced, by position, and the text is never used as a printf format.
    // The template must keep that marker, because replacing at a position that was not found
    // throws.
    auto named = [cell](const char* id) {
        std::string text(cell);
        text.replace(text.find("%s"), 2, id);
        return text;
    };
    // The group comes after the root cell at its level, so it is itself looked at, but being no
    // cell it hides inGroup. In the same way obj is taken and hides insideObject. afterRoot and
    // afterModel each follow an ancestor of the root cell inside the page, while afterPage follows
    // the page itself.
    const std::string xml = "<mxfile><diagram name=\"p\"><mxGraphModel><root><mxCell id=\"0\"/>" +
                            ("<group>" + named("inGroup") + "</group>") + named("a") +
                            "<object label=\"o\" id=\"obj\"><mxCell parent=\"1\"><mxGeometry width=\"1\" height=\"1\"/>"
                            "</mxCell>" +
                            named("insideObject") + "</object></root>" + named("afterRoot") + "</mxGraphModel>" +
                            named("afterModel") + "</diagram>" + named("afterPage") + "</mxfile>";
    const auto page = readOnePage(xml);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->rootCell(), nullptr);
    EXPECT_STREQ(page->rootCell()->id, "0");
    EXPECT_EQ(objectIds(*page), (std::vector<std::string>{"a", "obj", "afterRoot", "afterModel"}));
}

TEST(DiagramPage, RootCellIsFirstCellEvenWithoutId)
{
    // A first cell without an id gives no root, but the candidates still
    // follow it.
    const auto page = readOnePage("<mxfile><diagram name=\"p\"><root><mxCell/>" + box("a", 0, 0, 1, 1) +
                                  "</root></diagram></mxfile>");
    ASSERT_NE(page, nullptr);
    // The box after it has an id but is not promoted to root in its place; it stays an ordinary
    // object.
    EXPECT_EQ(page->rootCell(), nullptr);
    EXPECT_EQ(objectIds(*page), (std::vector<std::string>{"a"}));
}

// In object form the id, label and properties come from the outer element, while the parent and
// geometry come from the mxCell inside it.
TEST(DiagramPage, ObjectFormKeepsPropertiesInOrder)
{
    const auto page = readOnePage(onePage(
        "<object label=\"start\" onDecide=\"ChangeView : view = game\" id=\"c\" detail=\"d\">"
        "<mxCell style=\"html=1;\" vertex=\"1\" parent=\"1\"><mxGeometry width=\"4\" height=\"2\"/></mxCell></object>"
        "<mxCell id=\"bare\" value=\"b\" parent=\"1\"><mxGeometry width=\"1\" height=\"1\"/></mxCell>"));
    ASSERT_NE(page, nullptr);
    const diagram::Object* object = page->findObject("c");
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->label(), "start");
    EXPECT_STREQ(object->cell().parent, "1");
    // Bound by reference on purpose: the address is compared with that of a second call below,
    // which a copy would defeat.
    const std::vector<diagram::Property>& properties = object->cell().getProperties();
    // Of the four attributes, label and id are taken out as fields of the cell. The other two keep
    // their written order although id stands between them.
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_STREQ(properties[0].name, "onDecide");
    EXPECT_STREQ(properties[0].value, "ChangeView : view = game");
    EXPECT_STREQ(properties[1].name, "detail");
    EXPECT_EQ(&object->cell().getProperties(), &properties); // built once
    EXPECT_STREQ(object->cell().findProperty("detail"), "d");
    EXPECT_EQ(object->cell().findProperty("label"), nullptr);
    // In the bare form, attributes such as value and parent belong to the cell itself and do not
    // show up as properties.
    EXPECT_TRUE(page->findObject("bare")->cell().getProperties().empty());
}

// A cell is a box when it has an id, a label, a parent and a geometry with width and height. If
// one of the last four is missing it may still be an edge, but an edge also needs a geometry, as
// well as source, target and style.
TEST(DiagramPage, CellsThatDoNotFitAreSkipped)
{
    struct Case {
        const char* what;
        const char* cell;
        std::size_t objects;
        std::size_t relations;
    };
    // The first case has an empty value and is still a box: the attribute has to be present, not
    // filled. The edges name ends "a" and "b" that are not on the page, yet they count as
    // relations; a missing end only means that no link is made.
    const Case cases[] = {
        {"vertex", R"(<mxCell id="x" value="" parent="1"><mxGeometry width="1" height="1"/></mxCell>)", 1, 0},
        {"no id", R"(<mxCell value="v" parent="1"><mxGeometry width="1" height="1"/></mxCell>)", 0, 0},
        {"no geometry", R"(<mxCell id="x" value="v" parent="1" source="a" target="b" style=""/>)", 0, 0},
        {"object without mxCell", R"(<object id="x" label="v"><mxGeometry width="1" height="1"/></object>)", 0, 0},
        {"other element", R"(<cell id="x" value="v" parent="1"><mxGeometry width="1" height="1"/></cell>)", 0, 0},
        {"no text: an edge",
         R"(<mxCell id="x" parent="1" source="a" target="b" style=""><mxGeometry width="1" height="1"/></mxCell>)", 0,
         1},
        {"no height: an edge",
         R"(<mxCell id="x" value="v" parent="1" source="a" target="b" style=""><mxGeometry width="1"/></mxCell>)", 0,
         1},
        {"no parent: an edge",
         R"(<mxCell id="x" value="v" source="a" target="b" style=""><mxGeometry width="1" height="1"/></mxCell>)", 0,
         1},
        {"edge without style", R"(<mxCell id="x" parent="1" source="a" target="b"><mxGeometry/></mxCell>)", 0, 0},
    };
    for (const Case& c : cases) {
        const auto page = readOnePage(onePage(c.cell));
        ASSERT_NE(page, nullptr) << c.what;
        EXPECT_EQ(page->objects().size(), c.objects) << c.what;
        EXPECT_EQ(page->relations().size(), c.relations) << c.what;
    }
}

// Numbers are read as far as they form an integer and the rest is ignored: "10.75" gives 10 and
// "-3px" gives -3. Text with no leading number gives 0.
TEST(DiagramPage, GeometryReadsLeadingIntegers)
{
    const auto page = readOnePage(onePage(
        R"(<mxCell id="a" value="a" parent="1"><mxGeometry x="10.75" width="12.5" height="-3px"/></mxCell>)"
        R"(<mxCell id="b" value="b" parent="1"><mxGeometry x="abc" y="99999999999" width="" height="7"/></mxCell>)"));
    ASSERT_NE(page, nullptr);
    const diagram::Object* a = page->findObject("a");
    EXPECT_EQ(a->x(), 10);
    EXPECT_EQ(a->y(), 0); // missing
    EXPECT_EQ(a->width(), 12);
    EXPECT_EQ(a->height(), -3);
    const diagram::Object* b = page->findObject("b");
    EXPECT_EQ(b->x(), 0);
    // A value too large for an int stops at the largest one instead of wrapping round.
    EXPECT_EQ(b->y(), 2147483647);
    // An empty width reads as 0 but still counts as present, so b remains a box.
    EXPECT_EQ(b->width(), 0);
}

// The list keeps all boxes while the map keeps one per id, so the two sizes differ when an id is
// repeated.
TEST(DiagramPage, RepeatedIdKeepsFirstInMap)
{
    const auto page = readOnePage(onePage(box("a", 1, 0, 1, 1) + box("a", 2, 0, 1, 1) + box("b", 3, 0, 1, 1)));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->objects().size(), 3u);
    EXPECT_EQ(page->objectsById().size(), 2u);
    EXPECT_EQ(page->findObject("a"), page->objects()[0]);
    // The index is the position in the list, repeated ids included, so it can be used to address
    // objects() directly.
    for (std::size_t i = 0; i < page->objects().size(); ++i) EXPECT_EQ(page->objects()[i]->index(), i);
    EXPECT_EQ(page->objects()[1]->x(), 2); // the second stays valid
}

// A page kind that wants no box without text: such a cell is tried as an
// edge, as the editor writes edges (`value=""`, a geometry with a size).
class TextOnlyPage : public diagram::Page {
public:
    using diagram::Page::Page;

protected:
    std::shared_ptr<diagram::Object> createObject(diagram::RegexCache& cache,
                                                  const diagram::ObjectRecord& record) override
    {
        // Returning null refuses the box, after which the reader tries the same cell as an edge.
        // Cells with text go on to the base class and are built as usual.
        return record.label[0] != '\0' ? diagram::Page::createObject(cache, record) : nullptr;
    }
};

// A page kind is chosen by the diagram, so this subclass exists only to hand out TextOnlyPage for
// each page that is read.
class TextOnlyDiagram : public diagram::Diagram {
protected:
    std::shared_ptr<diagram::Page> createPage(diagram::RegexCache&, const diagram::PageRecord& record) override
    {
        return std::make_shared<TextOnlyPage>(record);
    }
};

TEST(DiagramPage, RefusedVertexIsTriedAsEdge)
{
    // Cell e has everything a box needs, with an empty value and a size of 50 by 50, so a plain
    // page would list it as a third object. It also has source, target and style, which lets it
    // succeed as an edge once refused.
    const std::string xml =
        onePage(box("a", 0, 0, 10, 10) + box("b", 100, 0, 10, 10) +
                R"(<mxCell id="e" value="" edge="1" parent="1" source="a" target="b" style="html=1;">)"
                R"(<mxGeometry width="50" height="50" relative="1" as="geometry"/></mxCell>)");
    diagram::RegexCache cache;
    // parse is called directly because readDiagram creates a plain Diagram; the factory passed
    // here is what brings the subclass in.
    const auto read =
        diagram::Diagram::parse(cache, xml.data(), xml.size(), [] { return std::make_shared<TextOnlyDiagram>(); });
    ASSERT_NE(read, nullptr);
    const diagram::Page& page = *read->pages().at(0);
    EXPECT_EQ(page.objects().size(), 2u);
    ASSERT_EQ(page.relations().size(), 1u);
    // The refused cell becomes a full edge: it also makes the link between its two boxes.
    ASSERT_EQ(page.findObject("a")->links().size(), 1u);
    EXPECT_EQ(page.findObject("a")->links()[0].target, page.findObject("b"));
}

} // namespace
} // namespace dravel::test::pagereading
