// The KAG runtime's picture requests over the real loader: the pending list
// that the per-frame update waits on, its sweep and its time-out, and a
// layer's own load of a picture that arrives or fails.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "CapturingSink.h"
#include "../KagImageFolder.h"
#include "game/app/krkrz/stage/KAGLayerLoad.h"
#include "game/app/krkrz/base/KAGResource.h"

namespace dravel::test::kagresource {

using Resource = mirel::app::krkrz::KAGResource;

class KAGResource : public ::testing::Test {
protected:
    void SetUp() override { Resource::clearPending(); }
    void TearDown() override { Resource::clearPending(); }

    // Until the loader has published `id`, with or without data.
    bool waitPublished(std::int32_t id)
    {
        return kag::pollUntil([] {}, [&] { return folder_.loader().findLoaded(id).has_value(); });
    }

    kag::KagImageFolder folder_;
};

TEST_F(KAGResource, SweepKeepsUnarrived)
{
    folder_.addWebp("arrived", kag::KagImageFolder::plain(2, 2, 255, 0, 0), 2, 2);
    folder_.start();
    {
        CapturingSink sink;
        EXPECT_FALSE(Resource::isSyncPending());
        EXPECT_TRUE(sink.texts().empty()) << "an empty list is silent";
    }
    CapturingSink sink;
    // The missing picture is published without data: it has not arrived.
    const std::int32_t missing = Resource::loadRequest("missing.webp");
    const std::int32_t arrived = Resource::loadRequest("arrived.webp");
    ASSERT_GT(missing, 0);
    ASSERT_GT(arrived, 0);
    ASSERT_TRUE(waitPublished(missing) && waitPublished(arrived));
    EXPECT_TRUE(sink.contains("loadRequest " + std::to_string(arrived) + " arrived.webp"));

    EXPECT_TRUE(Resource::isSyncPending());
    EXPECT_TRUE(sink.contains("sync ok " + std::to_string(arrived)));
    EXPECT_FALSE(sink.contains("sync ok " + std::to_string(missing)));
    EXPECT_EQ(Resource::pendingCount(), 1u);

    // Withdrawing an id already swept is silent.
    CapturingSink quiet;
    Resource::PopSyncReq(arrived);
    EXPECT_FALSE(quiet.contains("PopSyncReq"));

    // Never waited on for ever.
    const auto later = Resource::Clock::now() + Resource::kSyncTimeout + std::chrono::seconds(1);
    EXPECT_FALSE(Resource::isSyncPending(later));
    EXPECT_TRUE(sink.contains("sync timeout " + std::to_string(missing) + " missing.webp"));
}

// Takes every picture offered and counts them.
struct PictureReceiver {
    int delivered = 0;
    bool take(const char*, std::int32_t, const std::uint8_t* pixels, std::int32_t width, std::int32_t height, float,
              std::uint8_t)
    {
        delivered += pixels != nullptr && width == 2 && height == 2 ? 1 : 0;
        return true;
    }
};

TEST_F(KAGResource, LayerLoadEndsOnArrivalOrFailure)
{
    folder_.addWebp("present", kag::KagImageFolder::plain(2, 2, 0, 255, 0), 2, 2);
    folder_.start();
    const struct {
        const char* storage;
        int delivered;
        bool failed;
    } cases[] = {{"missing", 0, true}, {"present", 1, false}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.storage);
        CapturingSink sink;
        PictureReceiver receiver;
        mirel::app::krkrz::KAGImageLoadDelegate<PictureReceiver> load(&receiver);
        load.setCallback(&PictureReceiver::take);
        load.requestImage(item.storage);
        const std::int32_t id = load.requestId();
        ASSERT_GT(id, 0);
        ASSERT_TRUE(kag::pollUntil([&] { load.poll(); }, [&] { return load.finished(); }))
            << "the layer's load never ended";
        EXPECT_EQ(load.requestId(), 0);
        EXPECT_EQ(receiver.delivered, item.delivered);
        const std::string failure = "load failed " + std::to_string(id) + " " + item.storage + ".webp";
        EXPECT_EQ(sink.contains(failure), item.failed);
        // Withdrawn at once: the update does not wait for the time-out.
        EXPECT_EQ(Resource::pendingCount(), 0u);
        EXPECT_FALSE(Resource::isSyncPending());
        // The loader's thread carries out the release.
        EXPECT_TRUE(kag::pollUntil([] {}, [&] { return !folder_.loader().findLoaded(id).has_value(); }))
            << "released at the loader";
    }
}

TEST_F(KAGResource, PopRemovesEveryEntryOfTheId)
{
    folder_.start();
    const std::int32_t first = Resource::loadRequest("a.webp");
    const std::int32_t second = Resource::loadRequest("b.webp");
    ASSERT_GT(first, 0);
    CapturingSink sink;
    Resource::PopSyncReq(first);
    EXPECT_TRUE(sink.contains("PopSyncReq " + std::to_string(first)));
    EXPECT_EQ(Resource::pendingCount(), 1u);
    Resource::PopSyncReq(second);
    EXPECT_EQ(Resource::pendingCount(), 0u);
    EXPECT_FALSE(Resource::isSyncPending());
}

TEST_F(KAGResource, NoLoaderNoRecord)
{
    const auto previous = mirel::app::loader::Loader::getInstance();
    mirel::app::loader::Loader::setInstance(nullptr);
    Resource::clearPending();
    EXPECT_EQ(Resource::loadRequest("x.webp"), 0);
    EXPECT_EQ(Resource::pendingCount(), 0u);
    EXPECT_EQ(Resource::makePath("KAGConfig.json"), "");
    mirel::app::loader::Loader::setInstance(previous);
}

} // namespace dravel::test::kagresource
