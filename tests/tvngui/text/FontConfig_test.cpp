// The font configuration files: how a configuration's values are read, which
// file is chosen, how a creator loads and reloads what it names (fonts and
// pre-rendered glyph sets), the prohibited characters and the text height.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "PreRenderedFile.h"
#include "TempDir.h"
#include "orlet/OlQID.h"
#include "../../../tvngui/src/text/GuiFontConfig.h"
#include "../../../tvngui/src/text/GuiFontTable.h"
#include "tvn/gui/GuiFontCreator.h"
#include "../../../tvngui/src/text/Ruby.h"

namespace font_config_test {

using orlet::OlQID;
using tvn::gui::GuiFontCreator;

// The tests need both fonts at these system paths. Creating a link to a missing target still
// succeeds, so an absent font shows up only when a creator loads it. The reload test also tells
// the two files apart by their style names, "Book" and "Bold".
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A font root: the fonts are links to the system's, the rest written here.
struct FontRoot {
    dravel::test::TempDir dir;

    FontRoot()
    {
        // The folder has to exist before the links are made, because this form of create_symlink
        // throws on failure.
        std::filesystem::create_directories(dir.path() / "font");
        std::filesystem::create_symlink(kSans, dir.path() / "font/sans.ttf");
        std::filesystem::create_symlink(kSansBold, dir.path() / "font/bold.ttf");
    }
    // The parent of the font folder, not the folder itself: the creator adds "/font/" to what it
    // is given, while write and writeBytes add "font/" here.
    std::string root() const { return dir.path().string(); }
    void write(const std::string& name, const std::string& text) const { dir.write("font/" + name, text); }
    // Builds the string from an iterator pair, so zero bytes in the binary data are kept and do
    // not end it.
    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        dir.write("font/" + name, std::string(bytes.begin(), bytes.end()));
    }
};

// Inserts its arguments without XML escaping, which lets `more` carry whole child elements. Label
// and File are always written, so a test that needs one of them absent has to spell out its own
// FontParam.
std::string fontParam(const std::string& label, const std::string& file, const std::string& more = "")
{
    return "<FontParam><Label>" + label + "</Label><File>" + file + "</File>" + more + "</FontParam>";
}

std::string config(const std::string& params)
{
    return "<Config><FontParamList>" + params + "</FontParamList></Config>";
}

// Returns the face of the first table entry with this label, or null if there is none. The table
// holds an entry per worker, so a creator with two workers has a second face that is not looked at
// here. The lock ends with the return, so the pointer is good only until the font is unloaded.
FT_Face firstFace(GuiFontCreator& creator, const OlQID& label)
{
    std::lock_guard lock(creator.getFontTable().mutex());
    for (const auto& entry : creator.getFontTable().entries()) {
        if (entry->label == label) {
            return entry->face;
        }
    }
    return nullptr;
}

