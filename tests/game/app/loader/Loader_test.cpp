// Requests, handles, the three result lists and the worker with its decode
// threads.
#include "game/app/loader/Loader.h"

#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "DecoderTestImages.h"
#include "LoaderTestData.h"
#include "LoaderWorker.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/loader/ImageDecoderMemory.h"

namespace {

using mirel::app::loader::Loader;
using mirel::app::loader::test::GameData;
using mirel::app::loader::test::startWorker;
using mirel::app::loader::test::stopWorker;
using mirel::app::loader::test::waitIdle;

std::string rawText(const Loader& loader, std::int32_t handle)
{
    const auto entry = loader.findLoaded(handle);
    if (!entry || !entry->image) {
        return "<none>";
    }
    return std::string(reinterpret_cast<const char*>(entry->image->data.get()),
                       static_cast<std::size_t>(entry->image->fileSize));
}

// A PNG whose decoding takes long enough that a result published on its own
// would be seen before it.
std::string slowPng()
{
    mirel::app::loader::test::PngDescription png;
    png.width = 2048;
    png.height = 2048;
    // Four bytes a pixel: 2048 × 2048 × 4 = 16,777,216 bytes. The cast comes first so that the
    // whole product is computed as std::size_t.
    png.rows.assign(static_cast<std::size_t>(png.width) * png.height * 4, 0x7f);
    const auto bytes = mirel::app::loader::test::encodePng(png);
    return std::string(bytes.begin(), bytes.end());
}

// Loads queued in one run become visible in one step, even when one of them is much slower to
// decode than the others. A release queued behind them still takes effect afterwards.
TEST(Loader, RunPublishedTogether)
{
    GameData data;
    data.writePack("img", {{"a", "txt", "first"}, {"b", "txt", "second"}, {"big", "png", slowPng()}});
    auto loader = std::make_unique<Loader>();
    // Queued before the worker runs, so its first batch holds them all.
    const std::int32_t a = loader->requestLoad("a.txt", "layer", 0);
    const std::int32_t b = loader->requestLoad("b.txt", "layer", 0);
    const std::int32_t big = loader->requestLoad("big.png", "layer", 1);
    // Queued behind the load of b while no worker runs yet, so b is loaded first and then removed.
    loader->release(b);
    // Handles are given out when the request is made, not when it is served: a new loader starts
    // at 100 and counts up by one.
    EXPECT_EQ(a, 100);
    EXPECT_EQ(b, 101);
    EXPECT_EQ(big, 102);
    startWorker(*loader);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        // The order of the two lookups matters. Because a is looked up before big, seeing a while
        // big is still missing proves that a was published alone. With the lookups swapped, a run
        // published between them would look like the same failure.
        const bool aSeen = loader->findLoaded(a).has_value();
        if (loader->findLoaded(big)) {
            break;
        }
        ASSERT_FALSE(aSeen) << "a was published before the rest of its run";
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    }
    // Seeing big only proves that the run was published. The release of b may still be waiting, so
    // the queue has to drain before b is checked.
    waitIdle(*loader);
    EXPECT_EQ(rawText(*loader, a), "first");
    EXPECT_FALSE(loader->findLoaded(b)) << "the release ran after the run was published";
    EXPECT_EQ(loader->findLoaded(big)->image->width, 2048);

    // The loaded list is in request order.
    dravel::test::CapturingSink sink;
    loader->dumpResources();
    const auto texts = sink.texts();
    // The two texts after the first are the entries still loaded, a and then big. The released b
    // has no line.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[1].find("name <a.txt> hint <layer>"), std::string::npos) << texts[1];
    EXPECT_NE(texts[2].find("name <big.png>"), std::string::npos) << texts[2];
    stopWorker(*loader);
    EXPECT_FALSE(loader->isReady());
}

