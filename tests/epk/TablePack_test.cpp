// The game tables' packs: a key's bucket is its hash modulo the table's own
// bucket count, which need not be a power of two.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "dravel/epk/autogen/EpkFamilies.h"
#include "dravel/fw/db/DatabasePack.h"

namespace table_pack_test {

using namespace dravel::epk::autogen;
using dravel::fw::db::DatabasePack;

std::uint32_t crc(std::string_view text)
{
    return std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
}

// Every node of every bucket of `index` sits in the bucket its hash gives
// modulo `count`; returns the nodes seen.
template <class Index>
std::size_t checkBuckets(const Index& index, std::size_t count)
{
    EXPECT_EQ(index.bucketCount(), count);
    std::size_t seen = 0;
    for (std::size_t b = 0; b < index.bucketCount(); ++b) {
        for (const auto* node = index.bucket(b).head; node != nullptr; node = node->next, ++seen) {
            EXPECT_EQ(node->hash % count, b);
        }
    }
    return seen;
}

TEST(TablePack, BgmFlagBucketModSix)
{
    // CRC-32 of "bgm_abykcbQ" is 7: bucket 1 of 6, where a mask would give 5
    // (7 & 5) or 7.
    ASSERT_EQ(crc("bgm_abykcbQ"), 7u);
    const std::string text = std::string("DAT\n") + EpkBgmFlag::kCanonicalHeader +
                             "0::bgm_title::::\n"
                             "1::bgm_abykcbQ::bgm_title::\n"
                             "-3::bgm_minus::::\n"
                             "4::bgm_title::second::\n";
    using BgmFlagPack = DatabasePack<EpkBgmFlag, BGM_FLAG_s, BGM_FLAG_r>;
    BgmFlagPack pack;
    ASSERT_TRUE(pack.load(text.data(), text.size()));
    ASSERT_TRUE(pack.typedRows());
    const auto table = pack.table();

    const auto& labels = table->labelIndex();
    EXPECT_EQ(checkBuckets(labels, 6), 4u);
    ASSERT_NE(labels.bucket(1).head, nullptr);
    const auto* forged = static_cast<const BgmFlagPack::Table::LabelRef*>(labels.bucket(1).head);
    EXPECT_EQ(forged->hash, 7u);
    EXPECT_STREQ(forged->row->label(), "bgm_abykcbQ");
    EXPECT_EQ(forged->hash, crc(forged->row->label()));
    ASSERT_NE(pack.findByLabel("bgm_abykcbQ"), nullptr);
    EXPECT_STREQ(pack.findByLabel("bgm_abykcbQ")->sub_open_bgm(), "bgm_title");
    // A repeated label: the earlier row answers, both are counted.
    EXPECT_STREQ(pack.findByLabel("bgm_title")->sub_open_bgm(), "");
    EXPECT_EQ(pack.countRows(), 4u);

    // Number -3 is 4294967293 as unsigned: bucket 1 of 6 as well.
    const auto& numbers = table->numberIndex();
    EXPECT_EQ(checkBuckets(numbers, 6), 4u);
    ASSERT_NE(pack.findByNumber(-3), nullptr);
    EXPECT_STREQ(pack.findByNumber(-3)->label(), "bgm_minus");
    EXPECT_EQ(numbers.bucketOf(std::uint32_t(-3)), 1u);
    EXPECT_EQ(checkBuckets(table->idIndex(), 6), 4u);
}

TEST(TablePack, BucketCountsPerTable)
{
    struct Expected {
        const char* table;
        std::size_t buckets;
    };
    const Expected expected[] = {
        {"TIMELINE_DATA", 64}, {"SCRIPT_TEXT", 4096}, {"PICTURE_DATA", 64},  {"PICTURE_FLAG", 64},
        {"TALVEK_DATA", 4},    {"LIBRARY_DATA", 8},   {"PATRON_DATA", 4},    {"WEAPON_DATA", 4},
        {"BGM_DATA", 6},       {"BGM_FLAG", 6},       {"SE_DATA", 32},       {"SE_FLAG", 32},
        {"UICONST", 16},       {"UISTRING", 128},     {"CORRECT_DATA", 256}, {"DRAVELSYSTEMINTERNALSTRING", 16},
    };
    std::size_t next = 0;
    forEachEpkFamily([&]<class T, class T_s, class T_r>() {
        ASSERT_LT(next, std::size(expected));
        // A row with only id and label names the family's table.
        const std::string text = std::string("DAT\n") + T::kCanonicalHeader + "-3::minus::\n";
        DatabasePack<T, T_s, T_r> pack;
        ASSERT_TRUE(pack.load(text.data(), text.size()));
        const auto row = pack.findByNumber(-3);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->tableName(), expected[next].table);
        const auto table = pack.table();
        for (std::size_t count :
             {table->idIndex().bucketCount(), table->labelIndex().bucketCount(), table->numberIndex().bucketCount()}) {
            EXPECT_EQ(count, expected[next].buckets) << expected[next].table;
        }
        // The row is where the remainder puts it, for masked and divided counts.
        const std::size_t bucket = table->numberIndex().bucketOf(std::uint32_t(-3));
        EXPECT_EQ(bucket, std::uint32_t(-3) % expected[next].buckets) << expected[next].table;
        EXPECT_EQ(table->numberIndex().bucket(bucket).count, 1u) << expected[next].table;
        ++next;
    });
    EXPECT_EQ(next, std::size(expected));
}

} // namespace table_pack_test
