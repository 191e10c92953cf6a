// A save past the file-size limit under the host's signal set-up: the
// write fails with EFBIG and the save reports an error instead of the
// process dying of SIGXFSZ with a half-written temporary file.
#include "fw/platform/posix/FileSizeSignal.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "../../db/SaveDbFixture.h"
#include "TempDir.h"
#include "dravel/fw/db/Database.h"

namespace {

namespace test = dravel::test;
using dravel::fw::db::Database;
using dravel::fw::db::kResultDone;

// Letters that deflate cannot shrink far, so the container outgrows the limit.
std::string incompressibleText(std::size_t length)
{
    std::string text(length, 'a');
    std::uint32_t state = 12345;
    for (char& c : text) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>('A' + (state >> 16) % 58);
    }
    return text;
}

// Returns the first broken expectation, or nothing.
std::optional<std::string> saveAboveTheLimit()
{
    test::TempDir dir;
    const std::string container = dir.file("udat_host.bin");
    Database::setServerEnvironment("host");
    Database db;
    test::setUp(db, dir.path().string());
    std::optional<std::string> broken;
    if (test::saveSystemValue(db, "kept") != kResultDone) broken = "the first save failed";
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lowered = saved;
    lowered.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &lowered);
    const std::string big = incompressibleText(512 * 1024);
    const std::int32_t failed = test::saveSystemValue(db, big.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    if (!broken && failed >= 0) broken = "the save above the limit reported " + std::to_string(failed);
    if (!broken && std::filesystem::exists(container + ".bck")) broken = "a temporary file was left";
    if (!broken && (test::loadContext(db, 0, -1) != kResultDone || test::valueOf(db, 0, "k") != "kept")) {
        broken = "the earlier save was not kept";
    }
    test::terminate(db);
    return broken;
}

TEST(Host, FileSizeLimitIsASaveError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // As the host starts: whatever the runner left, the host decides.
            std::signal(SIGXFSZ, SIG_DFL);
            dravel::fw::platform::ignoreFileSizeSignal();
            const std::optional<std::string> broken = saveAboveTheLimit();
            if (broken) std::fprintf(stderr, "%s\n", broken->c_str());
            std::_Exit(broken ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
