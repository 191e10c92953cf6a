// The KAG runtime's picture requests over the real loader: the pending list
// that the per-frame update waits on, its sweep and its time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "CapturingSink.h"
#include "KagImageFolder.h"
#include "game/app/krkrz/KAGResource.h"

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
