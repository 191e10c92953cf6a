#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CountingFileAccess.h"
#include "Fixtures.h"
#include "../../../tvngui/src/file/GuiFileAccess.h"
#include "../../../tvngui/src/file/GuiFileFunctions.h"
#include "tvn/gui/GuiSystem.h"

namespace gui_file_layer_test {

using namespace tvn::gui;
using tvn::gui::test::CountingFileAccess;

GuiFileHandle openStream(const std::string& path)
{
    return GuiFileHandle(gui_fopen(path.c_str(), "rb"));
}

std::string readAll(GuiFile* file)
{
    std::string text(64, '\0');
    text.resize(gui_fread(text.data(), 1, text.size(), file));
    return text;
}

TEST(GuiFileLayer, WholeItemsOnly)
{
    CountingFileAccess files;
    files.addFile("f.bin", "0123456789");
    const GuiFileHandle file = openStream("f.bin");
    ASSERT_NE(file, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(gui_fread(buffer, 4, 0, file.get()), 0u);
    EXPECT_EQ(gui_fread(buffer, 0, 4, file.get()), 0u);
    EXPECT_EQ(gui_ferror(file.get()), 0);

    // Ten bytes hold two whole 4-byte items of the three asked for.
    EXPECT_EQ(gui_fread(buffer, 4, 3, file.get()), 2u);
    EXPECT_EQ(std::string(buffer, 8), "01234567");
    EXPECT_EQ(gui_ftell(file.get()), 8);
    EXPECT_EQ(gui_ferror(file.get()), 0);
    EXPECT_EQ(gui_fread(buffer, 4, 3, file.get()), 0u);
    EXPECT_EQ(gui_ferror(file.get()), kGuiFileReadPastEnd);
    EXPECT_EQ(gui_ftell(file.get()), 8);
    // The partial item is still there for smaller items.
    EXPECT_EQ(gui_fread(buffer, 1, 16, file.get()), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
}

// Origin 1 leaves the position; a position past the end is allowed and meets
// the end conditions; one before the start is refused, as is another origin.
TEST(GuiFileLayer, SeekOrigins)
{
    CountingFileAccess files;
    files.addFile("f.bin", "0123456789");
    const struct {
        std::int64_t offset;
        int origin;
        std::int64_t result;
        std::int64_t position; // from 3
        int error;
    } cases[] = {
        {7, 0, 0, 7, 0},
        {0, 0, 0, 0, 0},
        {10, 0, 0, 10, 0},
        {11, 0, 0, 11, 0},
        {-1, 0, -1, 3, kGuiFileBadSeek},
        {5, 2, 10, 10, 0},
        {-4, 2, 10, 10, 0},
        {5, 1, 3, 3, 0},
        {0, 3, -1, 3, kGuiFileBadSeek},
        {0, -1, -1, 3, kGuiFileBadSeek},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " origin " << c.origin);
        const GuiFileHandle file = openStream("f.bin");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(gui_fseek(file.get(), 3, 0), 0);
        EXPECT_EQ(gui_fseek(file.get(), c.offset, c.origin), c.result);
        EXPECT_EQ(gui_ftell(file.get()), c.position);
        EXPECT_EQ(gui_ferror(file.get()), c.error);
    }

    const GuiFileHandle file = openStream("f.bin");
    ASSERT_EQ(gui_fseek(file.get(), 12, 0), 0);
    char byte = 0;
    EXPECT_EQ(gui_fgetc(file.get()), -1);
    EXPECT_EQ(gui_fread(&byte, 1, 1, file.get()), 0u);
    EXPECT_EQ(gui_ferror(file.get()), kGuiFileReadPastEnd);
    EXPECT_EQ(gui_ftell(file.get()), 12);
}

TEST(GuiFileLayer, GetcGivesBytesThenMinusOne)
{
    CountingFileAccess files;
    files.addFile("f.bin", std::string("\xFF\x00", 2));
    const GuiFileHandle file = openStream("f.bin");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(gui_fgetc(file.get()), 0xFF);
    EXPECT_EQ(gui_fgetc(file.get()), 0);
    EXPECT_EQ(gui_fgetc(file.get()), -1);
    EXPECT_EQ(gui_ftell(file.get()), 2);
    EXPECT_EQ(gui_ferror(file.get()), 0);
}

// A file open twice is read once and shared while any stream of it is open
// (closing the last one frees it: KeptFontKeys). Missing and empty files give no
// handle, nor does a null name; a null handle fails every call.
TEST(GuiFileLayer, OpenFilesShareTheirBytes)
{
    CountingFileAccess files;
    files.addFile("a.gut", "<X/>");
    files.addFile("empty.gut", "");
    EXPECT_EQ(openStream("missing.gut"), nullptr);
    EXPECT_EQ(openStream("empty.gut"), nullptr);
    EXPECT_EQ(gui_fopen(nullptr, "rb"), nullptr);

    GuiFileHandle first = openStream("a.gut");
    const GuiFileHandle second = openStream("a.gut");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(files.opens("a.gut"), 1);
    files.addFile("a.gut", "changed");
    first.reset();
    const GuiFileHandle third = openStream("a.gut");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(readAll(second.get()), "<X/>");
    EXPECT_EQ(readAll(third.get()), "<X/>");
    EXPECT_EQ(files.opens("a.gut"), 1);

    char buffer[1];
    EXPECT_EQ(gui_fread(buffer, 1, 1, nullptr), 0u);
    EXPECT_EQ(gui_fseek(nullptr, 0, 0), -1);
    EXPECT_EQ(gui_ftell(nullptr), -1);
    EXPECT_EQ(gui_fgetc(nullptr), -1);
    EXPECT_EQ(gui_ferror(nullptr), -1);
    EXPECT_EQ(gui_fclose(nullptr), 0);
}

// A font file is keyed by its bare name and outlives its streams: a.ttf of a
// second folder gets the first folder's bytes without the host being asked,
// until the layer is shut down.
TEST(GuiFileLayer, FontBytesKeptAfterClose)
{
    const std::string one = dravel::test::fixturePath("gui/fonts/one/a.ttf");
    const std::string two = dravel::test::fixturePath("gui/fonts/two/a.ttf");
    CountingFileAccess files;
    openStream(one).reset();
    openStream(one).reset();
    EXPECT_EQ(files.opens(one), 1);

    GuiFileHandle shared = openStream(two);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(files.opens(two), 0);
    EXPECT_EQ(readAll(shared.get()), "a.ttf of folder one\n");

    // Streams still open keep their bytes across the shutdown; later opens
    // read the host again.
    GuiFileAccess::shutdown();
    GuiFileAccess::install(&files);
    gui_fseek(shared.get(), 0, 0);
    EXPECT_EQ(readAll(shared.get()), "a.ttf of folder one\n");
    shared.reset();
    const GuiFileHandle reread = openStream(two);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(readAll(reread.get()), "a.ttf of folder two\n");
    EXPECT_EQ(files.opens(two), 1);
}

// The kept font bytes live as long as the GUI system.
TEST(GuiFileLayer, SystemShutdownReleasesFontBytes)
{
    CountingFileAccess files;
    files.addFile("fonts/f.ttf", "font");
    GuiSystem* system = GuiSystem::getInstance(0);
    system->setFileAccess(&files);
    openStream("fonts/f.ttf").reset();
    openStream("fonts/f.ttf").reset();
    EXPECT_EQ(files.opens("fonts/f.ttf"), 1);

    GuiSystem::destroyInstance();
    EXPECT_NE(&GuiFileAccess::get(), &files);
    GuiFileAccess::install(&files);
    openStream("fonts/f.ttf").reset();
    EXPECT_EQ(files.opens("fonts/f.ttf"), 2);
}

// Which paths are kept font files: a font mark anywhere and a separator of
// either kind. A bare font name keeps its whole path and goes with its last
// stream.
TEST(GuiFileLayer, KeptFontKeys)
{
    const struct {
        const char* path;
        bool kept;
    } cases[] = {
        {"font/x.ttf", true},     {"font\\x.otf", true}, {"font/x.ttc", true},  {"font/x.otc", true},
        {"font/x.ttf.bak", true}, {"x.ttf", false},      {"font/x.gut", false}, {"font/x.TTF", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CountingFileAccess files;
        files.addFile(c.path, "first");
        openStream(c.path).reset();
        files.addFile(c.path, "second");
        const GuiFileHandle file = openStream(c.path);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(readAll(file.get()), c.kept ? "first" : "second");
        EXPECT_EQ(files.opens(c.path), c.kept ? 1 : 2);
    }
}

// Font workers open, read and close one font file at once: it reaches the
// host once and every stream reads the same bytes.
TEST(GuiFileLayer, ConcurrentStreamsOfOneFont)
{
    CountingFileAccess files;
    std::string bytes;
    for (int i = 0; i < 4096; ++i) {
        bytes += static_cast<char>(i * 7);
    }
    files.addFile("fonts/shared.ttf", bytes);
    constexpr int kThreads = 4;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                const GuiFileHandle file = openStream(round % 2 == 0 ? "fonts/shared.ttf" : "other/shared.ttf");
                std::string got(bytes.size(), '\0');
                if (file == nullptr || gui_fseek(file.get(), 0, 2) != 4096 || gui_fseek(file.get(), 0, 0) != 0 ||
                    gui_fread(got.data(), 16, 256, file.get()) != 256 || got != bytes) {
                    ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
    EXPECT_EQ(files.totalOpens(), 1);
}

} // namespace gui_file_layer_test
