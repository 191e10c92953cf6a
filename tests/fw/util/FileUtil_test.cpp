// FileUtil on local storage: descriptors, whole-file helpers, directories and
// the system-flag adaptor. Packs are covered in FileUtil_packs_test.cpp.
#include "dravel/fw/util/FileUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/MD5.h"

namespace {

namespace FileUtil = dravel::fw::util::FileUtil;
namespace FileControl = dravel::fw::util::FileControl;
namespace ErrorCode = dravel::fw::util::ErrorCode;
using dravel::test::TempDir;

constexpr std::uint32_t kRead = FileControl::kRead;
constexpr std::uint32_t kCreateWrite = FileControl::kRead | FileControl::kWrite | FileControl::kCreate;

// Counts the entries of /proc/self/fd, so it works on Linux only. Listing that directory needs a
// descriptor of its own, which is counted too; every result is one too high by the same amount, so
// comparing two results stays exact.
std::size_t openSystemDescriptors()
{
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

// Reads from the descriptor's current position, not from the start, and neither rewinds nor
// closes. The loop ends on 0 and on a negative error alike, so a failed read shows up as missing
// text.
std::string readAll(std::int32_t descriptor)
{
    std::string text;
    char buffer[7]; // small on purpose: several reads per file
    for (std::int32_t got; (got = FileUtil::read(descriptor, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    return text;
}

// Fills the whole descriptor table, then checks the refusal, the reuse of a slot and that the
// system descriptors balance out.
TEST(FileUtil, Open65th)
{
    TempDir dir;
    const std::string path = dir.write("f.txt", "x");
    const std::size_t before = openSystemDescriptors();

    std::vector<std::int32_t> descriptors;
    for (int i = 0; i < FileUtil::kDescriptorSlots; ++i) {
        const std::int32_t descriptor = FileUtil::open(path, kRead, FileUtil::kReadMode);
        ASSERT_GE(descriptor, 0) << "open " << i;
        // A descriptor is the slot index with kDescriptorBit set, and the lowest free slot is
        // taken first. The test therefore needs an empty table: a descriptor left open by an
        // earlier test would shift these numbers.
        EXPECT_EQ(descriptor, i | FileUtil::kDescriptorBit);
        descriptors.push_back(descriptor);
    }
    const std::size_t full = openSystemDescriptors();
    EXPECT_EQ(full, before + FileUtil::kDescriptorSlots);

    EXPECT_EQ(FileUtil::open(path, kRead, FileUtil::kReadMode), FileUtil::kErrorNoFreeDescriptor);
    // The refused open has to give back its system file, or repeated failures would use up the
    // process's descriptors.
    EXPECT_EQ(openSystemDescriptors(), full) << "the 65th file stayed open";

    // A freed slot is the next one taken.
    FileUtil::close(descriptors[10]);
    EXPECT_EQ(FileUtil::open(path, kRead, FileUtil::kReadMode), descriptors[10]);

    // Slot 10 was opened again under its old number, so this loop closes it too and the count
    // returns to its start.
    for (std::int32_t descriptor : descriptors) FileUtil::close(descriptor);
    EXPECT_EQ(openSystemDescriptors(), before);
}

TEST(FileUtil, OnlyHandedOutDescriptorsWork)
{
    TempDir dir;
    const std::string path = dir.write("f.txt", "content");
    const std::int32_t descriptor = FileUtil::open(path, kRead, FileUtil::kReadMode);
    ASSERT_GE(descriptor, 0);

    char byte = 0;
    const std::int32_t plainIndex = descriptor & ~FileUtil::kDescriptorBit;
    // The four values are an index without the tag bit, a negative number, slot 64, which is one
    // past the last, and slot 1, which is in range but not open because the single open above took
    // slot 0.
    for (std::int32_t wrong : {plainIndex, -1, FileUtil::kDescriptorBit | 64, FileUtil::kDescriptorBit | 1}) {
        EXPECT_EQ(FileUtil::read(wrong, &byte, 1), FileUtil::kErrorBadDescriptor) << wrong;
        EXPECT_EQ(FileUtil::lseek(wrong, 0, 0), FileUtil::kErrorBadDescriptor) << wrong;
        EXPECT_EQ(FileUtil::write(wrong, &byte, 1), FileUtil::kErrorBadDescriptor) << wrong;
        FileUtil::close(wrong); // ignored
    }
    // Reading the full content from the first byte shows that none of the rejected calls closed
    // the real file or moved its position.
    EXPECT_EQ(readAll(descriptor), "content");
    FileUtil::close(descriptor);
    EXPECT_EQ(FileUtil::read(descriptor, &byte, 1), FileUtil::kErrorBadDescriptor);
}

TEST(FileUtil, FailedLocalWriteOpenReportsTheLocalError)
{
    TempDir dir;
    // Neither a pack nor the ignore rule is involved: the caller must see
    // the system's failure, not a "pack only" refusal.
    EXPECT_EQ(FileUtil::open(dir.file("missing/f.txt"), kCreateWrite, 0600), ErrorCode::kUnknown);
    // The directory exists but cannot be opened for writing, so this fails for another reason than
    // the missing parent above and must give the same code.
    EXPECT_EQ(FileUtil::open(dir.path().string(), kCreateWrite, 0600), ErrorCode::kUnknown);
    // A read of a file that is nowhere is not found.
    EXPECT_EQ(FileUtil::open(dir.file("missing.txt"), kRead, 0600), FileUtil::kErrorNotFound);
}

TEST(FileUtil, ReadWriteSeekAndCommit)
{
    TempDir dir;
    const std::string path = dir.file("rw.bin");
    const std::int32_t descriptor =
        FileUtil::open(path, FileControl::kRead | FileControl::kReadWrite | FileControl::kCreate, 0600);
    ASSERT_GE(descriptor, 0);
    EXPECT_EQ(FileUtil::write(descriptor, "0123456789", 10), 10);
    FileUtil::commit(descriptor);
    // Origin 2 counts from the end: 10 - 4 = 6, which leaves "6789" to read. The result is the new
    // absolute position.
    EXPECT_EQ(FileUtil::lseek(descriptor, -4, 2), 6);
    EXPECT_EQ(readAll(descriptor), "6789");
    EXPECT_EQ(FileUtil::lseek(descriptor, 2, 0), 2);
    // Origin 1 counts from the current position, 2 + 3 = 5. The seek before it used origin 0, the
    // start of the file.
    EXPECT_EQ(FileUtil::lseek(descriptor, 3, 1), 5);
    EXPECT_EQ(readAll(descriptor), "56789");
    EXPECT_LT(FileUtil::lseek(descriptor, 0, 7), 0);
    FileUtil::close(descriptor);
    EXPECT_EQ(FileUtil::getFileSize(path), 10);
    EXPECT_GT(FileUtil::getModifiedTime(path), 0);
    // A missing file gives 0 and no error code, so callers must take 0 as "no file" and not as a
    // time.
    EXPECT_EQ(FileUtil::getModifiedTime(dir.file("none")), 0);
}

// Takes one file through the flag combinations in order; each step relies on the content the step
// before left behind.
TEST(FileUtil, OpenWithSystemFlags)
{
    TempDir dir;
    const std::string path = dir.file("sys.txt");
    using F = FileUtil::SystemOpenFlag;

    std::int32_t descriptor = FileUtil::openWithSystemFlags(path.c_str(), F::kSystemCreate | F::kSystemWriteOnly, 0600);
    ASSERT_GE(descriptor, 0);
    EXPECT_EQ(FileUtil::write(descriptor, "abc", 3), 3);
    FileUtil::close(descriptor);

    // The file exists from the first step, so an exclusive create must fail, with the same code as
    // other local failures.
    EXPECT_EQ(FileUtil::openWithSystemFlags(path.c_str(), F::kSystemCreate | F::kSystemExclusive, 0600),
              ErrorCode::kUnknown);

    // Without append the write would start at offset 0 and turn "abc" into "dec".
    descriptor = FileUtil::openWithSystemFlags(path.c_str(), F::kSystemWriteOnly | F::kSystemAppend, 0600);
    EXPECT_EQ(FileUtil::write(descriptor, "de", 2), 2);
    FileUtil::close(descriptor);
    EXPECT_EQ(dir.read("sys.txt"), "abcde");

    // Flags 0 (and bits the engine does not know, such as binary) read only.
    descriptor = FileUtil::openWithSystemFlags(path.c_str(), 0x8000, 0);
    EXPECT_EQ(readAll(descriptor), "abcde");
    EXPECT_LT(FileUtil::write(descriptor, "x", 1), 0);
    FileUtil::close(descriptor);

    // Truncation has to drop the old five bytes; otherwise the read after the seek would give
    // "xycde".
    descriptor = FileUtil::openWithSystemFlags(path.c_str(), F::kSystemReadWrite | F::kSystemTruncate, 0);
    EXPECT_EQ(FileUtil::write(descriptor, "xy", 2), 2);
    EXPECT_EQ(FileUtil::lseek(descriptor, 0, 0), 0);
    EXPECT_EQ(readAll(descriptor), "xy");
    FileUtil::close(descriptor);
}

TEST(FileUtil, WholeFileReads)
{
    TempDir dir;
    const std::string path = dir.write("hello.txt", "hello world");

    const auto buffer = FileUtil::readFile(path, 4);
    ASSERT_TRUE(buffer);
    ASSERT_EQ(buffer->size, 11);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->data), 11), "hello world");

    const auto empty = FileUtil::readFile(dir.write("empty.txt", ""), 0);
    // An empty file gives a buffer of size 0, while a missing one gives no buffer at all. Callers
    // can tell them apart only by testing the result before its size.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size, 0);
    EXPECT_FALSE(FileUtil::readFile(dir.file("missing.txt"), 0));

    // Zero-filled so that the five bytes read below are followed by a terminator, which the string
    // comparison needs.
    char part[32] = {};
    // Only 11 - 6 = 5 bytes remain, so the result is the number copied and not the 32 asked for.
    EXPECT_EQ(FileUtil::readFileAt(path, 6, part, sizeof part), 5);
    EXPECT_STREQ(part, "world");
    EXPECT_EQ(FileUtil::readFileAt(path, 0, part, 5), 5);
    // An offset at or past the end is a read of 0 bytes, not an error; a missing file is reported
    // by its own code.
    EXPECT_EQ(FileUtil::readFileAt(path, 11, part, sizeof part), 0);
    EXPECT_EQ(FileUtil::readFileAt(path, 500, part, sizeof part), 0);
    EXPECT_EQ(FileUtil::readFileAt(dir.file("missing.txt"), 0, part, 1), FileUtil::kErrorNotFound);
}

TEST(FileUtil, WholeFileWrites)
{
    TempDir dir;
    // The old content is 25 bytes long, so a writeFile that did not truncate would leave 14 of
    // them after the new text.
    const std::string path = dir.write("w.txt", "a much longer old content");
    ASSERT_EQ(FileUtil::writeFile(path, "hello world", 11, 0600), 0);
    EXPECT_EQ(dir.read("w.txt"), "hello world");

    // Unlike writeFile, this keeps what lies outside the written range: "hello " in front of
    // offset 6 survives.
    ASSERT_EQ(FileUtil::writeFileAt(path, 6, "WORLD", 5, 0600), 0);
    EXPECT_EQ(dir.read("w.txt"), "hello WORLD");
    // Writing at offset 3 of a new file leaves bytes 0 to 2 as zeros, five bytes in all. The
    // expected string needs its explicit length because it begins with a zero byte.
    ASSERT_EQ(FileUtil::writeFileAt(dir.file("new.bin"), 3, "xy", 2, 0600), 0);
    EXPECT_EQ(dir.read("new.bin"), std::string("\0\0\0xy", 5));

    // writeFile does not create missing parent directories.
    EXPECT_EQ(FileUtil::writeFile(dir.file("no/such/dir.txt"), "x", 1, 0600), ErrorCode::kUnknown);
}

TEST(FileUtil, CopyFile)
{
    TempDir dir;
    // Larger than the copy block, and not a multiple of it.
    std::string content(200'003, '\0');
    // The i / 251 term breaks the 256-byte period of i * 7: bytes 0 and 256 are 0 and 1. Without
    // it, a block copied twice or to the wrong place could go unnoticed.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 251);
    const std::string source = dir.write("src.bin", content);

    // The folders a/b do not exist yet and are made because the last argument is true. The calls
    // that pass false copy into a directory that is already there.
    ASSERT_EQ(FileUtil::copyFile(source, dir.file("a/b/copy.bin"), 0700, true), 0);
    EXPECT_EQ(dir.read("a/b/copy.bin"), content);

    ASSERT_EQ(FileUtil::copyFile(dir.write("empty", ""), dir.file("empty.copy"), 0700, false), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("empty.copy")));
    EXPECT_EQ(dir.read("empty.copy"), "");

    EXPECT_EQ(FileUtil::copyFile(dir.file("missing"), dir.file("x"), 0700, false), FileUtil::kErrorNotFound);
    // A missing source must be noticed before the target is created, or a failed copy would leave
    // an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x")));
}

TEST(FileUtil, Md5OfFiles)
{
    TempDir dir;
    // Spans three digest pieces.
    std::string content(2 * 1024 * 1024 + 100, '\0');
    // 253 does not divide a power of two, so the content does not line up with such boundaries:
    // byte 0 is 0, but byte 1048576 is 144. Pieces digested in the wrong order would change the
    // result.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 253);
    const std::string path = dir.write("big.bin", content);

    std::uint8_t digest[16];
    ASSERT_EQ(FileUtil::calcFilesMd5(path, digest), 0);
    const auto expected = dravel::fw::MD5::digest(content.data(), content.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), digest));

