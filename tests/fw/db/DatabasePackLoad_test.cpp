// Parsing epk texts into typed or string rows and looking them up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EpkTestSupport.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/DatabasePackSystemStrings.h"
#include "dravel/fw/util/MD5.h"

namespace dravel::fw::db {
namespace {

using dravel::test::epkText;
using SystemStringRecord = epk::autogen::DRAVELSYSTEMINTERNALSTRING_r;

// Parses epk texts built in memory and checks what SystemStringPack makes of them: its rows, its
// lookups by id, number and label, its row check and its place in the save database's list. The
// header line chooses the form of the rows. The one below gives typed rows, while a different
// header gives rows read by column name, so a test picks the form by picking the header.
constexpr std::string_view kHeader = "id=qid::label=str::jp=lstr::\n";

std::string typedText(std::string_view rows)
{
    return epkText(std::string(kHeader) + std::string(rows));
}

bool load(SystemStringPack& pack, const std::string& text)
{
    return pack.load(text.data(), text.size());
}

template <class Row>
std::string idOf(const Row& row)
{
    orlet::OlQID id;
    return row->id(&id)->c_str();
}

TEST(DatabasePackLoad, HeaderDigestOfTheTypeMatchesItsHeaderLine)
{
    const MD5::Digest digest = MD5::digest(kHeader.data(), kHeader.size());
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), SystemStringRecord::kHeaderDigest.begin()));
}

TEST(DatabasePackLoad, MatchingHeaderGivesTypedRowsFoundByEveryIndex)
{
    SystemStringPack pack;
    ASSERT_TRUE(load(pack, typedText("1001::hello::hello::\n")));
    EXPECT_TRUE(pack.typedRows());
    EXPECT_EQ(pack.countRows(), 1u);

    const auto byId = pack.findById(orlet::OlQID("1001"));
    ASSERT_TRUE(byId);
    EXPECT_STREQ(byId->jp(), "hello");
    EXPECT_EQ(idOf(byId), "1001");
    EXPECT_EQ(pack.findByNumber(1001), byId);
    EXPECT_EQ(pack.findByLabel("hello"), byId);
    EXPECT_FALSE(pack.findById(orlet::OlQID("1002")));
    EXPECT_FALSE(pack.findByNumber(1002));
    EXPECT_FALSE(pack.findByLabel("hell"));

    const auto table = pack.table();
    // Label and text are stored separately even when equal: the label has index 1 and the text
    // index 2. Index 0 stands for empty text, which makes the count 3.
    EXPECT_STREQ(table->stringStore().getString(1), "hello");
    EXPECT_EQ(table->stringStore().count(), 3u);
}

TEST(DatabasePackLoad, LoadingOpensNoTextAndALabelLookupOpensOnlyItsOwn)
{
    SystemStringPack pack;
    ASSERT_TRUE(load(pack, typedText("1::first::f::\n2::second::s::\n")));
    const auto table = pack.table();
    const DatabasePackStringStore& strings = table->stringStore();
    // An open record has a length field of all ones, so its first byte is 0xFF. A sealed one holds
    // the length plus one in big-endian order, which leaves that byte 0 for short texts.
    const auto isOpen = [&](std::uint32_t index) { return strings.record(index)[0] == 0xFF; };
    // Indexes follow the cells: 1 and 2 are label and text of the first row, 3 and 4 those of the
    // second.
    for (std::uint32_t index = 1; index <= 4; ++index) {
        EXPECT_FALSE(isOpen(index)) << index;
    }

    ASSERT_TRUE(pack.findByLabel("second"));
    // Comparing the labels one after another would have opened record 1 too.
    EXPECT_FALSE(isOpen(1));
    EXPECT_TRUE(isOpen(3)) << "the label of row 2";
    EXPECT_FALSE(isOpen(4)) << "its text";
    EXPECT_FALSE(pack.findByLabel("secon"));
}

TEST(DatabasePackLoad, TypedKeyIsMaskedInMemory)
{
    SystemStringPack pack;
    ASSERT_TRUE(load(pack, typedText("1001::hello::hello::\n")));
    const auto row = pack.findById(orlet::OlQID("1001"));
    ASSERT_TRUE(row);
    auto& typed = const_cast<SystemStringRecord&>(static_cast<const SystemStringRecord&>(*row));
    EXPECT_NE(std::memcmp(typed.fieldData(), "1001", 4), 0);
}

TEST(DatabasePackLoad, OtherHeaderGivesStringRowsByColumnName)
{
    SystemStringPack pack;
    ASSERT_TRUE(load(pack, epkText("id=qid::label=str::jp=lstr::note::\n7::seven::seven\tdays::n::\n")));
    EXPECT_FALSE(pack.typedRows());
    const auto row = pack.findByNumber(7);
    ASSERT_TRUE(row);
    EXPECT_STREQ(row->jp(), "seven\ndays") << "tabs in string cells become line feeds";
    EXPECT_EQ(pack.findById(orlet::OlQID("7")), row);
}

