// The session's local files: the account file (its name, exact size and
// check), version.conf, notice.ver and the notice history, and start-up.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ServerClientServer.h"
#include "SessionFixture.h"
#include "purchase/IdText.h"

namespace dravel::test::session {
namespace {

using purchase::AccountRecord;
using purchase::Client;

// The record's memory is also its file image, so tests can cut, extend and compare it as a string.
// The cases below rely on its being 168 bytes long.
std::string bytesOf(const AccountRecord& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Adds nothing to SessionFixture, which supplies app_, client_ and dir_; it only gives these tests
// their own suite name.
class SessionAccount : public SessionFixture {};

TEST_F(SessionAccount, FileNameFollowsTheServerPort)
{
    struct Case {
        const char* server;
        const char* name;
    };
    // No port, port 0 and port 51515 share the plain name. Another port is appended with an
    // underscore and padded to five digits, so 8000 becomes host_08000.
    const Case cases[] = {
        {"host", "system/account.host.dat"},
        {"host:51515", "system/account.host.dat"},
        {"host:0", "system/account.host.dat"},
        {"host:8000", "system/account.host_08000.dat"},
    };
    start("host");
    for (const Case& c : cases) {
        // Changed after start on purpose: the path is worked out from the current server text at
        // each call.
        app_.server = c.server;
        char path[Client::kPathCapacity];
        client_.getAccountFilePath(path);
        EXPECT_EQ(std::string(path), dataFile(c.name)) << c.server;
    }
}

TEST_F(SessionAccount, FileOf167Or169Ignored)
{
    start("host:8000");
    const AccountRecord valid = net::ServerClientServer::accountFor("file");
    AccountRecord badDigest = valid;
    // One flipped bit in the digest's last byte keeps the size right, so only the digest check can
    // refuse this file.
    badDigest.accountDigest[15] ^= 1;
    struct Case {
        const char* name;
        std::string bytes;
        int result;
    };
    // Size must be exactly 168: one byte less or more is refused even though the rest is valid. A
    // record of 168 zero bytes has the right size and is still refused.
    const Case cases[] = {
        {"167 bytes", bytesOf(valid).substr(0, 167), Client::kErrorNotStarted},
        {"169 bytes", bytesOf(valid) + "x", Client::kErrorNotStarted},
        {"digest of another id", bytesOf(badDigest), Client::kErrorNotStarted},
        {"absent record", std::string(168, '\0'), Client::kErrorNotStarted},
        {"168 valid bytes", bytesOf(valid), 0},
    };
    for (const Case& c : cases) {
        // Without this, an account left from an earlier case could pass for one read from the
        // file.
        client_.clearAccountState();
        dir_.write("data/system/account.host_08000.dat", c.bytes);
        EXPECT_EQ(client_.readUserKeyStorage(), c.result) << c.name;
        // A refused file must leave the account as an empty record, with no part of the file's
        // bytes in it.
        EXPECT_EQ(bytesOf(client_.account()), bytesOf(c.result == 0 ? valid : AccountRecord{})) << c.name;
    }
}

TEST_F(SessionAccount, WrittenRecordIsTheFileByteForByte)
{
    start("host");
    const AccountRecord record = net::ServerClientServer::accountFor("written");
    ASSERT_EQ(client_.writeUserKeyStorage(record), 0);
    const std::string path = dataFile("system/account.host.dat");
    EXPECT_EQ(fileText(path), bytesOf(record));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits. Only the owner may read or write the file, since it holds
    // the account's key data.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A successful write leaves no .tmp file beside the account file.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(app_.logged("write userkey on storage success\n"));
}

TEST_F(SessionAccount, KeyOnlyForTheAccountId)
{
    start("host");
    const AccountRecord record = net::ServerClientServer::accountFor("key");
    client_.setAccount(record);
    std::uint8_t key[purchase::kPayloadKeySize];
    EXPECT_EQ(client_.getPacketKey(record.accountId, key), 0);
    EXPECT_EQ(std::memcmp(key, record.keyData, sizeof key), 0);
    // The first and last of the 16 id bytes are changed in turn, so a comparison that stops short
    // at either end is caught.
    for (const std::size_t byte : {std::size_t{0}, std::size_t{15}}) {
        std::uint8_t other[32];
        std::memcpy(other, record.accountId, 16);
        other[byte] ^= 0x80;
        EXPECT_EQ(client_.getPacketKey(other, key), -1) << byte;
        // In the first round the buffer still holds the key from the successful call, so this
        // shows that a refusal overwrites it with zeros instead of leaving it readable.
        EXPECT_EQ(std::vector<std::uint8_t>(key, key + sizeof key), std::vector<std::uint8_t>(128, 0)) << byte;
    }
    EXPECT_TRUE(app_.logged("********************* ERROR\n"));

    // The id text reads the account while the library runs, nothing after.
    char expected[purchase::kIdTextBufferSize];
    purchase::encodeIdText(std::span<const std::uint8_t, 32>(record.accountId, 32), expected);
    EXPECT_STREQ(purchase::getUserIdText(), expected);
    // This is the library-wide call, yet client_ shows its effect: both work on the same account.
    purchase::clearAccount();
    EXPECT_TRUE(purchase::isAccountAbsent(client_.account()));
    purchase::stopLibrary();
    EXPECT_STREQ(purchase::getUserIdText(), "");
}

TEST_F(SessionAccount, FirstStartWritesVersionsAndSecondChangesNothing)
{
    // Both files must exist before start, which takes the notice version from the first and
    // removes the second's folder with everything nested in it.
    dir_.write("data/system/notice.ver", "nt_001.002.0003");
    dir_.write("patch/patch_tmp/a/b.txt", "left over");
    start("host");
    const std::string conf = fileText(dataFile("system/version.conf"));
    EXPECT_EQ(conf, "test.session{\n\tapp_version: ap_000.001.0000\n\tbase_version: bs_500.000.0000\n\tos_version: " +
                        client_.osVersion() + "\n\tnotice_version: nt_001.002.0003\n\n}");
    // The expected text above takes the system version from the client itself, so it would match
    // whatever the client reports; this line rules out 0.0.
    EXPECT_NE(client_.osVersion(), "0.0");
    EXPECT_TRUE(app_.logged("** GET OS Version <" + client_.osVersion() + ">\n"));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("patch/patch_tmp")));
    EXPECT_EQ(fileText(dataFile("noticeHistory.txt")), "");

