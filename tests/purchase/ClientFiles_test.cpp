// The client's file operations over a local server folder: finding a file by
// pattern, the copy in pieces under a partial name, cancelling it, and the
// install through the archive extraction.
#include "purchase/Client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Fixtures.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using purchase::Client;
using purchase::FileTransferProgress;

// Gives each test its own temporary directory and a client working inside it, with the log text
// gathered in one string. The directory member is declared before the client, so it is destroyed
// after it.
class ClientFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_.file("server"));
        // The order matters: first the folder downloads are read from, then the one where copies
        // land and extraction looks for archives, then the one the contents are unpacked into.
        client_.setFileServiceFolders({dir_.file("server"), dir_.file("download"), dir_.file("install")});
        client_.setLogSink([this](const char* text) { log_ += text; });
    }

    // Steps a download until it answers; the answer and the number of steps.
    int downloadAll(const char* name, int& steps)
    {
        FileTransferProgress progress;
        int result = 0;
        // Each call does one step: 0 means more to do, 1 finished, and a negative value failed.
        // The loop ends before the increment, so steps includes the call that gave the answer. The
        // cap stops a download that never ends after 100 calls, and the result is then 0.
        for (steps = 1; (result = client_.downloadFile(name, &progress)) == 0 && steps < 100; ++steps) {
        }
        return result;
    }

    bool exists(const std::string& relative) const { return fs::exists(dir_.file(relative)); }

    dravel::test::TempDir dir_;
    Client client_;
    std::string log_;
};

// Each entry rules out one wrong choice: b_voice is written first but sorts later, voice_0
// contains the word but does not end with it, and 0_voice sorts before a_voice but is a folder.
TEST_F(ClientFiles, FindTakesTheFirstWholeMatchInNameOrder)
{
    dir_.write("server/b_voice", "b");
    dir_.write("server/a_voice", "a");
    dir_.write("server/voice_0", "matches only in part");
    fs::create_directories(dir_.file("server/0_voice")); // a folder, not a file
    char name[Client::kFoundNameCapacity] = {};
    EXPECT_EQ(client_.findFile(name, sizeof name, ".*voice"), 1);
    EXPECT_STREQ(name, "a_voice");

    // A name that would not fit is passed over rather than cut.
    char small[8] = {};
    // This name has 16 characters and needs 17 bytes with its terminator, too many for 8. The
    // folder 0_voice also matches and would fit, so the answer shows again that folders are
    // skipped.
    dir_.write("server/0123456789_voice", "long");
    EXPECT_EQ(client_.findFile(small, sizeof small, "0.*"), Client::kErrorNoFile);
    EXPECT_EQ(client_.findFile(name, sizeof name, ".*none"), Client::kErrorNoFile);
    // A malformed pattern gives the same code as a pattern without a match; the log text is what
    // tells them apart.
    EXPECT_EQ(client_.findFile(name, sizeof name, "(unclosed"), Client::kErrorNoFile);
    EXPECT_NE(log_.find("pattern <(unclosed> failed"), std::string::npos) << log_;
}

// Uses its own client that was never given folders, unlike the fixture's. All three operations
// must answer with the same error, whatever name or pattern they get.
TEST_F(ClientFiles, WithoutFoldersThereIsNoFileService)
{
    Client client;
    std::string log;
    client.setLogSink([&log](const char* text) { log += text; });
    char name[16] = {};
    FileTransferProgress progress;
    EXPECT_EQ(client.findFile(name, sizeof name, ".*"), Client::kErrorNoFileService);
    EXPECT_EQ(client.downloadFile("a", &progress), Client::kErrorNoFileService);
    EXPECT_EQ(client.extractFile("a", &progress), Client::kErrorNoFileService);
    EXPECT_NE(log.find("findFile: no file service"), std::string::npos) << log;
}

