// Real crashes: the helper installs the handler and faults; the tests read
// the dump folder and the helper's stderr.
#include "orlet/OlCrashHandler.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <regex>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Passed to posix_spawn so that the helper sees the same environment, including any time zone
// setting its file names depend on.
extern char** environ;

namespace fs = std::filesystem;
using orlet::OlCrashHandler;

namespace {

// Finds the helper next to the running test program, whatever the working directory. readlink adds
// no terminator, so the returned length sets the end; if it fails, the result is just the relative
// helper name.
std::string helperPath()
{
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    return fs::path(std::string(self, length > 0 ? static_cast<std::size_t>(length) : 0)).parent_path() /
           "dravel_crash_helper";
}

struct CrashRun {
    int signal = 0; // the signal that ended the helper, 0 when it exited
    std::string stderrText;
};

// Runs the helper to its end and returns the signal that killed it with everything it wrote to
// standard error. That output goes to a file in the scratch folder, outside the crash folder, so
// it never appears among the dumps the tests count.
CrashRun runHelper(const dravel::test::TempDir& scratch, bool developer, const std::string& directory, const char* mode)
{
    const std::string errPath = scratch.file("helper.stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn wants an array of writable char pointers, so each argument gets its own string,
    // which must live until the call returns.
    std::string program = helperPath();
    std::string flag = developer ? "1" : "0";
    std::string dir = directory;
    std::string how = mode;
    char* argv[] = {program.data(), flag.data(), dir.data(), how.data(), nullptr};
    pid_t child = 0;
    CrashRun run;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << program;
    // Without a child there is nothing to wait for. The empty result has signal 0, so a caller
    // expecting a crash signal stops at its own check.
    if (spawned != 0) {
        return run;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    std::ifstream err(errPath);
    std::ostringstream content;
    content << err.rdbuf();
    run.stderrText = content.str();
    return run;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The frame lines between the backtrace markers.
std::vector<std::string> frameLines(const std::string& text)
{
    const std::size_t begin = text.find(">>> BACKTRACE >>>\n");
    const std::size_t end = text.find("<<< BACKTRACE <<<\n");
    std::vector<std::string> lines;
    // A missing or reversed marker yields an empty list, which callers treat as a failure.
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        return lines;
    }
    // The opening marker with its line feed is 18 characters long, so the text starts right after
    // it.
    std::istringstream in(text.substr(begin + 18, end - begin - 18));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

void makeOldFile(const fs::path& path, std::time_t modified)
{
    std::ofstream(path) << "old";
    // Sets access and modification time alike, so the file's age is the one the test chose and not
    // the moment of writing.
    const struct timespec times[2] = {{modified, 0}, {modified, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The name the dump should carry: the account name of the effective user, or the numeric id when
// no entry is found.
std::string userName()
{
    struct passwd* found = nullptr;
    struct passwd entry {};
    // The strings of the passwd entry live in this buffer, so the name has to be copied out before
    // returning.
    std::vector<char> scratch(16384);
    if (::getpwuid_r(::geteuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found != nullptr) {
        return found->pw_name;
    }
    return std::to_string(::geteuid());
}

} // namespace

TEST(CrashDump, DeveloperRunWritesANamedDumpAndLogsTheBacktrace)
{
    dravel::test::TempDir data;
    // Times around the run bracket the moment of the crash, which the test cannot know exactly.
    const std::time_t before = std::time(nullptr);
    const CrashRun run = runHelper(data, true, data.path().string() + "/", "fault");
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(run.signal, SIGSEGV) << run.stderrText;

    const std::vector<std::string> names = namesIn(data.path() / "crash");
    ASSERT_EQ(names.size(), 1u);
    std::smatch match;
    const std::regex pattern("dravel_crash_helper-(\\d{8}_\\d{6})-(.+)\\.dmp");
    ASSERT_TRUE(std::regex_match(names[0], match, pattern)) << names[0];
    EXPECT_EQ(match[2].str(), userName());
    std::set<std::string> acceptedTimes;
    // Accepts each second from one before the start to one after the end, converted to local time
    // as in the file name.
    for (std::time_t t = before - 1; t <= after + 1; ++t) {
        std::tm local{};
        ::localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
        acceptedTimes.insert(stamp);
    }
    EXPECT_TRUE(acceptedTimes.count(match[1].str())) << match[1].str();

    const fs::path dump = data.path() / "crash" / names[0];
    struct stat info {};
    ASSERT_EQ(::stat(dump.c_str(), &info), 0);
    // Only the owner may read the dump or enter its folder.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(::stat((data.path() / "crash").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const std::string content = readAll(dump);
    // The helper faults at address 0x10, and the dump must name that address and the signal.
    EXPECT_NE(content.find("signal: 11 (SIGSEGV)"), std::string::npos) << content;
    EXPECT_NE(content.find("address: 0x0000000000000010"), std::string::npos);
    EXPECT_NE(content.find("registers:\n"), std::string::npos);
    EXPECT_NE(content.find("memory map:\n"), std::string::npos);
    const std::vector<std::string> frames = frameLines(content);
    ASSERT_FALSE(frames.empty()) << content;
    // The handler's own frames are skipped: the fault is on top.
    EXPECT_NE(frames[0].find("triggerCrash"), std::string::npos) << frames[0];
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const std::string& line) {
        return line.find(" crash_helper_run + 0x") != std::string::npos;
    }));

    // Position 0 means that the notice comes before anything else on standard error.
    EXPECT_EQ(run.stderrText.find("crash!!\n"), 0u) << run.stderrText;
    // The log and the dump file must carry the same frames, line for line.
    EXPECT_EQ(frameLines(run.stderrText), frames);
    EXPECT_NE(run.stderrText.find("wrote: " + dump.string() + "\n"), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find("想定外のエラーを検出しダンプファイルを出力しました。"), std::string::npos);
}

// With 25 old .dat files, 19 remain beside the new dump, which makes 20. The .dmp files stay
// although they are older than any .dat file, and so does a folder whose name ends in .dat.
TEST(CrashDump, InstallRunKeepsTheNewestNineteenOlderDatFilesAndLeavesDmpFiles)
{
    dravel::test::TempDir data;
    const fs::path crash = data.path() / "crash";
    fs::create_directory(crash);
    // More than a day back, so even the youngest prepared file, 24 minutes after base, is older
    // than the new dump.
    const std::time_t base = std::time(nullptr) - 100000;
    std::vector<std::string> olderDat;
    for (int i = 0; i < 25; ++i) {
        // Names in reverse age order, so the name gives no hint of the age.
        const std::string name = "old-" + std::to_string(100 + 25 - i) + ".dat";
        makeOldFile(crash / name, base + i * 60);
        olderDat.push_back(name);
    }
    makeOldFile(crash / "kept-1.dmp", base - 1000);
    makeOldFile(crash / "kept-2.dmp", base - 2000);
    fs::create_directory(crash / "folder.dat");

    const CrashRun run = runHelper(data, false, data.path().string(), "fault");
    ASSERT_EQ(run.signal, SIGSEGV) << run.stderrText;

    // The list runs from oldest to newest, so skipping the first 6 of 25 leaves the 19 that must
    // survive.
    std::set<std::string> expected(olderDat.begin() + 6, olderDat.end()); // the 19 newest
    expected.insert({"kept-1.dmp", "kept-2.dmp", "folder.dat"});
    std::vector<std::string> fresh;
    for (const std::string& name : namesIn(crash)) {
        // erase returns 0 for a name that was not expected. The new dump lands in fresh, and so
        // would an old file that should have gone, which the size check below then catches.
        if (!expected.erase(name)) {
            fresh.push_back(name);
        }
    }
    // The streamed part is evaluated only when the check fails, so begin() is never read from an
    // empty set.
    EXPECT_TRUE(expected.empty()) << "missing: " << *expected.begin();
    ASSERT_EQ(fresh.size(), 1u);
    char userPart[16];
    // Outside developer runs the name carries eight hex digits in place of the user name.
    OlCrashHandler::makeUserPart(userPart, sizeof userPart, userName().c_str(), false);
    EXPECT_TRUE(
        std::regex_match(fresh[0], std::regex("dravel_crash_helper-\\d{8}_\\d{6}-" + std::string(userPart) + "\\.dat")))
        << fresh[0];
    EXPECT_TRUE(std::regex_match(std::string(userPart), std::regex("[0-9A-F]{8}")));
}

TEST(CrashDump, BacktraceStartsAtTheFaultAboveTheAllocator)
{
    struct Case {
        const char* mode;
        int signal;
        const char* top;    // symbol of the first frame, or null
        const char* caller; // a symbol further down
    };
    // For abort the C library's own frames may come first, so no top symbol is fixed and only the
    // caller further down is checked.
    const Case cases[] = {
        {"fault", SIGSEGV, "triggerCrash", "crash_helper_run"},
        // The faulting frame's name holds "alloc": it is dropped from the top.
        {"alloc", SIGSEGV, "crash_helper_caller", "crash_helper_run"},
        {"abort", SIGABRT, nullptr, "crash_helper_run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        dravel::test::TempDir data;
        const CrashRun run = runHelper(data, true, data.path().string(), c.mode);
        ASSERT_EQ(run.signal, c.signal) << run.stderrText;
        const std::vector<std::string> frames = frameLines(run.stderrText);
        ASSERT_FALSE(frames.empty()) << run.stderrText;
        if (c.top != nullptr) {
            EXPECT_NE(frames[0].find(c.top), std::string::npos) << frames[0];
        }
        // The allocating frame must be absent in each mode, not just moved down the list.
        EXPECT_TRUE(std::none_of(frames.begin(), frames.end(), [](const std::string& line) {
            return line.find("crash_helper_alloc_block") != std::string::npos;
        }));
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const std::string& line) {
            return line.find(std::string(" ") + c.caller + " + 0x") != std::string::npos;
        })) << run.stderrText;
        // The blank and bracket after the number make it match as a whole.
        const std::string name = "signal: " + std::to_string(c.signal) + " (";
        const std::vector<std::string> dumps = namesIn(data.path() / "crash");
        ASSERT_EQ(dumps.size(), 1u);
        EXPECT_NE(readAll(data.path() / "crash" / dumps[0]).find(name), std::string::npos);
    }
}
