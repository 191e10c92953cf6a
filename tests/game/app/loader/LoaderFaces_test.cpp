// The loader's sound and movie faces: where the bytes come from, reads held
// to the entry, movie handles and seeks, and reads that wait for the
// download machine while the main thread steps it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "DownloadTestServer.h"
#include "LoaderWorker.h"
#include "game/app/loader/Loader.h"

namespace {

using mirel::app::loader::Loader;
using mirel::app::loader::test::FakeServer;
using mirel::app::loader::test::GameData;
using mirel::app::loader::test::noiseBytes;
using mirel::app::loader::test::RecordingListener;
using mirel::app::loader::test::startWorker;
using mirel::app::loader::test::stepUntil;
using mirel::app::loader::test::stopWorker;

// Long enough for a slow sanitizer run, short enough that a read which never
// gets its data ends the test instead of hanging it.
constexpr std::chrono::seconds kReadWait{15};

// Relative to the data folder, with a closing slash so that a file name can be appended directly.
const char kLooseSoundFolder[] = "root/data/tolvan/release/root/resident/sound/";

// Returns just the bytes the read reported. End of data (0) and failure (-1) both give an empty
// string, so a test that must tell them apart checks `result`.
std::string readSound(Loader& loader, const std::string& name, std::int32_t offset, std::int32_t size,
                      std::int32_t& result)
{
    std::string bytes(static_cast<std::size_t>(size), '\0');
    result = loader.readData({name}, offset, bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(std::max(result, 0)));
    return bytes;
}

// The loader's result is a number of bytes, not of elements, so it can be used directly to cut the
// buffer.
std::string readMovie(Loader& loader, std::intptr_t handle, std::size_t elementSize, std::size_t count,
                      std::int64_t& result)
{
    std::string bytes(elementSize * count, '\0');
    result = loader.read(bytes.data(), elementSize, count, handle);
    bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(result, 0)));
    return bytes;
}

