// Object records and stored payloads, pinned at the byte level.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "dravel/fw/db/DatabaseObject.h"
#include "dravel/fw/db/DatabaseStream.h"

namespace {

using namespace dravel::fw::db;
using Bytes = std::vector<std::uint8_t>;

// Returns the base type, so callers reach the value through asInteger, asString and the like,
// which give null for another kind.
template <class T>
std::unique_ptr<DatabaseObject> named(const char* name)
{
    auto object = std::make_unique<T>();
    object->setName(name);
    return object;
}

// The buffer has exactly recordLength bytes, so writeRecord must write no more than that length
// promises.
Bytes recordOf(const DatabaseObject& object)
{
    Bytes record(object.recordLength());
    object.writeRecord(record.data());
    return record;
}

TEST(SaveObjects, RecordLayoutsByKind)
{
    auto integer = named<DatabaseObjectInteger>("n");
    integer->asInteger()->setValue(-1);
    const Bytes integerRecord = recordOf(*integer);
    // Three big-endian 64-bit fields come first: the second is the version, the third the length
    // of the data, 8 here. The name with its NUL and then the value follow, 24 + 2 + 8 = 34 bytes
    // in all.
    const Bytes expected = {0, 0, 0, 0, 0, 0, 0, 1,   0, 0,    0,    0,    0,    0,    0,    1,    0,
                            0, 0, 0, 0, 0, 0, 8, 'n', 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(integerRecord, expected);

    auto text = named<DatabaseObjectString>("key");
    const Bytes stringRecord = recordOf(*text);
    // 24 bytes of fields, one NUL after the name and one for the text make 26; the three letters
    // of "key" are the rest.
    EXPECT_EQ(stringRecord.size(), 26u + 3u); // the empty text is one NUL
    EXPECT_EQ(stringRecord.back(), 0);

    auto thumbnail = named<DatabaseObjectThumbnail>("_thumbnail_");
    ThumbnailInfo info;
    std::strcpy(info.text1, "ab");
    std::strcpy(info.text3, "c");
    info.time = 0x0102030405060708;
    thumbnail->asThumbnail()->setInfo(info);
    // The texts take 2, 0 and 1 characters. The other 19 bytes are their three NULs, the 8-byte
    // time and 8 closing bytes, which are zero here with no pixels set.
    EXPECT_EQ(thumbnail->getSize(), 2 + 0 + 1 + 19);
    const Bytes thumbnailRecord = recordOf(*thumbnail);
    const Bytes data(thumbnailRecord.end() - 22, thumbnailRecord.end());
    const Bytes expectedData = {'a', 'b', 0, 0, 'c', 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(data, expectedData);

    std::size_t length = 0;
    // The length comes back as the bytes this record takes up, which is what a walk over several
    // records needs to find the next one.
    auto back = DatabaseObject::parseRecord(integerRecord.data(), integerRecord.size(), length);
    ASSERT_TRUE(back && back->asInteger());
    EXPECT_EQ(back->asInteger()->value(), -1);
    EXPECT_EQ(back->name(), "n");
    EXPECT_EQ(length, integerRecord.size());

    back = DatabaseObject::parseRecord(thumbnailRecord.data(), thumbnailRecord.size(), length);
    ASSERT_TRUE(back && back->asThumbnail());
    EXPECT_EQ(back->asThumbnail()->info().pixels, nullptr);
    EXPECT_STREQ(back->asThumbnail()->info().text3, "c");
}

TEST(SaveObjects, CopiesOwnTheirPixels)
{
    DatabaseObjectThumbnail source;
    ThumbnailInfo info;
    std::uint8_t pixels[4] = {1, 2, 3, 4};
    info.pixels = pixels;
    info.pixelLength = 4;
    source.setInfo(info);
    std::unique_ptr<DatabaseObject> copy(DatabaseObject::create(DatabaseObject::kThumbnail, &source));
    // A shared pointer value here would leave two objects holding one buffer.
    ASSERT_NE(copy->asThumbnail()->info().pixels, source.info().pixels);
    EXPECT_EQ(std::memcmp(copy->asThumbnail()->info().pixels, pixels, 4), 0);
    // A kind that has no class gives null, so callers have to check before use.
    EXPECT_EQ(DatabaseObject::create(5), nullptr);
}

// The stream holds "a", a version 2 "c", a second "a" and a version 1 "c". Two objects must come
// out: the first "a", and the "c" the walk can read.
TEST(SaveObjects, StreamWalkSkipsUnknownKeepsFirstAndStopsAtTheEnd)
{
    auto a = named<DatabaseObjectString>("a");
    a->asString()->setText("first");
    auto b = named<DatabaseObjectString>("a");
    b->asString()->setText("second");
    auto c = named<DatabaseObjectInteger>("c");
    Bytes stream = recordOf(*a);
    Bytes newer = recordOf(*c);
    // Index 15 is the low byte of the version field. The length field stays as it was, so the walk
    // can still step over the record.
    newer[15] = 2; // version 2: a later build's layout
    stream.insert(stream.end(), newer.begin(), newer.end());
    const Bytes second = recordOf(*b);
    stream.insert(stream.end(), second.begin(), second.end());
    const Bytes last = recordOf(*c);
    stream.insert(stream.end(), last.begin(), last.end());

    ContextMap context;
    fillContext(stream, context);
    ASSERT_EQ(context.size(), 2u);
    EXPECT_EQ(context["a"]->asString()->text(), "first");
    EXPECT_TRUE(context["c"]->asInteger());

    // A record reaching past the end ends the walk without reading beyond.
    Bytes cut(last.begin(), last.end() - 1);
    // The record says 34 bytes and 33 are there, so nothing may be stored from it.
    ContextMap none;
    fillContext(cut, none);
    EXPECT_TRUE(none.empty());
}

TEST(SaveObjects, PayloadRoundTripAndRejections)
{
    ContextMap context;
    context["k"] = named<DatabaseObjectString>("k");
    context["k"]->asString()->setText("value");
    Bytes payload;
    ASSERT_EQ(encodeContext(context, "save00007.dat", payload), 0);
    // The payload starts with the unpacked stream length in eight big-endian bytes. One record of
    // 24 + 2 + 6 = 32 bytes fits in the last of them.
    EXPECT_EQ(payload[7], context["k"]->recordLength());
    EXPECT_FALSE(payload[8] == 0x78 && payload[9] == 0x9C); // scrambled, not a plain zlib header

    Bytes copy = payload;
    Bytes stream;
    // decodeEntry gets a writable buffer, so each attempt works on a fresh copy. Positive means
    // decoded, negative means refused.
    ASSERT_GT(decodeEntry(copy.data(), copy.size(), "save00007.dat", stream), 0);
    ContextMap back;
    fillContext(stream, back);
    EXPECT_EQ(back["k"]->asString()->text(), "value");

    copy = payload; // another entry's name does not unscramble it
    EXPECT_LT(decodeEntry(copy.data(), copy.size(), "save00008.dat", stream), 0);

    struct Case {
        const char* what;
        Bytes lengthField;
    };
    // The fields are big-endian. "above the cap" is 0x04000001, one byte over 64 MiB. "beyond 32
    // bits" would shrink to a believable 16 if it were cut to 32 bits, and so would "top bit",
    // which is also negative as a signed number.
    const Case cases[] = {
        {"all zero", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"top bit", {0x80, 0, 0, 0, 0, 0, 0, 0x10}},
        {"above the cap", {0, 0, 0, 0, 0x04, 0, 0, 1}},
        {"beyond 32 bits", {0, 0, 0, 1, 0, 0, 0, 0x10}},
    };
    for (const Case& c : cases) {
        copy = payload;
        std::copy(c.lengthField.begin(), c.lengthField.end(), copy.begin());
        EXPECT_EQ(decodeEntry(copy.data(), copy.size(), "save00007.dat", stream), kBadStreamLength) << c.what;
    }
    ContextMap empty;
    // An empty context is no error. The payload left from above must be cleared, not kept.
    EXPECT_EQ(encodeContext(empty, "savesys.dat", payload), 0);
    EXPECT_TRUE(payload.empty());
}

TEST(SaveObjects, IncompressibleRawPixelsSaveAndLoad)
{
    auto pixels = named<DatabaseObjectRawPixel>("pixels");
    // The fixed seed gives the same words on every run. Random words hardly compress, so the
    // packed form can be larger than its input and the encoder needs room for that.
    std::mt19937_64 random(7);
    for (std::size_t i = 0; i < DatabaseObjectRawPixel::kWordCount; ++i) pixels->asRawPixel()->words()[i] = random();
    // Taken before the object moves into the map, after which the local pointer is null. The last
    // word shows that the tail came through uncut.
    const std::uint64_t lastWord = pixels->asRawPixel()->words()[DatabaseObjectRawPixel::kWordCount - 1];
    ContextMap context;
    context["pixels"] = std::move(pixels);

    Bytes payload;
    ASSERT_EQ(encodeContext(context, "save00000.dat", payload), 0);
    Bytes stream;
    ASSERT_GT(decodeEntry(payload.data(), payload.size(), "save00000.dat", stream), 0);
    ContextMap back;
    fillContext(stream, back);
    ASSERT_TRUE(back["pixels"] && back["pixels"]->asRawPixel());
    EXPECT_EQ(back["pixels"]->asRawPixel()->words()[DatabaseObjectRawPixel::kWordCount - 1], lastWord);
}

} // namespace
