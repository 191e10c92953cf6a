/*
 * Checks the file functions on real files in temporary folders: path clean-up, open flags, folder
 * creation, renaming, listing and file details. Most tests build a TempDir, act through
 * FileControl and then confirm the effect by another route, such as stat or std::filesystem, so
 * that a wrong path conversion cannot hide itself. Failures are expected as negative codes in the
 * return value, except for the modified time, where a missing file gives 0.
 */
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/ErrorCode.h"

#include "CapturingSink.h"
#include "TempDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fc = dravel::fw::util::FileControl;
namespace ErrorCode = dravel::fw::util::ErrorCode;
using dravel::test::CapturingSink;
using dravel::test::TempDir;

namespace {

// Turns a normal path into its backslash form, so a test can pass one spelling and verify with the
// other.
std::string backslashed(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

mode_t permissionsOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    return info.st_mode & 07777;
}

// Runs a test body inside `folder`, for relative paths.
class ScopedWorkingDirectory {
public:
    // The old folder is saved in the initialiser, before the body changes it. The working
    // directory belongs to the whole process, so it has to be put back.
    explicit ScopedWorkingDirectory(const std::filesystem::path& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingDirectory() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

} // namespace

TEST(FileControl, BackslashAndSlashNameTheSameFile)
{
    TempDir dir;
    const std::string slashed = dir.file("sub/data.bin");
    std::filesystem::create_directory(dir.file("sub"));

    // The file is created through the backslash spelling and then measured through both; if
    // backslashes were kept, the slashed lookup would find nothing.
    const int fd = fc::open(backslashed(slashed), fc::kRead | fc::kWrite | fc::kCreate, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "12345", 5), 5);
    ::close(fd);

    EXPECT_EQ(fc::getFileSize(slashed), 5);
    EXPECT_EQ(fc::getFileSize(backslashed(slashed)), 5);
    EXPECT_GT(fc::getModifiedTime(backslashed(slashed)), 0);
    EXPECT_TRUE(fc::isDirectory(backslashed(dir.file("sub"))));
    EXPECT_EQ(fc::chmod(backslashed(slashed), 0640), 0);
    EXPECT_EQ(permissionsOf(slashed), 0640u);
    EXPECT_EQ(fc::rename(backslashed(slashed), backslashed(dir.file("sub/moved.bin")), false), 0);
    EXPECT_EQ(dir.read("sub/moved.bin"), "12345");
    EXPECT_EQ(fc::unlink(backslashed(dir.file("sub/moved.bin"))), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("sub/moved.bin")));
}

