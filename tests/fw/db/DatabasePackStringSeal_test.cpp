// The string records' prepared seal against the library's sealed buffers: the
// same bytes either way, and the same refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dravel/fw/db/DatabasePackConstants.h"
#include "fw/db/epk/DatabasePackStringSeal.h"
#include "purchase/EncryptedFile.h"

namespace dravel::fw::db {
namespace {

using purchase::EncryptedFile;

// Compares a seal with a prepared key against the library calls that are handed the key each time.
// Both work in place on a buffer of text, padding and a 48-byte trailer, and must produce
// identical bytes when sealing and when opening. A refused buffer must give an error code and keep
// its bytes.
const DatabasePackStringSeal& seal()
{
    return DatabasePackStringSeal::instance();
}

// `plain` in a buffer with room for the trailer, as the string store lays it out.
std::vector<std::uint8_t> buffer(const std::string& plain)
{
    // The text gets room for a NUL and is rounded up to 4 bytes: 5 letters take 8, and 56 with the
    // trailer. The 0xCC filler shows how either side treats the padding.
    std::vector<std::uint8_t> bytes((plain.size() + 1 + 3) / 4 * 4 + EncryptedFile::kTrailerSize, 0xCC);
    std::copy(plain.begin(), plain.end(), bytes.begin());
    return bytes;
}

int librarySeal(std::vector<std::uint8_t>& bytes, std::size_t plainLength)
{
    return EncryptedFile::encrypt(kDatabasePackStringKey, kDatabasePackStringKeySize, bytes.data(), bytes.size(),
                                  plainLength);
}

TEST(DatabasePackStringSeal, SealsAndOpensAsTheLibraryDoes)
{
    // Four letters are the case where the NUL forces another 4 bytes. The last text contains a
    // NUL, so its length is given explicitly.
    const std::string texts[] = {"", "a", "abcd", "seven days", std::string(8192, 'x'), std::string("\0\xff", 2)};
    for (const std::string& plain : texts) {
        SCOPED_TRACE(plain.size());
        std::vector<std::uint8_t> ours = buffer(plain);
        std::vector<std::uint8_t> theirs = ours;
        ASSERT_EQ(seal().seal(ours.data(), ours.size(), plain.size()), int(ours.size()));
        ASSERT_EQ(librarySeal(theirs, plain.size()), int(theirs.size()));
        EXPECT_EQ(ours, theirs);

        std::vector<std::uint8_t> opened = theirs;
        ASSERT_EQ(seal().open(opened.data(), opened.size()), int(plain.size()));
        EXPECT_EQ(std::string(opened.begin(), opened.begin() + plain.size()), plain);
        ASSERT_EQ(
            EncryptedFile::decrypt(kDatabasePackStringKey, kDatabasePackStringKeySize, theirs.data(), theirs.size()),
            int(plain.size()));
        // Whole buffers are compared, so padding and trailer must agree as well as the text.
        EXPECT_EQ(opened, theirs);
    }
}

TEST(DatabasePackStringSeal, RefusesDamagedOrMisshapenBuffersUntouched)
{
    std::vector<std::uint8_t> sealed = buffer("hello");
    ASSERT_GT(seal().seal(sealed.data(), sealed.size(), 5), 0);
    const struct {
        const char* name;
        std::size_t flip; // byte whose low bit is flipped
        std::size_t total;
        int expected;
    } cases[] = {
        {"cipher byte", 0, sealed.size(), EncryptedFile::kErrorTag},
        {"plain length", sealed.size() - 48 + 19, sealed.size(), EncryptedFile::kErrorTag},
        {"tag byte", sealed.size() - 1, sealed.size(), EncryptedFile::kErrorTag},
        {"total not a multiple of 4", SIZE_MAX, sealed.size() - 2, EncryptedFile::kErrorSize},
        {"shorter than the trailer", SIZE_MAX, 44, EncryptedFile::kErrorSize},
    };
    // SIZE_MAX marks a case without a flip. A total of 54 is not a multiple of 4, while 44 is one
    // but falls short of the trailer's 48.
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = sealed;
        if (c.flip != SIZE_MAX) {
            bytes[c.flip] ^= 1;
        }
        const std::vector<std::uint8_t> before = bytes;
        EXPECT_EQ(seal().open(bytes.data(), c.total), c.expected) << c.name;
        EXPECT_EQ(bytes, before) << c.name;
    }

    std::vector<std::uint8_t> small = buffer("abc");
    const std::vector<std::uint8_t> before = small;
    // The buffer has 52 bytes, 4 of them before the trailer, so a length of 52 - 47 = 5 does not
    // fit.
    EXPECT_EQ(seal().seal(small.data(), small.size(), small.size() - 47), EncryptedFile::kErrorSize)
        << "the data would run into the trailer";
    EXPECT_EQ(small, before);
}

} // namespace
} // namespace dravel::fw::db
