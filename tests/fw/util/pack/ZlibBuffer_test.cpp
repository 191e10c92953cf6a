// Whole-buffer deflate and inflate, and the limits that keep a bad stream
// from inflating without end.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "dravel/fw/util/Zlib.h"

namespace Zlib = dravel::fw::Zlib;
using dravel::test::CapturingSink;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Inflates with zlib itself, so a mistake shared by compressBuffer and decompressBuffer cannot
// cancel out. 15 window bits expect a zlib stream; 31 is 15 + 16, which asks for gzip.
std::string inflateWithZlib(const std::vector<std::uint8_t>& stream, int windowBits)
{
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, windowBits), Z_OK);
    // Z_FINISH has to get the whole result out in one call, so the text must fit these 64 KiB.
    std::string out(1 << 16, '\0');
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

} // namespace

TEST(ZlibBuffer, CompressesZlibAndGzipStreams)
{
    const std::string text = "the quick brown fox jumps over the lazy dog, twice: the quick brown fox";
    // The last argument picks the framing: 0 gives zlib, 1 gives gzip, and the 2 tried below gives
    // an empty result.
    const auto zlibStream = Zlib::compressBuffer(text.data(), text.size(), 0);
    const auto gzipStream = Zlib::compressBuffer(text.data(), text.size(), 1);
    ASSERT_GE(gzipStream.size(), 2u);
    EXPECT_EQ(gzipStream[0], 0x1f);
    EXPECT_EQ(gzipStream[1], 0x8b);
    ASSERT_FALSE(zlibStream.empty());
    EXPECT_EQ(zlibStream[0], 0x78) << "zlib header, 32 KiB window";
    EXPECT_EQ(inflateWithZlib(zlibStream, 15), text);
    EXPECT_EQ(inflateWithZlib(gzipStream, 31), text);
    EXPECT_EQ(inflateWithZlib(Zlib::compressBuffer("", 0, 0), 15), "");
    EXPECT_TRUE(Zlib::compressBuffer(text.data(), text.size(), 2).empty());
}

TEST(ZlibBuffer, GrowsTheOutputForLargeContent)
{
    // 41,943,163 bytes, more than 32 MiB but less than 64 MiB, so a single extension by 33,554,432
    // is enough.
    std::vector<std::uint8_t> content((40u << 20) + 123);
    // Mixing in the 4 KiB block number makes neighbouring blocks differ, so a block lost or
    // repeated at a growth would show.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = std::uint8_t((i >> 12) ^ i);
    const auto stream = Zlib::compressBuffer(content.data(), content.size(), 0);
    CapturingSink sink;
    std::vector<std::uint8_t> out;
    Zlib::decompressBuffer(stream.data(), stream.size(), out);
    EXPECT_TRUE(out == content);
    EXPECT_TRUE(sink.contains("zlib buffer extended 33554432 byte"));
    int growths = 0;
    for (const auto& line : sink.texts()) growths += line.find("zlib buffer extended") != std::string::npos;
    EXPECT_EQ(growths, 1);
}

TEST(ZlibBuffer, RefusesBadAndOversizedStreams)
{
    const std::string text(100000, 'a');
    auto stream = Zlib::compressBuffer(text.data(), text.size(), 0);
    // Filled beforehand, so an empty result proves that a failed call clears what was there.
    std::vector<std::uint8_t> out{1, 2, 3};

    // The last 4 bytes are the Adler-32 checksum, so cutting 6 also takes the end of the deflate
    // data.
    Zlib::decompressBuffer(stream.data(), stream.size() - 6, out);
    EXPECT_TRUE(out.empty()) << "a stream without its end";
    // A limit of 99,999 for 100,000 bytes: one byte too many discards the whole output, while the
    // exact size below passes.
    Zlib::decompressBuffer(stream.data(), stream.size(), out, text.size() - 1);
    EXPECT_TRUE(out.empty()) << "more than the expected size";
    Zlib::decompressBuffer(stream.data(), stream.size(), out, text.size());
    EXPECT_EQ(out.size(), text.size());
    Zlib::decompressBuffer(stream.data(), stream.size(), out, text.size() * 4);
    EXPECT_EQ(out.size(), text.size()) << "an expected size is a limit, the stream decides the length";

    const auto garbage = bytesOf("this is not a zlib stream at all");
    Zlib::decompressBuffer(garbage.data(), garbage.size(), out);
    EXPECT_TRUE(out.empty());
    stream[stream.size() / 2] ^= 0x55;
    Zlib::decompressBuffer(stream.data(), stream.size(), out);
    EXPECT_TRUE(out.empty()) << "a damaged stream";
}