TEST(FontConfig, ReadsValuesAsWritten)
{
    // The first font mixes odd values with repeated elements, the second relies on absent or empty
    // ones, and the last two each lack a required element.
    const std::string xml =
        config(fontParam("main", "sans.ttf",
                         "<LineBreak>0</LineBreak><Ruby>0.25x</Ruby><OffsetY>-0.5</OffsetY><SubOffset>abc</SubOffset>"
                         "<Parent>True</Parent><FixedLineBreak>2</FixedLineBreak>"
                         "<CodeParamList><CodeParam><Code>65</Code><X>1</X></CodeParam></CodeParamList>"
                         "<CodeParamList><CodeParam><Code>12354</Code><X>0.5</X><Y>0.25</Y></CodeParam>"
                         "<CodeParam><Code>12354</Code><X>9</X></CodeParam>"
                         "<CodeParam><Code>65537</Code><Y>2</Y></CodeParam>"
                         "<CodeParam><Code>0</Code><X>3</X></CodeParam>"
                         "<CodeParam><Code>65536</Code><X>4</X></CodeParam></CodeParamList>"
                         "<PreRenderFile>a.bin</PreRenderFile><PreRenderFile>b.bin</PreRenderFile>") +
               fontParam("sub", "bold.ttf", "<Parent>true</Parent><LineBreak/>") +
               "<FontParam><Label>nofile</Label></FontParam><FontParam><File>nolabel.ttf</File></FontParam>");
    const tvn::gui::FontConfigDocument document = tvn::gui::parseFontConfig(xml);
    ASSERT_EQ(document.xmlError, 0);
    ASSERT_EQ(document.entries.size(), 2u) << "a FontParam without Label or File is skipped";
    const tvn::gui::FontParam& main = document.entries[0].param;
    // The file says 0, yet the result is 1.5, the same value the second font gets for its empty
    // LineBreak.
    EXPECT_EQ(main.LineBreak, 1.5f);
    // "0.25x" counts up to the first character that cannot belong to the number; "abc" below has
    // no such start and gives 0.
    EXPECT_EQ(main.Ruby, 0.25f);
    EXPECT_EQ(main.OffsetY, -0.5f);
    EXPECT_EQ(main.SubOffset, 0.0f);
    EXPECT_EQ(main.FixedLineBreak, 2.0f);
    EXPECT_FALSE(main.Parent) << "only exactly \"true\"";
    // The second list replaced the first; the first of two entries stays;
    // codes are cut to 16 bits and 0 is no character.
    ASSERT_EQ(main.codes.size(), 2u);
    // Code 65 stood only in the first CodeParamList, so its absence shows that the lists are not
    // merged.
    EXPECT_EQ(main.codes.count(65), 0u);
    // The later entry for 12354 has X 9; seeing 0.5 with Y 0.25 proves it neither replaced nor
    // altered the first.
    EXPECT_EQ(main.codes.at(12354).X, 0.5f);
    EXPECT_EQ(main.codes.at(12354).Y, 0.25f);
    // 65537 is 0x10001, whose low 16 bits are 1. 65536 is cut to 0 in the same way and is dropped
    // like the literal 0, which leaves two codes.
    EXPECT_EQ(main.codes.at(1).Y, 2.0f);
    EXPECT_EQ(document.entries[0].preRenderFiles, (std::vector<std::string>{"a.bin", "b.bin"}));
    EXPECT_TRUE(document.entries[1].param.Parent);
    EXPECT_EQ(document.entries[1].param.LineBreak, 1.5f) << "an empty value is absent";
    EXPECT_EQ(document.entries[1].param.Ruby, 0.5f);
}

TEST(FontConfig, NumbersAndNames)
{
    // The parser differs from strtof on purpose-built inputs: strtof would read "inf" as infinity
    // and "0x10" as 16, while here both give 0, the second because reading stops at the x. Leading
    // blanks and a plus sign are accepted, and a sign without digits is 0.
    const std::vector<std::pair<std::string, float>> numbers = {
        {"1.25", 1.25f}, {"  3", 3.0f}, {"-2.5px", -2.5f}, {"+4", 4.0f},   {".5", 0.5f},
        {"", 0.0f},      {"x1", 0.0f},  {"inf", 0.0f},     {"0x10", 0.0f}, {"-", 0.0f},
    };
    for (const auto& [text, value] : numbers) {
        EXPECT_EQ(tvn::gui::parseLeadingNumber(text), value) << text;
    }
    // Two dots are refused only as a whole path component, so "a..b.ttf" passes, and a backslash
    // separates components just as a slash does. The explicit length of 3 keeps the zero byte;
    // without it the string would be just "a".
    const std::vector<std::pair<std::string, bool>> names = {
        {"sans.ttf", true},     {"sub/sans.ttf", true},
        {"a..b.ttf", true},     {"", false},
        {"/etc/passwd", false}, {"../x.ttf", false},
        {"sub/../../x", false}, {"sub\\..\\x", false},
        {"..", false},          {std::string("a\0b", 3), false},
    };
    for (const auto& [name, safe] : names) {
        EXPECT_EQ(tvn::gui::isSafeFontFileName(name), safe) << name;
    }
}

