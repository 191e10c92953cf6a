/*
 * Checks how a layout document chooses a file for a name, reads it as XML or binary, and offers
 * its elements as one flat pre-order array searched by CRC keys. Each test puts files into memory
 * before loading, then looks at the load code, the kind (1 for XML, 2 for binary, 0 when nothing
 * was taken) and the entries. The last tests cover names refused before any file is opened and the
 * limit on the number of entries.
 */
#include "../../../tvngui/src/gut/GutDocument.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

#include "CapturingSink.h"
#include "../GutTestFiles.h"
#include "orlet/OlCrc32.h"

namespace {

using dravel::test::gutbText;
using dravel::test::GutbWriter;
using dravel::test::ScopedMemoryFiles;
using tvn::gui::GutDocument;
using tvn::gui::GutElement;
using tvn::gui::gutKey;

// Seven elements under two roots, Menu and Second; the declaration and the comment add no entries.
// The text of Name has outer and inner spaces and an entity, to show that only the entity is
// changed.
const char kLayout[] = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- a comment is not an element -->
<Menu a="1" b="two">
  <Name>  spaced  &amp; kept </Name>
  <Group><Item>x</Item><Item xsi:type="Kind">y</Item></Group>
  <Empty/>
</Menu>
<Second>z</Second>)";

TEST(GutDocument, XmlFlattensEveryElementInPreOrder)
{
    ScopedMemoryFiles files;
    files.access.files["m.gut"] = kLayout;
    GutDocument doc;
    ASSERT_EQ(doc.load("m.gut", true), 0);
    ASSERT_EQ(doc.getKind(), 1);

    const GutElement* e = doc.getFirstEntry();
    // Roots are linked like siblings: Menu and its five descendants fill entries 0 to 5, so Second
    // is 6 away. Empty has distance 0 although Second follows it in the array, because it is the
    // last child of Menu.
    const struct {
        const char* name;
        const char* text;
        std::uint32_t sibling;
        std::uint8_t child;
    } expected[] = {{"Menu", nullptr, 6, 1},  {"Name", "  spaced  & kept ", 1, 0},
                    {"Group", nullptr, 3, 1}, {"Item", "x", 1, 0},
                    {"Item", "y", 0, 0},      {"Empty", nullptr, 0, 0},
                    {"Second", "z", 0, 0}};
    for (const auto& x : expected) {
        SCOPED_TRACE(x.name);
        EXPECT_STREQ(e->getName(), x.name);
        // EXPECT_STREQ treats two null pointers as equal but null and "" as different, so elements
        // without text must return null here.
        EXPECT_STREQ(e->getText(), x.text);
        EXPECT_EQ(e->getSiblingDistance(), x.sibling);
        EXPECT_EQ(e->getFirstChildDistance(), x.child);
        EXPECT_EQ(e->getNameKey(), gutKey(x.name));
        EXPECT_EQ(e->getValueKey(), gutKey(x.text));
        ASSERT_NE(e->getXmlElement(), nullptr);
        ++e;
    }

    const GutElement* menu = doc.getFirstEntry();
    EXPECT_EQ(doc.findRoot(gutKey("Second")), menu + 6);
    // Item exists only below Group, and the root search does not descend.
    EXPECT_EQ(doc.findRoot(gutKey("Item")), nullptr);
    const tvn::gui::GutAttribute* a = menu->getAttributes();
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->getName(), "a");
    EXPECT_STREQ(a->getValue(), "1");
    ASSERT_NE(a->getNext(), nullptr);
    EXPECT_STREQ(a->getNext()->getName(), "b");
    EXPECT_STREQ(a->getNext()->getValue(), "two");
    EXPECT_EQ(a->getNext()->getNext(), nullptr);

    const GutElement* item = menu->findChild(gutKey("Group"))->findChild(gutKey("Item"));
    // Group is entry 2, so its first child is entry 3; the second Item follows at 4.
    EXPECT_EQ(item, menu + 3);
    EXPECT_EQ(item->findNextSibling(gutKey("Item")), menu + 4);
    EXPECT_EQ((menu + 4)->findNextSibling(gutKey("Item")), nullptr);
    EXPECT_EQ((menu + 4)->findChild(gutKey("Item")), nullptr);
    EXPECT_STREQ((menu + 4)->getAttributes()->getName(), "xsi:type");
    EXPECT_EQ(menu->findChild(gutKey("Missing")), nullptr);
}

