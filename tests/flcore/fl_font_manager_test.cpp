// The font manager: a start makes, starts and flags its own creator, then
// registers file fonts below the data path, memory fonts from the root
// frame's table with their entry names, and line-break rules; a stop empties
// and destroys the creator. Fonts are the system's DejaVu Sans, read where
// the system keeps it.
#include "dravel/flcore/fl_font_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../../tvngui/src/text/GuiFontTable.h"
#include "CapturingSink.h"
#include "FileBytes.h"
#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/flcore/fl_trace.h"
#include "dravel/fw/util/EnginePaths.h"
#include "tvn/gui/GuiFontCreator.h"

namespace dravel::test {
namespace {

using flcore::fl_font_entry;
using flcore::fl_font_manager;

// Runs the font manager against a temporary data directory and judges it by its log lines, by what
// its creator holds and by its failed checks. The fixture saves the process-wide data path, points
// it at the temporary directory and links the system font there; teardown stops the manager before
// it puts the path back. The tests start the manager through start(), which hands over the entry
// list before it initializes, because the entries are loaded during that call. Files, memory
// resources and the root frame therefore have to be in place beforehand.
constexpr char kSystemFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FlFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kSystemFont)) GTEST_SKIP() << kSystemFont << " is missing (fonts-dejavu-core)";
        previousData_ = fw::util::EnginePaths::dataDirectory();
        fw::util::EnginePaths::setDataDirectory(dir_.file("game"));
        std::filesystem::create_directories(dir_.path() / "game/data/fonts");
        // A link serves the system font under the data path without a copy, so the logged file
        // path is the one below the temporary directory.
        std::filesystem::create_symlink(kSystemFont, dir_.path() / "game/data/fonts/DejaVuSans.ttf");
        fl::createTraceStreams();
    }
    void TearDown() override
    {
        // The stop comes first, while the font list, the log streams and the frame it may use are
        // still there. A test that has stopped the manager itself causes a second stop here, which
        // does no more than log its line.
        fl_font_manager::finalize();
        // The range given in start() belongs to a vector that is gone once that statement ends, so
        // the null pair replaces addresses that no longer hold entries.
        fl_font_manager::setFontList(nullptr, nullptr);
        fl::destroyTraceStreams();
        fw::frame::setMainFrameInstance(nullptr);
        // An empty saved path stands for "none was set" and is restored by clearing, not by
        // setting an empty directory.
        if (previousData_.empty()) {
            fw::util::EnginePaths::clearDataDirectory();
        } else {
            fw::util::EnginePaths::setDataDirectory(previousData_);
        }
    }

    void start(const std::vector<fl_font_entry>& fonts)
    {
        // The range is half open: the second pointer is one past the last entry, and an empty
        // vector gives two equal pointers. The ASSERT below leaves this helper, not the test that
        // called it.
        fl_font_manager::setFontList(fonts.data(), fonts.data() + fonts.size());
        fl_font_manager::initialize();
        ASSERT_NE(fl_font_manager::fontCreator(), nullptr);
    }
    // The lines that name a loaded font, in order.
    std::vector<std::string> loadLines() const
    {
        std::vector<std::string> lines;
        for (std::string text : sink_.texts()) {
            // Searching backwards from position 0 can match at the very start alone, so this is a
            // prefix test. It takes in both the "Load font:" and the "Load font(from embed):"
            // lines.
            if (text.rfind("Load font", 0) != 0) continue;
            if (!text.empty() && text.back() == '\n') text.pop_back();
            lines.push_back(text);
        }
        return lines;
    }
    // The font manager's failed "false" checks.
    std::size_t failedAssertions() const
    {
        std::size_t count = 0;
        for (const std::string& text : sink_.texts()) {
            // The bool adds 0 or 1. Both parts must be in one text, so a failed check from another
            // source file is not counted, nor is one whose condition is something other than a
            // plain false.
            count += text.find("fl_font_manager.cpp(") != std::string::npos &&
                     text.find("): false <dravel assertion failed>") != std::string::npos;
        }
        return count;
    }
    // The entry name the creator keeps for a label's first face; none for a
    // label it does not have.
    static std::optional<std::string> entryName(const char* label)
    {
        tvn::gui::GuiFontTable& table = fl_font_manager::fontCreator()->getFontTable();
        // The lock is held for the whole search, and the returned name is copied out before it is
        // released.
        std::lock_guard lock(table.mutex());
        for (const auto& entry : table.entries()) {
            if (entry->label == orlet::OlQID(label)) return entry->fileName;
        }
        return std::nullopt;
    }
    std::string dataPath(const char* name) const { return dir_.file("game") + "/data/" + name; }

    TempDir dir_;
    std::string previousData_;
    ScopedLogThreshold threshold_{orlet::OlLogLevel::Debug};
    CapturingSink sink_;
};

TEST_F(FlFonts, EmptyListStartsFlaggedCreator)
{
    start({});
    tvn::gui::GuiFontCreator* creator = fl_font_manager::fontCreator();
    EXPECT_TRUE(creator->getOption());
    EXPECT_TRUE(loadLines().empty());
    // The call is there for its message: a creator that reports it is already initialized must
    // have been initialized during start().
    creator->initialize();
    EXPECT_TRUE(sink_.contains("[tvngui] GuiFontCreator already initialized.")) << "the start ran the workers";

    sink_.clear();
    fl_font_manager::finalize();
    EXPECT_EQ(fl_font_manager::fontCreator(), nullptr);
    fl_font_manager::finalize();
    std::vector<std::string> lines = sink_.texts();
    // For a text of nothing but line ends the search gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    for (std::string& line : lines) line.erase(line.find_last_not_of('\n') + 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"fl_font_manager::finalize()", "fl_font_manager::finalize()"}));
}

