/*
 * Checks the file layer against a temporary directory and against hooks that replace single
 * operations. Paths are first turned into a native form in a buffer of limited size; the
 * operations then run on the system or through the process-wide hook table. Some tests hook one
 * call to record or fail it, and the last one serves a file wholly from memory. Return codes are
 * checked closely, as they separate a failed open from a failed read or write.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "TempDir.h"
#include "purchase/FileLayer.h"
#include "purchase/MemoryPool.h"

namespace {

using dravel::test::TempDir;

// The hook table is process-wide: every test starts and ends with it empty.
class FileLayer : public ::testing::Test {
protected:
    void SetUp() override { purchase::fileHooks() = {}; }
    // Hooks set by a test capture its locals by reference, and those are already gone here.
    // Clearing the table keeps later calls from reaching them.
    void TearDown() override { purchase::fileHooks() = {}; }

    static unsigned modeOf(const std::string& path)
    {
        // Zeroed first, so that a failed stat, which is reported but does not end the test, gives
        // mode 0 and not a random value.
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 0777;
    }

    TempDir temp;
};

TEST(NativePath, CollapsesSeparatorRunsAndCaps)
{
    struct Case {
        const char* path;
        const char* native;
    };
    // Slashes and backslashes count alike, and a mixed run becomes one slash. At the very start a
    // run of two or more keeps two, so `///x` gives `//x` and a share such as `\\srv\x` stays
    // recognisable. A trailing slash is kept.
    const Case cases[] = {
        {"a//b/c", "a/b/c"},
        {"//srv/x", "//srv/x"},
        {"\\\\srv\\x", "//srv/x"},
        {"///x", "//x"},
        {"a\\/\\b", "a/b"},
        {"/a/b/", "/a/b/"},
        {"", ""},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        char native[purchase::kNativePathCapacity];
        const int length = purchase::toNativePath(native, c.path);
        EXPECT_STREQ(native, c.native) << c.path;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.native)));
    }

    const std::string longPath(700, 'x');
    char native[purchase::kNativePathCapacity];
    // The result is the length stored, not the length needed: 700 bytes give 511 plus the
    // terminator. The return value alone does not show that a path was cut.
    EXPECT_EQ(purchase::toNativePath(native, longPath.c_str()), 511);
    EXPECT_EQ(std::strlen(native), 511u);
}

TEST_F(FileLayer, MakeDirectoriesSkipsFirstAndLastComponents)
{
    std::vector<std::string> made;
    // Records the path and reports success without touching the disk, so odd roots such as C: can
    // be tried.
    purchase::fileHooks().makeDirectory = [&made](const char* path, std::uint32_t) {
        made.emplace_back(path);
        return 0;
    };
    struct Case {
        const char* path;
        std::vector<std::string> made;
    };
    // The last component is taken as a file name and not made. The text before the first separator
    // is skipped too: `save`, `C:`, or the empty text in front of a leading slash, which is why
    // /root itself is made. `dir/file.bin` therefore makes nothing.
    const Case cases[] = {
        {"save/user/data.bin", {"save/user"}},
        {"C:/a/b/f.txt", {"C:/a", "C:/a/b"}},
        {"C:\\a\\b\\f.txt", {"C:/a", "C:/a/b"}},
        {"/root/x/f", {"/root", "/root/x"}},
        {"file.bin", {}},
        {"dir/file.bin", {}},
    };
    for (const Case& c : cases) {
        made.clear();
        EXPECT_EQ(purchase::makeDirectories(c.path, 0700), 0);
        EXPECT_EQ(made, c.made) << c.path;
    }

    // A host's path conversion replaces the backslash rule.
    purchase::fileHooks().convertPath = [](std::string& path) { path.insert(0, "/base/"); };
    made.clear();
    purchase::makeDirectories("a/f", 0700);
    EXPECT_EQ(made, (std::vector<std::string>{"/base", "/base/a"}));

    // The makeDirectories hook replaces the whole operation.
    purchase::fileHooks().makeDirectories = [](const char*, std::uint32_t) { return 0; };
    made.clear();
    purchase::makeDirectories("/x/y/z/f", 0700);
    EXPECT_TRUE(made.empty());
}

TEST_F(FileLayer, CreatesOwnerOnlyDirectoriesAndFiles)
{
    const std::string base = temp.path().string();
    EXPECT_EQ(purchase::permissionMode(), 0700u);

    // The path is absolute, so the walk also passes through folders that already exist; these
    // count as made and do not turn the result into a failure.
    EXPECT_EQ(purchase::makeDirectories((base + "/one/two/file.bin").c_str(), purchase::permissionMode()), 0);
    EXPECT_TRUE(purchase::isDirectory((base + "/one/two").c_str()));
    EXPECT_FALSE(purchase::isDirectory((base + "/one/two/file.bin").c_str()));
    EXPECT_EQ(modeOf(base + "/one"), 0700u);

    // Unlike makeDirectories, this makes the last component as well, so v becomes a directory.
    EXPECT_EQ(purchase::makeDirectoryTree((base + "/t/u/v").c_str(), 0700), 0);
    EXPECT_TRUE(purchase::isDirectory((base + "/t/u/v").c_str()));
    EXPECT_EQ(modeOf(base + "/t/u"), 0700u);
    EXPECT_EQ(modeOf(base + "/t/u/v"), 0700u);

    const std::string file = base + "/one/two/file.bin";
    ASSERT_EQ(purchase::writeWholeFile(file.c_str(), "abc", 3, purchase::permissionMode()), 0);
    // The mode passed in is 0700, yet the file gets 0600: the execute bit that directories need is
    // not given to files.
    EXPECT_EQ(modeOf(file), 0600u);
    // Whatever exists already counts as made, even a file.
    EXPECT_EQ(purchase::makeDirectory(file.c_str(), 0700), 0);
}

TEST_F(FileLayer, DirectoryFailures)
{
    const std::string base = temp.path().string();
    EXPECT_LT(purchase::makeDirectory((base + "/missing/child").c_str(), 0700), 0);
    // The slash and 511 letters make 512 bytes, one more than a native path can hold.
    EXPECT_EQ(purchase::makeDirectoryTree(("/" + std::string(511, 'd')).c_str(), 0700), -1);
    EXPECT_EQ(purchase::enumDirectory((base + "/missing").c_str(), [](const char*) { return true; }), -1);
    // The directory exists, so the empty callback is really called. The exception passes through
    // to the caller and is not turned into an error code.
    EXPECT_THROW(purchase::enumDirectory(base.c_str(), purchase::DirectoryCallback()), std::bad_function_call);
}

TEST_F(FileLayer, EnumeratesEntriesUntilTheCallbackStops)
{
    temp.write("a.txt", "a");
    temp.write("b.txt", "b");
    // A set, because a directory lists its entries in no fixed order. The names include `.` and
    // `..`, which a callback has to skip itself.
    std::set<std::string> names;
    EXPECT_EQ(purchase::enumDirectory(temp.path().c_str(),
                                      [&names](const char* name) {
                                          names.insert(name);
                                          return true;
                                      }),
              0);
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "a.txt", "b.txt"}));

    int calls = 0;
    // Stopping early is no error. The first call returns true and the second false, so two of the
    // four entries are visited and the result is still 0.
    EXPECT_EQ(purchase::enumDirectory(temp.path().c_str(), [&calls](const char*) { return ++calls < 2; }), 0);
    EXPECT_EQ(calls, 2);
}

TEST_F(FileLayer, WholeFileRoundTripFromPoolAndHeap)
{
    const std::string path = temp.file("data.bin");
    // The length is given because of the zero byte inside: 9 bytes up to the line feed, then
    // `line`, the zero and `two` make 17.
    const std::string content("line one\nline\0two", 17);
    ASSERT_EQ(purchase::writeWholeFile(path.c_str(), content.data(), content.size(), 0600), 0);

    // The flag decides where the block comes from and so how it must be freed: poolFree for the
    // pool, std::free for the heap. The pointer itself does not tell.
    for (const bool fromPool : {true, false}) {
        std::size_t size = 0;
        auto* bytes = static_cast<char*>(purchase::readWholeFile(path.c_str(), &size, fromPool, 4));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(size, content.size());
        EXPECT_EQ(std::string(bytes, size), content);
        if (fromPool) {
            // The last argument asks for spare room behind the content, 17 + 4 = 21 bytes. The
            // reported size leaves that room out.
            EXPECT_GE(purchase::MemoryPool::headerOf(bytes)->payloadSize, 21);
            purchase::poolFree(bytes);
        } else {
            std::free(bytes);
        }
    }
}

TEST_F(FileLayer, WholeFileEdgeCases)
{
    const std::string empty = temp.write("empty.bin", "");
    // Starts at 99 to show that the size is written even when it is 0.
    std::size_t size = 99;
    void* block = purchase::readWholeFile(empty.c_str(), &size, true, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 0u);
    purchase::poolFree(block);
    // The pool gives no block of 0 bytes.
    EXPECT_EQ(purchase::readWholeFile(empty.c_str(), &size, true, 0), nullptr);

    EXPECT_EQ(purchase::readWholeFile(temp.file("missing").c_str(), &size, false, 0), nullptr);
    // The writer does not create missing folders, so makeDirectories has to run first.
    EXPECT_EQ(purchase::writeWholeFile(temp.file("no/such/dir/f").c_str(), "x", 1, 0600), -1);

    // An empty buffer still creates (and truncates) the file.
    const std::string file = temp.write("old.bin", "old content");
    EXPECT_EQ(purchase::writeWholeFile(file.c_str(), "", 0, 0600), 0);
    EXPECT_EQ(temp.read("old.bin"), "");
}

TEST_F(FileLayer, WriteFailuresAreReported)
{
    const std::string path = temp.file("w.bin");
    int closes = 0;
    // Counts the call and still closes the descriptor, which is a real one since open is not
    // hooked.
    purchase::fileHooks().close = [&closes](int descriptor) {
        ++closes;
        ::close(descriptor);
    };
    purchase::fileHooks().write = [](int, const void*, std::size_t) -> std::int64_t { return -1; };
    // -2 tells that the file was opened but not written in full; a path that cannot be opened
    // gives -1.
    EXPECT_EQ(purchase::writeWholeFile(path.c_str(), "abc", 3, 0600), -2);
    // A write that moves nothing must not spin forever.
    purchase::fileHooks().write = [](int, const void*, std::size_t) -> std::int64_t { return 0; };
    EXPECT_EQ(purchase::writeWholeFile(path.c_str(), "abc", 3, 0600), -2);
    // One close for each of the two failed writes: the descriptor must not leak on the error path.
    EXPECT_EQ(closes, 2);
}

TEST_F(FileLayer, ReadsExactlyEightKiB)
{
    // The function takes no buffer size, so the caller has to provide the full 8192 bytes.
    std::vector<unsigned char> buffer(8192);
    const std::string exact = temp.write("exact.bin", std::string(8192, 'e'));
    const std::string larger = temp.write("larger.bin", std::string(9000, 'l'));
    const std::string shorter = temp.write("short.bin", std::string(100, 's'));
    EXPECT_EQ(purchase::readFile8KiB(buffer.data(), exact.c_str()), 0);
    EXPECT_EQ(buffer[8191], 'e');
    // A longer file is no error: its first 8192 bytes are read and the rest is ignored. Only a
    // file that is too short gives -2.
    EXPECT_EQ(purchase::readFile8KiB(buffer.data(), larger.c_str()), 0);
    EXPECT_EQ(buffer[0], 'l');
    EXPECT_EQ(purchase::readFile8KiB(buffer.data(), shorter.c_str()), -2);
    EXPECT_EQ(purchase::readFile8KiB(buffer.data(), temp.file("missing").c_str()), -1);
}

TEST_F(FileLayer, RenameReplacesTargetAndKeepsItOnFailure)
{
    const std::string from = temp.write("from.txt", "new");
    const std::string to = temp.write("to.txt", "old");
    EXPECT_EQ(purchase::renameFile(from.c_str(), to.c_str()), 0);
    EXPECT_EQ(temp.read("to.txt"), "new");
    EXPECT_FALSE(purchase::exists(from.c_str()));

    // A failed rename leaves the target as it was.
    EXPECT_NE(purchase::renameFile(temp.file("missing.txt").c_str(), to.c_str()), 0);
    EXPECT_EQ(temp.read("to.txt"), "new");
}

TEST_F(FileLayer, RemovesFilesAndDirectories)
{
    const std::string file = temp.write("sub/f.txt", "x");
    EXPECT_TRUE(purchase::exists(file.c_str()));
    // A directory that still holds a file is refused, so the file has to go first; the same call
    // succeeds after that.
    EXPECT_NE(purchase::removeDirectory(temp.file("sub").c_str()), 0);
    EXPECT_EQ(purchase::removeFile(file.c_str()), 0);
    EXPECT_FALSE(purchase::exists(file.c_str()));
    EXPECT_EQ(purchase::removeDirectory(temp.file("sub").c_str()), 0);
    EXPECT_FALSE(purchase::isDirectory(temp.file("sub").c_str()));
}

TEST_F(FileLayer, RefusesPathsTooLongForTheNativeBuffer)
{
    // A file whose path is exactly 511 bytes, in folders of at most 200.
    const std::size_t baseLength = temp.path().string().size() + 1;
    std::string relative;
    // Each pass adds 201 bytes and stops when another would reach 511, which leaves 1 to 201 bytes
    // for the file name. With a base of 30, two folders bring the length to 432 and the name takes
    // 79. Linux limits a single name to 255 bytes, so one long name would not do.
    while (baseLength + relative.size() + 201 < 511) {
        relative += std::string(200, 'd') + "/";
    }
    relative += std::string(511 - baseLength - relative.size(), 'f');
    const std::string target = temp.write(relative, "keep");
    ASSERT_EQ(target.size(), 511u);
    EXPECT_TRUE(purchase::exists(target.c_str()));

    // Cut to 511 bytes, a longer path would name the file above: the
    // operations refuse it and the file survives.
    const std::string longer = target + ".bak";
    EXPECT_EQ(purchase::removeFile(longer.c_str()), -1);
    EXPECT_EQ(purchase::openFile(longer.c_str(), purchase::kOpenReadOnly, 0), -1);
    // The other file is valid, so the refusal is due to the target path. A cut target would have
    // replaced the file with `x`.
    EXPECT_NE(purchase::renameFile(temp.write("other", "x").c_str(), longer.c_str()), 0);
    EXPECT_EQ(temp.read(relative), "keep");
}

TEST_F(FileLayer, DescriptorsGoThroughTheMatchingHooks)
{
    // A host serving files from memory with descriptors of its own.
    std::map<int, std::string> files = {{7, "hooked content"}};
    // One position for the whole host is enough, as it has a single file; open sets it back to 0.
    std::int64_t position = 0;
    std::vector<std::string> calls;
    auto& hooks = purchase::fileHooks();
    hooks.open = [&](const char* path, int flags, std::uint32_t) {
        calls.push_back(std::string("open ") + path + " " + std::to_string(flags));
        position = 0;
        // Any negative value has to count as a failed open, not just -1.
        return std::string(path) == "pack/a.txt" ? 7 : -5;
    };
    hooks.seek = [&](int descriptor, std::int64_t offset, int origin) -> std::int64_t {
        // at() throws for a descriptor other than 7, so a call made with a foreign descriptor does
        // not go unnoticed.
        const auto size = static_cast<std::int64_t>(files.at(descriptor).size());
        position = origin == purchase::kSeekEnd ? size + offset : offset;
        return position;
    };
    hooks.read = [&](int descriptor, void* buffer, std::size_t count) -> std::int64_t {
        const std::string& data = files.at(descriptor);
        // Hands out at most 4 bytes a call, so the 14 bytes arrive as 4, 4, 4 and 2. The reader
        // has to go on after a short read and must not take it for the end.
        const std::size_t n = std::min<std::size_t>(count, std::min<std::size_t>(4, data.size() - position));
        std::memcpy(buffer, data.data() + position, n);
        position += static_cast<std::int64_t>(n);
        return static_cast<std::int64_t>(n);
    };
    hooks.close = [&](int descriptor) { calls.push_back("close " + std::to_string(descriptor)); };

    std::size_t size = 0;
    auto* bytes = static_cast<char*>(purchase::readWholeFile("pack/a.txt", &size, false, 0));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, size), "hooked content");
    std::free(bytes);
    EXPECT_TRUE(purchase::exists("pack/a.txt"));
    EXPECT_FALSE(purchase::exists("pack/missing.txt"));
    // exists works by opening the path and closing it again, so a host needs no hook of its own
    // for it. The failed open is not followed by a close.
    EXPECT_EQ(calls, (std::vector<std::string>{"open pack/a.txt 32768", "close 7", "open pack/a.txt 0", "close 7",
                                               "open pack/missing.txt 0"}));

    // A read failure half-way gives nothing back.
    hooks.read = [](int, void*, std::size_t) -> std::int64_t { return -3; };
    EXPECT_EQ(purchase::readWholeFile("pack/a.txt", &size, true, 0), nullptr);
}

} // namespace