TEST(DatabasePackLoad, LineStructureDecidesWhatIsARow)
{
    const struct {
        const char* name;
        std::string text;
        std::size_t rows;
    } cases[] = {
        {"no final line feed", typedText("1001::hello::hello::"), 0},
        {"empty key", typedText("::orphan::orphan::\n2::two::two::\n"), 1},
        {"no cell end", typedText("3 without cells\n4::four::four::\n"), 1},
        {"header only", typedText(""), 0},
        {"no DAT mark", "XAT\n" + std::string(kHeader) + "1::one::one::\n", 0},
        {"empty text", "", 0},
    };
    // Lines that are not rows are skipped and the load still succeeds, even with zero rows. With
    // the empty key, the first line is dropped and the row with key 2 remains.
    for (const auto& c : cases) {
        SystemStringPack pack;
        EXPECT_TRUE(load(pack, c.text)) << c.name;
        EXPECT_EQ(pack.countRows(), c.rows) << c.name;
        EXPECT_EQ(pack.table()->rows().size(), c.rows) << c.name;
    }
    SystemStringPack pack;
    // A null text fails, unlike the empty text above, whose pointer is not null.
    EXPECT_FALSE(pack.load(nullptr, 0));
}

TEST(DatabasePackLoad, FirstRowWithAKeyWins)
{
    // The extra x column of the second header switches to string rows, so both forms are held to
    // the same rule for duplicates.
    for (const std::string& header : {std::string(kHeader), std::string("id=qid::label=str::jp=lstr::x::\n")}) {
        SystemStringPack pack;
        ASSERT_TRUE(load(pack, epkText(header + "5::first::first::\n5::second::second::\n6::first::first::\n")));
        EXPECT_STREQ(pack.findById(orlet::OlQID("5"))->jp(), "first");
        EXPECT_STREQ(pack.findByNumber(5)->jp(), "first");
        EXPECT_EQ(idOf(pack.findByLabel("first")), "5");
        // Duplicates stay in the table as rows; the lookups by key just lead to the first one.
        EXPECT_EQ(pack.countRows(), 3u);
    }
}

TEST(DatabasePackLoad, ExtraCellsAreIgnoredAndLongLinesCut)
{
    SystemStringPack pack;
    // Nine bytes of key and label cells come before the long text, so they survive the line limit
    // while the closing colons fall beyond it.
    const std::string longRow = "9::nine::" + std::string(70000, 'x') + "::\n";
    ASSERT_TRUE(load(pack, typedText("8::eight::eight::extra::more::\n" + longRow)));
    EXPECT_STREQ(pack.findByNumber(8)->jp(), "eight");
    const auto cut = pack.findByNumber(9);
    ASSERT_TRUE(cut) << "the key survives the cut";
    EXPECT_STREQ(cut->jp(), "") << "a cell cut by the line limit has no end and is not read";
}

TEST(DatabasePackLoad, VerifyWalksTheRowsAndCatchesAChangedRow)
{
    SystemStringPack pack;
    EXPECT_EQ(pack.verifyRows(), 1) << "nothing to check";
    ASSERT_TRUE(load(pack, typedText("1::a::a::\n2::b::b::\n3::c::c::\n")));
    // One call checks one row. With three rows the calls return 0, 0 and then 1, the third having
    // reached the end of the pass.
    EXPECT_EQ(pack.verifyRows(), 0);
    EXPECT_EQ(pack.verifyRows(), 0);
    EXPECT_EQ(pack.verifyRows(), 1) << "a pass ended";
    EXPECT_EQ(pack.verifyRows(), 0) << "and the next one starts over";

    const auto row = pack.findByNumber(3);
    auto& typed = const_cast<SystemStringRecord&>(static_cast<const SystemStringRecord&>(*row));
    typed.fieldData()[17] ^= 1;
    // The cursor stood before row 2 when row 3 was changed, so this call still succeeds and the
    // next one meets the change.
    EXPECT_EQ(pack.verifyRows(), 0);
    EXPECT_EQ(pack.verifyRows(), -1);
    EXPECT_EQ(pack.verifyRows(), -1) << "the cursor stays on the changed row";

    SystemStringPack untyped;
    ASSERT_TRUE(load(untyped, epkText("id::jp::\n1::a::\n")));
    EXPECT_EQ(untyped.verifyRows(), 1);
}

TEST(DatabasePackLoad, HeldRowsOutliveReloadAndUnload)
{
    SystemStringPack pack;
    ASSERT_TRUE(load(pack, typedText("1::old::old text::\n")));
    const auto held = pack.findByNumber(1);
    ASSERT_TRUE(load(pack, typedText("1::new::new text::\n")));
    EXPECT_STREQ(pack.findByNumber(1)->jp(), "new text");
    pack.unload();
    EXPECT_EQ(pack.countRows(), 0u);
    EXPECT_FALSE(pack.findByNumber(1));
    // The text is first opened here, after the unload, so the held row must keep its old table and
    // string store alive.
    EXPECT_STREQ(held->jp(), "old text");
}

TEST(DatabasePackLoad, PacksListThemselvesWithTheSaveDatabase)
{
    ASSERT_EQ(Database::getInstance(), nullptr);
    Database::create();
    {
        SystemStringPack first;
        SystemStringPack second;
        // Packs join the list when built, in that order, and leave it when the scope ends.
        EXPECT_EQ(Database::getInstance()->getPacks(), (std::vector<DatabasePackBase*>{&first, &second}));
    }
    EXPECT_TRUE(Database::getInstance()->getPacks().empty());
    Database::destroy();
}

} // namespace
} // namespace dravel::fw::db
