// The resident data file: header parsing, first-name-wins, entries that
// point outside the data, cut-short headers and a missing file.
#include "dravel/fw/frame/ResidentData.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "CapturingSink.h"
#include "TempDir.h"

namespace dravel::fw::frame {
namespace {

// Keeps a missing name apart from an entry of size 0, which gives an empty string. The size is
// passed on explicitly, so the bytes need no terminator.
std::string bytesOf(const ResidentData& data, std::string_view name)
{
    const auto range = data.find(name);
    if (!range) {
        return "<none>";
    }
    return std::string(reinterpret_cast<const char*>(range->data), range->size);
}

TEST(Resident, FirstNameWins)
{
    test::TempDir dir;
    // After the count, each line gives name, offset and size, with offsets counted from the first
    // byte after the header. "logo" takes 2 bytes from 0 (LL) and "font" 3 bytes from 2 (fff). The
    // second "logo" would be the X at 5 but is dropped, so two entries remain. The extra field
    // after the size of "font" is ignored.
    const std::string path = dir.write("resident.bin",
                                       "3\n"
                                       "logo::0::2::\n"
                                       "font::2::3::extra::\n"
                                       "logo::5::1::\n"
                                       "LLfffX");
    test::CapturingSink sink;
    ResidentData data;
    EXPECT_TRUE(data.load(path));
    EXPECT_EQ(data.size(), 2u);
    EXPECT_EQ(bytesOf(data, "logo"), "LL");
    EXPECT_EQ(bytesOf(data, "font"), "fff");
    EXPECT_EQ(bytesOf(data, "X"), "<none>");
    EXPECT_EQ(bytesOf(data, "Logo"), "<none>") << "names match with their case";
    const auto texts = sink.texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "regident path = " + path);
    EXPECT_EQ(texts[1], "regident file exist");

    data.release();
    EXPECT_EQ(data.size(), 0u);
    EXPECT_FALSE(data.find("logo"));
}

TEST(Resident, CutShortOrUnreadableHeaderRegistersNothing)
{
    // The limit counts the line without its line feed. This one comes to 1,111 bytes, while the
    // one in fits.bin has 9 bytes up to the padding plus 1,014, exactly 1,023.
    const std::string longLine = "a::0::1::" + std::string(1100, 'z') + "::\n";
    const std::string_view cases[] = {
        "",                          // empty file
        "2",                         // count without its line feed
        "2\na::0::1::\n",            // second entry line missing
        "1\na::0::1::",              // last header line without "\n"
        "x\n",                       // count is no number
        "-1\n",                      // signed count
        "99999999999999999999999\n", // count past 64 bits
    };
    test::TempDir dir;
    for (const std::string_view content : cases) {
        SCOPED_TRACE(std::string(content));
        ResidentData data;
        // The result only tells that the file was there. A header that cannot be used still gives
        // true, so callers have to look at the size or at find.
        EXPECT_TRUE(data.load(dir.write("resident.bin", content)));
        EXPECT_EQ(data.size(), 0u);
    }
    ResidentData data;
    EXPECT_TRUE(data.load(dir.write("long.bin", "1\n" + longLine + "a")));
    EXPECT_EQ(data.size(), 0u) << "a header line over 1,023 bytes is not a header";
    EXPECT_TRUE(data.load(dir.write("fits.bin", "1\na::0::1::" + std::string(1014, 'z') + "\na")));
    EXPECT_EQ(bytesOf(data, "a"), "a") << "a line of exactly 1,023 bytes is read";
}

TEST(Resident, EntriesOutsideTheDataAreRejected)
{
    test::TempDir dir;
    // The data is the 4 bytes "abcd". An entry may end at 4 but not beyond, and it may not start
    // beyond 4 even when empty, so 4 with size 0 passes and 5 with size 0 fails. 1 + 4 ends at 5
    // and fails. In "wraps", 2 plus the largest 64-bit value overflows to 1, so a plain check of
    // the sum would let it through.
    const std::string path = dir.write("resident.bin",
                                       "9\n"
                                       "whole::0::4::\n"
                                       "empty_at_end::4::0::\n"
                                       "past_start::5::0::\n"
                                       "past_end::1::4::\n"
                                       "wraps::2::18446744073709551615::\n"
                                       "no_size::0::\n"
                                       "letters::x::1::\n"
                                       "late::3::9::\n"
                                       "late::3::1::\n"
                                       "abcd");
    test::CapturingSink sink;
    ResidentData data;
    ASSERT_TRUE(data.load(path));
    EXPECT_EQ(bytesOf(data, "whole"), "abcd");
    EXPECT_EQ(bytesOf(data, "empty_at_end"), "");
    EXPECT_EQ(bytesOf(data, "late"), "d") << "a rejected entry does not claim its name";
    for (const char* name : {"past_start", "past_end", "wraps", "no_size", "letters"}) {
        EXPECT_EQ(bytesOf(data, name), "<none>") << name;
        EXPECT_TRUE(sink.contains(std::string("regident entry <") + name + "> rejected")) << name;
    }
    // "whole", "empty_at_end" and the second "late" line, which fits because 3 + 1 is 4.
    EXPECT_EQ(data.size(), 3u);
}

TEST(Resident, MissingFileLeavesNothingRegistered)
{
    test::TempDir dir;
    ResidentData data;
    // Loaded first so that the failing load has an entry to drop; without it the empty result
    // below would prove nothing.
    ASSERT_TRUE(data.load(dir.write("resident.bin", "1\nold::0::1::\no")));
    ASSERT_EQ(data.size(), 1u);

    // Created after the first load, so the exact comparison below sees only the messages of the
    // failing one.
    test::CapturingSink sink;
    EXPECT_FALSE(data.load(dir.file("absent.bin")));
    EXPECT_EQ(data.size(), 0u) << "a new load drops the entries of the previous file";
    EXPECT_EQ(sink.texts(),
              (std::vector<std::string>{"regident path = " + dir.file("absent.bin"), "regident not exist"}));
}

} // namespace
} // namespace dravel::fw::frame