TEST(FontConfig, ChoosesTheLanguageFile)
{
    // These stand in for the file existence check, so the choice can be tested without any files.
    const auto yes = [](const char*) { return true; };
    const auto no = [](const char*) { return false; };
    // The language file is taken only when the language has one and the check confirms it.
    // Language 0 gets Font.cfg even when the check says yes, and a null check counts as no.
    EXPECT_EQ(tvn::gui::chooseFontConfigPath("D/font/", 3, yes), "D/font/Font_fr.cfg");
    EXPECT_EQ(tvn::gui::chooseFontConfigPath("D/font/", 3, no), "D/font/Font.cfg");
    EXPECT_EQ(tvn::gui::chooseFontConfigPath("D/font/", 0, yes), "D/font/Font.cfg");
    EXPECT_EQ(tvn::gui::chooseFontConfigPath("D/font/", 3, nullptr), "D/font/Font.cfg");

    // Both files exist and name different labels, so the label that ends up loaded tells which
    // file was read.
    FontRoot root;
    root.write("Font.cfg", config(fontParam("main", "sans.ttf")));
    root.write("Font_fr.cfg", config(fontParam("french", "sans.ttf")));
    GuiFontCreator creator(1);
    creator.initialize();
    creator.loadFontConfig(
        root.root(), 3, [](const char* path) { return std::filesystem::exists(path); }, false);
    EXPECT_TRUE(creator.hasFont(OlQID("french")));
    EXPECT_FALSE(creator.hasFont(OlQID("main")));
}

TEST(FontConfig, LoadsFontsAndPreRenderedSets)
{
    using dravel::test::PreRenderedFile;
    FontRoot root;
    // The same bytes go into a20.bin and b20.bin, so the two files can differ only by path and
    // must collide on their key.
    const PreRenderedFile style20 = PreRenderedFile::withSize(20).add(0x3042, 1280, 1024, 1152, 18);
    root.writeBytes("a20.bin", style20.bytes());
    root.writeBytes("b20.bin", style20.bytes()); // same header key as a20
    root.writeBytes("c24.bin", PreRenderedFile::withSize(24).add(0x41, 64, 64, 64, 1).bytes());
    root.writeBytes("cut.bin", PreRenderedFile::withSize(28).add(0x41, 64, 64, 64, 1).cutTo(40));
    // Six pre-rendered entries leave two sets: a20 is named twice, b20 repeats its key, cut.bin is
    // truncated, and the last name is refused for its ".." although it leads to the existing
    // c24.bin.
    root.write("Font.cfg",
               config(fontParam("main", "sans.ttf",
                                "<PreRenderFile>a20.bin</PreRenderFile><PreRenderFile>a20.bin</PreRenderFile>"
                                "<PreRenderFile>b20.bin</PreRenderFile><PreRenderFile>c24.bin</PreRenderFile>"
                                "<PreRenderFile>cut.bin</PreRenderFile>"
                                "<PreRenderFile>../font/c24.bin</PreRenderFile>") +
                      fontParam("sub", "bold.ttf") + fontParam("escape", "/usr/share/x.ttf")));
    dravel::test::CapturingSink sink;
    GuiFontCreator creator(2);
    creator.initialize();
    creator.loadFontConfig(root.root(), 0, nullptr, false);
    EXPECT_TRUE(creator.hasFont(OlQID("main")));
    EXPECT_TRUE(creator.hasFont(OlQID("sub")));
    EXPECT_FALSE(creator.hasFont(OlQID("escape")));
    EXPECT_NE(creator.findFontParam(OlQID("escape")), nullptr) << "its settings are still read";

    const GuiFontCreator::PreRenderSets* sets = creator.findPreRenderSets(OlQID("main"));
    ASSERT_NE(sets, nullptr);
    ASSERT_EQ(sets->size(), 2u) << "a second file or path with the same key adds nothing";
    std::vector<std::string> paths;
    // The key is computed again from the stored bytes, so the map must be keyed by the hash of the
    // file's own header and not by its name.
    for (const auto& [key, set] : *sets) {
        const tvn::gui::GuiGlyphKey glyphKey = tvn::gui::makeGlyphKey(set->bytes);
        EXPECT_EQ(key, tvn::gui::hashGlyphKey(&glyphKey));
        paths.push_back(std::filesystem::path(set->path).filename().string());
    }
    // The map is ordered by key, not by the order in the configuration, so the names are sorted
    // before comparing.
    std::sort(paths.begin(), paths.end());
    // a20.bin and not b20.bin: of two files with one key, the one named first stays.
    EXPECT_EQ(paths, (std::vector<std::string>{"a20.bin", "c24.bin"}));
    const std::string folder = root.root() + "/font/";
    // The refused name is joined to the folder unchanged, which is why the last path holds a
    // double slash.
    for (const std::string& refused : {folder + "cut.bin", folder + "../font/c24.bin", folder + "/usr/share/x.ttf"}) {
        EXPECT_TRUE(sink.contains("[tvngui] file read error " + refused)) << refused;
    }
    // A font without pre-rendered files gives null, not an empty map, so callers have to check
    // before using the result.
    EXPECT_EQ(creator.findPreRenderSets(OlQID("sub")), nullptr);
}

