/*
 * Checks that GUT documents give the same values whether they are loaded from XML or from the
 * binary form, and pins what the readers return for missing, numeric and unparseable values. A
 * test writes its document into in-memory files, loads it through a GutDocument and walks the
 * elements by sibling links in the order they were written. readAll condenses the scalar readers
 * into one text line, so a single expected string serves both forms. Other tests cover readers
 * that gather child values, the shared enum tables, whose users hold and release them, and the
 * hashing of long names into QIDs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "tvn/gui/GuiNames.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "../../../tvngui/src/gut/GutEnumTables.h"

namespace {

using dravel::test::forgeCrc;
using dravel::test::GutbNode;
using dravel::test::gutbNumber;
using dravel::test::gutbParent;
using dravel::test::gutbText;
using dravel::test::GutbWriter;
using dravel::test::ScopedMemoryFiles;
using tvn::gui::GutColorBytes;
using tvn::gui::GutDocument;
using tvn::gui::GutElement;

// No text or number in the tables decodes to these three bytes, so 010203 in a result line means
// the default came back.
constexpr GutColorBytes kDefaultColor{1, 2, 3};

// A document of one root whose children are the given values, in XML.
const GutElement* loadXmlValues(ScopedMemoryFiles& files, GutDocument& doc, const std::vector<std::string>& texts)
{
    std::string xml = "<Root>";
    for (const std::string& text : texts) {
        // An empty text becomes a self-closing element, which is how a test asks for an element
        // with no text at all.
        xml += text.empty() ? "<V/>" : "<V>" + text + "</V>";
    }
    files.access.files["v.gut"] = xml + "</Root>";
    EXPECT_EQ(doc.load("v.gut", true), 0);
    return doc.getFirstEntry()->getFirstChild();
}

// The same in the binary form.
const GutElement* loadBinaryValues(ScopedMemoryFiles& files, GutDocument& doc, std::vector<GutbNode> values)
{
    files.access.files["v.gutb"] = GutbWriter().build(gutbParent("Root", std::move(values), 2));
    EXPECT_EQ(doc.load("v.gutb", true), 0);
    return doc.getFirstEntry()->getFirstChild();
}

// Every scalar reader's result for one element, printed so the two forms can
// be compared and expectations written as one line.
std::string readAll(const GutElement& e)
{
    // The defaults are picked to stand out: -7 or -7.5 in a line means the reader fell back, while
    // text without a number gives 0. The boolean default is true, so b=0 shows that it was
    // overruled.
    const GutColorBytes c = e.getColor(kDefaultColor);
    char line[256];
    std::snprintf(line, sizeof line, "s=%s i=%d f=%g b=%d c=%02x%02x%02x a=%d e=%d ib=%x ic=%d st=%d sh=%d d=%d m=%d",
                  e.getString(), e.getInt(-7), e.getFloat(-7.5f), e.getBool(true), c[0], c[1], c[2], e.getAnchor(-1),
                  e.getEasing(-1), static_cast<unsigned>(e.getInputBits(0)), e.getInputCode(-1), e.getShowHideStyle(-1),
                  e.getTransitionType(-1), e.getDirection(-1), e.getMaskMode());
    return line;
}

TEST(GutReaders, TextsReadTheSameFromBothForms)
{
    // Each row is a text and the line both forms must print for it. Unparseable numbers yield 0
    // and not the caller's default, while unknown words leave the -1 defaults. Colours print low
    // byte first: FF8000 comes out as 00, 80, ff, and FFG stops at the G with 0xFF shifted to
    // 0xFF0, giving f0, 0f, 00.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"true", "s=true i=0 f=0 b=1 c=000000 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0"},
        {"TRUE", "s=TRUE i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0"},
        {" 12.5px", "s= 12.5px i=12 f=12.5 b=0 c=000000 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0"},
        {"00FF00", "s=00FF00 i=0 f=0 b=0 c=00ff00 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0"},
        {"FF8000", "s=FF8000 i=0 f=0 b=0 c=0080ff a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0"},
        {"FFG", "s=FFG i=0 f=0 b=0 c=f00f00 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0"},
        {"#00FF00", "s=#00FF00 i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0"},
        {"0", "s=0 i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0"},
        {"CenterTop", "s=CenterTop i=0 f=0 b=0 c=000000 a=1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0"},
        {"centertop", "s=centertop i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0"},
        // One word, four vocabularies.
        {"None", "s=None i=0 f=0 b=0 c=000000 a=-1 e=0 ib=0 ic=-1 st=100000 sh=-1 d=-1 m=1"},
        {"Smiple", "s=Smiple i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=0 ic=-1 st=1 sh=-1 d=-1 m=0"},
        {"Simple", "s=Simple i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=0 ic=-1 st=1 sh=-1 d=-1 m=0"},
        {"RightToLeft", "s=RightToLeft i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=2 d=2 m=0"},
        {"Wipe", "s=Wipe i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=5 d=-1 m=0"},
        {"ExponentialInOut", "s=ExponentialInOut i=0 f=0 b=0 c=000000 a=-1 e=16 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0"},
        {"L_Left", "s=L_Left i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=8 ic=4 st=-1 sh=-1 d=-1 m=0"},
        // A colour reads hex digits up to the first other letter, shifted: 0xCA0.
        {"Cancel", "s=Cancel i=0 f=0 b=0 c=a00c00 a=-1 e=-1 ib=80000000 ic=-1 st=-1 sh=-1 d=-1 m=0"},
        {"Stick_R_Down", "s=Stick_R_Down i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=8000000 ic=-1 st=-1 sh=-1 d=-1 m=0"},
        {"L_Track", "s=L_Track i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=0 ic=27 st=-1 sh=-1 d=-1 m=0"},
        {"Mouse", "s=Mouse i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=0 ic=32 st=-1 sh=-1 d=-1 m=0"},
        {"Fixed_A", "s=Fixed_A i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=0 ic=48 st=-1 sh=-1 d=-1 m=0"},
        {"B_Left_U", "s=B_Left_U i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=0 ic=55 st=-1 sh=-1 d=-1 m=0"},
        {"TransAlphaOne", "s=TransAlphaOne i=0 f=0 b=0 c=000000 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=4"},
    };
    // Both documents are built from the same table, so one walk can pair their children with the
    // rows.
    std::vector<std::string> texts;
    std::vector<GutbNode> strings;
    for (const auto& c : cases) {
        texts.push_back(c.text);
        strings.push_back(gutbText("V", c.text));
    }
    ScopedMemoryFiles files;
    GutDocument xmlDoc;
    GutDocument binDoc;
    const GutElement* x = loadXmlValues(files, xmlDoc, texts);
    const GutElement* b = loadBinaryValues(files, binDoc, strings);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A document with too few children must stop the test here, before the null element is
        // dereferenced.
        ASSERT_NE(x, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(readAll(*x), c.expected);
        EXPECT_EQ(readAll(*b), c.expected);
        x = x->getNextSibling();
        b = b->getNextSibling();
    }
}

TEST(GutReaders, MissingValuesGiveDefaults)
{
    ScopedMemoryFiles files;
    GutDocument xmlDoc;
    GutDocument binDoc;
    const GutElement* x = loadXmlValues(files, xmlDoc, {""});
    const GutElement* b = loadBinaryValues(files, binDoc, {gutbParent("V", {})});
    // An XML element without text is false whatever the default; a binary
    // element without a value keeps it.
    EXPECT_EQ(readAll(*x), "s= i=-7 f=-7.5 b=0 c=010203 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0");
    EXPECT_EQ(readAll(*b), "s= i=-7 f=-7.5 b=1 c=010203 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0");
    const orlet::OlQID fallback("fallback");
    // With no text to turn into a QID, the fallback comes back as passed, whether or not hashing
    // is asked for.
    EXPECT_EQ(x->getQID(false, fallback), fallback);
    EXPECT_EQ(b->getQID(true, fallback), fallback);
}

TEST(GutReaders, BinaryNumbersReadDirectly)
{
    ScopedMemoryFiles files;
    GutDocument doc;
    // 0xFFFE reads as -2, its value as a signed 16-bit number (65534 - 65536). 0x123456 prints as
    // 123456 but reads as the integer 1193046, which %g rounds to 1.19305e+06, and its colour
    // bytes come low first as 56, 34, 12. The text 255 taken as hex is 0x255, hence 55, 02, 00.
    const GutElement* e = loadBinaryValues(
        files, doc,
        {gutbNumber("Bool", 2, 0, false, 1), gutbNumber("Int", 4, 0, false, 255), gutbNumber("Two", 4, 0, false, 2),
         gutbNumber("Neg", 4, 1, true, 0xFFFE), gutbNumber("Color", 5, 2, false, 0x123456)});
    // Kind 2 prints "true" and reads as 1; kind 4's text 255 reads as hex for a
    // colour; the number 2 is not true; kind 5's text is the colour printed.
    const char* expected[] = {
        "s=true i=1 f=1 b=1 c=000000 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0",
        "s=255 i=255 f=255 b=0 c=550200 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0",
        "s=2 i=2 f=2 b=0 c=020000 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0",
        "s=-2 i=-2 f=-2 b=0 c=000000 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0",
        "s=123456 i=1193046 f=1.19305e+06 b=0 c=563412 a=-1 e=-1 ib=0 ic=-1 st=-1 sh=-1 d=-1 m=0",
    };
    for (const char* line : expected) {
        ASSERT_NE(e, nullptr);
        SCOPED_TRACE(e->getName());
        EXPECT_EQ(readAll(*e), line);
        e = e->getNextSibling();
    }
}

TEST(GutReaders, OrientationAndFlagWordsByKey)
{
    // The layouts name these words; only their keys are fixed.
    const std::string vertical = forgeCrc("V", 0x96A07CBE);
    // An empty result would make the second row test something other than the vertical key.
    ASSERT_FALSE(vertical.empty());
    ScopedMemoryFiles files;
    GutDocument doc;
    const GutElement* e = loadBinaryValues(
        files, doc,
        {gutbText("V", "Horizontal"), gutbText("V", vertical), gutbText("V", "Circle"), gutbText("V", "x")});
    // The argument of isHorizontal is the answer for words that are neither orientation: Circle
    // and x give back what was passed. Horizontal gives true and the vertical word false in both
    // calls, and of these four words only Circle is the flag word.
    const struct {
        bool horizontalOr;  // isHorizontal(true)
        bool horizontalAnd; // isHorizontal(false)
        bool flag;
    } expected[] = {{true, true, false}, {false, false, false}, {true, false, true}, {true, false, false}};
    for (const auto& x : expected) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->isHorizontal(true), x.horizontalOr);
        EXPECT_EQ(e->isHorizontal(false), x.horizontalAnd);
        EXPECT_EQ(e->matchesFlagWord(), x.flag);
        e = e->getNextSibling();
    }
}

TEST(GutReaders, ChildReadersTakeFirstChildrenInOrder)
{
    ScopedMemoryFiles files;
    // Two has fewer children than some readers want, None has none and Rect has one too many. The
    // readers go by position and not by name: getShortRect takes X and Y from Two just as it takes
    // A to D from Rect. 70000 does not fit 16 bits and wraps to 4464 (70000 - 65536).
    files.access.files["c.gut"] =
        "<R><Two><X>1.5</X><Y>-2</Y></Two><None/>"
        "<Rect><A>1</A><B>70000</B><C>-3</C><D>4</D><E>5</E></Rect></R>";
    GutDocument doc;
    ASSERT_EQ(doc.load("c.gut", true), 0);
    const GutElement* two = doc.getFirstEntry()->getFirstChild();
    const GutElement* none = two->getNextSibling();
    const GutElement* rect = none->getNextSibling();

    EXPECT_EQ(two->getVector3(), (tvn::gui::Vector4{1.5f, -2.0f, 0.0f, 1.0f}));
    EXPECT_EQ(two->getVector2(), (tvn::gui::Vector4{1.5f, -2.0f, 0.0f, 1.0f}));
    // A point is made of whole numbers, so 1.5 is cut to 1.
    EXPECT_EQ(two->getPoint(), (tvn::gui::Vector4{1.0f, -2.0f, 0.0f, 1.0f}));
    EXPECT_EQ(two->getIntPair(), (tvn::gui::GutIntPair{1, -2}));
    // An empty size still has 1 in its last two components, where an empty vector has 0 in the
    // third.
    EXPECT_EQ(none->getIntSize(), (tvn::gui::Vector4{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(none->getVector3(), (tvn::gui::Vector4{0.0f, 0.0f, 0.0f, 1.0f}));
    // Four children at most, each kept as 16 bits.
    EXPECT_EQ(rect->getShortRect(), (tvn::gui::GutShortRect{1, static_cast<std::int16_t>(70000), -3, 4}));
    EXPECT_EQ(two->getShortRect(), (tvn::gui::GutShortRect{1, -2, 0, 0}));
}

TEST(GutEnumTables, KeptWhileAnyLoaderHoldsThem)
{
    // Each instance() call takes a hold that a release() gives back. Two are taken here, so the
    // first release leaves the same object in place for current().
    tvn::gui::GutEnumTables* first = tvn::gui::GutEnumTables::instance();
    EXPECT_EQ(tvn::gui::GutEnumTables::instance(), first);
    tvn::gui::GutEnumTables::release();
    EXPECT_EQ(&tvn::gui::GutEnumTables::current(), first);
    EXPECT_EQ(first->find(tvn::gui::GutEnumTable::InputCodes, tvn::gui::gutKey("R_Taack")), 28);
    tvn::gui::GutEnumTables::release();
    // A release without a user left changes nothing.
    tvn::gui::GutEnumTables::release();
    // With the last hold gone, current() still answers lookups.
    EXPECT_EQ(tvn::gui::GutEnumTables::current().find(tvn::gui::GutEnumTable::Anchors, tvn::gui::gutKey("RightBottom")),
              8);
}

TEST(GuiNames, MakeQidHashesOnlyLongNames)
{
    // Sixteen characters is one more than a QID keeps. With hashing the name becomes 15 lower-case
    // hex digits, without it the last character is dropped, and a name of 15 characters is the
    // same either way. A null name gives an empty QID.
    const char* sixteen = "ABCDEFGHIJKLMNOP";
    const orlet::OlQID hashed = tvn::gui::makeQID(sixteen, true);
    EXPECT_EQ(std::strlen(hashed.c_str()), 15u);
    EXPECT_EQ(std::strspn(hashed.c_str(), "0123456789abcdef"), 15u);
    EXPECT_STREQ(tvn::gui::makeQID(sixteen, false).c_str(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(tvn::gui::makeQID("ABCDEFGHIJKLMNO", true), tvn::gui::makeQID("ABCDEFGHIJKLMNO", false));
    EXPECT_STREQ(tvn::gui::makeQID(nullptr, true).c_str(), "");

    ScopedMemoryFiles files;
    GutDocument doc;
    const GutElement* e = loadBinaryValues(files, doc, {gutbText("V", sixteen)});
    EXPECT_EQ(e->getQID(true, orlet::OlQID()), hashed);
}

} // namespace
