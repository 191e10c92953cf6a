// The download machine: checks on the worker, batches and the listener,
// server failures with and without a listener, permits, the name queue, and
// what the machine accepts of the fileinfo unit and the server's answer.
#include <gtest/gtest.h>

#include <algorithm>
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
using mirel::app::loader::test::stepUntilIdle;
using mirel::app::loader::test::stopWorker;

constexpr std::int32_t kFailed = 7;
constexpr std::int32_t kFinished = 9;

// A loader with its worker running, downloads permitted and `listener` (or
// none) installed.
std::unique_ptr<Loader> startLoader(RecordingListener* listener)
{
    auto loader = std::make_unique<Loader>();
    startWorker(*loader);
    loader->setDownloadListener(listener);
    loader->enableDownloads();
    return loader;
}

std::int64_t count(const std::vector<std::int32_t>& states, std::int32_t state)
{
    return std::count(states.begin(), states.end(), state);
}

TEST(Download, PresentEntriesNeedNothing)
{
    GameData data;
    data.writePack("voice", {{"a", "fcd", "AAAA"}, {"b", "fcd", "BBBB"}});
    // No server folder is set: touching the server would fail the batch.
    RecordingListener listener;
    auto loader = startLoader(&listener);
    dravel::test::CapturingSink sink;
    ASSERT_TRUE(loader->pushDownloadName("a.fcd"));
    ASSERT_TRUE(loader->pushDownloadName("b.fcd"));
    // Its reader resolved it once; now it checks as having nothing to download.
    ASSERT_TRUE(loader->pushDownloadName("gone.fcd"));
    ASSERT_TRUE(stepUntilIdle(*loader));

    ASSERT_EQ(listener.kinds(), "sf");
    EXPECT_TRUE(listener.events[0].background) << "no read is waiting";
    EXPECT_EQ(listener.events[0].progress.filesTotal, 3);
    EXPECT_EQ(listener.events[1].progress.filesDone, 3);
    EXPECT_EQ(listener.events[1].progress.bytesTotal, 0);
    EXPECT_TRUE(sink.contains("res <gone.fcd> is not found."));
    EXPECT_TRUE(sink.contains("<mirel assertion failed>"));
    stopWorker(*loader);
}

TEST(Download, InstallsAMissingUnitOnce)
{
    GameData data;
    FakeServer server(data);
    const std::string a = noiseBytes(200 * 1024, 1);
    const std::string b = noiseBytes(200 * 1024, 2);
    ASSERT_TRUE(server.writeCutPack("voice", {{"a.fcd", a}, {"b.fcd", b}}, "vo_unit", 100));
    ASSERT_TRUE(server.publish("voice", "v1_vo_unit"));
    const auto archiveSize = static_cast<std::int32_t>(std::filesystem::file_size(server.serverFile("v1_vo_unit")));
    RecordingListener listener;
    auto loader = startLoader(&listener);
    ASSERT_TRUE(loader->pushDownloadName("a.fcd"));
    ASSERT_TRUE(loader->pushDownloadName("b.fcd"));

    // Once the first file is in, the server has nothing more: the second
    // name must check as present. The worker may have checked it already
    // when this thread looks, so the count can be past 1.
    ASSERT_TRUE(stepUntil(*loader, [&] { return loader->downloadProgress().filesDone >= 1; }));
    std::filesystem::remove(server.serverFile("v1_vo_unit"));
    ASSERT_TRUE(stepUntilIdle(*loader));

    ASSERT_EQ(listener.kinds(), "sf");
    const auto& finish = listener.events[1].progress;
    EXPECT_EQ(finish.filesDone, 2);
    // The archive takes two download steps; the progress is copied before each.
    EXPECT_EQ(finish.bytesTotal, archiveSize);
    EXPECT_GT(finish.bytesDone, 0);
    EXPECT_LE(finish.bytesDone, finish.bytesTotal);
    EXPECT_EQ(server.gameDataSize("voice"), a.size() + b.size());
    EXPECT_TRUE(std::filesystem::exists(server.downloadFolder() + "/personal_v1_vo_unit.dat"));
    std::string read(b.size(), '\0');
    EXPECT_EQ(loader->readData({"b.fcd"}, 0, read.data(), static_cast<std::int32_t>(read.size())),
              static_cast<std::int32_t>(b.size()));
    EXPECT_EQ(read, b);
    stopWorker(*loader);
}

TEST(Download, ListenerFailureEndsBatch)
{
    GameData data;
    FakeServer server(data); // holds nothing: the find fails
    ASSERT_TRUE(server.writeCutPack("voice", {{"a.fcd", "aaaa"}, {"b.fcd", "bbbb"}, {"c.fcd", "cccc"}}, "u", 2));
    RecordingListener listener;
    auto loader = startLoader(&listener);
    for (const char* name : {"a.fcd", "b.fcd", "c.fcd"}) {
        ASSERT_TRUE(loader->pushDownloadName(name));
    }
    std::vector<std::int32_t> states;
    ASSERT_TRUE(stepUntilIdle(*loader, &states));

    // The first failure gives the batch up: 7, then 9, then idle, no retry.
    const auto failed = std::find(states.begin(), states.end(), kFailed);
    ASSERT_NE(failed, states.end());
    ASSERT_GE(states.end() - failed, 3);
    EXPECT_EQ(failed[1], kFinished);
    EXPECT_EQ(failed[2], 0);
    EXPECT_EQ(count(states, kFailed), 1);
    EXPECT_FALSE(loader->isDownloading()) << "the name queue was emptied";
    ASSERT_EQ(listener.kinds(), "sf");
    EXPECT_EQ(listener.events[1].progress.filesDone, 0);
    EXPECT_EQ(server.gameDataSize("voice"), 2u);
    stopWorker(*loader);
}

