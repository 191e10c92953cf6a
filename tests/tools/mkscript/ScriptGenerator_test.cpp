/*
 * Checks the generated scripts by their properties, not against stored text: the same seed gives
 * the same bytes, the size is reached, the line ends are consistent and the kinds of line come in
 * the expected shares. The parser for size arguments is tested on its own.
 */
#include "ScriptGenerator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <sstream>
#include <string>

namespace {

struct ScriptLineMix {
    std::size_t lines = 0, labels = 0, tags = 0, texts = 0;
    std::size_t iscripts = 0, endscripts = 0, macros = 0, endmacros = 0;
};

// Expects LF line ends, as getline would leave a CR on each line. Block lines such as "@iscript"
// are counted twice, in their own field and as tags. Empty lines and those starting with ';' count
// only in `lines`, so the three shares need not add up to 1.
ScriptLineMix countScriptLines(const std::string& script)
{
    ScriptLineMix mix;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        ++mix.lines;
        if (line.rfind("@iscript", 0) == 0) ++mix.iscripts;
        if (line.rfind("@endscript", 0) == 0) ++mix.endscripts;
        if (line.rfind("@macro", 0) == 0) ++mix.macros;
        if (line.rfind("@endmacro", 0) == 0) ++mix.endmacros;
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '*') {
            ++mix.labels;
        } else if (line[0] == '@') {
            ++mix.tags;
        } else {
            ++mix.texts;
        }
    }
    return mix;
}

} // namespace

TEST(ScriptGenerator, SameSeedSameBytesAndSizeReached)
{
    // The arguments are the seed, the size in bytes (64 << 10 is 65536) and whether lines end in
    // CRLF.
    const std::string a = mkscript::generateScript({7, 64 << 10, false});
    EXPECT_EQ(a, mkscript::generateScript({7, 64 << 10, false}));
    EXPECT_NE(a, mkscript::generateScript({8, 64 << 10, false}));
    // Stops at the first line end at or past the size: at most one block over.
    EXPECT_GE(a.size(), std::size_t{64 << 10});
    EXPECT_LT(a.size(), std::size_t{(64 << 10) + 1024});
    EXPECT_EQ(a.back(), '\n');
}

TEST(ScriptGenerator, CrlfOnlyChangesLineEnds)
{
    const std::string lf = mkscript::generateScript({3, 16 << 10, false});
    const std::string crlf = mkscript::generateScript({3, 16 << 10, true});
    std::string stripped;
    for (std::size_t i = 0; i < crlf.size(); ++i) {
        if (crlf[i] == '\r') {
            // For a CR at the very end, crlf[i + 1] is the string's terminating NUL, so the check
            // fails without reading out of bounds.
            ASSERT_EQ(crlf[i + 1], '\n') << "at " << i;
            continue;
        }
        ASSERT_FALSE(crlf[i] == '\n' && (i == 0 || crlf[i - 1] != '\r')) << "bare LF at " << i;
        stripped += crlf[i];
    }
    // The CR bytes count toward the size, so the CRLF script may end earlier.
    EXPECT_EQ(lf.compare(0, stripped.size(), stripped), 0);
}

TEST(ScriptGenerator, LineMixOfAScenario)
{
    const std::string script = mkscript::generateScript({1, 256 << 10, false});
    const ScriptLineMix mix = countScriptLines(script);
    const auto share = [&mix](std::size_t count) { return static_cast<double>(count) / mix.lines; };
    // The shares are of all lines, with an absolute tolerance: texts may lie between 54% and 66%.
    EXPECT_NEAR(share(mix.texts), 0.60, 0.06);
    EXPECT_NEAR(share(mix.tags), 0.30, 0.06);
    EXPECT_NEAR(share(mix.labels), 0.08, 0.02);
    EXPECT_GT(mix.iscripts, 0u);
    EXPECT_EQ(mix.iscripts, mix.endscripts);
    EXPECT_GT(mix.macros, 0u);
    EXPECT_EQ(mix.macros, mix.endmacros);
    // The last two fragments stand for a comment line and an empty line, which the counts above
    // leave out.
    for (const char* fragment :
         {"[r]", "[ruby text=\"", "[font italic=true]", "*page1|", "storage=\"", "\n;", "\n\n"}) {
        EXPECT_NE(script.find(fragment), std::string::npos) << fragment;
    }
}

TEST(ScriptGenerator, ParseSize)
{
    struct Row {
        const char* text;
        std::optional<std::size_t> expected;
    };
    // Suffixes work in either case and count in powers of 1024, so "50KB" is 51200. The largest
    // accepted size is 1024MB, or 1 << 30 bytes; zero, a sign, a space or a missing number is
    // refused.
    const Row rows[] = {
        {"4096", 4096}, {"50KB", 50 << 10}, {"1MB", 1 << 20}, {"10mb", 10 << 20}, {"1024MB", std::size_t{1} << 30},
        {"1025MB", {}}, {"0", {}},          {"", {}},         {"MB", {}},         {"1GB", {}},
        {"-1", {}},     {"1 MB", {}},
    };
    for (const Row& row : rows) EXPECT_EQ(mkscript::parseSize(row.text), row.expected) << row.text;
}
