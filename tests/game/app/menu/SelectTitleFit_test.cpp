// A fitted select title: the earliest forced break goes while the wrap has
// four lines or more, the last wrap stays when no break is left, and leading
// line feeds are dropped.
#include "game/app/menu/SelectTitleFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace dravel::test::selecttitle {
namespace {

// Each tag a line feed, then a break after every `columns` characters of a
// line, as a narrow window would.
std::string wrapEvery(std::string text, std::size_t columns, std::vector<std::string>& wraps)
{
    for (const std::string tag : {"[lr]", "[r]"}) {
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag)) {
            text.replace(at, tag.size(), "\n");
        }
    }
    std::string wrapped;
    std::size_t column = 0;
    for (const char c : text) {
        if (c != '\n' && column == columns) {
            wrapped += '\n';
            column = 0;
        }
        wrapped += c;
        column = c == '\n' ? 0 : column + 1;
    }
    wraps.push_back(wrapped);
    return wrapped;
}

std::uint32_t lineCount(const std::string& text)
{
    return static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

TEST(MenuWindows, FitTitleDropsEarliestBreak)
{
    struct Case {
        const char* title;
        std::size_t columns;
        const char* fitted;
        std::size_t wraps;
    };
    const std::vector<Case> cases = {
        {"A[r]B[lr]C[r]D", 8, "AB\nC\nD", 2},     // the earliest tag, "[r]"
        {"A[lr]B[r]C[r]D", 8, "AB\nC\nD", 2},     // the earliest tag, "[lr]"
        {"A[r]B[r]C[r]D[r]E", 8, "ABC\nD\nE", 3}, // two go
        {"A[r]B[r]C", 8, "A\nB\nC", 1},           // three lines stay
        {"ABCDEFGH", 2, "AB\nCD\nEF\nGH", 1},     // no tag left: the last wrap
        {"AB[r]CDEFGH", 2, "AB\nCD\nEF\nGH", 2},  // the tag goes, the wrap still has four
        {"[r][r]AB", 8, "AB", 1},                 // leading line feeds dropped
        {"[r][r][r][r]", 8, "", 3},               // only line feeds: nothing left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<std::string> wraps;
        const std::string fitted = mirel::app::menu::fitSelectTitle(
            c.title, [&](const std::string& text) { return wrapEvery(text, c.columns, wraps); }, lineCount);
        EXPECT_EQ(fitted, c.fitted);
        EXPECT_EQ(wraps.size(), c.wraps);
    }
}

} // namespace
} // namespace dravel::test::selecttitle