    ASSERT_EQ(FileUtil::calcFilesMd5(dir.write("empty", ""), digest), 0);
    const auto emptyDigest = dravel::fw::MD5::digest("", 0);
    EXPECT_TRUE(std::equal(emptyDigest.begin(), emptyDigest.end(), digest));

    // A missing file has no digest, and must not look like an empty one.
    EXPECT_EQ(FileUtil::calcFilesMd5(dir.file("missing"), digest), FileUtil::kErrorNotFound);
    // The array still held the digest of the empty file, so zeros here prove that the failure path
    // clears the output.
    EXPECT_TRUE(std::all_of(std::begin(digest), std::end(digest), [](std::uint8_t b) { return b == 0; }));
}

TEST(FileUtil, DirectoryListsAndRemoval)
{
    TempDir dir;
    const std::string root = dir.file("root");
    dir.write("root/b.txt", "b");
    dir.write("root/a.txt", "a");
    dir.write("root/..hidden", "skipped");
    dir.write("root/sub/c.txt", "c");
    dir.write("root/sub/deep/d.txt", "d");
    std::filesystem::create_directories(dir.file("root/other"));

    std::vector<std::string> names;
    ASSERT_EQ(FileUtil::enumDirectory(root,
                                      [&](const std::string& name) {
                                          names.push_back(name);
                                          return true;
                                      }),
              0);
    // Names arrive in sorted order, whatever order the file system uses, and include "." and "..",
    // which a callback has to skip itself.
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "..hidden", "a.txt", "b.txt", "other", "sub"}));

    int calls = 0;
    // Returning false stops the listing: the first call sees 1 < 2 and goes on, the second sees 2
    // < 2 and ends it. Stopping early still counts as success.
    EXPECT_EQ(FileUtil::enumDirectory(root, [&](const std::string&) { return ++calls < 2; }), 0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(FileUtil::enumDirectory(dir.file("nowhere"), [&](const std::string&) { return ++calls > 0; }),
              FileUtil::kErrorNoEntries);
    EXPECT_EQ(calls, 2);

    std::vector<std::string> directories;
    std::vector<std::string> files;
    dravel::fw::util::getDirectoryList(root, directories, files);
    // The lists hold full paths from all levels, with a parent ahead of its children, so code that
    // deletes these directories must walk the list from the end.
    EXPECT_EQ(directories, (std::vector<std::string>{root + "/other", root + "/sub", root + "/sub/deep"}));
    EXPECT_EQ(files, (std::vector<std::string>{root + "/a.txt", root + "/b.txt", root + "/sub/c.txt",
                                               root + "/sub/deep/d.txt"}));

    EXPECT_EQ(FileUtil::removeDirectory(root), ErrorCode::kUnknown); // not empty
    // Success means that the listed entries are gone. The root directory itself is kept, and a
    // skipped file in it does not turn the result into an error.
    EXPECT_EQ(FileUtil::removeDirectoryTree(root), 0);
    ASSERT_TRUE(std::filesystem::is_directory(root));
    // Only the "..hidden" file, which listings skip, is left.
    EXPECT_EQ(std::vector<std::string>{"..hidden"}, [&] {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(root))
            left.push_back(entry.path().filename().string());
        return left;
    }());
}

