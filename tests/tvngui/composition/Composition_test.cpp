/*
 * Checks the colour and font sets that the manager reads from two configuration files and applies
 * to nodes. A test writes the files into memory, has the manager load them, and looks at the
 * resulting sets through the test seam. Sets are numbered from 1 in file order, and a node belongs
 * to the set whose number it carries as its colour or font define. Applying takes two labels: the
 * first picks the group of nodes, the second the set whose values they receive. Files must be
 * written before loading, and sets loaded before applying. The last tests follow font calls from
 * the manager to its font creator.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "../../../tvngui/src/component/ComponentNode.h"
#include "tvn/gui/GuiFontCreator.h"
#include "../../../tvngui/src/font/GuiFontManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "../../../tvngui/src/node/TextNode.h"

namespace {

using dravel::test::CapturingSink;
using dravel::test::makeInitializedManager;
using dravel::test::makeMenuWithLayer;
using dravel::test::ManagerPtr;
using dravel::test::MenuRef;
using dravel::test::readFixture;
using dravel::test::ScopedLogThreshold;
using dravel::test::ScopedMemoryFiles;
using tvn::gui::GuiColorSet;
using tvn::gui::GuiFontSet;
using tvn::gui::GuiManagerTestSeam;
using tvn::gui::GuiNode;

// Font sets reach text nodes only.
using CompositionTextNode = tvn::gui::TextNode;

// A manager over an in-memory root "/gui" whose composition files the test
// writes.
struct CompositionRig {
    // The order of the members matters: the in-memory files are in place before the manager is
    // made and are removed only after it is gone, and the seam needs an existing manager.
    ScopedMemoryFiles files;
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam{*manager};

    CompositionRig() { manager->setRootPath("/gui", ""); }

    // Replaces the whole file. The manager notices nothing until the next load.
    void setColors(const std::string& xml) { files.access.files["/gui/font/CompositionColor.cfg"] = xml; }
    void setFonts(const std::string& xml) { files.access.files["/gui/font/CompositionFont.cfg"] = xml; }
    void useFixtures()
    {
        setColors(readFixture("gui/composition/CompositionColor.cfg"));
        setFonts(readFixture("gui/composition/CompositionFont.cfg"));
    }
    // A loaded menu whose root widget node gets `node` as a child.
    GuiNode* addNode(const char* menuName, GuiNode* node)
    {
        // The node passes to the widget's tree, so it must come from new, and the returned pointer
        // is only for looking at it. The menu has to be adopted, because the local reference ends
        // with this call and the manager has to find the node when a set is applied.
        MenuRef menu = makeMenuWithLayer(*manager, files.access, menuName);
        menu->getCurrentWidget()->getRoot(0)->appendChild(node, false);
        seam.adopt(menu.get());
        return node;
    }
    // The same with a text node owned by the menu's widget, so that it
    // reaches the manager's font sets.
    CompositionTextNode* addTextNode(const char* menuName, std::uint8_t fontDefine)
    {
        MenuRef menu = makeMenuWithLayer(*manager, files.access, menuName);
        auto* node = new CompositionTextNode(menu->getCurrentWidget());
        node->setFontDefine(fontDefine);
        menu->getCurrentWidget()->getRoot(0)->appendChild(node, false);
        seam.adopt(menu.get());
        return node;
    }
};

// The captured lines without the newline the sink keeps.
std::vector<std::string> compositionLogLines(const CapturingSink& log)
{
    // Works on a copy and takes off at most one newline per line. The check for an empty line is
    // needed because back() must not be called on an empty string.
    std::vector<std::string> lines = log.texts();
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
    }
    return lines;
}

std::string compositionColorFile(const std::string& sets)
{
    return "<Config><CompositionColorSetList>" + sets + "</CompositionColorSetList></Config>";
}

// The list element is CompositionFontList, without the "Set" that the colour file has in its name.
std::string compositionFontFile(const std::string& sets)
{
    return "<Config><CompositionFontList>" + sets + "</CompositionFontList></Config>";
}

// Labels run from c1 to the given count, so a label's number equals its set's id up to 255. No
// colours are given, and a count of 0 yields an empty string.
std::string compositionColorSets(int count)
{
    std::string sets;
    for (int i = 1; i <= count; ++i) {
        sets += "<CompositionColorSet><Label>c" + std::to_string(i) + "</Label></CompositionColorSet>";
    }
    return sets;
}

// Pins gutKey's result for the four names to fixed numbers, so a change to the checksum or to a
// name's spelling shows up here.
TEST(Composition, ShadowElementNamesHaveTheFileChecksums)
{
    EXPECT_EQ(tvn::gui::gutKey("DropShadowColor"), 0xA725B10Cu);
    EXPECT_EQ(tvn::gui::gutKey("DropShadowAlpha"), 0x1193C08Fu);
    EXPECT_EQ(tvn::gui::gutKey("DropShadowDistance"), 0xBFC9F279u);
    EXPECT_EQ(tvn::gui::gutKey("DropShadowAngle"), 0xC1F2BCECu);
}

TEST(Composition, SecondSetKeepsAddColor)
{
    CompositionRig rig;
    rig.useFixtures();
    CapturingSink log;
    rig.manager->loadCompositionConfig("/gui");

    const std::vector<GuiColorSet>& sets = rig.seam.colorSets();
    ASSERT_EQ(sets.size(), 3u); // the unlabelled fourth set is dropped
    EXPECT_EQ(sets[0].present, 3u);
    EXPECT_EQ(sets[1].label, "Cool");
    // "Cool" gives only a multiply colour, and its add colour carries over from the set before it.
    // `present` still records only what the set itself gave.
    EXPECT_EQ(sets[1].addColor, sets[0].addColor);
    EXPECT_EQ(sets[1].present, GuiColorSet::kMulColorGiven);
    EXPECT_EQ(sets[1].id, 2);
    // Parts without an element or text, and texts without a number, read 0.
    EXPECT_EQ(sets[2].addColor, (std::array<float, 3>{0.1f, 0.2f, 0.0f}));
    // Carrying over works for a whole colour and not for its parts: red reads 0 here, although
    // "Cool" before it had 0.5.
    EXPECT_EQ(sets[2].mulColor, (std::array<float, 3>{0.0f, 2.0f, 0.0f}));
    EXPECT_EQ(sets[2].id, 3);

    const std::vector<std::string> texts = compositionLogLines(log);
    const std::vector<std::string> expected = {
        "[tvngui] config file loading... : /gui/font/CompositionColor.cfg",
        "[tvngui] added color set [Warm] id: 1 add:(0.25, 0.50, 0.12), mul:(1.00, 0.75, 0.50)",
        "[tvngui] added color set [Cool] id: 2 add:(0.25, 0.50, 0.12), mul:(0.50, 0.50, 1.00)",
        "[tvngui] added color set [Partial] id: 3 add:(0.10, 0.20, 0.00), mul:(0.00, 2.00, 0.00)",
        "[tvngui] config file loading... : /gui/font/CompositionFont.cfg",
    };
    // More lines may follow the five compared here, so only a minimum is asked for. It has to be
    // an ASSERT, because begin() + 5 on a shorter list would be undefined.
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5), expected);
}

TEST(Composition, ColourPartsReadTheLeadingDecimalNumber)
{
    // Reading skips a leading space, accepts one sign and an exponent, and stops at the first
    // character that does not fit. " 1.5e1x" gives 1.5 times 10 = 15, "1,5" stops at the comma,
    // and "0x10" gives the 0 before the x. Text that does not start with a number gives 0,
    // including "inf" and "nan".
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {" 1.5e1x", 15.0f}, {"-0.5", -0.5f}, {"+2", 2.0f},  {".5", 0.5f},  {"1,5", 1.0f},
        {"0x10", 0.0f},     {"inf", 0.0f},   {"nan", 0.0f}, {"+-1", 0.0f}, {"-", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CompositionRig rig;
        rig.setColors(compositionColorFile(std::string("<CompositionColorSet><Label>c</Label><AddColor><R>") + c.text +
                                           "</R></AddColor></CompositionColorSet>"));
        rig.manager->loadCompositionColors("/gui");
        ASSERT_EQ(rig.seam.colorSets().size(), 1u);
        // An exact comparison works because a float can hold each of the expected values without
        // rounding.
        EXPECT_EQ(rig.seam.colorSets()[0].addColor[0], c.value);
    }
}

TEST(Composition, FontSetsReadEveryFieldAndResetPerSet)
{
    CompositionRig rig;
    rig.useFixtures();
    CapturingSink log;
    rig.manager->loadCompositionConfig("/gui");

    const std::vector<GuiFontSet>& sets = rig.seam.fontSets();
    ASSERT_EQ(sets.size(), 2u);
    // All 22 low bits are set, as the "Full" set gives every field.
    EXPECT_EQ(sets[0].present, 0x3FFFFFu);
    EXPECT_EQ(sets[0].alias, "Full");
    // Unlike a colour set, a font set takes nothing from the one before it. "Plain" follows "Full"
    // and gives no field, so its log line shows the defaults, such as white text and a shadow
    // angle of 45.
    EXPECT_EQ(sets[1].present, 0u);
    EXPECT_EQ(sets[1].id, 2);
    EXPECT_TRUE(log.contains(
        "[tvngui] added font set [Full] name:mirel, subname:Common, fontsize:28, bold:true, italic:false, "
        "textcolor:(10, 20, 44), outlineFS:3, outlineFC:(1, 2, 3), outlineMS:4, outlineMC:(4, 5, 6), outlineBS:5, "
        "outlineBC:(7, 8, 9), dropshadowA:0.50, dropshadowdistance:6, dropshadowandle:90, dropshadowC:(11, 12, 13), "
        "blurS:2, blurA:0.25, blurC:(14, 15, 16), gra:true, graC:(17, 18, 19), graDir:1"));
    EXPECT_TRUE(log.contains(
        "[tvngui] added font set [Plain] name:, subname:, fontsize:0, bold:false, italic:false, "
        "textcolor:(255, 255, 255), outlineFS:0, outlineFC:(0, 0, 0), outlineMS:0, outlineMC:(0, 0, 0), outlineBS:0, "
        "outlineBC:(0, 0, 0), dropshadowA:0.00, dropshadowdistance:0, dropshadowandle:45, dropshadowC:(0, 0, 0), "
        "blurS:0, blurA:0.00, blurC:(0, 0, 0), gra:false, graC:(255, 255, 255), graDir:0"));
}

TEST(Composition, FontFlagTextsAreExact)
{
    struct Case {
        const char* element;
        bool bold, italic, gradation;
        std::int32_t direction;
        std::uint32_t present;
    };
    // The given bit is set whenever the element is there, whatever its text. Bold and Italic are
    // on only for exactly "true". Gradation is on as soon as the element exists, even with the
    // text "false" or none at all. The direction is 1 only for the exact text "Horizondal", and
    // any other spelling tried here gives 0.
    const Case cases[] = {
        {"<Bold>true</Bold>", true, false, false, 0, GuiFontSet::kBoldGiven},
        {"<Bold>True</Bold>", false, false, false, 0, GuiFontSet::kBoldGiven},
        {"<Italic>true</Italic>", false, true, false, 0, GuiFontSet::kItalicGiven},
        {"<Italic>1</Italic>", false, false, false, 0, GuiFontSet::kItalicGiven},
        {"<Gradation>false</Gradation>", false, false, true, 0, GuiFontSet::kGradationGiven},
        {"<Gradation/>", false, false, true, 0, GuiFontSet::kGradationGiven},
        {"<GradationDir>Horizondal</GradationDir>", false, false, false, 1, GuiFontSet::kGradationDirGiven},
        {"<GradationDir>Horizontal</GradationDir>", false, false, false, 0, GuiFontSet::kGradationDirGiven},
        {"<GradationDir>horizondal</GradationDir>", false, false, false, 0, GuiFontSet::kGradationDirGiven},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        CompositionRig rig;
        rig.setFonts(
            compositionFontFile(std::string("<CompositionFont><Label>f</Label>") + c.element + "</CompositionFont>"));
        rig.manager->loadCompositionFonts("/gui");
        ASSERT_EQ(rig.seam.fontSets().size(), 1u);
        const GuiFontSet& set = rig.seam.fontSets()[0];
        EXPECT_EQ(set.bold, c.bold);
        EXPECT_EQ(set.italic, c.italic);
        EXPECT_EQ(set.gradation, c.gradation);
        EXPECT_EQ(set.gradationDirection, c.direction);
        // The whole mask is compared, so a bit set for some other field would fail the case too.
        EXPECT_EQ(set.present, c.present);
    }
}

TEST(Composition, MissingOrEmptyFilesLeaveNoSets)
{
    CompositionRig rig;
    rig.useFixtures();
    // Sets are loaded first so that the empty lists further down prove that a failed load clears
    // them, and not merely that it adds nothing.
    rig.manager->loadCompositionConfig("/gui");
    ASSERT_FALSE(rig.seam.colorSets().empty());

    // A file that does not open or parse says nothing.
    rig.files.access.files.clear();
    // This leaves one file for each way to fail: the colour file does not exist, and the font file
    // breaks off before its closing tags.
    rig.setFonts("<Config><CompositionFontList>");
    {
        CapturingSink log;
        rig.manager->loadCompositionConfig("/gui");
        EXPECT_TRUE(log.texts().empty());
    }
    // A load that fails drops the earlier sets instead of keeping them.
    EXPECT_TRUE(rig.seam.colorSets().empty());
    EXPECT_TRUE(rig.seam.fontSets().empty());

    // A document without any element is named in an error.
    rig.setColors("<!-- nothing -->");
    CapturingSink log;
    rig.manager->loadCompositionColors("/gui");
    EXPECT_EQ(compositionLogLines(log),
              std::vector<std::string>{"[tvngui] \"/gui/font/CompositionColor.cfg\"を読み込めませんでした"});
}

TEST(Composition, ReloadReplacesSetsAndRestartsIds)
{
    CompositionRig rig;
    rig.useFixtures();
    rig.manager->loadCompositionConfig("/gui");
    // Two sets replace the three of the fixture, so a leftover or appended set would show in the
    // count.
    rig.setColors(compositionColorFile(compositionColorSets(2)));
    rig.setFonts(compositionFontFile("<CompositionFont><Label>only</Label></CompositionFont>"));
    rig.manager->loadCompositionConfig("/gui");

    ASSERT_EQ(rig.seam.colorSets().size(), 2u);
    EXPECT_EQ(rig.seam.colorSets()[0].label, "c1");
    EXPECT_EQ(rig.seam.colorSets()[0].id, 1);
    ASSERT_EQ(rig.seam.fontSets().size(), 1u);
    EXPECT_EQ(rig.seam.fontSets()[0].id, 1);
    // The lookup by name has to forget the old sets as well, or "Warm" would still be found.
    EXPECT_EQ(rig.manager->findNamedEntry("Warm"), nullptr);
}

TEST(Composition, IdsWrapToZeroAfter255Sets)
{
    CompositionRig rig;
    rig.setColors(compositionColorFile(compositionColorSets(256)));
    std::string fonts;
    for (int i = 1; i <= 256; ++i) {
        fonts += "<CompositionFont><Label>f" + std::to_string(i) + "</Label></CompositionFont>";
    }
    rig.setFonts(compositionFontFile(fonts));
    rig.manager->loadCompositionConfig("/gui");

    ASSERT_EQ(rig.seam.colorSets().size(), 256u);
    // An id has 8 bits: the 255th set, at index 254, gets 255, and the 256th gets 256 - 256 = 0.
    EXPECT_EQ(rig.seam.colorSets()[254].id, 255);
    EXPECT_EQ(rig.seam.colorSets()[255].id, 0);
    ASSERT_EQ(rig.seam.fontSets().size(), 256u);
    EXPECT_EQ(rig.seam.fontSets()[255].id, 0);

    // Group 0 names no node, so the 256th set is never re-applied.
    GuiNode* node = rig.addNode("menu", new GuiNode());
    // The lines about missing labels are expected at this threshold, so it is lowered before the
    // sink starts to capture.
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    CapturingSink log;
    // "c256" was loaded, but with id 0 it is reported just like a label that does not exist.
    rig.manager->applyColorSet("c256", "c1");
    EXPECT_EQ(node->getMulColor(), (GuiNode::Rgb{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(compositionLogLines(log), std::vector<std::string>{"カラーラベルがありません(第1引数) c256"});
}

TEST(Composition, ApplyColorSetRecoloursTheGroupsNodes)
{
    CompositionRig rig;
    rig.useFixtures();
    rig.manager->loadCompositionConfig("/gui");
    // Components carry colours; a plain node has none to set.
    auto* inGroup = new tvn::gui::ComponentNode();
    inGroup->setColorDefine(2); // "Cool"
    rig.addNode("first", inGroup);
    auto* other = rig.addNode("second", new tvn::gui::ComponentNode());
    other->setColorDefine(1);

    // The node with define 2 belongs to "Cool" and takes on the colours of "Partial".
    rig.manager->applyColorSet("Cool", "Partial");
    EXPECT_EQ(inGroup->getAddColor(), (GuiNode::Rgb{0.1f, 0.2f, 0.0f}));
    EXPECT_EQ(inGroup->getMulColor(), (GuiNode::Rgb{0.0f, 2.0f, 0.0f}));
    // The node of group 1 keeps its starting colour: it gets neither the values of "Partial" nor
    // those of its own set, "Warm", as nothing was applied to that group.
    EXPECT_EQ(other->getAddColor(), (GuiNode::Rgb{0.0f, 0.0f, 0.0f}));
}

TEST(Composition, ApplyWithUnknownLabelsLogsWhichIsMissing)
{
    struct Case {
        bool font;
        const char* group;
        const char* source;
        std::vector<std::string> lines;
    };
    // A missing group label logs one line. A missing source label logs two, and the first of them
    // names the group label even though that set exists.
    const Case cases[] = {
        {false, "Nope", "Warm", {"カラーラベルがありません(第1引数) Nope"}},
        {false, "Warm", "Nope", {"カラーラベルがありません(第1引数) Warm", "カラーラベルがありません(第2引数) Nope"}},
        {true, "Nope", "Full", {"フォント設定ラベルがありません(第1引数) Nope"}},
        {true,
         "Full",
         "Nope",
         {"フォント設定ラベルがありません(第1引数) Full", "フォント設定ラベルがありません(第2引数) Nope"}},
    };
    CompositionRig rig;
    rig.useFixtures();
    rig.manager->loadCompositionConfig("/gui");
    // Lowered only after loading, and kept for all the cases below.
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + c.source);
        CapturingSink log;
        if (c.font) {
            rig.manager->applyFontSet(c.group, c.source);
        } else {
            rig.manager->applyColorSet(c.group, c.source);
        }
        EXPECT_EQ(compositionLogLines(log), c.lines);
    }
    // The failed calls with "Full" as the group have left that set as it was.
    EXPECT_EQ(rig.manager->findFontSet("Full")->alias, "Full");
}

TEST(Composition, ApplyFontSetReappliesTheGroupsTextNodes)
{
    CompositionRig rig;
    rig.useFixtures();
    rig.manager->loadCompositionConfig("/gui");
    CompositionTextNode* text = rig.addTextNode("first", 2); // "Plain"
    // This node shares the group number 2 but is not a text node, so applying the font set has to
    // get past it without harm.
    auto* plainNode = rig.addNode("second", new GuiNode());
    plainNode->setFontDefine(2);
    CompositionTextNode* otherText = rig.addTextNode("third", 1);

    rig.manager->applyFontSet("Plain", "Full");
    // The label still finds the group's own set, but that set now holds the alias of "Full".
    // Applying therefore overwrites the group's set with the source's values, and does not merely
    // pass them to the nodes.
    EXPECT_EQ(rig.manager->findFontSet("Plain")->alias, "Full");
    EXPECT_EQ(text->getFontSetIndex(), rig.manager->findFontSet("Plain")->id) << "the set's values reach the node";
    // 0 is the index of a text node that no set has been applied to; a node in group 1 would
    // otherwise show 1.
    EXPECT_EQ(otherText->getFontSetIndex(), 0) << "another group's node is left alone";
}

TEST(Composition, SetupFontsFixedOrFromConfiguration)
{
    CompositionRig rig;
    // The creator is reached through the manager's font manager, so the checks below see what the
    // manager's calls change in it.
    tvn::gui::GuiFontCreator& creator = *rig.seam.fonts()->getCreator();
    rig.manager->setLanguageIndex(2);
    {
        // The rig has no configuration files: the creator looked for them.
        dravel::test::CapturingSink configSink;
        rig.manager->setupFonts("/gui");
        EXPECT_TRUE(configSink.contains("[tvngui] font error 3 : /gui/font/Font.cfg"));
        EXPECT_TRUE(configSink.contains("[tvngui] prohibited file not found 3 : /gui/font/prohibited.xml"));
    }
    // The mode reaches the creator at once, before fonts are set up again.
    rig.manager->setFixedSetupMode(true);
    EXPECT_TRUE(creator.getOption());
    // A fresh sink is needed, because the first setup did log a font error and the check below
    // expects none.
    dravel::test::CapturingSink sink;
    rig.manager->setupFonts("/gui");
    EXPECT_FALSE(sink.contains("[tvngui] font error")) << "fixed fonts read no configuration";
    // The fixed fonts are read by name (the rig has none of them).
    for (const char* path : {"/gui/font/common_sans.ttf", "/gui/font/telop_serif.ttf", "/gui/font/zym_ori.ttf"}) {
        EXPECT_TRUE(sink.contains(std::string("[tvngui] file read error ") + path)) << path;
    }
}

TEST(Composition, FontOperationsReachTheCreator)
{
    CompositionRig rig;
    tvn::gui::GuiFontCreator& creator = *rig.seam.fonts()->getCreator();
    rig.manager->setLanguageIndex(1);
    {
        dravel::test::CapturingSink sink;
        rig.manager->loadFontConfig("/gui/font/Extra.cfg");
        EXPECT_TRUE(sink.contains("[tvngui] font error 3 : /gui/font/Extra.cfg"));
    }

    // Options A and B are kept apart from the option of the fixed setup mode, which stays off
    // here.
    rig.manager->setFontOptionA(true);
    rig.manager->setFontOptionB(true);
    EXPECT_TRUE(creator.getOptionA());
    EXPECT_TRUE(creator.getOptionB());
    EXPECT_FALSE(creator.getOption());

    rig.manager->setFontFloatOption(orlet::OlQID("mirel"), 1.5f);
    // A second call with the same name replaces the value, so LineBreak ends at 2.5 and not at
    // 1.5.
    rig.manager->setFontFloatOption(orlet::OlQID("mirel"), 2.5f);
    ASSERT_NE(creator.findFontParam(orlet::OlQID("mirel")), nullptr);
    EXPECT_EQ(creator.findFontParam(orlet::OlQID("mirel"))->LineBreak, 2.5f);

    // Both start at 0, so the -4 can only come from the call.
    float x = 0.0f;
    float y = 0.0f;
    rig.manager->getGlyphOffset(x, y);
    EXPECT_EQ(x, -4.0f);
    EXPECT_EQ(y, -4.0f);
    EXPECT_FALSE(rig.manager->isCreatingFonts());

    // The file check is the GUI file access.
    rig.files.access.files["/gui/font/a.ttf"] = "x";
    // The check is called without a manager and still sees the rig's in-memory files: a.ttf was
    // just added, b.ttf was not.
    EXPECT_TRUE(tvn::gui::GuiManager::fontFileExists("/gui/font/a.ttf"));
    EXPECT_FALSE(tvn::gui::GuiManager::fontFileExists("/gui/font/b.ttf"));
}

} // namespace