// Follows one name through each list: a resident entry is shared with later requests, a kept entry
// is handed over to a single request, and both stay hidden from findLoaded under their first
// handle.
TEST(Loader, ResidentAndKeptLists)
{
    GameData data;
    data.writePack("img", {{"res", "txt", "resident"}, {"kept", "txt", "kept"}});
    auto loader = std::make_unique<Loader>();
    startWorker(*loader);

    // In this test flags 0x21 lead to the resident list, 0x11 to the kept list and 0 to the loaded
    // list.
    const std::int32_t resident = loader->requestLoad("res.txt", "framecache", 0x21);
    const std::int32_t kept = loader->requestLoad("kept.txt", "layer", 0x11);
    waitIdle(*loader);
    EXPECT_FALSE(loader->findLoaded(resident)) << "findLoaded reads only the loaded list";
    EXPECT_FALSE(loader->findLoaded(kept));

    // Served at once from the resident list, which keeps its entry.
    for (int i = 0; i < 2; ++i) {
        // There is no wait between request and lookup, so the entry must exist when requestLoad
        // returns. The second pass shows that the first did not use the resident entry up. The new
        // entry carries the hint of its own request, "layer", and not the "framecache" it was
        // first loaded with.
        const std::int32_t again = loader->requestLoad("res.txt", "layer", 0);
        const auto entry = loader->findLoaded(again);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->reused, 1);
        EXPECT_STREQ(entry->hint, "layer");
    }
    EXPECT_FALSE(loader->hasPendingWork());

    // The kept image moves over once; the next request loads it again.
    const std::int32_t taken = loader->requestLoad("kept.txt", "layer", 0);
    ASSERT_TRUE(loader->findLoaded(taken));
    // The entry was moved and not shared, so it does not count as reused, although no new load was
    // needed.
    EXPECT_EQ(loader->findLoaded(taken)->reused, 0);
    // With the worker stopped, only the kept list could answer at once.
    stopWorker(*loader);
    const std::int32_t reloaded = loader->requestLoad("kept.txt", "layer", 0);
    EXPECT_FALSE(loader->findLoaded(reloaded));
    // The request made while the worker was stopped stays queued, and the same loader can be
    // started again to serve it.
    startWorker(*loader);
    waitIdle(*loader);
    EXPECT_EQ(rawText(*loader, reloaded), "kept");

    // Two loaded entries have this name by now, taken and reloaded. Both handles must be gone once
    // the queue has drained.
    loader->releaseByName("kept.txt");
    loader->requestUnloadAll();
    waitIdle(*loader);
    EXPECT_FALSE(loader->findLoaded(reloaded));
    EXPECT_FALSE(loader->findLoaded(taken));
    // The resident list was emptied: the name is loaded afresh, not reused.
    const std::int32_t afterUnload = loader->requestLoad("res.txt", "layer", 0);
    waitIdle(*loader);
    const auto fresh = loader->findLoaded(afterUnload);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->reused, 0);
    stopWorker(*loader);
}

// A failed load still leaves an entry, with a null image. A caller can therefore tell "finished
// and failed" from "not finished yet", where findLoaded returns nothing.
TEST(Loader, FailedLoadIsFinishedWithoutData)
{
    GameData data;
    data.writePack("img", {});
    auto loader = std::make_unique<Loader>();
    startWorker(*loader);
    // The sink must be in place before the requests, because the running worker may report a
    // missing file at any moment after them.
    dravel::test::CapturingSink sink;
    // The same missing name is asked for under two hints, since the "flowchart" hint gets a
    // message of its own.
    const std::int32_t thumb = loader->requestLoad("missing.png", "flowchart", 5);
    const std::int32_t other = loader->requestLoad("missing.png", "layer", 1);
    loader->release(other);
    waitIdle(*loader);
    // Finished without data, even when asked to be kept (flags 5).
    const auto failed = loader->findLoaded(thumb);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->image, nullptr);
    EXPECT_FALSE(loader->findLoaded(other)) << "the release removes a failed entry too";
    EXPECT_TRUE(sink.contains("[zym][warn]"));
    EXPECT_TRUE(sink.contains("flowchart thumbnail <missing.png> not found."));
    EXPECT_TRUE(sink.contains("res <missing.png> not found"));
    EXPECT_TRUE(sink.contains("[false] <mirel assertion failed>"));
    stopWorker(*loader);
}

TEST(Loader, FullQueueRefusesWithoutHandle)
{
    GameData data;
    auto loader = std::make_unique<Loader>(); // no worker: commands wait in the queue
    for (int i = 0; i < 2047; ++i) {
        // The accepted handles run from 100 to 2146. The 2048th request finds the queue full and
        // gets -1 in place of a handle.
        ASSERT_EQ(loader->requestLoad("a.png", "layer", 0), 100 + i);
    }
    dravel::test::CapturingSink sink;
    EXPECT_EQ(loader->requestLoad("a.png", "layer", 0), -1);
    EXPECT_TRUE(sink.contains("command queue full"));

    // Cancelling drops the queued loads but leaves an unload-all in place, so pending work can
    // remain after the call.
    loader->cancelPendingRequests();
    EXPECT_FALSE(loader->hasPendingWork());
    loader->requestUnloadAll();
    loader->requestLoad("a.png", "layer", 0);
    loader->cancelPendingRequests();
    EXPECT_TRUE(loader->hasPendingWork()) << "the unload-all stays queued";
}