TEST_F(FlFonts, FileFontsLabelsAndRules)
{
    dir_.write("game/data/rules/prohibited.xml", "<rules><linehead>、。</linehead><linebottom>「</linebottom></rules>");
    // Paths with two, one or no leading slashes all end up directly below the data directory, as
    // the logged paths and the loaded rules show.
    start({
        {.fileLabel = "SansFileLabelLongerThan15", .file = "//fonts/DejaVuSans.ttf"},
        // A memory label with its source names a file font too.
        {.source = "embed", .memoryLabel = "ByMemoryLabel", .fileLabel = "unused", .file = "fonts/DejaVuSans.ttf"},
        {.rulesFile = "/rules/prohibited.xml"},
        {.memoryLabel = "NoSource"},
    });
    EXPECT_EQ(
        loadLines(),
        (std::vector<std::string>{
            "Load font: name=\"SansFileLabelLongerThan15\", filePath=\"" + dataPath("fonts/DejaVuSans.ttf") + "\"",
            "Load font: name=\"ByMemoryLabel\", filePath=\"" + dataPath("fonts/DejaVuSans.ttf") + "\"",
        }));
    tvn::gui::GuiFontCreator& creator = *fl_font_manager::fontCreator();
    // The 25-character label is logged in full, but the font is found under its first 15
    // characters.
    EXPECT_TRUE(creator.hasFont(orlet::OlQID("SansFileLabelLo")));
    EXPECT_TRUE(creator.hasFont(orlet::OlQID("ByMemoryLabel")));
    EXPECT_FALSE(creator.hasFont(orlet::OlQID("unused")));
    EXPECT_EQ(creator.getLineHeadChars(), (std::vector<std::uint16_t>{0x3001, 0x3002}));
    EXPECT_EQ(creator.getLineEndChars(), std::vector<std::uint16_t>{0x300C});
    // The entry with a memory label but neither source nor file is the one that fails; the entry
    // holding just a rules file is valid.
    EXPECT_EQ(failedAssertions(), 1u) << "the invalid entry";

    fl_font_manager::finalize();
    EXPECT_EQ(fl_font_manager::fontCreator(), nullptr);
}

TEST_F(FlFonts, MemoryFontFileNameStem)
{
    const std::vector<std::uint8_t> bytes = readBytes(kSystemFont);
    // A real address with size 0 makes the "Empty" entry fail on its size, not on a null pointer.
    const std::uint8_t empty = 0;
    auto frame = makeRootFrame(dir_.file("exe"), dir_.file("game"));
    frame->memoryResources_.add("embed/sans", {bytes.data(), static_cast<std::int32_t>(bytes.size())});
    frame->memoryResources_.add("embed/empty", {&empty, 0});
    // The frame must be installed before start(), since the memory sources are looked up in its
    // table while the manager initializes.
    fw::frame::setMainFrameInstance(frame.get());
    start({
        {.source = "embed/sans", .memoryLabel = "Stem", .file = "fonts/Serif.Bold.ttf"},
        {.source = "embed/sans", .memoryLabel = "NoDot", .file = "fonts/NoDot"},
        {.source = "embed/sans", .memoryLabel = "NoFile"},
        {.source = "embed/missing", .memoryLabel = "Missing"},
        {.source = "embed/empty", .memoryLabel = "Empty"},
        {.source = "embed/Sans", .memoryLabel = "CaseCounts"},
    });
    const std::string size = std::to_string(bytes.size());
    EXPECT_EQ(loadLines(), (std::vector<std::string>{
                               "Load font(from embed): name=\"Stem\", memorySize=" + size + ", source=\"embed/sans\"",
                               "Load font(from embed): name=\"NoDot\", memorySize=" + size + ", source=\"embed/sans\"",
                               "Load font(from embed): name=\"NoFile\", memorySize=" + size + ", source=\"embed/sans\"",
                           }));
    // The entry name is the file name without its directory, cut at the first dot:
    // "fonts/Serif.Bold.ttf" gives "Serif", kept as "serif". A name without a dot gives an empty
    // one.
    EXPECT_EQ(entryName("Stem"), "serif") << "the creator keeps entry names in lower case";
    EXPECT_EQ(entryName("NoDot"), "");
    EXPECT_EQ(entryName("NoFile"), "");
    for (const char* skipped : {"Missing", "Empty", "CaseCounts"}) EXPECT_EQ(entryName(skipped), std::nullopt);
    // One failure each for the missing source, the empty one and "embed/Sans", which differs from
    // the registered name in case.
    EXPECT_EQ(failedAssertions(), 3u);
    // The fonts read the test's bytes: they go first.
    fl_font_manager::finalize();
    // The frame is a local of this test and dies before TearDown runs, so the global pointer to it
    // is cleared here.
    fw::frame::setMainFrameInstance(nullptr);
}

} // namespace
} // namespace dravel::test