TEST(GutDocument, KeysCompareOnlyTheCrc)
{
    // Yields a name other than "Item" with the same CRC, so the lookup below cannot tell the two
    // apart.
    const std::string twin = dravel::test::forgeCrc("Twin", gutKey("Item"));
    ASSERT_FALSE(twin.empty());
    ASSERT_NE(twin, "Item");
    EXPECT_EQ(gutKey(twin.c_str()), gutKey("Item"));
    EXPECT_EQ(gutKey(""), 0u);
    EXPECT_EQ(gutKey(nullptr), 0u);
    // The standard check value of CRC-32, which pins the polynomial, the start value and the final
    // inversion.
    EXPECT_EQ(gutKey("123456789"), 0xCBF43926u);

    ScopedMemoryFiles files;
    // Binary names may hold any bytes; an XML name could not.
    files.access.files["k.gutb"] =
        GutbWriter().build(dravel::test::gutbParent("R", {gutbText(twin, "first"), gutbText("Item", "second")}));
    GutDocument doc;
    ASSERT_EQ(doc.load("k.gutb", true), 0);
    // The first child with the key wins, whatever its name.
    EXPECT_STREQ(doc.getFirstEntry()->findChild(gutKey("Item"))->getName(), twin.c_str());
}

TEST(GutDocument, GutBeforeGutb)
{
    ScopedMemoryFiles files;
    files.access.files["l.gut"] = "<Xml/>";
    files.access.files["l.gutb"] = GutbWriter().build(gutbText("Bin", "b"));
    GutDocument doc;
    // Without useExtension the ".gutb" in the name is ignored: the stem is tried as .gut first,
    // and that exists.
    ASSERT_EQ(doc.load("l.gutb", false), 0);
    EXPECT_EQ(doc.getKind(), 1);
    EXPECT_STREQ(doc.getFirstEntry()->getName(), "Xml");
    // Named with its extension and present, the binary form is read.
    ASSERT_EQ(doc.load("l.gutb", true), 0);
    EXPECT_EQ(doc.getKind(), 2);
    EXPECT_STREQ(doc.getFirstEntry()->getName(), "Bin");
}

