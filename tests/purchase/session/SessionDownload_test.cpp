// File search, download and unpacking against the loopback server: a partial
// file continued, pieces out of order, twice or damaged, the refused sizes,
// the chunk size after a failed first step, and the unpack targets.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>

#include "Fixtures.h"
#include "ServerClientServer.h"
#include "SessionFixture.h"
#include "dravel/fw/util/BigEndian.h"
#include "purchase/Entry.h"
#include "dravel/fw/util/MD5.h"
#include "../../../purchase/src/common/session/ClientAnswers.h"

namespace dravel::test::session {
namespace {

namespace fs = std::filesystem;
using net::ServerClientScript;
using net::ServerClientServer;
using purchase::Client;
using purchase::FileTransferProgress;

// The folder part, "personal", gives the local archive its name, personal.dat, and also decides
// where unpacking goes: the patch folder itself rather than its append folder.
constexpr char kPersonal[] = "/files/personal/pack.bin";

// Bytes that do not compress, so an archive is about as large as its files.
std::string noise(std::size_t count, std::uint32_t seed)
{
    // The product wraps modulo 2^32 by the rules of unsigned arithmetic, so the same seed gives
    // the same bytes on each run. The top byte is taken because the low bits of such a generator
    // repeat after short periods.
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Tests build an archive with writeArchive, serve it through a script from serving, call start
// with the server's address and then go through download and unpack. Both wrap a client call that
// returns 0 while it is under way, so poll repeats the same call until a result comes.
class SessionDownload : public SessionFixture {
protected:
    // A mkarc archive of {"a.bin": 5000 noisy bytes, "sub/b.txt"} at `path`.
    std::string writeArchive(const std::string& name)
    {
        // The noisy 5000 bytes keep the archive longer than two 2048-byte steps.
        // UnfinishedFileContinued needs this: after 1500 local bytes, a second step at 3548 must
        // still lie inside the archive.
        dir_.write("tree/a.bin", noise(5000, 7));
        dir_.write("tree/sub/b.txt", "hello");
        const std::string path = dir_.file(name);
        // EXPECT rather than ASSERT, since googletest's ASSERT macros return without a value and
        // so cannot be used in a function that returns a string.
        EXPECT_EQ(runTool("mkarc", {dir_.file("tree"), path}), 0);
        return path;
    }

    ServerClientScript serving(const std::string& name, const std::string& path)
    {
        ServerClientScript script;
        script.files[name] = path;
        return script;
    }

    int download(const char* name, FileTransferProgress* progress = nullptr)
    {
        // Used when the caller does not look at the progress. It lives outside the lambda so that
        // each repeated call gets the same object.
        FileTransferProgress local;
        return poll([&] { return client_.downloadFile(name, progress != nullptr ? progress : &local); });
    }

    int unpack(const char* name)
    {
        FileTransferProgress progress;
        return poll([&] { return client_.unpackDownloadedFile(name, &progress); });
    }

    // The same folder that tests fill through dir_ as "data/tmp/", so a file written there
    // beforehand is what the client finds as its local archive.
    std::string tmpFile(const std::string& name) const { return app_.dataFolder + "/tmp/" + name; }
};

TEST_F(SessionDownload, UnfinishedFileContinued)
{
    const std::string archive = writeArchive("pack.bin");
    const std::string whole = fileText(archive);
    ServerClientServer server(serving(kPersonal, archive));
    ASSERT_TRUE(server.ok());
    // An earlier run's first 1500 bytes, another download and a hidden file.
    dir_.write("data/tmp/personal.dat", whole.substr(0, 1500));
    // Starting a download clears other archives out of the tmp folder, but a name with a leading
    // dot is left alone. One file of each kind shows both sides.
    dir_.write("data/tmp/other.dat", "old");
    dir_.write("data/tmp/.keep", "kept");
    start(server.address());
    client_.setTcpMode(true);

    FileTransferProgress progress;
    EXPECT_EQ(download(kPersonal, &progress), 1);
    EXPECT_EQ(fileText(tmpFile("personal.dat")), whole);
    // The count includes the 1500 bytes that were already on disk, so a continued file also ends
    // with done equal to total.
    EXPECT_EQ(progress.bytesDone, static_cast<std::int64_t>(whole.size()));
    EXPECT_EQ(progress.bytesTotal, static_cast<std::int64_t>(whole.size()));
    EXPECT_EQ(progress.finished, 1);
    EXPECT_EQ(progress.sizeKnown, 1);
    EXPECT_FALSE(fs::exists(tmpFile("other.dat")));
    EXPECT_TRUE(fs::exists(tmpFile(".keep")));
    EXPECT_TRUE(app_.logged("remove <" + tmpFile("other.dat") + ">\n"));
    // The first piece asked for starts where the partial file ended; the
    // last base offset is the last full 2048-byte step after it.
    const std::vector<std::uint8_t> last = server.lastRequest(14);
    // A piece request is a 64-byte header and a 280-byte payload. The file name starts the payload
    // and the base offset fills its last eight bytes, 272 to 279.
    ASSERT_EQ(last.size(), 64u + 280u);
    const std::int64_t base = static_cast<std::int64_t>(fw::be::get64(last.data() + 64 + 272));
    // Steps are counted from the end of the partial file, not from zero: 1500, then 3548, and so
    // on. A download begun again from zero would ask for multiples of 2048, and 2048 - 1500 = 548
    // leaves a remainder.
    EXPECT_EQ((base - 1500) % 2048, 0);
    EXPECT_GT(base, 1500);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(last.data() + 64)), kPersonal);
}

TEST_F(SessionDownload, LongerLocalFileStartsOver)
{
    // Left by a larger archive of the same folder: it is not a part of this one.
    const std::string archive = writeArchive("pack.bin");
    ServerClientServer server(serving(kPersonal, archive));
    ASSERT_TRUE(server.ok());
    // The local file holds all the right bytes and ten more, so its length is what shows that it
    // cannot be continued. The finished file must have lost the tail.
    dir_.write("data/tmp/personal.dat", fileText(archive) + "stale tail");
    start(server.address());
    EXPECT_EQ(download(kPersonal), 1);
    EXPECT_EQ(fileText(tmpFile("personal.dat")), fileText(archive));
}

TEST_F(SessionDownload, ResultNotBeforeSecondSecond)
{
    // Pieces out of order, each twice, the first damaged: the same bytes.
    const std::string archive = writeArchive("pack.bin");
    ServerClientScript script = serving(kPersonal, archive);
    // The three settings act together, so the client has to place pieces by their index, ignore
    // repeats and get the damaged one again, all in one download.
    script.shuffle = true;
    script.duplicate = true;
    script.corruptFirst = true;
    ServerClientServer server(script);
    ASSERT_TRUE(server.ok());
    start(server.address());

    const std::int64_t began = std::time(nullptr);
    EXPECT_EQ(download(kPersonal), 1);
    // Both times are whole seconds, so the difference of 2 can be little more than one second of
    // real time: begun at 100.9, the result may come at 102.0.
    EXPECT_GE(std::time(nullptr), began + 2);
    EXPECT_EQ(fileText(tmpFile("personal.dat")), fileText(archive));
    // Damaged or repeated pieces alone must not halve the chunk size; compare
    // FailedFirstStepHalvesTheChunk, where no piece arrives at all.
    EXPECT_EQ(purchase::chunkSize(), 1024);
}

TEST_F(SessionDownload, SizeOf2GiBRefused)
{
    const std::string archive = writeArchive("pack.bin");
    // 2^31 is 2147483648, one more than a signed 32-bit integer can hold, and -1 covers the
    // negative side. The script only changes the announced size; the served file stays the same.
    for (const std::int64_t size : {std::int64_t{1} << 31, std::int64_t{-1}}) {
        ServerClientScript script = serving(kPersonal, archive);
        script.fileSize = size;
        ServerClientServer server(script);
        ASSERT_TRUE(server.ok());
        start(server.address());
        EXPECT_EQ(download(kPersonal), Client::kErrorBadAnswer) << size;
        EXPECT_FALSE(fs::exists(app_.dataFolder + "/tmp")) << "nothing written for " << size;
        // Command 14 asks for a piece. None may be sent, because the size has to be refused before
        // the transfer begins.
        for (const int command : server.commands()) {
            EXPECT_NE(command, 14) << size;
        }
        // Each pass has its own server at its own address, so the library is stopped before the
        // next start.
        purchase::stopLibrary();
    }
}

// An opened answer 15 for piece `index` of `length` bytes at base `base`.
std::vector<std::uint8_t> pieceAnswer(int index, int length, std::int64_t base, bool damaged = false)
{
    // The data follows two headers: 64 bytes for the packet and 32 for the piece. The zero fill
    // also leaves the status at offset 24 as 0, which means success.
    std::vector<std::uint8_t> packet(64 + 32 + static_cast<std::size_t>(length), 0);
    fw::be::put32(packet.data() + 16, 15);
    std::uint8_t* payload = packet.data() + 64;
    fw::be::put32(payload, static_cast<std::uint32_t>(length));
    // A negative index travels as its two's complement, so -1 becomes 0xFFFFFFFF and the reader
    // has to treat it as signed or out of range.
    fw::be::put32(payload + 4, static_cast<std::uint32_t>(index));
    fw::be::put64(payload + 8, static_cast<std::uint64_t>(base));
    for (int i = 0; i < length; ++i) {
        payload[32 + i] = static_cast<std::uint8_t>(i * 7 + index);
    }
    // The digest covers the piece data alone, not the length, index or base in front of it, and is
    // stored at payload offsets 16 to 31.
    const fw::MD5::Digest digest = fw::MD5::digest(payload + 32, static_cast<std::size_t>(length));
    std::memcpy(payload + 16, digest.data(), digest.size());
    if (damaged) {
        // One bit changes after the digest was taken, so everything except the digest check still
        // passes.
        payload[32] ^= 1;
    }
    return packet;
}

TEST_F(SessionDownload, IndexFourOnlyWith512Chunks)
{
    using purchase::session::PieceVerdict;
    // Both shapes begin at base 2048. In the first, 2048 bytes in chunks of 1024 give pieces 0 and
    // 1, so index 2 is already refused. In the second, 4096 bytes in chunks of 512 give pieces 0
    // to 7, so index 4 is taken.
    const purchase::session::PieceRequestShape full{2048, 1024, 2048, 4};
    const purchase::session::PieceRequestShape half{2048, 512, 4096, 8};
    bool none[8] = {};
    // Only element 0 is true; the others are value-initialized to false. Piece 0 thus counts as
    // received, and its second arrival is reported as a repeat.
    bool first[8] = {true};
    const struct {
        const char* what;
        std::vector<std::uint8_t> packet;
        purchase::session::PieceRequestShape shape;
        const bool* received;
        PieceVerdict verdict;
    } cases[] = {
        {"index 4 of 1024", pieceAnswer(4, 1024, 2048), full, none, PieceVerdict::kWrongIndex},
        {"index 4 of 512", pieceAnswer(4, 512, 2048), half, none, PieceVerdict::kTake},
        {"index 1 second", pieceAnswer(1, 1024, 2048), full, none, PieceVerdict::kTake},
        {"index 2 beyond the size", pieceAnswer(2, 1024, 2048), full, none, PieceVerdict::kWrongIndex},
        {"negative index", pieceAnswer(-1, 1024, 2048), full, none, PieceVerdict::kWrongIndex},
        {"again", pieceAnswer(0, 1024, 2048), full, first, PieceVerdict::kSamePacket},
        {"other base", pieceAnswer(0, 1024, 0), full, none, PieceVerdict::kWrongOffset},
        {"over the chunk", pieceAnswer(0, 1025, 2048), full, none, PieceVerdict::kWrongSize},
        {"short piece", pieceAnswer(0, 1000, 2048), full, none, PieceVerdict::kWrongSize},
        {"damaged", pieceAnswer(0, 1024, 2048, true), full, none, PieceVerdict::kHashError},
    };
    for (const auto& c : cases) {
        const purchase::session::PieceAnswer answer =
            purchase::session::readPieceAnswer(c.packet.data(), c.packet.size(), c.shape, c.received);
        EXPECT_EQ(answer.verdict, c.verdict) << c.what;
    }
    // A length the packet does not hold is never digested.
    std::vector<std::uint8_t> cut = pieceAnswer(0, 1024, 2048);
    // The packet still announces 1024 bytes but holds only 100 after its headers. Digesting the
    // announced length would read 924 bytes past the end of the vector.
    cut.resize(64 + 32 + 100);
    EXPECT_EQ(purchase::session::readPieceAnswer(cut.data(), cut.size(), full, none).verdict, PieceVerdict::kWrongSize);
    std::vector<std::uint8_t> refused = pieceAnswer(0, 1024, 2048);
    // Offset 24 of the header is the server's status. A negative one ends the whole pass, instead
    // of only dropping this packet as a wrong index or digest would.
    fw::be::put32(refused.data() + 24, static_cast<std::uint32_t>(-7));
    EXPECT_TRUE(purchase::session::endsPiecePass(
        purchase::session::readPieceAnswer(refused.data(), refused.size(), full, none).verdict));
    // The status goes back to 0 so that only the command decides the verdict: 13 instead of the
    // expected 15.
    fw::be::put32(refused.data() + 24, 0);
    fw::be::put32(refused.data() + 16, 13);
    EXPECT_EQ(purchase::session::readPieceAnswer(refused.data(), refused.size(), full, none).verdict,
              PieceVerdict::kWrongCommand);
}

TEST_F(SessionDownload, FailedFirstStepHalvesTheChunk)
{
    // Every piece answer is a server error: the cycles run out, -3.
    const std::string archive = writeArchive("pack.bin");
    ServerClientScript script = serving(kPersonal, archive);
    // Statuses are keyed by the request's command, so the requests before the pieces still succeed
    // and the failure falls on the first step.
    script.statuses[14] = -5;
    ServerClientServer server(script);
    ASSERT_TRUE(server.ok());
    start(server.address());
    EXPECT_EQ(download(kPersonal), Client::kErrorNoAnswer);
    EXPECT_EQ(purchase::chunkSize(), 512);
    EXPECT_TRUE(app_.logged("server error1 -5\n"));
    EXPECT_TRUE(app_.logged("recv timed out dl 2048\n"));
    EXPECT_TRUE(app_.logged("downloadFilePartial() error -3\n"));
    // The chunk size belongs to the library and not to this client. Left at 512 it would reach
    // later tests, and ResultNotBeforeSecondSecond expects 1024.
    purchase::setChunkSize(1024);
}

TEST_F(SessionDownload, FindCopiesTheServerName)
{
    const std::string archive = writeArchive("pack.bin");
    ServerClientServer server(serving(kPersonal, archive));
    ASSERT_TRUE(server.ok());
    start(server.address());
    char name[Client::kFoundNameCapacity] = {};
    EXPECT_EQ(poll([&] { return client_.findFile(name, sizeof name, ".*pack.bin"); }), 1);
    EXPECT_STREQ(name, kPersonal);
    EXPECT_LT(poll([&] { return client_.findFile(name, sizeof name, ".*none"); }), 0);
    // The pattern travels cut to 128 bytes.
    const std::string longPattern = std::string(200, 'x');
    EXPECT_LT(poll([&] { return client_.findFile(name, sizeof name, longPattern.c_str()); }), 0);
    const std::vector<std::uint8_t> request = server.lastRequest(10);
    // All 128 payload bytes are pattern, with no terminating zero, so the text is compared by its
    // length and not as a C string.
    ASSERT_EQ(request.size(), 64u + 128u);
    EXPECT_EQ(std::string(request.begin() + 64, request.end()), std::string(128, 'x'));
}

TEST_F(SessionDownload, WithoutAServerAFindFailsAtOnce)
{
    // The offline player: no purchase server configured.
    start("");
    char name[Client::kFoundNameCapacity] = {};
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(poll([&] { return client_.findFile(name, sizeof name, ".*pack.bin"); }), Client::kErrorHostUnknown);
    // The bound shows that the call does not sit through the waits for an answer when there is no
    // host to ask. A steady clock keeps changes of the system time out of the measurement.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
}

TEST_F(SessionDownload, UnpackTargetsFollowTheName)
{
    const std::string archive = writeArchive("pack.bin");
    ServerClientScript script = serving("/pack.bin", archive);
    script.versions = {"ap_000.009.0000", "bs_000.000.0000", "0.0", "nt_000.000.0000"};
    ServerClientServer server(script);
    ASSERT_TRUE(server.ok());
    start(server.address());
    int status = 0;
    // This must come before unpacking: it fetches the server's versions, and unpacking the
    // personal archive then makes the announced ap_000.009.0000 the local app version.
    ASSERT_GT(poll([&] { return client_.getStoreUrl(&status); }), 0);
    const std::string before = client_.appVersion();

    // Not "personal": the append folder, versions untouched.
    fs::create_directories(app_.dataFolder + "/tmp");
    // The archive is put in place by hand, without a download. Unpacking finds it by the name's
    // folder alone: "/files/voice/v.bin" leads to voice.dat.
    fs::copy_file(archive, tmpFile("voice.dat"));
    EXPECT_EQ(unpack("/files/voice/v.bin"), 1);
    EXPECT_EQ(fileText(app_.patchFolder + "/append/sub/b.txt"), "hello");
    EXPECT_EQ(client_.appVersion(), before);

    fs::copy_file(archive, tmpFile("personal.dat"));
    EXPECT_EQ(unpack(kPersonal), 1);
    EXPECT_EQ(fileText(app_.patchFolder + "/sub/b.txt"), "hello");
    EXPECT_EQ(client_.appVersion(), "ap_000.009.0000");
    EXPECT_NE(fileText(dataFile("system/version.conf")).find("app_version: ap_000.009.0000"), std::string::npos);

    // A name with one '/' names no local archive; a damaged archive gives
    // the archiver's code mapped (cannot open: -9 -> -56).
    EXPECT_EQ(unpack("/pack.bin"), Client::kErrorNoArchiveName);
    // The server does offer this name, so the refusal comes from the client, which cannot derive a
    // local file from it.
    EXPECT_EQ(download("/pack.bin"), Client::kErrorNoArchiveName);
    EXPECT_EQ(unpack("/files/missing/x.bin"), -56);
    EXPECT_TRUE(app_.logged("archiver append unpack error -56\n"));
}

TEST_F(SessionDownload, LocalArchivePathTakesTheLastFolder)
{
    // No test server runs here, since the path is built from the name and the data folder without
    // any request.
    start("127.0.0.1:1");
    // The folder just before the file name is used, so "/a/b/c/d.bin" gives c.dat, and a leading
    // '/' makes no difference. A missing or empty folder is refused, as is one with backslashes,
    // which on Windows would separate folders and let the ".." parts lead out of tmp.
    const struct {
        const char* name;
        const char* local; // null: -1
    } cases[] = {
        {"/files/ver2/archive.bin", "ver2.dat"},
        {"files/ver2/archive.bin", "ver2.dat"},
        {"/a/b/c/d.bin", "c.dat"},
        {"/archive.bin", nullptr},
        {"archive.bin", nullptr},
        {"/files//archive.bin", nullptr},
        {"/files/a\\..\\..\\x/archive.bin", nullptr},
    };
    for (const auto& c : cases) {
        char out[Client::kPathCapacity] = {};
        const int result = client_.getLocalArchivePath(c.name, out);
        if (c.local == nullptr) {
            EXPECT_EQ(result, -1) << c.name;
        } else {
            EXPECT_EQ(result, 0) << c.name;
            EXPECT_EQ(std::string(out), app_.dataFolder + "/tmp/" + c.local) << c.name;
        }
    }
}

} // namespace
} // namespace dravel::test::session