TEST_F(ClientFiles, DownloadCopiesInPiecesUnderAPartialName)
{
    std::string content(600 * 1024, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        // The division term keeps the content from repeating every 256 bytes: byte 0 is 0, while
        // byte 256 is 1793 modulo 256, which is 1. Pieces copied twice or to the wrong place
        // therefore show up in the comparison.
        content[i] = static_cast<char>(i * 7 + i / 251);
    }
    dir_.write("server/unit.arc", content);
    FileTransferProgress progress;
    // A single step must leave the 614400 bytes unfinished, or the checks on progress and on the
    // partial name would have nothing to observe.
    ASSERT_EQ(client_.downloadFile("unit.arc", &progress), 0);
    EXPECT_GT(progress.bytesDone, 0);
    EXPECT_LT(progress.bytesDone, progress.bytesTotal);
    EXPECT_EQ(progress.bytesTotal, static_cast<std::int64_t>(content.size()));
    EXPECT_TRUE(exists("download/unit.arc.part"));
    EXPECT_FALSE(exists("download/unit.arc")) << "not before it is complete";

    int steps = 0;
    ASSERT_EQ(downloadAll("unit.arc", steps), 1);
    EXPECT_GT(steps, 1);
    EXPECT_EQ(dir_.read("download/unit.arc"), content);
    EXPECT_FALSE(exists("download/unit.arc.part"));

    // Server answers name files in the download folder only.
    for (const char* bad : {"", "..", "../server/unit.arc", "sub/unit.arc", "missing.arc"}) {
        // The path through ../server leads to a file that exists, so it must be the name itself
        // that gets it refused; missing.arc is a well-formed name with no file behind it.
        EXPECT_EQ(client_.downloadFile(bad, &progress), Client::kErrorNoFile) << bad;
    }
    // The finished unit.arc is the one entry allowed, so a refused name must not leave an empty or
    // partial file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.file("download")), fs::directory_iterator()), 1);
}

TEST_F(ClientFiles, CancelStopsTheRunningDownloadAndRemovesItsPart)
{
    dir_.write("server/unit.arc", std::string(600 * 1024, 'x'));
    FileTransferProgress progress;
    // The download has to be still running here, otherwise the cancel below would have nothing to
    // stop.
    ASSERT_EQ(client_.downloadFile("unit.arc", &progress), 0);
    client_.requestCancel();
    EXPECT_EQ(client_.downloadFile("unit.arc", &progress), Client::kErrorCancelled);
    EXPECT_FALSE(exists("download/unit.arc.part"));
    EXPECT_FALSE(exists("download/unit.arc"));

    // A cancel with nothing running is spent by the next operation's start.
    client_.requestCancel();
    int steps = 0;
    // If the earlier cancel were still pending, this would end with kErrorCancelled instead of 1.
    EXPECT_EQ(downloadAll("unit.arc", steps), 1);
    EXPECT_TRUE(exists("download/unit.arc"));
}

TEST_F(ClientFiles, ExtractInstallsTheDownloadedArchive)
{
    dir_.write("tree/voice.dat", "whole voice data");
    ASSERT_EQ(dravel::test::runTool("mkarc", {dir_.file("tree"), dir_.file("server/good.arc")}), 0);
    // The damaged archive still downloads normally; the damage has to be noticed by the
    // extraction.
    ASSERT_EQ(dravel::test::runTool("mkarc", {"--damage-chunk", dir_.file("tree"), dir_.file("server/bad.arc")}), 0);
    FileTransferProgress progress;
    // The archive already lies in the server folder, so this failure shows that extraction reads
    // from the download folder.
    EXPECT_LT(client_.extractFile("good.arc", &progress), 0) << "not downloaded yet";

    int steps = 0;
    ASSERT_EQ(downloadAll("bad.arc", steps), 1);
    EXPECT_LT(client_.extractFile("bad.arc", &progress), 0);
    // Must be checked before the good archive is installed, since that one puts a file of the same
    // name here.
    EXPECT_FALSE(exists("install/voice.dat"));

    ASSERT_EQ(downloadAll("good.arc", steps), 1);
    EXPECT_GT(client_.extractFile("good.arc", &progress), 0);
    EXPECT_EQ(dir_.read("install/voice.dat"), "whole voice data");
    EXPECT_EQ(client_.extractFile("../server/good.arc", &progress), Client::kErrorNoFile);
}

} // namespace