TEST(GutDocument, LoadByNameRules)
{
    const std::string binary = GutbWriter().build(gutbText("Bin", "b"));
    // With useExtension a named file that exists is final: a broken a.gut returns the parser's own
    // error and kind 1, even with a.gutb beside it. A missing a.xml falls back to .gut and then
    // .gutb. Without useExtension only the stem counts, a broken .gut also falls back to .gutb,
    // and the load ends with 3 and kind 0 when neither works.
    const struct {
        const char* what;
        std::map<std::string, std::string> files;
        const char* path;
        bool useExtension;
        int code;
        int kind;
        // Null means that the document must hold no entries after the load.
        const char* root;
    } cases[] = {
        {"xml by extension", {{"d/a.xml", "<X/>"}}, "d/a.xml", true, 0, 1, "X"},
        {"missing xml falls to gut", {{"d/a.gut", "<G/>"}}, "d/a.xml", true, 0, 1, "G"},
        {"missing xml falls to gutb", {{"d/a.gutb", binary}}, "d/a.xml", true, 0, 2, "Bin"},
        {"bad gut falls back to gutb", {{"a.gut", "<broken"}, {"a.gutb", binary}}, "a.gut", false, 0, 2, "Bin"},
        {"bad gut alone", {{"a.gut", "<broken"}}, "a.gut", false, 3, 0, nullptr},
        {"bad gut named",
         {{"a.gut", "<broken"}, {"a.gutb", binary}},
         "a.gut",
         true,
         tinyxml2::XML_ERROR_PARSING_ELEMENT,
         1,
         nullptr},
        {"empty xml does not open", {{"a.gut", ""}}, "a.gut", true, tinyxml2::XML_ERROR_FILE_NOT_FOUND, 1, nullptr},
        {"other extension", {{"a.txt", "<X/>"}, {"a.gut", "<G/>"}}, "a.txt", true, 3, 0, nullptr},
        {"other extension without useExtension", {{"a.gut", "<G/>"}}, "a.txt", false, 0, 1, "G"},
        {"extension is case-sensitive", {{"a.GUT", "<X/>"}}, "a.GUT", true, 3, 0, nullptr},
        {"last dot counts", {{"a.b.gut", "<X/>"}}, "a.b.c", false, 0, 1, "X"},
        {"nothing there", {}, "a.gut", false, 3, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New files and a new document for each case, so a kind or tree left by the case before
        // cannot satisfy the checks.
        ScopedMemoryFiles files;
        files.access.files = c.files;
        GutDocument doc;
        EXPECT_EQ(doc.load(c.path, c.useExtension), c.code);
        EXPECT_EQ(doc.getKind(), c.kind);
        if (c.root != nullptr) {
            ASSERT_NE(doc.findRoot(gutKey(c.root)), nullptr);
        } else {
            EXPECT_EQ(doc.getFirstEntry(), nullptr);
        }
    }
}

// No '.' after the first character, or a name longer than the path buffer
// (it would have been cut into another name).
TEST(GutDocument, NamesRefusedWithoutTouchingFiles)
{
    // The stem alone already fills the buffer, leaving no room for a terminator or an extension.
    const std::string tooLong = std::string(GutDocument::kPathBufferSize, 'a') + ".gut";
    for (const std::string& name : {std::string("noext"), std::string(), std::string(".gut"), tooLong}) {
        // The length tells the cases apart: 5, 0, 4 and the oversized one.
        SCOPED_TRACE(name.size());
        ScopedMemoryFiles files;
        // The file exists under exactly this name, so a result of 3 comes from the name and not
        // from a missing file.
        files.access.files[name] = "<X/>";
        GutDocument doc;
        EXPECT_EQ(doc.load(name.c_str(), true), 3);
        EXPECT_EQ(doc.load(name.c_str(), false), 3);
        EXPECT_EQ(files.access.opens, 0);
        EXPECT_EQ(doc.getKind(), 0);
    }
}

// A layout of more elements than one may hold is refused with an error: an
// XML one before it is parsed (comments, CDATA and declarations hold no
// elements), a binary one by its entry count.
TEST(GutDocument, EntriesBeyondTheLimitRefused)
{
    ScopedMemoryFiles files;
    // Returns XML with exactly the given number of elements. The root L is one of them, so the
    // loop starts at 1: layout(3) holds L and two a. The tags inside the comment and the CDATA
    // section would push the full layout over the limit if they were counted.
    const auto layout = [](std::uint32_t elements) {
        std::string xml = "<?xml version=\"1.0\"?><!-- <a/><a/> --><L>";
        // Each "<a/>" takes 4 bytes, and 32 more leave room for the 20 bytes of the closing part.
        xml.reserve(xml.size() + 4 * elements + 32);
        for (std::uint32_t i = 1; i < elements; ++i) xml += "<a/>";
        return xml + "<![CDATA[<b/>]]></L>";
    };
    files.access.files["full.gut"] = layout(GutDocument::kMaxEntries);
    files.access.files["over.gut"] = layout(GutDocument::kMaxEntries + 1);
    GutDocument doc;
    ASSERT_EQ(doc.load("full.gut", true), GutDocument::kSuccess);
    // L is the only root, so it has no sibling however many children follow it.
    EXPECT_EQ(doc.getFirstEntry()->getSiblingDistance(), 0u);
    // Created after the full layout has loaded, so the message below belongs to the refused one.
    dravel::test::CapturingSink log;
    EXPECT_EQ(doc.load("over.gut", true), GutDocument::kTooManyEntries);
    EXPECT_EQ(doc.getFirstEntry(), nullptr);
    EXPECT_TRUE(log.contains("[tvngui] over.gut: more than 131072 entries, not loaded"));

    // A binary count past the limit, in a file large enough to hold it.
    std::string image = GutbWriter().build(dravel::test::gutbText("R", "r"), GutDocument::kMaxEntries + 1);
    // At 12 bytes per entry this gives 1572876 bytes for 131073 entries. In a small file the count
    // would be refused as impossible, with a different code, before the limit mattered.
    image.resize(12 * (GutDocument::kMaxEntries + 1));
    // The stored size must follow the resize, or the header check would refuse the image first.
    GutbWriter::set(image, 4, static_cast<std::uint32_t>(image.size()));
    files.access.files["over.gutb"] = image;
    EXPECT_EQ(doc.load("over.gutb", true), GutDocument::kTooManyEntries);
    EXPECT_EQ(doc.getFirstEntry(), nullptr);
}

} // namespace