TEST(FileUtil, TreeRemovalLeavesWhatALinkPointsTo)
{
    TempDir dir;
    const std::string root = dir.file("root");
    dir.write("root/own.txt", "mine");
    dir.write("outside/keep.txt", "not ours");
    std::filesystem::create_directory_symlink(dir.file("outside"), dir.file("root/link"));
    // This link points back to its own parent, so a listing that followed links would go round in
    // it.
    std::filesystem::create_directory_symlink(root, dir.file("root/loop"));

    std::vector<std::string> directories;
    std::vector<std::string> files;
    dravel::fw::util::getDirectoryList(root, directories, files);
    EXPECT_TRUE(directories.empty());
    // Links to directories are listed as files. Removal therefore deletes the link itself and does
    // not descend into its target.
    EXPECT_EQ(files, (std::vector<std::string>{root + "/link", root + "/loop", root + "/own.txt"}));

    EXPECT_EQ(FileUtil::removeDirectoryTree(root), 0);
    EXPECT_TRUE(std::filesystem::is_empty(root));
    EXPECT_EQ(dir.read("outside/keep.txt"), "not ours");
}

TEST(FileUtil, PathHelpers)
{
    TempDir dir;
    char buffer[512];
    const std::string base = dir.path().string();
    // Doubled separators collapse, "x/.." cancels out and the backslash becomes a slash, which
    // leaves base + "/y/z".
    EXPECT_STREQ(FileUtil::getFullPath(buffer, base + "//x/../y\\z", sizeof buffer), (base + "/y/z").c_str());
    char tiny[8];
    // A result that does not fit gives an empty string, never a shortened path that might name
    // something else.
    EXPECT_STREQ(FileUtil::getFullPath(tiny, base + "/long/enough", sizeof tiny), "");

    // Everything before the last separator is created, and backslashes count as separators. The
    // last part is taken as a file name and not created.
    EXPECT_EQ(FileUtil::makeParentDirectories(base + "\\p\\q\\file.txt", 0700), 0);
    EXPECT_TRUE(std::filesystem::is_directory(base + "/p/q"));
    EXPECT_FALSE(std::filesystem::exists(base + "/p/q/file.txt"));
    // A bare file name has no parent to create, which is success.
    EXPECT_EQ(FileUtil::makeParentDirectories("file.txt", 0700), 0);

    std::string path = "a\\\\b//c";
    FileUtil::normalizeSeparators(path);
    EXPECT_EQ(path, "a/b/c");
}