    // A marker that a second initialize would replace if it wrote the file again. While the
    // library runs, that call must neither touch the file nor log a line.
    dir_.write("data/system/version.conf", "changed");
    const std::size_t linesBefore = app_.lines().size();
    purchase::initialize(&app_);
    EXPECT_EQ(fileText(dataFile("system/version.conf")), "changed");
    EXPECT_EQ(app_.lines().size(), linesBefore);
}

TEST_F(SessionAccount, VersionConfReadBack)
{
    struct Case {
        const char* name;
        std::string conf;
        const char* app;
        const char* notice;
        bool found;
    };
    // Order matters, as the third row expects the ap_2 and unknown that the second row produced. A
    // section without the notice key gives unknown, while an empty file puts both texts back to
    // their starting versions.
    const Case cases[] = {
        {"whole section",
         "test.session{\n app_version: ap_1\n base_version: b\n os_version: o\n notice_version: nt_9\n}", "ap_1",
         "nt_9", true},
        {"no notice key", "test.session{\n app_version: ap_2\n}", "ap_2", "unknown", true},
        // Without its section the texts stay as the case before left them.
        {"other section only", "other{\n app_version: ap_3\n}", "ap_2", "unknown", false},
        {"empty file", "", "ap_000.001.0000", "nt_000.000.0000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.write("data/system/version.conf", c.conf);
        // Start would otherwise take the notice version from this file and hide what version.conf
        // supplied.
        std::filesystem::remove(dataFile("system/notice.ver"));
        const std::size_t linesBefore = app_.lines().size();
        start("host");
        const std::vector<std::string> lines = app_.lines();
        // The log keeps growing over the rows, so the search begins at this row's first line. From
        // the beginning, the third row would find the message of the first two.
        const bool found = std::find(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(),
                                     "found test.session\n") != lines.end();
        EXPECT_EQ(client_.appVersion(), c.app);
        EXPECT_EQ(client_.noticeVersion(), c.notice);
        EXPECT_EQ(found, c.found);
        // Rewritten with what was read, the base and system versions fresh.
        EXPECT_NE(fileText(dataFile("system/version.conf")).find("base_version: bs_500.000.0000"), std::string::npos);
        // Needed so that the next row's start reads its file: initializing a running library
        // leaves everything as it is.
        purchase::stopLibrary();
    }
}

TEST_F(SessionAccount, WithoutADataFolderNoFileIsWritten)
{
    // An empty folder would otherwise put the files under the root.
    app_.dataFolder = "";
    start("host");
    EXPECT_EQ(client_.readVersionConf(), -1);
    EXPECT_EQ(client_.writeUserKeyStorage(net::ServerClientServer::accountFor("root")), Client::kErrorNotStarted);
    EXPECT_FALSE(std::filesystem::exists("/system/account.host.dat"));
    // Skipping the write for want of a folder is not logged as a failed write.
    EXPECT_FALSE(app_.logged("version.conf not written\n"));
}

TEST_F(SessionAccount, NoticeHistoryIsPrependedOnce)
{
    start("host");
    const std::string path = dataFile("noticeHistory.txt");
    dir_.write("data/noticeHistory.txt", "old\n");
    client_.prependNoticeHistory("new\n");
    EXPECT_EQ(fileText(path), "new\nold\n");
    // The same text given again changes nothing, so a repeated notice is listed once.
    client_.prependNoticeHistory("new\n");
    EXPECT_EQ(fileText(path), "new\nold\n");
    client_.prependNoticeHistory("");
    EXPECT_EQ(fileText(path), "new\nold\n");
}

} // namespace
} // namespace dravel::test::session