TEST(FileControl, PathsAreCutAfter511Bytes)
{
    TempDir dir;
    // Folders of 200-byte names until the path is just under 511 bytes, then
    // a file name that crosses byte 511: only its first part is used.
    std::string path = dir.path().string();
    // Each round adds 201 bytes and the total stays below 480. From a 20-byte start the path grows
    // to 221 and then 422, and stops because 623 is too long.
    while (path.size() + 201 < 480) {
        path += "/" + std::string(200, 'd');
    }
    std::filesystem::create_directories(path);
    path += "/";
    // Fills the path to exactly 511 bytes. After the loop the file name needs 31 to 231
    // characters, within the 255 that Linux allows for one name.
    const std::string kept = path + std::string(511 - path.size(), 'f');
    const std::string given = kept + std::string(600 - kept.size(), 'x');
    ASSERT_EQ(kept.size(), 511u);

    const int fd = fc::open(given, fc::kRead | fc::kWrite | fc::kCreate, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(std::filesystem::exists(kept));

    char buffer[fc::kPathBufferSize];
    // The conversion must apply both rules at once: backslashes become slashes and the text ends
    // after 511 bytes.
    fc::normalizePath(buffer, backslashed(given));
    EXPECT_EQ(std::string(buffer), kept);
}

TEST(FileControl, PathThatIsNotUtf8IsLoggedOnceAndStillUsed)
{
    TempDir dir;
    // The byte 0xFF never occurs in valid UTF-8, while Linux accepts it in a file name.
    const std::string path = dir.file(
        "bad\xff"
        "name");
    CapturingSink capture;

    const int fd = fc::open(path, fc::kRead | fc::kWrite | fc::kCreate, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);

    EXPECT_TRUE(std::filesystem::exists(path));
    const auto texts = capture.texts();
    ASSERT_EQ(texts.size(), 1u);
    // The log line repeats the path with its raw byte, and there is one entry for the one open.
    EXPECT_EQ(texts[0], "<FileControl::path_utf8('" + path + "')> is not utf8\n");
}

TEST(FileControl, OpenTranslatesTheFrameworkFlags)
{
    struct Case {
        const char* label;
        uint32_t flags;
        bool canRead;
        bool canWrite;
        const char* contentAfterWritingX; // nullptr when writing fails
    };
    // kRead alone opens for reading, but together with kWrite the descriptor is write-only.
    // Reading and writing at once takes kReadWrite.
    const Case cases[] = {
        {"read", fc::kRead, true, false, nullptr},
        {"write", fc::kRead | fc::kWrite, false, true, "Xbc"},
        {"read-write", fc::kRead | fc::kReadWrite, true, true, "Xbc"},
        {"append", fc::kRead | fc::kWrite | fc::kAppend, false, true, "abcX"},
        {"truncate", fc::kRead | fc::kWrite | fc::kTruncate, false, true, "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string path = dir.write("file", "abc");
        const int fd = fc::open(path, c.flags, 0600);
        ASSERT_GE(fd, 0);
        char byte = 0;
        // pread leaves the file position alone, so the write below still starts at 0 and turns
        // "abc" into "Xbc"; in append mode it lands at the end.
        EXPECT_EQ(::pread(fd, &byte, 1, 0) == 1, c.canRead);
        const bool wrote = ::write(fd, "X", 1) == 1;
        EXPECT_EQ(wrote, c.canWrite);
        ::close(fd);
        // When the write is refused, the old content must still be there.
        EXPECT_EQ(dir.read("file"), c.contentAfterWritingX ? c.contentAfterWritingX : "abc");
    }

    TempDir dir;
    const std::string existing = dir.write("existing", "abc");
    EXPECT_EQ(fc::open(dir.file("missing"), fc::kRead, 0600), ErrorCode::kUnknown);
    // Exclusive creation fails because the file exists, while the same flags succeed below for a
    // new name.
    EXPECT_LT(fc::open(existing, fc::kRead | fc::kWrite | fc::kCreate | fc::kExclusive, 0600), 0);
    const int created = fc::open(dir.file("new"), fc::kRead | fc::kWrite | fc::kCreate | fc::kExclusive, 0600);
    ASSERT_GE(created, 0);
    // The descriptor must be marked close-on-exec, so that a program started by exec does not
    // inherit it.
    EXPECT_NE(::fcntl(created, F_GETFD) & FD_CLOEXEC, 0);
    ::close(created);
    EXPECT_EQ(permissionsOf(dir.file("new")), 0600u);
}

TEST(FileControl, MkdirSucceedsOnlyForADirectory)
{
    TempDir dir;
    const std::string folder = dir.file("made");
    EXPECT_EQ(fc::mkdir(folder, 0777), 0);
    EXPECT_EQ(permissionsOf(folder), 0777u); // exactly, whatever the umask
    // A folder that already exists counts as success, even when another mode is asked for.
    EXPECT_EQ(fc::mkdir(folder, 0700), 0);

    const std::string file = dir.write("plain", "keep");
    // Something else under that name is an error, and the file stays as it was.
    EXPECT_EQ(fc::mkdir(file, 0700), ErrorCode::kUnknown);
    EXPECT_EQ(dir.read("plain"), "keep");
    EXPECT_FALSE(fc::isDirectory(file));

    // Only the last level is created, so a missing parent is a failure.
    EXPECT_LT(fc::mkdir(dir.file("no/such/parent"), 0700), 0);
}

TEST(FileControl, MkdirsCreatesEveryLevelAfterTheFirst)
{
    TempDir dir;
    EXPECT_EQ(fc::mkdirs(dir.file("x/y/z"), 0700), 0);
    EXPECT_TRUE(fc::isDirectory(dir.file("x/y/z")));
    // The levels in between get the requested mode too, not just the last one.
    EXPECT_EQ(permissionsOf(dir.file("x/y")), 0700u);
    EXPECT_EQ(fc::mkdirs(dir.file("x/y/z"), 0700), 0); // existing levels count as success
    EXPECT_EQ(fc::mkdirs(backslashed(dir.file("b/c")), 0700), 0);
    EXPECT_TRUE(fc::isDirectory(dir.file("b/c")));

    dir.write("x/file", "");
    // A plain file in the middle of the path stops the creation.
    EXPECT_EQ(fc::mkdirs(dir.file("x/file/deeper"), 0700), ErrorCode::kUnknown);

    // Declared after dir, so it is destroyed first and the process leaves the folder before the
    // TempDir goes away.
    ScopedWorkingDirectory inside(dir.path());
    // The first component of a relative path is never created.
    EXPECT_EQ(fc::mkdirs("m/n", 0700), ErrorCode::kUnknown);
    EXPECT_FALSE(std::filesystem::exists(dir.file("m")));
    // Here x already exists, so the levels p and q below it can be made.
    EXPECT_EQ(fc::mkdirs("x/p/q", 0700), 0);
    EXPECT_TRUE(fc::isDirectory(dir.file("x/p/q")));
}

TEST(FileControl, RenameReplacesTheTargetOrFailsWithItsOwnCode)
{
    for (bool writeThrough : {false, true}) {
        SCOPED_TRACE(writeThrough ? "write-through" : "plain");
        TempDir dir;
        const std::string from = dir.write("from", "new");
        // The old text is longer than the new one, so a leftover tail would show in the
        // comparison.
        const std::string to = dir.write("to", "old contents");
        EXPECT_EQ(fc::rename(from, to, writeThrough), 0);
        EXPECT_EQ(dir.read("to"), "new");
        EXPECT_FALSE(std::filesystem::exists(from));

        std::filesystem::create_directory(dir.file("elsewhere"));
        EXPECT_EQ(fc::rename(to, dir.file("elsewhere/to"), writeThrough), 0);
        EXPECT_EQ(dir.read("elsewhere/to"), "new");

        EXPECT_EQ(fc::rename(dir.file("missing"), dir.file("any"), writeThrough), ErrorCode::kRenameFailed);
        // The target folder does not exist; the source must survive the failed rename, as the read
        // below confirms.
        EXPECT_EQ(fc::rename(dir.file("elsewhere/to"), dir.file("no/folder/to"), writeThrough),
                  ErrorCode::kRenameFailed);
        EXPECT_EQ(dir.read("elsewhere/to"), "new");
    }
}

TEST(FileControl, RenameCopiesAcrossFileSystems)
{
    TempDir dir;
    const std::filesystem::path shm = "/dev/shm";
    struct stat tempInfo {
    }, shmInfo{};
    // A plain rename cannot cross file systems, so the copy path is reached only when the two
    // device numbers differ.
    if (::stat(dir.path().c_str(), &tempInfo) != 0 || ::stat(shm.c_str(), &shmInfo) != 0 ||
        tempInfo.st_dev == shmInfo.st_dev) {
        GTEST_SKIP() << "needs a second file system at /dev/shm";
    }
    // The process id keeps test runs going on at the same time from sharing one source file.
    const std::string source = (shm / ("dravel-rename-" + std::to_string(::getpid()))).string();
    {
        const int fd = ::open(source.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0640);
        ASSERT_GE(fd, 0);
        const std::string content(100000, 'q');
        ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
        ::close(fd);
    }
    const std::string target = dir.write("target", "old");

    EXPECT_EQ(fc::rename(source, target, true), 0);
    EXPECT_EQ(dir.read("target"), std::string(100000, 'q'));
    // The mode comes along from the source, although the target existed before with its own.
    EXPECT_EQ(permissionsOf(target), 0640u);
    EXPECT_FALSE(std::filesystem::exists(source));
    // No temporary file is left beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FileControl, WalkDirectoryListsEveryNameUntilTold)
{
    TempDir dir;
    dir.write("a.txt", "");
    std::filesystem::create_directory(dir.file("sub"));

    std::vector<std::string> names;
    EXPECT_EQ(fc::walkDirectory(backslashed(dir.path().string()),
                                [&](const std::string& name) {
                                    names.push_back(name);
                                    return true;
                                }),
              0);
    // Directory order is not defined, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.txt", "sub"}));

    int calls = 0;
    // The comma expression counts the call and then returns false, which ends the walk after one
    // name and still reports success.
    EXPECT_EQ(fc::walkDirectory(dir.path().string(), [&](const std::string&) { return ++calls, false; }), 0);
    EXPECT_EQ(calls, 1);

    calls = 0;
    EXPECT_EQ(fc::walkDirectory(dir.file("missing"), [&](const std::string&) { return ++calls, true; }),
              ErrorCode::kDirectoryOpenFailed);
    // When the folder cannot be opened, the callback is not called at all.
    EXPECT_EQ(calls, 0);
}

TEST(FileControl, SizeTimeAndKindOfAPath)
{
    TempDir dir;
    const std::string file = dir.write("sparse", "");
    struct Case {
        off_t size;
        int32_t expected;
    };
    // Sizes are reported as 32-bit values: 2147483647 still fits, but one byte more gives an error
    // instead of a wrapped number. truncate extends the file without writing its data.
    for (const Case& c : {Case{0, 0}, Case{INT32_MAX, INT32_MAX}, Case{off_t{1} << 31, ErrorCode::kUnknown}}) {
        SCOPED_TRACE(c.size);
        ASSERT_EQ(::truncate(file.c_str(), c.size), 0);
        EXPECT_EQ(fc::getFileSize(file), c.expected);
    }

    const timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(fc::getModifiedTime(file), 1700000000);

    const std::string missing = dir.file("missing");
    EXPECT_EQ(fc::getFileSize(missing), ErrorCode::kUnknown);
    // A missing file has time 0, not a negative code as for the size.
    EXPECT_EQ(fc::getModifiedTime(missing), 0);
    EXPECT_FALSE(fc::isDirectory(missing));
    EXPECT_FALSE(fc::isDirectory(file));
}

TEST(FileControl, BasenameAndDirnameWorkOnTheRawText)
{
    struct Case {
        const char* path;
        const char* base;
        const char* dir;
    };
    // The text is split at the last '/', without any conversion: a trailing slash gives an empty
    // base name, a backslash is an ordinary character, and "/name.ks" has an empty folder rather
    // than "/".
    const Case cases[] = {
        {"name.ks", "name.ks", ""},
        {"/name.ks", "name.ks", ""},
        {"scenario/ch01/name.ks", "name.ks", "scenario/ch01"},
        {"folder/", "", "folder"},
        {"dir\\name.ks", "dir\\name.ks", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fc::basename(c.path), c.base);
        EXPECT_EQ(fc::dirname(c.path), c.dir);
    }
}
