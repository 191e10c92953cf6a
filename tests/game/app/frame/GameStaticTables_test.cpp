// The shared constant tables: flag names from the progress records' name
// table, ids built once, and the built-in text styles the text
// configuration starts from.
#include "game/app/frame/GameStaticTables.h"
#include "game/app/krkrz/tags/KagPetalChips.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace mirel::app::frame {
namespace {

namespace Tables = GameStaticTables;

// Turns a table of ids or of plain strings into strings, so that both kinds compare by content and
// in order. The decay is needed because decltype(name) is a const reference and would never match
// the bare id type. With if constexpr the branch not chosen is not instantiated, so elements
// without c_str() still compile.
template <class Array>
std::vector<std::string> texts(const Array& names)
{
    std::vector<std::string> out;
    for (const auto& name : names) {
        if constexpr (std::is_same_v<std::decay_t<decltype(name)>, orlet::OlQID>) {
            out.emplace_back(name.c_str());
        } else {
            out.emplace_back(name);
        }
    }
    return out;
}

TEST(GameStaticTables, FlagNamesAndIds)
{
    EXPECT_EQ(texts(Tables::routeClearFlags()),
              (std::vector<std::string>{"gケストルクリア", "gユンクリア", "gペローラクリア"}));
    const std::vector<std::string> endings = texts(Tables::endingFlags());
    const std::pair<const char*, const char*> expected[] = {
        {"gユン", "グッド"}, {"gユン", "トゥルー"}, {"gペローラ", "トゥルー"}, {"gペローラ", "ノーマル"}};
    // Must stop the test on a mismatch, since the loop indexes the expected pairs by the table's
    // size.
    ASSERT_EQ(endings.size(), std::size(expected));
    for (std::size_t i = 0; i < endings.size(); ++i) {
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. The second word may stand anywhere: entry 0 must begin with "gユン" and
        // contain "グッド".
        EXPECT_EQ(endings[i].rfind(expected[i].first, 0), 0u) << endings[i];
        EXPECT_NE(endings[i].find(expected[i].second), std::string::npos) << endings[i];
    }

    EXPECT_EQ(texts(Tables::saveLoadIds()), (std::vector<std::string>{"05_nodata_00a", "05_nodata_01a", "05_nodata_02a",
                                                                      "loadgame", "s_loadgame", "f_loadgame"}));
    EXPECT_EQ(std::string(Tables::titleId().c_str()), "title");
    EXPECT_EQ(texts(Tables::sysMessageIds()),
              (std::vector<std::string>{"sysmessage", "txt_sys", "in_start", "out_start"}));
    EXPECT_EQ(texts(Tables::storyIds()), (std::vector<std::string>{"story", "image_view", "font_view", "in_start",
                                                                   "out_start", "control", "storymenu", "play"}));
    // Compares addresses, not contents: both calls must return a reference to the same object.
    EXPECT_EQ(&Tables::storyIds(), &Tables::storyIds()) << "built once";

    EXPECT_EQ(krkrz::kPetalChips[0].frames, 3) << "the small chip has three frames";
    EXPECT_EQ(std::string(krkrz::kPetalChips[4].image), "chip_桜大d");
    // Both factors come to 1.6, as 1280 / 800 and 960 / 600 do. The float comparison allows for
    // rounding in the product.
    EXPECT_FLOAT_EQ(Tables::kVirtualToLayoutX * 800.0f, 1280.0f);
    EXPECT_FLOAT_EQ(Tables::kVirtualToLayoutY * 600.0f, 960.0f);
}

// The stored order (Japanese, Chinese, English) against the configuration
// languages the text configuration indexes them by.
TEST(GameStaticTables, TextBlocksAreTheTextConfigurationsDefaults)
{
    const krkrz::KAGTextConfig defaults;
    // The position in this list is the language's place in the stored order, three blocks to each
    // language. More than nine blocks would index past its end.
    const std::int32_t languages[] = {krkrz::KAGTextConfig::kJapanese, krkrz::KAGTextConfig::kChinese,
                                      krkrz::KAGTextConfig::kEnglish};
    const auto& blocks = Tables::defaultTextBlocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const krkrz::KAGTextFontConfig& block = blocks[i];
        // Index 5, reported as block 6, gives 5 / 3 = 1 and 5 % 3 = 2, which is the last of the
        // three Chinese blocks.
        const krkrz::KAGTextFontConfig& config = defaults.select(languages[i / 3], std::int32_t(i % 3));
        EXPECT_EQ(block.file, config.file) << "block " << i + 1;
        EXPECT_EQ(block.textSize, config.textSize) << "block " << i + 1;
        EXPECT_EQ(block.rubySize, config.rubySize) << "block " << i + 1;
        EXPECT_EQ(block.textSizePx, config.textSizePx) << "block " << i + 1;
        EXPECT_EQ(block.rubySizePx, config.rubySizePx) << "block " << i + 1;
        EXPECT_EQ(block.rubyOffset, config.rubyOffset) << "block " << i + 1;
        EXPECT_EQ(block.lineSpacing, config.lineSpacing) << "block " << i + 1;
        EXPECT_EQ(block.tracking, config.tracking) << "block " << i + 1;
    }
    // The loop only shows that the two sides agree, so these lines pin actual values. Index 7 is
    // the second English block and index 3 the first Chinese one.
    EXPECT_EQ(blocks[7].textSize, 26.0f);
    EXPECT_EQ(blocks[3].file, "zh_serif.ttf");
}

} // namespace
} // namespace mirel::app::frame