TEST(FontConfig, ReloadKeepsUnchangedFaces)
{
    FontRoot root;
    root.writeBytes("k.bin", dravel::test::PreRenderedFile::withSize(20).bytes());
    root.writeBytes("l.bin", dravel::test::PreRenderedFile::withSize(22).bytes());
    root.write("Font.cfg",
               config(fontParam("keep", "sans.ttf",
                                "<PreRenderFile>k.bin</PreRenderFile><PreRenderFile>l.bin</PreRenderFile>") +
                      fontParam("swap", "sans.ttf") + fontParam("gone", "bold.ttf")));
    GuiFontCreator creator(2);
    creator.initialize();
    creator.loadFontConfig(root.root(), 0, nullptr, false);
    // A face loaded again may come back at the same address: the loaded faces
    // carry a mark of the test's instead, which a face opened anew lacks.
    int loadedFirst = 0;
    // generic.data is a field FreeType leaves to its client and is null in a newly opened face. No
    // finalizer is set, so FreeType does not follow the pointer when the creator closes the faces
    // after loadedFirst is gone.
    for (const char* label : {"keep", "swap"}) {
        const FT_Face face = firstFace(creator, OlQID(label));
        ASSERT_NE(face, nullptr) << label;
        ASSERT_STREQ(face->style_name, "Book") << label;
        face->generic.data = &loadedFirst;
    }
    ASSERT_EQ(creator.findPreRenderSets(OlQID("keep"))->size(), 2u);

    // Each label covers one case: "keep" has the same file with a new Ruby and one set fewer,
    // "swap" has another file under the same label, "gone" is no longer named and "new" appears
    // for the first time.
    root.write("Font.cfg",
               config(fontParam("keep", "sans.ttf", "<Ruby>0.3</Ruby><PreRenderFile>l.bin</PreRenderFile>") +
                      fontParam("swap", "bold.ttf") + fontParam("new", "bold.ttf")));
    creator.loadFontConfig(root.root(), 0, nullptr, false, true);
    const FT_Face kept = firstFace(creator, OlQID("keep"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->generic.data, &loadedFirst) << "same label and file name";
    EXPECT_EQ(creator.findFontParam(OlQID("keep"))->Ruby, 0.3f);
    ASSERT_TRUE(creator.hasFont(OlQID("swap")));
    const FT_Face swapped = firstFace(creator, OlQID("swap"));
    ASSERT_NE(swapped, nullptr);
    EXPECT_EQ(swapped->generic.data, nullptr) << "another file: unloaded and loaded again";
    EXPECT_STREQ(swapped->style_name, "Bold");
    EXPECT_FALSE(creator.hasFont(OlQID("gone")));
    EXPECT_NE(creator.findFontParam(OlQID("gone")), nullptr) << "settings stay until every font is unloaded";
    EXPECT_TRUE(creator.hasFont(OlQID("new")));
    const GuiFontCreator::PreRenderSets* sets = creator.findPreRenderSets(OlQID("keep"));
    ASSERT_EQ(sets->size(), 1u) << "the set no longer named is dropped";
    EXPECT_EQ(sets->begin()->second->path, root.root() + "/font/l.bin");
}

TEST(FontConfig, ReportsFilesItCannotUse)
{
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    FontRoot root;
    const std::string path = root.root() + "/font/Font.cfg";
    // An empty text means that no file is written at all. The third case parses but has no root
    // element, and the fourth has a FontParam that is skipped for lack of a File, so no font
    // remains.
    const std::vector<Case> cases = {
        {"missing", "", "[tvngui] font error 3 : " + path},
        {"unclosed", "<Config><FontParamList>", "[tvngui] font error 14 : " + path},
        {"no root", "<!-- nothing -->", "[tvngui] \"" + path + "\"を読み込めませんでした"},
        {"no usable font", config("<FontParam><Label>x</Label></FontParam>"),
         "[tvngui] \"" + path + "\"にフォントファイルの指定がありません"},
    };
    GuiFontCreator creator(1);
    creator.initialize();
    // A good load comes first, so that each failing load has a font it could wrongly drop.
    root.write("Font.cfg", config(fontParam("main", "sans.ttf")));
    creator.loadFontConfig(root.root(), 0, nullptr, false);
    for (const Case& c : cases) {
        // Removed in every round, or the missing case could find an earlier file.
        std::filesystem::remove(path);
        if (!c.text.empty()) {
            root.write("Font.cfg", c.text);
        }
        // A new sink per case keeps a line from an earlier round from satisfying the check.
        dravel::test::CapturingSink sink;
        creator.loadFontConfig(root.root(), 0, nullptr, false);
        EXPECT_TRUE(sink.contains(c.expected)) << c.name;

        EXPECT_TRUE(creator.hasFont(OlQID("main"))) << c.name << ": fonts named earlier stay";
    }
}

TEST(FontConfig, ProhibitedCharacters)
{
    FontRoot root;
    GuiFontCreator creator(1);
    // Blanks and line breaks count; decoding stops at the first invalid byte.
    root.write("prohibited.xml", "<rules><linehead>）」、。 \n</linehead><linebottom>「（\xff（</linebottom></rules>");
    {
        dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
        dravel::test::CapturingSink sink;
        creator.loadProhibitedFile(root.root());
        // Four marks, the space and the newline make six.
        EXPECT_TRUE(sink.contains("[tvngui] linehad 6"));
        // The bracket after the invalid byte is not reached, so two remain of the three written.
        EXPECT_TRUE(sink.contains("[tvngui] linebottom 2"));
    }
    EXPECT_EQ(creator.getLineHeadChars(), (std::vector<std::uint16_t>{0xFF09, 0x300D, 0x3001, 0x3002, 0x20, 0x0A}));
    EXPECT_EQ(creator.getLineEndChars(), (std::vector<std::uint16_t>{0x300C, 0xFF08}));

    // The characters are stored as UTF-16 units, so one beyond U+FFFF takes two. U+1D11E less
    // 0x10000 is 0xD11E; its upper ten bits, 0x34, give 0xD834 and its lower ten, 0x11E, give
    // 0xDD1E.
    root.write("prohibited.xml", "<rules><linehead>𝄞</linehead></rules>");
    creator.loadProhibitedFile(root.root());
    EXPECT_EQ(creator.getLineHeadChars(), (std::vector<std::uint16_t>{0xD834, 0xDD1E}));
    EXPECT_TRUE(creator.getLineEndChars().empty()) << "replaced as a whole";

    std::filesystem::remove(root.dir.path() / "font/prohibited.xml");
    dravel::test::CapturingSink sink;
    creator.loadProhibitedFile(root.root());
    EXPECT_TRUE(sink.contains("[tvngui] prohibited file not found 3 : " + root.root() + "/font/prohibited.xml"));
    // A missing file also clears the list; the pair from the previous load does not survive.
    EXPECT_TRUE(creator.getLineHeadChars().empty());
}

TEST(FontConfig, TextHeightAndLineBreak)
{
    // The creator is never initialized and loads no font: the height comes from the settings
    // alone.
    GuiFontCreator creator(1);
    const OlQID main("main");
    EXPECT_EQ(creator.getTextHeight(main, 20, "a\nb"), 0.0f) << "no settings";
    // Setting one value for an unknown label creates its settings, with the others at their
    // defaults, as the next checks show.
    creator.setLineBreak(main, 2.0f);
    const tvn::gui::FontParam* param = creator.findFontParam(main);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->LineBreak, 2.0f);
    EXPECT_EQ(param->Ruby, 0.5f);
    EXPECT_EQ(param->FixedLineBreak, 0.0f);
    EXPECT_EQ(creator.getTextHeight(main, 20, "a\nb"), 60.0f);
    // Empty text has no height even though settings now exist.
    EXPECT_EQ(creator.getTextHeight(main, 20, ""), 0.0f);
    tvn::gui::FontParam fixed;
    fixed.FixedLineBreak = 2.0f;
    creator.setFontParam(main, fixed);
    // Two breaks in a row make three lines, and the expected 60 equals 3 × 10 × 2.
    EXPECT_EQ(creator.getTextHeight(main, 10, "a\n\nb"), 60.0f);
}

} // namespace font_config_test
