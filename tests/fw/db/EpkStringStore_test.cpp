// The string store: sealed records, opened once on first read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "dravel/fw/db/DatabasePackStringStore.h"

namespace dravel::fw::db {
namespace {

// Stores texts as sealed records and reads them back, checking the record bytes along the way.
// allocString seals a text and returns its index; the first getString opens the record in place
// and sets its length field to all ones, and later reads give the same text. The function below
// assembles that big-endian field, which tells a sealed record from an open one.
std::uint32_t lengthField(const std::uint8_t* record)
{
    return (std::uint32_t(record[0]) << 24) | (std::uint32_t(record[1]) << 16) | (std::uint32_t(record[2]) << 8) |
           record[3];
}

TEST(EpkStringStore, RecordIsSealedUntilItsFirstRead)
{
    DatabasePackStringStore store;
    // Index 0 is reserved for empty text, so an empty store counts 1.
    EXPECT_EQ(store.count(), 1u);
    const std::uint32_t index = store.allocString("hello");
    ASSERT_EQ(index, 1u);
    EXPECT_EQ(store.count(), 2u);

    const std::uint8_t* record = store.record(index);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(lengthField(record), 6u); // length + 1, big-endian
    EXPECT_NE(std::memcmp(record + 4, "hello", 5), 0) << "the text is sealed when stored";

    EXPECT_STREQ(store.getString(index), "hello");
    EXPECT_EQ(lengthField(record), 0xFFFFFFFFu) << "an open record's length is all ones";
    // Five letters and a NUL round up to a text area of 8 bytes, whose padding is zero once open.
    EXPECT_EQ(std::memcmp(record + 4, "hello\0\0\0", 8), 0);
    EXPECT_STREQ(store.getString(index), "hello") << "a second read gives the same text";
}

TEST(EpkStringStore, RecordSizeRoundsTheTextAreaToFour)
{
    // A record is a 4-byte length, the text with its NUL rounded up to 4, and the 48-byte trailer.
    // Length 3 gives 4 + 4 + 48 = 56; length 4 needs 5 bytes and so gives 60.
    const struct {
        std::size_t length;
        std::size_t size;
    } cases[] = {{1, 4 + 4 + 48}, {3, 4 + 4 + 48}, {4, 4 + 8 + 48}, {7, 4 + 8 + 48}, {8, 4 + 12 + 48}};
    for (const auto& c : cases) {
        EXPECT_EQ(DatabasePackStringStore::recordSize(c.length), c.size) << c.length;
    }
    // Consecutive records in one block lie back to back.
    DatabasePackStringStore store;
    const std::uint32_t first = store.allocString("abcd");
    const std::uint32_t second = store.allocString("x");
    EXPECT_EQ(store.record(second) - store.record(first), std::ptrdiff_t(DatabasePackStringStore::recordSize(4)));
}

TEST(EpkStringStore, EmptyTextAndIndexesOutsideTheStoreReadEmpty)
{
    DatabasePackStringStore store;
    EXPECT_EQ(store.allocString(""), 0u);
    store.allocString("a");
    // After one stored text the count is 2, so indexes 0, 2 and 102 are tried.
    for (std::uint32_t index : {0u, store.count(), store.count() + 100}) {
        EXPECT_STREQ(store.getString(index), "") << index;
    }
}

TEST(EpkStringStore, LongTextsAndManyTextsKeepTheirContent)
{
    DatabasePackStringStore store;
    const std::string big(20000, 'z'); // larger than a block
    std::vector<std::uint32_t> indexes;
    for (int i = 0; i < 9000; ++i) { // past the first index array and many blocks
        indexes.push_back(store.allocString("text " + std::to_string(i)));
    }
    const std::uint32_t bigIndex = store.allocString(big);
    // 9000 short texts, the long one and the reserved index 0 make 9002.
    EXPECT_GE(store.capacity(), 9002u);
    EXPECT_EQ(store.getString(bigIndex), big);
    for (int i = 0; i < 9000; i += 997) {
        EXPECT_EQ(store.getString(indexes[i]), "text " + std::to_string(i));
    }
    store.clear();
    EXPECT_EQ(store.count(), 1u);
}

TEST(EpkStringStore, ThreadsReadingSealedTextsAtOnceAllGetThem)
{
    DatabasePackStringStore store;
    std::vector<std::uint32_t> indexes;
    for (int i = 0; i < 200; ++i) {
        indexes.push_back(store.allocString("shared text number " + std::to_string(i)));
    }
    // One counter per reader needs no lock, as they are read after the joins.
    std::vector<int> wrong(8, 0);
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t) {
        readers.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // 7 and 200 share no factor, so a reader meets each of the 200 texts once. Adding
                // t * 13 shifts the starting points, so readers reach the same sealed records at
                // different steps and can compete for a first read.
                const int pick = (i * 7 + t * 13) % 200;
                if (store.getString(indexes[pick]) != "shared text number " + std::to_string(pick)) {
                    ++wrong[t];
                }
            }
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(wrong[t], 0) << "reader " << t;
    }
}

} // namespace
} // namespace dravel::fw::db
