#include "tvn/gui/GuiFileFunctions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "../GutTestFiles.h"

namespace {

using namespace tvn::gui;

using FilePtr = GuiFileHandle;

FilePtr openFile(const char* path)
{
    return FilePtr(gui_fopen(path, "rb"));
}

TEST(GuiFile, ReadWholeElementsOnly)
{
    dravel::test::ScopedMemoryFiles files;
    files.access.files["f.bin"] = "0123456789";
    const FilePtr file = openFile("f.bin");
    ASSERT_NE(file, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(gui_fread(buffer, 4, 0, file.get()), 0u);
    EXPECT_EQ(gui_fread(buffer, 0, 4, file.get()), 0u);
    EXPECT_EQ(gui_ferror(file.get()), 0);

    ASSERT_EQ(gui_fseek(file.get(), 4, 0), 0);
    // Six bytes left: one 4-byte element of the three asked for.
    EXPECT_EQ(gui_fread(buffer, 4, 3, file.get()), 1u);
    EXPECT_EQ(std::string(buffer, 4), "4567");
    EXPECT_EQ(gui_ftell(file.get()), 8);
    EXPECT_EQ(gui_ferror(file.get()), 0);
    EXPECT_EQ(gui_fread(buffer, 4, 1, file.get()), 0u);
    EXPECT_EQ(gui_ferror(file.get()), kGuiFileReadPastEnd);
    EXPECT_EQ(gui_ftell(file.get()), 8);
    // The two bytes are still there as smaller elements.
    EXPECT_EQ(gui_fread(buffer, 1, 16, file.get()), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
}

// Offsets come from font and layout data: a position outside the file is
// refused like an unknown origin, and the position stays.
TEST(GuiFile, SeekOriginsAndBounds)
{
    dravel::test::ScopedMemoryFiles files;
    files.access.files["f.bin"] = "0123456789";
    const struct {
        std::int64_t offset;
        int origin;
        std::int64_t result;
        std::int64_t position; // from 3
        int error;
    } cases[] = {
        {7, 0, 0, 7, 0},
        {10, 0, 0, 10, 0},
        {0, 0, 0, 0, 0},
        {11, 0, -1, 3, kGuiFileBadSeek},
        {-1, 0, -1, 3, kGuiFileBadSeek},
        {5, 2, 10, 10, 0},
        {-4, 2, 10, 10, 0},
        {5, 1, 3, 3, 0},
        {0, 3, -1, 3, kGuiFileBadSeek},
        {0, -1, -1, 3, kGuiFileBadSeek},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " origin " << c.origin);
        const FilePtr file = openFile("f.bin");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(gui_fseek(file.get(), 3, 0), 0);
        EXPECT_EQ(gui_fseek(file.get(), c.offset, c.origin), c.result);
        EXPECT_EQ(gui_ftell(file.get()), c.position);
        EXPECT_EQ(gui_ferror(file.get()), c.error);
    }
}

TEST(GuiFile, GetcGivesBytesThenMinusOne)
{
    dravel::test::ScopedMemoryFiles files;
    files.access.files["f.bin"] = std::string("\xFF\x00", 2);
    const FilePtr file = openFile("f.bin");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(gui_fgetc(file.get()), 0xFF);
    EXPECT_EQ(gui_fgetc(file.get()), 0);
    EXPECT_EQ(gui_fgetc(file.get()), -1);
    EXPECT_EQ(gui_ftell(file.get()), 2);
    EXPECT_EQ(gui_ferror(file.get()), 0);
}

// A file is read whole through the installed access at open and served from
// memory; missing and empty files give no handle, nor does a null name.
TEST(GuiFile, OpenReadsWholeFileOnce)
{
    dravel::test::ScopedMemoryFiles files;
    files.access.files["a.gut"] = "<X/>";
    files.access.files["empty.gut"] = "";
    EXPECT_EQ(openFile("missing.gut"), nullptr);
    EXPECT_EQ(openFile("empty.gut"), nullptr);
    EXPECT_EQ(openFile(nullptr), nullptr);

    const int opensBefore = files.access.opens;
    const FilePtr first = openFile("a.gut");
    const FilePtr second = openFile("a.gut");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(files.access.opens, opensBefore + 2);
    files.access.files["a.gut"] = "changed";
    char buffer[8] = {};
    EXPECT_EQ(gui_fread(buffer, 1, sizeof buffer, first.get()), 4u);
    EXPECT_EQ(std::string(buffer, 4), "<X/>");
    EXPECT_EQ(gui_ftell(second.get()), 0);

    // A null handle fails every call.
    EXPECT_EQ(gui_fread(buffer, 1, 1, nullptr), 0u);
    EXPECT_EQ(gui_fseek(nullptr, 0, 0), -1);
    EXPECT_EQ(gui_ftell(nullptr), -1);
    EXPECT_EQ(gui_fgetc(nullptr), -1);
    EXPECT_EQ(gui_ferror(nullptr), -1);
    EXPECT_EQ(gui_fclose(nullptr), 0);
}

// Font files open under one base name share the first handle's bytes without
// another read; once all are closed the next open reads the file again.
TEST(GuiFile, FontFilesSharedByBaseNameWhileOpen)
{
    dravel::test::ScopedMemoryFiles files;
    files.access.files["fonts/main.ttf"] = "first";
    files.access.files["other\\main.ttf"] = "second";
    files.access.files["main.otf"] = "otf";

    const int opensBefore = files.access.opens;
    FilePtr first = openFile("fonts/main.ttf");
    FilePtr shared = openFile("other\\main.ttf");
    const FilePtr otherKind = openFile("main.otf");
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(otherKind, nullptr);
    EXPECT_EQ(files.access.opens, opensBefore + 2);
    char buffer[8] = {};
    first.reset();
    EXPECT_EQ(gui_fread(buffer, 1, sizeof buffer, shared.get()), 5u);
    EXPECT_EQ(std::string(buffer, 5), "first");

    shared.reset();
    const FilePtr reread = openFile("other\\main.ttf");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(files.access.opens, opensBefore + 3);
    EXPECT_EQ(gui_fread(buffer, 1, sizeof buffer, reread.get()), 6u);
    EXPECT_EQ(std::string(buffer, 6), "second");
}

} // namespace
