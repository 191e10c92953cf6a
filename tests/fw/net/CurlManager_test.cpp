/*
 * Checks the process-wide state that CurlManager sets up: the curl share handle, the certificate
 * bundle and TLS mode, the allocator behind JSON values and the locks behind the share. Because
 * that state is static, each test starts it through its own NetworkScope, whose end stops it
 * again. Anything that start-up reads, such as files in the data folder or a chosen TLS mode, has
 * to be in place before the scope starts. Misuse shows as a logged assertion, which a
 * CapturingSink collects.
 */
#include "dravel/fw/net/CurlManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <jansson.h>

#include "CapturingSink.h"
#include "NetworkScope.h"
#include "orlet/OlMemory.h"

namespace dravel::test::net {
namespace {

using fw::net::CurlManager;
using fw::net::SslUsing;

// Bounds the wait for the other thread, so that a lock shared by both kinds fails the test instead
// of hanging it.
constexpr auto kWaitLimit = std::chrono::seconds(5);

TEST(CurlManager, StartsOnceAndStopsOnce)
{
    CapturingSink log;
    CurlManager::terminate(); // never started: nothing happens
    EXPECT_FALSE(CurlManager::isInitialized());
    {
        // The default handler is put back first, so the ignored signal found below can only come
        // from the start. std::signal returns the previous handler, which is how it is read.
        std::signal(SIGPIPE, SIG_DFL);
        NetworkScope scope;
        scope.start();
        ASSERT_TRUE(CurlManager::isInitialized());
        // A peer closing during a TLS write must not end the process.
        EXPECT_EQ(std::signal(SIGPIPE, SIG_IGN), SIG_IGN);
        void* const share = CurlManager::getShare();
        ASSERT_NE(share, nullptr);
        CurlManager::initialize(); // a second start keeps the first one's state
        EXPECT_EQ(CurlManager::getShare(), share);
        EXPECT_FALSE(log.contains("<dravel assertion failed>"));
    }
    EXPECT_FALSE(CurlManager::isInitialized());
    EXPECT_EQ(CurlManager::getShare(), nullptr);
}

// Where the bundle lies decides what is verified against; a mode chosen
// before start-up is kept, one chosen after it is an assertion.
TEST(CurlManager, CaBundleAndTlsMode)
{
    struct Case {
        bool directory;
        bool file;
        bool chooseNoVerify;
        SslUsing mode;
    };
    // A missing folder or file leaves its path empty but does not lower the mode. Only the
    // explicit choice in the last row turns verification off.
    const Case cases[] = {
        {false, false, false, SslUsing::VerifyWithPathAndFile},
        {true, false, false, SslUsing::VerifyWithPathAndFile},
        {true, true, false, SslUsing::VerifyWithPathAndFile},
        {true, true, true, SslUsing::NoVerify},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.directory) + std::to_string(c.file) + std::to_string(c.chooseNoVerify));
        NetworkScope scope;
        const std::string directory = scope.dataPath() + "/root/ssl";
        if (c.directory) {
            std::filesystem::create_directories(directory);
        }
        if (c.file) {
            std::ofstream(directory + "/cacert.pem") << "-----BEGIN CERTIFICATE-----\n";
        }
        if (c.chooseNoVerify) {
            CurlManager::setSslUsing(SslUsing::NoVerify);
        }
        scope.start();
        EXPECT_EQ(CurlManager::getSslUsing(), c.mode);
        EXPECT_EQ(CurlManager::getCaPath(), c.directory ? directory : "");
        EXPECT_EQ(CurlManager::getCaFile(), c.file ? directory + "/cacert.pem" : "");
    }
    NetworkScope scope;
    scope.start();
    CapturingSink log;
    // The late call is reported, yet it still takes effect, as the mode read below shows.
    CurlManager::setSslUsing(SslUsing::NoVerify);
    EXPECT_TRUE(log.contains("!sCurlIsInitialized_ <dravel assertion failed>"));
    EXPECT_EQ(CurlManager::getSslUsing(), SslUsing::NoVerify);
}

TEST(CurlManager, JsonValuesComeFromTheCountingAllocator)
{
    NetworkScope scope;
    scope.start();
    // Taken after the start, so the manager's own blocks are already counted and the difference is
    // the JSON value alone.
    const std::uint32_t before = orlet::OlMemoryProvider::getBlockCount();
    json_t* value = json_string("counted");
    EXPECT_GT(orlet::OlMemoryProvider::getBlockCount(), before);
    json_decref(value);
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), before);
}

// DNS answers and TLS sessions are guarded by a mutex each: a lock of one
// kind waits only for that kind.
TEST(CurlManager, ShareLocksPerKind)
{
    NetworkScope scope;
    scope.start();
    // This thread holds the DNS lock throughout, so the other one can get past its first lock only
    // if sessions have their own mutex.
    CurlManager::lockShare(nullptr, CURL_LOCK_DATA_DNS, CURL_LOCK_ACCESS_SHARED, nullptr);

    std::promise<void> sessionLocked;
    std::atomic<bool> dnsLocked{false};
    std::thread other([&] {
        CurlManager::lockShare(nullptr, CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_ACCESS_SINGLE, nullptr);
        sessionLocked.set_value();
        CurlManager::lockShare(nullptr, CURL_LOCK_DATA_DNS, CURL_LOCK_ACCESS_SHARED, nullptr);
        dnsLocked = true;
        CurlManager::unlockShare(nullptr, CURL_LOCK_DATA_DNS, nullptr);
        CurlManager::unlockShare(nullptr, CURL_LOCK_DATA_SSL_SESSION, nullptr);
    });
    const bool otherKindFree = sessionLocked.get_future().wait_for(kWaitLimit) == std::future_status::ready;
    // Shared access is exclusive too: the other thread still waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The results are stored and checked after the join, because leaving the test early with a
    // joinable thread would end the process. This one is read before the DNS lock is released.
    const bool waitedForDns = !dnsLocked;
    CurlManager::unlockShare(nullptr, CURL_LOCK_DATA_DNS, nullptr);
    other.join();
    EXPECT_TRUE(otherKindFree);
    EXPECT_TRUE(waitedForDns);
    EXPECT_TRUE(dnsLocked);

    CapturingSink log;
    // Both values are the excluded ends of the valid range. Each call logs one assertion, which
    // makes the two texts counted below.
    CurlManager::lockShare(nullptr, CURL_LOCK_DATA_NONE, CURL_LOCK_ACCESS_SINGLE, nullptr);
    CurlManager::unlockShare(nullptr, CURL_LOCK_DATA_LAST, nullptr);
    EXPECT_EQ(log.texts().size(), 2u);
    EXPECT_TRUE(log.contains("data > CURL_LOCK_DATA_NONE && data < CURL_LOCK_DATA_LAST <dravel assertion failed>"));
}

} // namespace
} // namespace dravel::test::net