TEST(Download, RetriesWithoutListenerUntilTheServerHasTheFile)
{
    GameData data;
    FakeServer server(data);
    ASSERT_TRUE(server.writeCutPack("voice", {{"a.fcd", "0123456789"}}, "vo_unit", 3));
    auto loader = startLoader(nullptr);
    ASSERT_TRUE(loader->pushDownloadName("a.fcd"));
    std::vector<std::int32_t> states;
    ASSERT_TRUE(stepUntil(
        *loader, [&] { return count(states, kFailed) >= 3; }, &states));
    EXPECT_GE(count(states, 8), 2) << "find, failed, wait retry, find again";
    EXPECT_TRUE(loader->isDownloading());

    ASSERT_TRUE(server.publish("voice", "vo_unit"));
    ASSERT_TRUE(stepUntilIdle(*loader));
    EXPECT_EQ(server.gameDataSize("voice"), 10u);
    stopWorker(*loader);
}

TEST(Download, QueueHoldsNamesUntilPermitted)
{
    GameData data;
    data.writePack("voice", {{"a", "fcd", "AAAA"}});
    RecordingListener listener;
    auto loader = std::make_unique<Loader>();
    startWorker(*loader);
    loader->setDownloadListener(&listener);

    ASSERT_TRUE(loader->pushDownloadName("a.fcd"));
    for (int i = 0; i < 20; ++i) {
        loader->update(0.0f);
    }
    EXPECT_EQ(loader->downloadState(), 0);
    EXPECT_TRUE(loader->isDownloading()) << "the name waits for a permit";
    EXPECT_TRUE(listener.events.empty());

    loader->enableDownloads();
    ASSERT_TRUE(stepUntilIdle(*loader));
    EXPECT_EQ(listener.kinds(), "sf");
    loader->disableDownloads();

    // 2,048 slots hold 2,047 names; a full queue drops the next one.
    for (int i = 0; i < 2047; ++i) {
        ASSERT_TRUE(loader->pushDownloadName("a.fcd")) << i;
    }
    EXPECT_FALSE(loader->pushDownloadName("a.fcd"));
    loader->abortDownloads();
    EXPECT_FALSE(loader->isDownloading());
    EXPECT_TRUE(loader->pushDownloadName("a.fcd")) << "room again after the abort";
    stopWorker(*loader);
}

TEST(Download, FoundNameChecked)
{
    GameData data;
    FakeServer server(data);
    ASSERT_TRUE(server.writeCutPack("voice", {{"a.fcd", "0123456789"}}, "vo_unit", 3));
    RecordingListener listener;
    auto loader = startLoader(&listener);
    // Each matches the pattern ".*vo_unit" but cannot name a local archive.
    const std::string refused[] = {".vo_unit", "a b_vo_unit", "x;vo_unit", "\xc3\xa9vo_unit",
                                   std::string(100, 'x') + "vo_unit"};
    for (const std::string& name : refused) {
        server.clear();
        ASSERT_TRUE(server.publish("voice", name)) << name;
        listener.events.clear();
        dravel::test::CapturingSink sink;
        ASSERT_TRUE(loader->pushDownloadName("a.fcd"));
        std::vector<std::int32_t> states;
        ASSERT_TRUE(stepUntilIdle(*loader, &states));
        EXPECT_EQ(count(states, kFailed), 1) << name;
        EXPECT_TRUE(sink.contains("refused")) << name;
        EXPECT_FALSE(server.downloadedAnything()) << name;
        EXPECT_EQ(server.gameDataSize("voice"), 3u) << name;
        EXPECT_EQ(listener.kinds(), "sf") << name;
    }
    stopWorker(*loader);
}

TEST(Download, UnitIsTakenLiterallyInThePattern)
{
    GameData data;
    FakeServer server(data);
    ASSERT_TRUE(server.writeCutPack("voice", {{"a.fcd", "0123456789"}}, "v.1", 3));
    // ".*" and 127 more characters make a pattern longer than 128.
    ASSERT_TRUE(server.writeCutPack("etc", {{"m.ogv", "abcdefghij"}}, std::string(127, 'm'), 3));
    RecordingListener listener;
    auto loader = startLoader(&listener);

    // Matched only when '.' is taken as any character.
    ASSERT_TRUE(server.publish("voice", "avx1"));
    ASSERT_TRUE(loader->pushDownloadName("a.fcd"));
    ASSERT_TRUE(stepUntilIdle(*loader));
    EXPECT_EQ(server.gameDataSize("voice"), 3u);

    ASSERT_TRUE(server.publish("voice", "a_v.1"));
    ASSERT_TRUE(loader->pushDownloadName("a.fcd"));
    ASSERT_TRUE(stepUntilIdle(*loader));
    EXPECT_EQ(server.gameDataSize("voice"), 10u);

    ASSERT_TRUE(server.publish("etc", std::string(127, 'm')));
    dravel::test::CapturingSink sink;
    ASSERT_TRUE(loader->pushDownloadName("m.ogv"));
    ASSERT_TRUE(stepUntilIdle(*loader));
    EXPECT_TRUE(sink.contains("makes no pattern"));
    EXPECT_EQ(server.gameDataSize("etc"), 3u);
    stopWorker(*loader);
}

} // namespace
