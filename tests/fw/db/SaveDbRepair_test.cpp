// The save database's files across faults: a commit that fails or stops at
// any step, damage to both generations, and a directory that points outside
// its container. Each database here starts as the player starts it: set up,
// then the container check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "CapturingSink.h"
#include "SaveDbFixture.h"
#include "dravel/fw/db/DatabaseSecureStorage.h"
#include "dravel/fw/util/ErrorCode.h"
#include "dravel/fw/util/MD5.h"
#include "fw/db/DamagedPair.h"
#include "fw/db/DurableFile.h"
#include "fw/db/SecureStorageDirectory.h"

namespace {

using namespace dravel::fw::db;
using dravel::test::CapturingSink;
using dravel::test::SaveDb;
using dravel::test::TempDir;
using ::testing::AnyOf;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

constexpr const char* kContainer = "udat_test.bin";

// A missing file reads as an empty vector, which digestHolds then turns down.
Bytes fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The first 16 bytes hold the MD5 of everything after them. The input must have at least 16 bytes,
// or the subtraction wraps around.
void redigest(Bytes& bytes)
{
    const auto digest = dravel::fw::MD5::digest(bytes.data() + 16, bytes.size() - 16);
    std::copy(digest.begin(), digest.end(), bytes.begin());
}

// The stored digest matches the file's bytes.
bool digestHolds(const fs::path& path)
{
    Bytes bytes = fileBytes(path);
    if (bytes.size() <= 16) return false;
    const Bytes stored(bytes.begin(), bytes.begin() + 16);
    redigest(bytes);
    return std::equal(stored.begin(), stored.end(), bytes.begin());
}

// Copies one level of plain files into a folder that must already exist; copy_file throws on a
// subfolder.
void copyFolder(const fs::path& from, const fs::path& to)
{
    for (const auto& entry : fs::directory_iterator(from)) {
        fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
}

// Sorted, so that a kept file comes directly before its own name with ".pre" added.
std::vector<std::string> namesStartingWith(const fs::path& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A database started on `folder` as the player starts it.
class Started {
public:
    // Returns only when the container check is through. The check is the request named
    // requestRemoveCloudFile, and any repair from .pre happens in it.
    explicit Started(const fs::path& folder)
    {
        dravel::test::setUp(db, folder.string());
        std::int32_t result = 0;
        checkResult = dravel::test::finishRequest(db, db.requestRemoveCloudFile(&result), result);
    }
    // Waits for the database's thread to end, so a folder declared before this object is no longer
    // in use when it is removed.
    ~Started() { dravel::test::terminate(db); }

    // Loads from the container first, so the answer comes from the file and not from a value still
    // held in the context. A failed load comes back as text with its code, which a failed
    // comparison then prints.
    std::string systemValue()
    {
        const std::int32_t loaded = dravel::test::loadContext(db, 0, -1);
        return loaded == kResultDone ? dravel::test::valueOf(db, 0, "k") : "<load " + std::to_string(loaded) + ">";
    }
    std::int32_t saveSystemValue(const char* text) { return dravel::test::saveSystemValue(db, text); }

    Database db;
    // The tests expect kResultDone when .pre could repair the current file, and kResultNothing
    // when both generations were damaged.
    std::int32_t checkResult = 0;
};

// Installs the file layer's step hook for one scope.
class ScopedStepHook {
public:
    // The hook is set without naming a database, so it sees the steps of whichever one is writing.
    // Create it after Started, or the steps of the start-up check are counted too. The destructor
    // clears the hook and does not bring back an earlier one, so scopes must not nest.
    explicit ScopedStepHook(DurableFile::StepHook hook) { DurableFile::setStepHook(std::move(hook)); }
    ~ScopedStepHook() { DurableFile::setStepHook({}); }
};

// One undisturbed save records the list of steps. The loop then repeats that save from the same
// files twice per step: once with the step failing, once with the folder copied at that moment as
// a stopped process would leave it.
TEST_F(SaveDb, PreSurvivesFailureAtEveryStep)
{
    // Every attempt starts from this folder: "old" current, "older" previous
    // generation, and a game slot, so that a rebuild copies kept data too.
    db_.setString(1, "k", "slot");
    ASSERT_EQ(save(1, 4), kResultDone);
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "older"), kResultDone);
    ASSERT_EQ(dravel::test::saveSystemValue(db_, "old"), kResultDone);
    const fs::path baseline = dir_.path();

    std::vector<DurableFile::Step> steps;
    {
        TempDir folder;
        copyFolder(baseline, folder.path());
        Started started(folder.path());
        ScopedStepHook hook([&](DurableFile::Step step) {
            steps.push_back(step);
            // Returning 0 lets the step go ahead; another value makes it fail with that code.
            return 0;
        });
        ASSERT_EQ(started.saveSystemValue("new"), kResultDone);
    }
    using DurableFile::Step;
    // Guards the loop below: with no steps recorded it would pass without testing anything.
    // Repeated and further steps are allowed.
    ASSERT_THAT(steps, ::testing::IsSupersetOf({Step::kWrite, Step::kFlush, Step::kKeepPrevious, Step::kInstall}));

    constexpr std::int32_t kInjected = dravel::fw::util::ErrorCode::kUnknown;
    for (std::size_t failing = 0; failing < steps.size(); ++failing) {
        SCOPED_TRACE("step " + std::to_string(failing) + " of " + std::to_string(steps.size()));
        {
            // The step fails: the save says so with the step's error, and
            // no temporary file is left behind.
            TempDir folder;
            copyFolder(baseline, folder.path());
            Started started(folder.path());
            std::size_t call = 0;
            {
                // With failing = 2, calls 0 and 1 return 0, call 2 returns the error and later
                // calls return 0 again, so the clean-up after the fault runs undisturbed. The
                // inner scope ends the hook before the value is read back.
                ScopedStepHook hook([&](Step) { return call++ == failing ? kInjected : 0; });
                EXPECT_EQ(started.saveSystemValue("new"), kInjected);
            }
            // Either value may stand, depending on how far the save came, but "older" or a failed
            // load may not.
            EXPECT_THAT(started.systemValue(), AnyOf("old", "new"));
            EXPECT_FALSE(fs::exists(folder.file(std::string(kContainer) + ".bck")));
            EXPECT_TRUE(digestHolds(folder.file(std::string(kContainer) + ".pre")));
            // A second start reads the files as the fault left them, apart from anything the first
            // database still holds in memory.
            Started again(folder.path());
            EXPECT_THAT(again.systemValue(), AnyOf("old", "new"));
        }
        {
            // The process stops just before the step: the files as they are
            // then must start the next run with either value.
            TempDir folder;
            TempDir stopped;
            copyFolder(baseline, folder.path());
            {
                Started started(folder.path());
                std::size_t call = 0;
                ScopedStepHook hook([&](Step) {
                    // The hook runs before its step, so the copy lacks that step's effect. The
                    // save itself goes on to its end in the other folder, which is why it must
                    // still report kResultDone.
                    if (call++ == failing) copyFolder(folder.path(), stopped.path());
                    return 0;
                });
                EXPECT_EQ(started.saveSystemValue("new"), kResultDone);
            }
            // Checked before the next start, whose container check could otherwise change the
            // files. The current file is checked only after it, since a start may have to restore
            // it first.
            EXPECT_TRUE(digestHolds(stopped.file(std::string(kContainer) + ".pre")));
            Started next(stopped.path());
            EXPECT_THAT(next.systemValue(), AnyOf("old", "new"));
            EXPECT_TRUE(digestHolds(stopped.file(kContainer)));
        }
    }
}

TEST_F(SaveDb, DamagedPairKeptAside)
{
    ASSERT_NO_FATAL_FAILURE(saveTwoGenerations());
    const fs::path current = dir_.file(kContainer);
    const fs::path previous = dir_.file(std::string(kContainer) + ".pre");
    Bytes damagedCurrent = fileBytes(current);
    Bytes damagedPrevious = fileBytes(previous);
    // The container's head takes 4120 bytes, so index 4121 is the second byte of the entry data.
    // One flipped bit there breaks the digest and leaves the directory as it was.
    damagedCurrent[4121] ^= 1;
    damagedPrevious[4121] ^= 1;
    // Writes both files anew, because a start moves the damaged ones aside and puts an empty
    // container in their place.
    const auto damageBoth = [&] {
        writeBytes(current, damagedCurrent);
        writeBytes(previous, damagedPrevious);
    };
    const std::string kept = std::string(kContainer) + ".bad.";

    damageBoth();
    {
        CapturingSink log;
        Started started(dir_.path());
        EXPECT_EQ(started.checkResult, kResultNothing);
        EXPECT_EQ(started.systemValue(), "<load " + std::to_string(kResultNoData) + ">");
        EXPECT_TRUE(log.contains("damaged save container <" + current.string() + "> kept as <"));
    }
    const auto firstPair = namesStartingWith(dir_.path(), kept);
    // ASSERT, because the lines below index both names.
    ASSERT_EQ(firstPair.size(), 2u);
    EXPECT_EQ(firstPair[0].size(), kept.size() + 15); // YYYYMMDD-HHMMSS
    EXPECT_EQ(firstPair[1], firstPair[0] + ".pre");
    EXPECT_EQ(fileBytes(dir_.path() / firstPair[0]), damagedCurrent);
    EXPECT_EQ(fileBytes(dir_.path() / firstPair[1]), damagedPrevious);

    // Later damage: only the newest pairs stay, the oldest go first.
    for (int round = 0; round < 3; ++round) {
        damageBoth();
        Started started(dir_.path());
        EXPECT_EQ(started.checkResult, kResultNothing);
    }
    const auto pairs = namesStartingWith(dir_.path(), kept);
    // The first damage and three rounds make four pairs, two files each. The first pair can only
    // be gone if kKeptPairs is below four, so raising it to four or more needs more rounds here.
    EXPECT_EQ(pairs.size(), 2 * DamagedPair::kKeptPairs);
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), firstPair[0]), 0);
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), firstPair[1]), 0);
}