// No worker is started: the checks and the log lines come from requestLoad itself, on the calling
// thread.
TEST(Loader, RequestChecksAndLogsTheName)
{
    GameData data;
    auto loader = std::make_unique<Loader>();
    dravel::test::CapturingSink sink;
    loader->requestLoad("scene.ks", "scenario", 0);
    loader->requestLoad("ch01.fcf", "fcf", 0);
    loader->requestLoad("tw_01.png", "layer", 0);
    loader->requestLoad("", "layer", 0);
    // The hint has 39 characters. The check compares with a strict "less than" because the field
    // must also hold the terminator.
    loader->requestLoad("a.png", "a hint far longer than thirty-two bytes", 0);
    EXPECT_TRUE(sink.contains("load ks <scene.ks>"));
    EXPECT_TRUE(sink.contains("load fcf <ch01.fcf>"));
    EXPECT_TRUE(sink.contains("load tw <tw_01.png>"));
    EXPECT_TRUE(sink.contains("[name[0] != 0] <mirel assertion failed>"));
    EXPECT_TRUE(sink.contains("[strlen(hint) < sizeof(ld.hint)] <mirel assertion failed>"));

    // In debug mode a failed check stops the caller.
    dravel::fw::setDebugMode(true);
    EXPECT_THROW(loader->requestLoad("", "layer", 0), std::runtime_error);
    // The debug switch is process-wide and GameData does not put it back. Left on, it would make
    // failed checks throw in later tests too.
    dravel::fw::setDebugMode(false);
}

// The game frame's life cycle: the instance slot, start-up steps, per-frame
// update, a renderer asking for memory back, shutdown steps, destruction.
TEST(Loader, GameFrameLifecycle)
{
    GameData data;
    data.writePack("img", {{"cg", "txt", "picture"}});
    Loader::setInstance(std::shared_ptr<Loader>(new Loader()));
    // A weak pointer, so that the test itself does not keep the first loader alive when the slot
    // is given another.
    std::weak_ptr<Loader> first = Loader::getInstance();
    Loader::setInstance(std::shared_ptr<Loader>(new Loader()));
    EXPECT_TRUE(first.expired()) << "the slot releases the loader it held";

    std::shared_ptr<Loader> loader = Loader::getInstance();
    int frames = 0;
    while (!loader->startWorker()) {
        loader->update(0.016f);
        // At least 1 ms passes per frame, so the limit allows 20 seconds or more before the test
        // fails.
        ASSERT_LT(++frames, 20000);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::int32_t handle = loader->requestLoad("cg.txt", "gallery", 0);
    mirel::app::loader::test::waitIdle(*loader);
    ASSERT_TRUE(loader->findLoaded(handle));
    EXPECT_EQ(loader->getImageCache().count(), 1);

    // A decode out of memory reaches the renderer's relief, which the GL
    // backend installs.
    mirel::app::krkrz::GlBackend::install(nullptr);
    mirel::app::loader::detail::relieveMemory();
    EXPECT_EQ(loader->getImageCache().count(), 0);
    // The loaded entry holds its own share of the image, so emptying the cache drops only the
    // cache's share and the picture stays usable.
    EXPECT_TRUE(loader->findLoaded(handle)->image) << "the caller's share outlives the cache's";

    frames = 0;
    while (!loader->stopWorker()) {
        loader->update(0.016f);
        ASSERT_LT(++frames, 20000);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(loader->isReady());
    // Installed before the last owners let go, because the dump is written while the loader is
    // destroyed.
    dravel::test::CapturingSink sink;
    loader.reset();
    // The slot still holds a share after loader.reset(), so the loader is destroyed here. Its
    // handle was never released, which is why cg.txt appears in the dump.
    Loader::setInstance(nullptr);
    EXPECT_TRUE(sink.contains("*** DUMP Resources ***"));
    EXPECT_TRUE(sink.contains("name <cg.txt> hint <gallery>"));
}

} // namespace