// Stands in for the game's main frame, which hides the loose files of its
// "tolvan" folder unless the configuration asks for developer support.
class GameFrameStandIn {
public:
    explicit GameFrameStandIn(std::string dataPath) : folder_(std::move(dataPath) + "/root/data/tolvan/")
    {
        // isLoaded() must be asked as well, because the default of true would otherwise count as
        // developer support when no configuration is loaded. With a configuration that lacks the
        // key, that default applies and the folder stays visible.
        const bool developerSupport = dravel::fw::util::DravelConfig::getInstance().isLoaded() &&
                                      dravel::fw::util::DravelConfig::getAppBool("developer_support", true);
        if (!developerSupport) FileUtil::addIgnoreLocalStoragePath(folder_);
    }
    // Runs even when the constructor added nothing, so it may pass a path that is not on the
    // ignore list.
    ~GameFrameStandIn() { FileUtil::removeIgnoreLocalStoragePath(folder_); }

private:
    std::string folder_;
};

// The data directory, the section name, the configuration and the ignore list are process-wide, so
// the test resets them before it ends.
TEST(FileUtil, GameFrameHidesItsFolderWithoutDeveloperSupport)
{
    namespace DravelConfig = dravel::fw::util::DravelConfig;
    TempDir dir;
    const std::string dataPath = dir.file("data");
    const std::string loose = dir.write("data/root/data/tolvan/x.txt", "x");
    dravel::fw::util::EnginePaths::setDataDirectory(dir.path().string());
    DravelConfig::setAppSectionName("mirel");

    struct Case {
        const char* config; // null: no configuration loaded
        bool hidden;
    };
    const Case cases[] = {
        {nullptr, true},
        {"mirel {\n    developer_support: no\n}\n", true},
        {"mirel {\n    developer_support: yes\n}\n", false},
        {"mirel {\n    other: 1\n}\n", false},
    };
    for (const Case& c : cases) {
        if (c.config != nullptr) {
            ASSERT_TRUE(DravelConfig::load(c.config));
        }
        {
            // The frame lives only in this inner scope; the check after it sees the file again
            // because the destructor has withdrawn the rule.
            const GameFrameStandIn frame(dataPath);
            EXPECT_EQ(FileUtil::exists(loose), !c.hidden) << (c.config ? c.config : "no configuration");
        }
        EXPECT_TRUE(FileUtil::exists(loose));
        // The next load starts from an unloaded state, and no configuration stays behind for later
        // tests.
        DravelConfig::unload();
    }
    DravelConfig::setAppSectionName("");
    dravel::fw::util::EnginePaths::clearDataDirectory();
}

} // namespace
