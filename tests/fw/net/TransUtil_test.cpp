/*
 * Checks the libcurl wrapper against its own bookkeeping: handles register listeners and pooled
 * strings in shared tables, and terminate reports whatever is still in them. The other tests cover
 * error text and header lines, then real transfers from a loopback server to see which listener is
 * called. Because the tables are shared, a handle has to be released before terminate for the
 * shutdown to be silent.
 */
#include "dravel/fw/net/TransUtil.h"

#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "HttpTestServer.h"
#include "NetworkScope.h"
#include "dravel/fw/net/TransHandle.h"

namespace dravel::test::net {
namespace {

using fw::net::trans::TransHandle;
using fw::net::trans::TransUtil;

// One object serves both interfaces, so a test can register it twice on one handle. Bodies
// accumulate over transfers and are not reset.
struct Collector final : fw::net::trans::IOnWriteTrans, fw::net::trans::IOnProgressTrans {
    std::size_t onWrite(const char* data, std::size_t size, std::size_t count) override
    {
        body.append(data, size * count);
        // libcurl takes any count other than the full size as a write error and ends the transfer.
        return size * count;
    }
    int onProgress(std::int64_t, std::int64_t, std::int64_t, std::int64_t) override
    {
        ++progressCalls;
        // Zero lets the transfer go on; libcurl aborts on other values, apart from its special
        // continue code.
        return 0;
    }
    std::string body;
    int progressCalls = 0;
};

TEST(TransUtil, LeakReportAtTerminate)
{
    NetworkScope scope;
    scope.start();
    auto listener = std::make_shared<Collector>();
    TransHandle::Ptr handle = TransUtil::createHandle();
    ASSERT_TRUE(handle);
    // Leaves one entry each in the write, progress and string tables, the string being the URL.
    // The header and read tables stay empty and must not be reported.
    handle->setWriteListener(listener)->setProgressListener(listener)->setUrl("http://127.0.0.1:9/");

    CapturingSink log;
    TransUtil::terminate();
    EXPECT_TRUE(log.contains("[ERROR] dravel::fw::::net::trans: sCurlonProgressListeners leak detected (1)"));
    EXPECT_TRUE(log.contains("[ERROR] dravel::fw::::net::trans: sCurlOnWriteListeners leak detected (1)"));
    EXPECT_TRUE(log.contains("[ERROR] dravel::fw::::net::trans: sStringPool leak detected (1)"));
    EXPECT_FALSE(log.contains("sCurlOnHeaderListeners"));
    EXPECT_FALSE(log.contains("sCurlOnReadListeners"));
    EXPECT_TRUE(log.contains("false <dravel assertion failed>"));

    // The handle's entries go with it, so the next initialize and terminate pair starts from empty
    // tables.
    handle.reset();
    TransUtil::initialize();
    log.clear();
    TransUtil::terminate(); // everything was released: nothing to report
    EXPECT_TRUE(log.texts().empty());
    TransUtil::initialize();
}

TEST(TransUtil, ErrorTextAndHeaderLines)
{
    NetworkScope scope;
    scope.start();
    auto buffer = TransUtil::createErrorBuff();
    std::snprintf(buffer->data(), fw::net::trans::TransErrorBuff::kSize, "Could not resolve host: nowhere");
    EXPECT_EQ(TransUtil::makeErrorText(6, buffer, nullptr),
              "[ERROR] Curl error(6): Couldn't resolve host name\n           Could not resolve host: nowhere");
    // Code 0 gives no text even though the buffer still holds the earlier message.
    EXPECT_EQ(TransUtil::makeErrorText(0, buffer, TransUtil::createMessageStream(16)), "");

    auto list = TransUtil::createStringList();
    EXPECT_TRUE(list->append("X-Bare", ""));
    EXPECT_TRUE(list->append("X-Pair", "1"));
    // An empty value yields the bare name, with no colon or space after it.
    EXPECT_STREQ(list->list()->data, "X-Bare");
    EXPECT_STREQ(list->list()->next->data, "X-Pair: 1");
}

// The registry keeps the first listener of a handle; one that has gone away
// is no longer called, and the transfer still ends well.
TEST(TransUtil, RegistryKeepsFirstListener)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest&) {
        HttpTestResponse response;
        response.body = "payload";
        return response;
    });
    auto first = std::make_shared<Collector>();
    auto second = std::make_shared<Collector>();
    TransHandle::Ptr handle = TransUtil::createHandle();
    CapturingSink log;
    handle->setDefaults()->setUrl(server.url("/a"))->setWriteListener(first)->setWriteListener(second);
    EXPECT_TRUE(log.contains("iter == sCurlOnWriteListeners.end() <dravel assertion failed>"));
    EXPECT_EQ(handle->perform(), CURLE_OK);
    EXPECT_EQ(first->body, "payload");
    EXPECT_EQ(second->body, "");

    // Registering first again works only because clearListeners has emptied the handle's entry.
    auto progress = std::make_shared<Collector>();
    handle->clearListeners()->setWriteListener(first)->setProgressListener(progress);
    // libcurl makes no progress calls while this option is on, and the expired listener would then
    // never be tried.
    handle->setLongOption(CURLOPT_NOPROGRESS, false);
    // Drops the test's only reference while the handle stays registered, so perform has to cope
    // with a listener that is gone.
    progress.reset();
    EXPECT_EQ(handle->perform(), CURLE_OK);
    EXPECT_EQ(first->body, "payloadpayload");
    EXPECT_EQ(handle->getResponseCode(), 200);
}

} // namespace
} // namespace dravel::test::net
