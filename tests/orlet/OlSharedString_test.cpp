/*
 * Checks the two kinds of shared string cell, one pointing at the caller's text and one holding a
 * copy.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "orlet/OlMemory.h"
#include "orlet/OlSharedString.h"

using orlet::OlMemoryProvider;
using orlet::OlSharedString;

TEST(OlSharedString, BorrowedCellKeepsTheCallersText)
{
    const std::uint32_t blocks = OlMemoryProvider::getBlockCount();
    char text[] = "label";
    OlSharedString* cell = OlSharedString::create(text, true);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->c_str(), text);
    // The lowest bit marks borrowed text and each reference adds 2: one reference gives 2 + 1 = 3,
    // a second gives 5.
    EXPECT_EQ(cell->countWord(), 3u);

    OlSharedString::addRef(cell);
    EXPECT_EQ(cell->countWord(), 5u);
    OlSharedString::release(cell);
    EXPECT_EQ(OlMemoryProvider::getBlockCount() - blocks, 1u);
    // The last release frees the cell but must leave the borrowed text, here a local array,
    // untouched.
    OlSharedString::release(cell);
    EXPECT_EQ(OlMemoryProvider::getBlockCount(), blocks);
    EXPECT_STREQ(text, "label");
}

TEST(OlSharedString, OwningCellCopiesTheText)
{
    const std::uint32_t blocks = OlMemoryProvider::getBlockCount();
    char text[] = "window";
    OlSharedString* cell = OlSharedString::create(text, false);
    ASSERT_NE(cell, nullptr);
    // An owning cell has the low bit clear, so one reference reads 2.
    EXPECT_EQ(cell->countWord(), 2u);
    text[0] = 'W';
    EXPECT_STREQ(cell->c_str(), "window");
    OlSharedString::release(cell);
    EXPECT_EQ(OlMemoryProvider::getBlockCount(), blocks);
}
