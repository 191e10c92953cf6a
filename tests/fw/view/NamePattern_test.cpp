// Frame and layer names as patterns: matching stays linear in the name
// whatever the pattern, a pattern the engine refuses is plain text with the
// warning of any invalid name, and a plain word is compared as text.
#include "dravel/fw/view/NamePattern.h"

#include <gtest/gtest.h>

#include <string>

#include "CapturingSink.h"
#include "ViewTestXml.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/View.h"

namespace dravel::fw::view {
namespace {

using test::viewxml::box;
using test::viewxml::document;
using test::viewxml::page;

// A backtracking matcher tries every split of the name among the nested
// stars: 24 characters took it past 20 s, these would never end.
TEST(NamePattern, LinearOnBacktrackingPattern)
{
    const std::string xml = document({
        page("@views", box("v", "v")),
        page("v@view", box("f", "(.*.*.*.*)*x@frame") + box("g", "(a|aa)*b@frame")),
    });
    const auto table = test::viewxml::buildViews(xml);
    const View& view = *table.at("v");
    const Frame* stars = view.findFrame("(.*.*.*.*)*x");
    const Frame* pairs = view.findFrame("(a|aa)*b");
    ASSERT_NE(stars, nullptr);
    ASSERT_NE(pairs, nullptr);
    ASSERT_TRUE(stars->pattern().isPattern());
    for (const std::size_t length : {24u, 64u, 100000u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'a');
        EXPECT_FALSE(stars->pattern().matches(name));
        EXPECT_TRUE(stars->pattern().matches(name + "x"));
        EXPECT_FALSE(pairs->pattern().matches(name));
        EXPECT_TRUE(pairs->pattern().matches(name + "b"));
    }
}

TEST(NamePattern, RefusedPatternsAndPlainWordsAreText)
{
    // Back-references and look-ahead need backtracking: not patterns here.
    const std::string xml = document({
        page("@views", box("v", "v")),
        page("v@view", box("back", "(a)\\1@frame") + box("ahead", "(?=a)a@frame") + box("word", "menu_title@frame")),
    });
    test::CapturingSink sink;
    const auto table = test::viewxml::buildViews(xml);
    const View& view = *table.at("v");
    for (const char* name : {"(a)\\1", "(?=a)a"}) {
        SCOPED_TRACE(name);
        const Frame* frame = view.findFrame(name);
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->pattern().isPattern());
        EXPECT_TRUE(frame->pattern().matches(name));
        EXPECT_FALSE(frame->pattern().matches("aa"));
        EXPECT_TRUE(sink.contains("[tvnview:/v/" + std::string(name) +
                                  "] Name is not a valid pattern; it is compared as plain text."));
    }
    // A word without special characters is compared as text directly.
    const Frame* word = view.findFrame("menu_title");
    ASSERT_NE(word, nullptr);
    EXPECT_FALSE(word->pattern().isPattern());
    EXPECT_TRUE(word->pattern().matches("menu_title"));
    EXPECT_FALSE(word->pattern().matches("menu_titles"));
}

} // namespace
} // namespace dravel::fw::view
