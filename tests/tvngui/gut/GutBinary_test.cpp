/*
 * Builds binary layout images in memory, loads them through a document and checks the flattened
 * entries, their texts and the returned code. The fixture stores each image under one fixed name,
 * so a test can load several in turn into the same document. Malformed input mostly comes from
 * building a valid image and overwriting single fields at computed offsets, which leaves the rest
 * intact. Those offsets rest on a 32-byte header followed by the root record, so a change of the
 * record layout must be carried into them.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapturingSink.h"
#include "../GutTestFiles.h"
#include "../../../tvngui/src/gut/GutDocument.h"

namespace {

using dravel::test::GutbNode;
using dravel::test::gutbNumber;
using dravel::test::gutbParent;
using dravel::test::gutbText;
using dravel::test::GutbWriter;
using dravel::test::ScopedMemoryFiles;
using tvn::gui::GutDocument;
using tvn::gui::GutElement;
using tvn::gui::gutKey;

// Maps a null text to "(null)", since a std::string must not be built from a null pointer. This
// also keeps an element without text apart from one whose text is empty.
std::string text(const GutElement* e)
{
    return e->getText() != nullptr ? e->getText() : "(null)";
}

class GutBinary : public ::testing::Test {
protected:
    // Replaces the image of the previous call and returns the document's load code, 0 on success.
    int load(const std::string& image)
    {
        files.access.files["a.gutb"] = image;
        return doc.load("a.gutb", true);
    }
    // Declared before the document, so it is constructed first and destroyed last.
    ScopedMemoryFiles files;
    GutDocument doc;
};

TEST_F(GutBinary, TreeFlattensInPreOrderWithTextsAndAttributes)
{
    // The third argument comes back below as the attribute "xsi:type" with the value "Text"; the
    // other Label has none and so no attributes.
    GutbNode typed = gutbText("Label", "hello", "Text");
    const GutbNode root = gutbParent(
        "Menu",
        {typed, gutbParent("Group", {gutbNumber("Flag", 2, 0, false, 0), gutbNumber("Color", 5, 2, false, 0x00FF00)}),
         gutbNumber("Raw", 3, 1, false, 7), gutbText("Label", "again")});
    ASSERT_EQ(load(GutbWriter().build(root)), 0);
    ASSERT_EQ(doc.getKind(), 2);

    const GutElement* e = doc.getFirstEntry();
    struct Expected {
        const char* name;
        const char* text;
        // Distance in entries to the next sibling, 0 for the last one. Group is entry 2 with two
        // descendants, so its sibling Raw is 3 further on, at entry 5.
        std::uint32_t sibling;
        // 1 when there are children, because in pre-order the first child directly follows its
        // parent; otherwise 0.
        std::uint8_t child;
    };
    const Expected expected[] = {{"Menu", "(null)", 0, 1}, {"Label", "hello", 1, 0},  {"Group", "(null)", 3, 1},
                                 {"Flag", "false", 1, 0},  {"Color", "00FF00", 0, 0}, {"Raw", "(null)", 1, 0},
                                 {"Label", "again", 0, 0}};
    for (const Expected& x : expected) {
        SCOPED_TRACE(x.name);
        EXPECT_STREQ(e->getName(), x.name);
        EXPECT_EQ(text(e), x.text);
        EXPECT_EQ(e->getSiblingDistance(), x.sibling);
        EXPECT_EQ(e->getFirstChildDistance(), x.child);
        EXPECT_EQ(e->getNameKey(), gutKey(x.name));
        // Also covers entries without text, whose key is that of a null pointer.
        EXPECT_EQ(e->getValueKey(), gutKey(e->getText()));
        EXPECT_EQ(e->getXmlElement(), nullptr);
        ++e;
    }
    const GutElement* first = doc.getFirstEntry();
    // The search hops over siblings: Label at 1, Group at 2, then 3 further to Raw at 5. Group's
    // children are skipped.
    EXPECT_EQ(first->findChild(gutKey("Raw")), first + 5);
    EXPECT_EQ(first->findChild(gutKey("Raw"))->getValueKey(), 0u);
    const GutElement* label = first->findChild(gutKey("Label"));
    // The search begins after the element itself, so Label at 1 finds the one at 6, and that one
    // finds nothing.
    EXPECT_EQ(label->findNextSibling(gutKey("Label")), first + 6);
    EXPECT_EQ((first + 6)->findNextSibling(gutKey("Label")), nullptr);

    const tvn::gui::GutAttribute* attribute = label->getAttributes();
    ASSERT_NE(attribute, nullptr);
    EXPECT_STREQ(attribute->getName(), "xsi:type");
    EXPECT_STREQ(attribute->getValue(), "Text");
    EXPECT_EQ(attribute->getNext(), nullptr);
    EXPECT_EQ((first + 6)->getAttributes(), nullptr);
    EXPECT_EQ(doc.findRoot(gutKey("Menu")), first);
}

TEST_F(GutBinary, NumbersByWidthSignAndKind)
{
    struct Case {
        std::uint32_t kind;
        std::uint32_t width;
        bool isSigned;
        std::uint32_t raw;
        const char* text;
    };
    // Width codes 0, 1 and 2 stand for 1, 2 and 4 bytes: 0x80 at code 0 is -128 signed and 128
    // unsigned. At code 2 the sign flag makes no difference, so 0xFFFFFFFF reads -1 even as
    // unsigned. Kind 5 is padded to six hex digits, and the unknown kind 9 gives an empty text,
    // not null.
    const Case cases[] = {
        {4, 1, true, 0xFFFF, "-1"},        {4, 1, false, 0xFFFF, "65535"},  {4, 0, true, 0x80, "-128"},
        {4, 0, false, 0x80, "128"},        {4, 2, false, 0xFFFFFFFF, "-1"}, {2, 0, false, 3, "true"},
        {5, 2, false, 0xABCDEF, "ABCDEF"}, {5, 0, false, 0x12, "000012"},   {9, 0, false, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(load(GutbWriter().build(gutbParent("R", {gutbNumber("N", c.kind, c.width, c.isSigned, c.raw)}))), 0);
        EXPECT_EQ(text(doc.getFirstEntry() + 1), c.text);
    }
    // Width codes 3-7 on a value read the number 0 without touching a table.
    std::string image = GutbWriter().build(gutbParent("R", {gutbNumber("N", 4, 0, false, 9)}));
    const std::size_t child = 32 + 10; // root record: 8 bytes, count, one offset
    // The 16-bit field at offset 6 of a record holds the kind in its low bits and the width code
    // from bit 4 up, here kind 4 with code 5.
    GutbWriter::set(image, child + 6, 4 | (5 << 4), 2);
    // An index far outside the image, so a table read through it could not go unnoticed.
    GutbWriter::set(image, child + 8, 0xFFFFFFF0);
    ASSERT_EQ(load(image), 0);
    EXPECT_EQ(text(doc.getFirstEntry() + 1), "0");
}

TEST_F(GutBinary, WideChildListsAndBadWidthCode)
{
    // The last argument is the width code of the parent's own child list; R keeps code 0, with a
    // one-byte count and one-byte offsets.
    const GutbNode root =
        gutbParent("R", {gutbParent("A", {gutbText("X", "x")}, 1), gutbParent("B", {gutbText("Y", "y")}, 2)});
    std::string image = GutbWriter().build(root);
    ASSERT_EQ(load(image), 0);
    EXPECT_EQ(doc.getFirstEntry()->findChild(gutKey("B"))->findChild(gutKey("Y"))->getValueKey(), gutKey("y"));

    // Child list A gets width code 3: logged, no children, loading goes on.
    const std::size_t a = 32 + 8 + 1 + 2;
    // Confirms that the computed offset hits A's width code, 1 shifted to 0x10, before it is
    // overwritten.
    ASSERT_EQ(image.substr(a + 6, 1), std::string(1, 0x10));
    GutbWriter::set(image, a + 6, 3 << 4, 2);
    dravel::test::CapturingSink sink;
    ASSERT_EQ(load(image), 0);
    EXPECT_TRUE(sink.contains("[tvngui] 不正なgutファイルです。[name=A,type2=3]"));
    const GutElement* first = doc.getFirstEntry();
    // A stays in the tree as a leaf, and its sibling link still leads to B.
    EXPECT_EQ(first->findChild(gutKey("A"))->getFirstChild(), nullptr);
    EXPECT_EQ(first->findChild(gutKey("A"))->getNextSibling(), first->findChild(gutKey("B")));
}

TEST_F(GutBinary, HeaderChecks)
{
    const std::string valid = GutbWriter().build(gutbText("R", "v"));
    std::string gutc = valid;
    gutc.replace(0, 4, "GUTC");
    std::string wrongMagic = valid;
    wrongMagic.replace(0, 4, "GUTX");
    std::string wrongSize = valid;
    // Bytes 4 to 7 hold the size of the whole file, which must match exactly.
    GutbWriter::set(wrongSize, 4, static_cast<std::uint32_t>(valid.size() + 4));
    std::string stored40(36, '\0');
    stored40.replace(0, 4, "GUTL");
    GutbWriter::set(stored40, 4, 40);
    // The stored size is right here, so the image is refused for being shorter than the 32-byte
    // header.
    std::string short28(28, '\0');
    short28.replace(0, 4, "GUTL");
    GutbWriter::set(short28, 4, 28);

    const struct {
        const char* what;
        std::string image;
        int code;
    } cases[] = {
        {"GUTC", gutc, 0},
        {"wrong magic", wrongMagic, 5},
        {"stored size differs", wrongSize, 5},
        {"36 bytes saying 40", stored40, 5},
        {"34 bytes", std::string(34, 'G'), 15},
        {"28 bytes", short28, 5},
        // The file layer opens no empty file.
        {"empty", std::string(), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(load(c.image), c.code);
        // The document is reused, so this also shows that a failed load drops the tree of the
        // successful one before it.
        EXPECT_EQ(doc.getFirstEntry() != nullptr, c.code == 0);
    }
}

// Offsets of the tree whose fields are corrupted below: root record at 32
// (child list of width 0 with one child at distance 10), child record at 42.
TEST_F(GutBinary, OffsetsOutsideRefused)
{
    const std::string valid = GutbWriter().build(gutbParent("R", {gutbNumber("N", 4, 1, false, 1)}));
    const std::size_t child = 42;
    const auto size = static_cast<std::uint32_t>(valid.size());
    // Each case breaks one field. A child offset counts from the start of its parent's record, so
    // 0 would make the root its own child and the nesting endless.
    const struct {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        // Number of bytes to write; 0 selects the string offset case, whose position depends on
        // the built image.
        int width;
    } cases[] = {
        {"string table past the end", 16, size, 4},
        {"string offset past the end", 0, 0, 0}, // patched below
        {"name string number", 32 + 2, 0x7FFF, 2},
        {"type string number", child + 4, 0x7FFF, 2},
        {"value index", child + 8, 0x40000000, 4},
        {"16-bit table offset", 24, 0xFFFFFFFE, 4},
        {"child offset", 32 + 9, 0xF0, 1},
        {"child count beyond the record", 32 + 8, 0xFF, 1},
        {"child offset pointing at its parent", 32 + 9, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string image = valid;
        if (c.width == 0) {
            // The name "R" (string 1) starts at the very end of the image.
            std::uint32_t table = 0;
            std::memcpy(&table, valid.data() + 16, 4);
            // String offsets are four bytes each and count from the start of the table, so entry 1
            // lies at table + 4 and size - table is the first byte past the image.
            GutbWriter::set(image, table + 4, size - table);
        } else {
            GutbWriter::set(image, c.at, c.value, c.width);
        }
        EXPECT_EQ(load(image), 5);
        EXPECT_EQ(doc.getFirstEntry(), nullptr);
        EXPECT_EQ(doc.findRoot(gutKey("R")), nullptr);
    }
}

TEST_F(GutBinary, MoreRecordsThanTheCountRefused)
{
    const GutbNode root = gutbParent("R", {gutbText("A", "a"), gutbText("B", "b")});
    // The second argument replaces the stored entry count: 2 for a tree of three records.
    EXPECT_EQ(load(GutbWriter().build(root, 2)), 5);
    EXPECT_EQ(doc.getFirstEntry(), nullptr);
    // A count above the records leaves unfilled entries behind the tree.
    ASSERT_EQ(load(GutbWriter().build(root, 4)), 0);
    // Entry 2 is B, the last record; entry 3 was counted but never filled and keeps kind 0.
    EXPECT_EQ((doc.getFirstEntry() + 2)->getKind(), 2);
    EXPECT_EQ((doc.getFirstEntry() + 3)->getKind(), 0);
    // A count no file of that size can hold is refused before allocating.
    EXPECT_EQ(load(GutbWriter().build(root, 0x7FFFFFFF)), 5);
}

} // namespace
