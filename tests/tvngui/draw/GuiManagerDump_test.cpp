// The manager's state dump: its own lines in order, the empty arrays left
// out, then the sub-managers' dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../manager/GuiManagerTestSeam.h"
#include "../manager/ManagerTestSupport.h"
#include "CapturingSink.h"

namespace tvn::gui::test {
namespace {

using Array = GuiManagerTestSeam::Array;
using Lines = std::vector<std::string>;

// Reads the dump back through the log: a sink catches what dump() writes, and the tests compare
// the lines from the top down.
class GuiManagerDump : public ::testing::Test {
protected:
    GuiManagerDump() { manager_->setRootPath("/gui", ""); }

    // The dump's lines without their line ends, the memory line's changing
    // numbers cut off.
    Lines dumpLines()
    {
        // The sink catches lines only while it exists, so it is made right before the dump.
        dravel::test::CapturingSink sink;
        manager_->dump();
        Lines lines = sink.texts();
        for (std::string& line : lines) {
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
            }
            // rfind with position 0 matches at the start of the line only, so it serves as a
            // prefix test.
            if (line.rfind("memory(orlet) : ", 0) == 0) {
                line = "memory(orlet) : ";
            }
        }
        return lines;
    }

    // The dump's lines must pass the log threshold to reach the sink, so it is set to Info for the
    // whole test.
    dravel::test::ScopedLogThreshold threshold_{orlet::OlLogLevel::Info};
    dravel::test::ScopedMemoryFiles files_;
    dravel::test::ManagerPtr manager_ = dravel::test::makeInitializedManager();
    // Declared after the manager, so the menu references are released before it is destroyed.
    std::vector<dravel::test::MenuRef> menus_;
};

// The manager's own lines are followed by the sub-managers' dumps in the
// order component files, transitions, collisions, focus, textures.
void expectSubManagerDumpsAfter(const Lines& lines, std::size_t ownLines)
{
    ASSERT_GT(lines.size(), ownLines);
    // One before the first index allowed, so that the first heading passes the order check
    // wherever it stands.
    std::size_t previous = ownLines - 1;
    for (const char* first : {"general component count", "transition queue count", "collision count",
                              "focus collision count[system]", "texture count"}) {
        SCOPED_TRACE(first);
        // Each search starts right after the manager's own lines, not after the last match. A dump
        // in the wrong place is then found and reported as out of order instead of missing.
        const auto found = std::find_if(lines.begin() + static_cast<long>(ownLines), lines.end(),
                                        [first](const std::string& line) { return line.rfind(first, 0) == 0; });
        ASSERT_NE(found, lines.end());
        const auto index = static_cast<std::size_t>(found - lines.begin());
        EXPECT_GT(index, previous);
        previous = index;
    }
    EXPECT_EQ(lines.back(), "-- end gui dump --");
}

TEST_F(GuiManagerDump, IdleManagerPrintsTheCountsButNoArrays)
{
    const Lines lines = dumpLines();
    const Lines own = {"-- start gui dump --",   "memory(orlet) : ", "layer count 0",
                       "resident layer count 0", "menu count 0",     "resident menu count 0"};
    // Must stop the test when it fails: the range built below would otherwise run past the end of
    // the lines.
    ASSERT_GE(lines.size(), own.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(own.size())), own);
    for (const std::string& line : lines) {
        for (const char* left :
             {"active menu count", "deactive queue count", "keep queue count", "active queue count"}) {
            // Only the start of a line counts, so the "active queue count" inside "deactive queue
            // count" is no match of its own.
            EXPECT_NE(line.rfind(left, 0), 0u) << line;
        }
    }
    expectSubManagerDumpsAfter(lines, own.size());
}

TEST_F(GuiManagerDump, MenusLayersAndQueuesInOrder)
{
    GuiManagerTestSeam seam(*manager_);
    for (const char* name : {"title", "hud"}) {
        // The last argument is true for "hud" only and comes back as the 1 behind its name in the
        // menu list; "title" shows 0.
        menus_.push_back(dravel::test::makeMenuWithLayer(*manager_, files_.access, name, name[0] == 'h'));
        seam.adopt(menus_.back().get());
    }
    // The seam fills the arrays directly, so one menu can stand in several at once and no update
    // moves it on. The deactive queue is left empty, and its heading is therefore absent from the
    // expected lines.
    seam.push(Array::Active, menus_[0].get());
    seam.push(Array::Active, menus_[1].get());
    seam.push(Array::Keep, menus_[1].get());
    seam.push(Array::ActiveQueue, menus_[0].get());

    const Lines lines = dumpLines();
    const Lines own = {"-- start gui dump --",  "memory(orlet) : ",        "layer count 2",
                       " layer[0] : title",     " layer[1] : hud",         "resident layer count 0",
                       "menu count 2",          " menu[0] : title 0",      " menu[1] : hud 1",
                       "resident menu count 0", "active menu count 2",     " active menu[0] : title",
                       " active menu[1] : hud", "keep queue count 1",      " keep queue[0] : hud",
                       "active queue count 1",  " active queue[0] : title"};
    ASSERT_GE(lines.size(), own.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(own.size())), own);
    expectSubManagerDumpsAfter(lines, own.size());
}

} // namespace
} // namespace tvn::gui::test