// Polls without blocking. The calling thread must go on stepping the download machine; if it
// waited on the future instead, the read would get no data before its time-out.
bool finished(const std::future<std::int64_t>& reading)
{
    return reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

TEST(SoundFace, SourceOrderDebugLoosePack)
{
    GameData data;
    // The three sources have different lengths (7, 9 and 10 bytes), so getSize() alone shows which
    // one was chosen. "db" exists in all three places, "lo" in two.
    data.writePack("voice", {{"pk", "fcd", "pack-pk"}, {"lo", "fcd", "pack-lo"}, {"db", "fcd", "pack-db"}});
    data.writeData(std::string(kLooseSoundFolder) + "lo.fcd", "loose-lo!");
    data.writeData(std::string(kLooseSoundFolder) + "db.fcd", "loose-db!");
    data.writeData("debug/resource/db.fcd", "debug-db!!");
    Loader loader; // scans the debug folder
    loader.buildFileDatabase();

    struct Case {
        const char* name;
        const char* bytes;
    };
    for (const Case& c : {Case{"pk.fcd", "pack-pk"}, Case{"lo.fcd", "loose-lo!"}, Case{"db.fcd", "debug-db!!"}}) {
        const std::string expected = c.bytes;
        EXPECT_EQ(loader.getSize({c.name}), static_cast<std::int32_t>(expected.size())) << c.name;
        std::int32_t result = 0;
        // Asks for more than is left: from offset 2 the 7 bytes "pack-pk" give the 5 bytes
        // "ck-pk".
        EXPECT_EQ(readSound(loader, c.name, 2, 64, result), expected.substr(2)) << c.name;
    }
}

TEST(SoundFace, ReadsAreHeldToTheEntry)
{
    GameData data;
    data.writePack("voice", {{"a", "fcd", "0123456789"}, {"b", "fcd", "abcdef"}});
    Loader loader;
    loader.buildFileDatabase();
    struct Case {
        std::int32_t offset;
        std::int32_t size;
        std::int32_t result;
        const char* bytes;
    };
    // A read is cut at the end of its entry: from offset 6, 100 bytes become 10 - 6 = 4. Starting
    // exactly at the end is a valid read of 0 bytes, while a negative offset fails with -1.
    const Case cases[] = {
        {0, 4, 4, "0123"},
        {6, 100, 4, "6789"}, // not a byte of b
        {10, 4, 0, ""},
        {-1, 4, -1, ""},
    };
    for (const Case& c : cases) {
        std::int32_t result = 0;
        EXPECT_EQ(readSound(loader, "a.fcd", c.offset, c.size, result), c.bytes) << c.offset;
        EXPECT_EQ(result, c.result) << c.offset;
    }

    dravel::test::CapturingSink sink;
    std::int32_t result = 0;
    readSound(loader, "none.fcd", 0, 4, result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(loader.getSize({"none.fcd"}), -1);
    EXPECT_TRUE(sink.contains("file <none.fcd> is not found."));
    EXPECT_TRUE(sink.contains("<mirel assertion failed>"));
}

// A voice is played from its size and then read a piece at a time: one load line for the whole read, not
// one a piece.
TEST(SoundFace, ReadInPiecesLogsItsLoadOnce)
{
    GameData data;
    data.writePack("voice", {{"v", "fcd", "0123456789abcdef"}});
    Loader loader;
    loader.buildFileDatabase();
    // Lets debug lines through to the sink. Both must be in place before getSize(), or a load line
    // written that early would be missed.
    dravel::test::ScopedLogThreshold everything(orlet::OlLogLevel::Debug);
    dravel::test::CapturingSink sink;
    ASSERT_EQ(loader.getSize({"v.fcd"}), 16);
    std::string read;
    for (std::int32_t offset = 0; offset < 16; offset += 4) {
        std::int32_t result = 0;
        read += readSound(loader, "v.fcd", offset, 4, result);
        ASSERT_EQ(result, 4) << offset;
    }
    EXPECT_EQ(read, "0123456789abcdef");
    int loads = 0;
    for (const std::string& text : sink.texts()) {
        // Adds at most one for each logged text. Four reads of 4 bytes cover the 16, so a line for
        // every piece would make this 4 or more.
        loads += text.find("load <v> ext <fcd>") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(loads, 1);
}

TEST(SoundFace, WaitsForDownload)
{
    GameData data;
    FakeServer server(data);
    const std::string source = noiseBytes(3000, 7);
    // The pack's data is cut to its first 1000 of 3000 bytes. The read below covers 900 to 2900,
    // so 100 bytes are present and the other 1900 must be downloaded.
    ASSERT_TRUE(server.writeCutPack("voice", {{"se01.fcd", source}}, "se_unit", 1000));
    ASSERT_TRUE(server.publish("voice", "s1_se_unit"));
    RecordingListener listener;
    Loader loader;
    loader.setDownloadWaitTimeout(kReadWait);
    startWorker(loader);
    loader.setDownloadListener(&listener);
    loader.enableDownloads();

    std::string bytes(2000, '\0');
    // The read blocks until its data is there, so it needs a thread of its own while this one
    // steps the machine. `bytes` belongs to that thread until get() returns.
    auto reading = std::async(std::launch::async,
                              [&] { return std::int64_t{loader.readData({"se01.fcd"}, 900, bytes.data(), 2000)}; });
    // If this fails, the test returns and the future's destructor waits for the read to end. The
    // time-out set above bounds that wait, and the loader and buffer, declared earlier, are still
    // alive during it.
    ASSERT_TRUE(stepUntil(loader, [&] { return finished(reading); }));
    EXPECT_EQ(reading.get(), 2000);
    EXPECT_EQ(bytes, source.substr(900, 2000));
    ASSERT_EQ(listener.kinds(), "sf");
    EXPECT_FALSE(listener.events[0].background) << "a sound read waits for the batch";
    stopWorker(loader);
}

TEST(SoundFace, RetriesWhenTheDataArrivedMeanwhile)
{
    GameData data;
    FakeServer server(data); // holds nothing: only the check can let the read go on
    const std::string source = noiseBytes(500, 3);
    // Only 10 of the 500 bytes are present, so the read can't finish from the pack as it stands.
    ASSERT_TRUE(server.writeCutPack("voice", {{"se02.fcd", source}}, "se_unit", 10));
    Loader loader;
    loader.setDownloadWaitTimeout(kReadWait);
    startWorker(loader);

    std::string bytes(500, '\0');
    auto reading = std::async(std::launch::async,
                              [&] { return std::int64_t{loader.readData({"se02.fcd"}, 0, bytes.data(), 500)}; });
    // Without a permit the name stays queued and the read waits.
    ASSERT_TRUE(stepUntil(loader, [&] { return loader.isDownloading(); }));
    // Shows that the read really waits, so that its later success comes from the data written
    // next.
    EXPECT_FALSE(finished(reading));
    // Another install fills the data; the check then finds nothing to download.
    data.writeData("pack/voice.dat", server.wholeData("voice"));
    // The permit must follow the write. Given earlier, the machine could run its check on the cut
    // file and turn to a server that has nothing.
    loader.enableDownloads();
    ASSERT_TRUE(stepUntil(loader, [&] { return finished(reading); }));
    EXPECT_EQ(reading.get(), 500);
    EXPECT_EQ(bytes, source);
    stopWorker(loader);
}

TEST(SoundFace, GivesUpAfterTheTimeOut)
{
    GameData data;
    FakeServer server(data);
    ASSERT_TRUE(server.writeCutPack("voice", {{"se03.fcd", "0123456789"}}, "se_unit", 4));
    Loader loader;
    loader.buildFileDatabase();
    loader.setDownloadWaitTimeout(std::chrono::milliseconds(300));
    dravel::test::CapturingSink sink;
    // A steady clock can't be set back, so a change of the system time can't upset the measured
    // wait.
    const auto start = std::chrono::steady_clock::now();
    std::int32_t result = 0;
    // Called on the test's own thread, with no worker running, so the read can end only by its
    // time-out.
    readSound(loader, "se03.fcd", 0, 10, result); // nobody steps the machine
    EXPECT_EQ(result, -1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_TRUE(sink.contains("file <se03.fcd>: no download within 300 ms"));
    EXPECT_TRUE(loader.isDownloading()) << "the name stays queued for the machine";
}

TEST(MovieFace, SeekWithOffsets)
{
    GameData data;
    const std::string movie = noiseBytes(1000, 5);
    data.writePack("etc", {{"op01", "ogv", movie}});
    Loader loader;
    loader.buildFileDatabase();
    const std::intptr_t handle = loader.open("op01.ogv");
    ASSERT_NE(handle, 0);

    struct Case {
        std::int32_t from;
        std::int32_t offset;
        std::int32_t origin;
        std::int64_t result;
        std::int64_t position;
    };
    // Origin 0 counts from the start, 1 from the current position and 2 from the end, and the
    // target is held to 0..1000: 500 - 600 gives 0, 1000 - 100 gives 900. An unknown origin such
    // as 3 returns 0 but leaves the position at 500, which is why result and position are checked
    // separately.
    const Case cases[] = {
        {500, 10, 0, 10, 10},  {500, -5, 0, 0, 0},        {500, 2000, 0, 1000, 1000}, {500, 25, 1, 525, 525},
        {500, -600, 1, 0, 0},  {500, 600, 1, 1000, 1000}, {500, -100, 2, 900, 900},   {500, 10, 2, 1000, 1000},
        {500, -2000, 2, 0, 0}, {500, 10, 3, 0, 500},
    };
    for (const Case& c : cases) {
        // Puts the handle back at the case's start, so that the relative seeks don't depend on the
        // case before.
        loader.seek(handle, c.from, 0);
        EXPECT_EQ(loader.seek(handle, c.offset, c.origin), c.result) << c.offset << " from origin " << c.origin;
        EXPECT_EQ(loader.tell(handle), c.position) << c.offset << " from origin " << c.origin;
    }
    // Leaves the position at 900, so a request for 4096 bytes returns the last 100.
    loader.seek(handle, -100, 2);
    std::int64_t result = 0;
    EXPECT_EQ(readMovie(loader, handle, 1, 4096, result), movie.substr(900));
    EXPECT_EQ(loader.close(handle), 0);
}

TEST(MovieFace, ReadsClipAndHandlesAreIndependent)
{
    GameData data;
    // 14096 is 4096 + 10000, which makes the read below end inside an element.
    const std::string op = noiseBytes(14096, 1);
    const std::string ed = noiseBytes(300, 2);
    data.writePack("etc", {{"op01", "ogv", op}, {"ed01", "ogv", ed}});
    Loader loader;
    loader.buildFileDatabase();
    // 0 is the answer for a name that can't be opened, so a valid handle is never 0.
    EXPECT_EQ(loader.open("none.ogv"), 0);

    const std::intptr_t first = loader.open("op01.ogv");
    const std::intptr_t second = loader.open("op01.ogv");
    const std::intptr_t other = loader.open("ed01.ogv");
    ASSERT_NE(first, 0);
    ASSERT_NE(second, first);
    std::int64_t result = 0;
    loader.seek(first, 4096, 0);
    // Asks for 40960 bytes with 10000 left. The result is 10000, two whole elements of 4096 and
    // 1808 bytes of a third, so a partial element is delivered and counted.
    EXPECT_EQ(readMovie(loader, first, 4096, 10, result), op.substr(4096));
    EXPECT_EQ(result, 10000);
    readMovie(loader, first, 4096, 1, result);
    EXPECT_EQ(result, 0) << "at the end";
    // Opening more files left the first one where it was.
    EXPECT_EQ(readMovie(loader, second, 1, 100, result), op.substr(0, 100));
    // The movie has 300 bytes and the request is for 1000; the read stops at the end of its own
    // entry.
    EXPECT_EQ(readMovie(loader, other, 1, 1000, result), ed);
    EXPECT_EQ(loader.tell(first), 14096);

    EXPECT_EQ(loader.close(first), 0);
    // A closed handle is still accepted as an argument: read, tell and seek each answer 0 for it.
    readMovie(loader, first, 1, 10, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(loader.tell(first), 0);
    EXPECT_EQ(loader.seek(first, 10, 0), 0);
    // The second handle goes on at 100, where its earlier read stopped, although the same movie's
    // first handle has been moved and closed.
    EXPECT_EQ(readMovie(loader, second, 1, 50, result), op.substr(100, 50)) << "closing one leaves the other";
    EXPECT_EQ(loader.close(second), 0);
    EXPECT_EQ(loader.close(other), 0);
}

TEST(MovieFace, WaitingReadMakesAForegroundBatch)
{
    GameData data;
    FakeServer server(data);
    const std::string movie = noiseBytes(20000, 9);
    // Keeps the first 5000 of 20000 bytes. The read from 4000 to 12192 thus starts in data that is
    // present and runs 7192 bytes into data that isn't.
    ASSERT_TRUE(server.writeCutPack("etc", {{"op02.ogv", movie}}, "mv_unit", 5000));
    ASSERT_TRUE(server.publish("etc", "m1_mv_unit"));
    RecordingListener listener;
    Loader loader;
    loader.setDownloadWaitTimeout(kReadWait);
    startWorker(loader);
    loader.setDownloadListener(&listener);
    loader.enableDownloads();
    // Nothing steps the machine during this call, so opening a movie with missing data must not
    // depend on the download. The wait belongs to the read.
    const std::intptr_t handle = loader.open("op02.ogv");
    ASSERT_NE(handle, 0);
    loader.seek(handle, 4000, 0);

    std::string bytes(4096 * 2, '\0');
    auto reading = std::async(std::launch::async, [&] { return loader.read(bytes.data(), 4096, 2, handle); });
    ASSERT_TRUE(stepUntil(loader, [&] { return finished(reading); }));
    EXPECT_EQ(reading.get(), 8192);
    EXPECT_EQ(bytes, movie.substr(4000, 8192));
    // The position moves on by the bytes delivered after the wait: 4000 + 8192 = 12192.
    EXPECT_EQ(loader.tell(handle), 12192);
    ASSERT_EQ(listener.kinds(), "sf");
    EXPECT_FALSE(listener.events[0].background) << "a movie read waits for the batch";
    loader.close(handle);
    stopWorker(loader);
}

} // namespace