// A valid digest alone must not get a container accepted: the directory's offsets are checked as
// well, and a bad one is repaired from .pre like any other damage.
TEST_F(SaveDb, OutOfRangeDirectoryRepairedFromPre)
{
    ASSERT_NO_FATAL_FAILURE(saveTwoGenerations());

    // The entry moved 1 MiB out, written back with a valid digest.
    const fs::path current = dir_.file(kContainer);
    Bytes bytes = fileBytes(current);
    const std::string key = DatabaseSecureStorage::directoryKeyText();
    SecureStorageDirectory::Directory directory;
    ASSERT_EQ(SecureStorageDirectory::decode(bytes.data(), bytes.size(), key.c_str(), directory), 0);
    directory.entries[0].offset = 1 << 20;
    // The order matters: the digest covers the encoded directory, so it is computed after
    // encoding. Otherwise the load would stop at the digest and never reach the range check.
    SecureStorageDirectory::encode(directory, bytes.data(), key.c_str());
    redigest(bytes);
    writeBytes(current, bytes);
    // This database was started before the damage and does not repair on load; it only reports the
    // fault. The repair comes with the check in the start below.
    EXPECT_EQ(load(0, -1), DatabaseSecureStorage::kDirectoryBad);

    Started started(dir_.path());
    EXPECT_EQ(started.checkResult, kResultDone);
    // The repair goes back one generation, so "second" is lost.
    EXPECT_EQ(started.systemValue(), "first");
    // A save after the repair shows that the restored container can be written again, not just
    // read.
    EXPECT_EQ(started.saveSystemValue("third"), kResultDone);
    EXPECT_EQ(started.systemValue(), "third");
}

} // namespace
