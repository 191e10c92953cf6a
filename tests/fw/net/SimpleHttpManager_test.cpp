/*
 * Runs SimpleHttpManager from post to completion callback. A posted request is answered by an
 * interceptor or by a real transfer, and its result then waits until update hands it to the
 * callback, so a test has to keep calling update before it looks at its results. Tests that use
 * the network start a NetworkScope first and then compare what the local HttpTestServer recorded;
 * the interceptor tests need neither. Between them they cover body and header building, encryption
 * settings, idle state and cancelling.
 */
#include "dravel/fw/net/SimpleHttpManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <vector>

#include "../crypt/AesAnswers.h"
#include "HttpTestServer.h"
#include "NetworkScope.h"
#include "SimpleHttpDriver.h"
#include "dravel/fw/net/Http.h"

namespace dravel::test::net {
namespace {

using fw::net::SimpleHttpManager;
using fw::net::SimpleHttpRequest;
using fw::net::SimpleHttpResult;
using SimpleResultPtr = std::shared_ptr<SimpleHttpResult>;

// A request to `url` whose results are kept in `results`.
std::shared_ptr<SimpleHttpRequest> simpleRequestTo(const std::string& url, std::vector<SimpleResultPtr>& results)
{
    auto request = std::make_shared<SimpleHttpRequest>();
    request->url = url;
    // Captures the vector by reference, so it has to outlive any update call that may still
    // deliver. It needs no lock, as results arrive during update on the test's own thread.
    request->completionCallback = [&results](const SimpleResultPtr& result) { results.push_back(result); };
    return request;
}

// Names of the recorded headers from `first` on, in the order sent.
std::vector<std::string> headerNamesFrom(const HttpTestRequest& request, const std::string& first)
{
    std::vector<std::string> names;
    for (const auto& [name, value] : request.headers) {
        // A non-empty list doubles as the sign that the first name was found. Headers before it
        // are skipped, repeated names stay, and the list is empty if the name never occurs.
        if (name == first || !names.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

TEST(SimpleHttp, GetWithoutBodyPostWithBody)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest&) {
        HttpTestResponse response;
        response.body = "answer";
        // The same name is sent twice on purpose, to see which value the result keeps.
        response.headers = {{"X-Twice", "first"}, {"X-Twice", "second"}};
        return response;
    });
    SimpleHttpManager manager;
    std::vector<SimpleResultPtr> results;

    auto get = simpleRequestTo(server.url("/get?x=1"), results);
    // The query is joined with its own question mark even though the URL already has one, hence
    // the target /get?x=1?a=2 below.
    get->query = "a=2";
    manager.post(get);
    auto post = simpleRequestTo(server.url("/post"), results);
    post->encoding = 3;
    post->contentType = "text/plain";
    post->noCache = true;
    post->headers = {{"X-Own", "1"}, {"X-Later", "2"}};
    post->body = crypt::bytesOf("abc");
    manager.post(post);
    // Having both results is not enough here; the manager must also report that nothing is left.
    ASSERT_TRUE(updateUntil(manager, [&] { return results.size() == 2 && manager.isIdle(); }));

    std::vector<HttpTestRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    // The two requests may reach the server in either order, so they are sorted by method, which
    // puts GET before POST.
    std::sort(sent.begin(), sent.end(), [](const auto& a, const auto& b) { return a.method < b.method; });
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].target, "/get?x=1?a=2");
    EXPECT_EQ(sent[0].body, "");
    // Without a body the request goes out as GET and carries no content type.
    EXPECT_EQ(sent[0].header("Content-Type"), "");
    EXPECT_EQ(sent[1].method, "POST");
    EXPECT_EQ(sent[1].target, "/post");
    // With encoding 3 the three bytes abc go out as YWJj and a closing zero byte. The length 5 is
    // given explicitly, because a plain C string would end before that zero.
    EXPECT_EQ(sent[1].body, std::string("YWJj\0", 5));
    // The transport's own Content-Length follows.
    EXPECT_EQ(headerNamesFrom(sent[1], "Content-Type"),
              (std::vector<std::string>{"Content-Type", "Content-Transfer-Encoding", "Pragma", "X-Own", "X-Later",
                                        "Content-Length"}));
    EXPECT_EQ(sent[1].header("Pragma"), "no-cache");

    for (const SimpleResultPtr& result : results) {
        EXPECT_EQ(result->resultCode, 0);
        EXPECT_EQ(result->httpStatus, 200);
        EXPECT_EQ(std::string(result->body.begin(), result->body.end()), "answer");
        // Header names are stored in lower case, and of two equal names the later value wins.
        EXPECT_EQ(result->headers.at("x-twice"), "second");
        EXPECT_LE(result->startNs, result->endNs);
        EXPECT_EQ(result->responseMode, 0);
        EXPECT_FALSE(result->retry);
        // One transfer was enough, so the count stops at 1; an answer from an interceptor leaves
        // it at 0.
        EXPECT_EQ(result->request->attempts, 1);
        EXPECT_TRUE(result->request->frozen);
    }
}

TEST(SimpleHttp, SplitBodyWithContentLength)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest&) { return HttpTestResponse{}; });
    SimpleHttpManager manager;
    std::vector<SimpleResultPtr> results;
    auto request = simpleRequestTo(server.url("/parts"), results);
    // The parts are joined in order and take the place of body, so "ignored" is never sent: 2 + 3
    // bytes give the length 5 checked below.
    request->bodyParts = {"ab", "cde"};
    request->body = crypt::bytesOf("ignored");
    request->addContentLength = true;
    request->headers = {{"X-Own", "1"}};
    manager.post(request);
    ASSERT_TRUE(updateUntil(manager, [&] { return results.size() == 1; }));

    const HttpTestRequest sent = server.requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, "abcde");
    // Ours replaces the transport's Content-Length; its form type follows.
    EXPECT_EQ(headerNamesFrom(sent, "X-Own"), (std::vector<std::string>{"X-Own", "Content-Length", "Content-Type"}));
    EXPECT_EQ(sent.header("Content-Length"), "5");
}

// The manager's request settings replace the request's own; its response
// settings travel in every result.
TEST(SimpleHttp, ManagerEncryptionSettingsWin)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest&) { return HttpTestResponse{}; });
    // The first group holds the settings for requests, the second those for responses. The values
    // in a group are mode, key and salt, as the response fields checked at the end show; the
    // request group leaves its salt empty.
    SimpleHttpManager manager({1, crypt::bytesOf("forced"), {}}, {1, crypt::bytesOf("reply"), crypt::bytesOf("salt")});
    std::vector<SimpleResultPtr> results;
    auto request = simpleRequestTo(server.url("/enc"), results);
    // Encoding and key are set here so that they can lose against the manager's.
    request->encoding = 10;
    request->key = crypt::bytesOf("own");
    request->body = crypt::bytesOf("secret body");
    manager.post(request);
    ASSERT_TRUE(updateUntil(manager, [&] { return results.size() == 1; }));

    // The key is replaced in the posted object itself, so the caller sees the change.
    EXPECT_EQ(request->key, crypt::bytesOf("forced"));
    const std::string sent = server.requests().at(0).body;
    // 16 bytes precede the encrypted text, which keeps the 11 bytes of "secret body", as counter
    // mode adds no padding.
    ASSERT_EQ(sent.size(), 16u + 11u);
    const crypt::KeyAndIv cipher = crypt::sha256KeyAndIv(crypt::bytesOf("forced"), request->salt);
    // Counter mode combines the data with a key stream by XOR, so encrypting a second time with
    // the same key and IV gives the plain text back. The salt is read from the request after
    // sending, and the leading 16 bytes are left out.
    EXPECT_EQ(crypt::evpEncrypt(EVP_aes_256_ctr(), cipher.key, cipher.iv, crypt::Bytes(sent.begin() + 16, sent.end())),
              crypt::bytesOf("secret body"));
    EXPECT_EQ(results[0]->responseMode, 1);
    EXPECT_EQ(results[0]->responseKey, crypt::bytesOf("reply"));
    EXPECT_EQ(results[0]->responseSalt, crypt::bytesOf("salt"));
}

// No network at all: the first interceptor that answers wins, the result
// takes the usual way through update, and the manager ends idle.
TEST(SimpleHttp, InterceptorAnswersWithoutNetwork)
{
    SimpleHttpManager manager;
    // Atomic because interceptors may run on a thread other than the test's.
    std::atomic<int> passes{0};
    std::atomic<int> later{0};
    manager.addInterceptor(std::make_shared<SimpleHttpManager::Interceptor>([&passes](const auto&) {
        ++passes;
        // An empty pointer means no answer, so the next interceptor in the order added is asked.
        return SimpleResultPtr();
    }));
    manager.addInterceptor(std::make_shared<SimpleHttpManager::Interceptor>([](const auto&) {
        // The request is not set here; the check below shows that the manager fills it in.
        auto result = std::make_shared<SimpleHttpResult>();
        result->httpStatus = 299;
        result->body = crypt::bytesOf("canned");
        return result;
    }));
    // Comes after the one that answers, so its count must stay 0.
    manager.addInterceptor(std::make_shared<SimpleHttpManager::Interceptor>([&later](const auto&) {
        ++later;
        return SimpleResultPtr();
    }));
    std::vector<SimpleResultPtr> results;
    auto request = simpleRequestTo("http://127.0.0.1:9/never", results);
    manager.post(request);
    ASSERT_TRUE(updateUntil(manager, [&] { return results.size() == 1; }));
    EXPECT_EQ(results[0]->request, request);
    EXPECT_EQ(results[0]->httpStatus, 299);
    EXPECT_EQ(results[0]->body, crypt::bytesOf("canned"));
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(later, 0);
    // An answer from an interceptor starts no transfer and so does not count as an attempt.
    EXPECT_EQ(request->attempts, 0);
    EXPECT_TRUE(manager.isIdle());
    // With nothing left to wait for, waitAll also reports success.
    EXPECT_TRUE(manager.waitAll());
}

TEST(SimpleHttp, IdleFalseWhileResultWaits)
{
    SimpleHttpManager manager;
    std::promise<void> answered;
    std::atomic<int> answers{0};
    manager.addInterceptor(std::make_shared<SimpleHttpManager::Interceptor>([&](const auto&) {
        // A promise can be fulfilled just once and a second set_value throws. The silent request
        // further down reaches this interceptor too, so the first answer alone signals.
        if (answers++ == 0) {
            answered.set_value();
        }
        return std::make_shared<SimpleHttpResult>();
    }));
    std::vector<SimpleResultPtr> results;
    EXPECT_TRUE(manager.isIdle());
    manager.post(simpleRequestTo("http://127.0.0.1:9/", results));
    // Holds at whatever stage the job is, since its result cannot leave the manager before update
    // is called.
    EXPECT_FALSE(manager.isIdle());
    ASSERT_EQ(answered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // The job ends within microseconds of its answer; its result then waits
    // for update.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The answer exists by now, yet the manager is not idle and the callback has not run. Code
    // that waits for idle without calling update would therefore wait forever.
    EXPECT_FALSE(manager.isIdle());
    EXPECT_TRUE(results.empty());
    // One call is enough to deliver a result that is already waiting.
    manager.update();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(manager.isIdle());

    // Without a callback the result is dropped, and the manager idles.
    auto silent = std::make_shared<SimpleHttpRequest>();
    silent->url = "http://127.0.0.1:9/";
    manager.post(silent);
    ASSERT_TRUE(updateUntil(manager, [&] { return manager.isIdle(); }));
    // Still the one result from before, so the silent request added nothing.
    EXPECT_EQ(results.size(), 1u);
}

// abortAll stops a transfer under way, and a progress callback can stop its
// own; both end as cancelled.
TEST(SimpleHttp, AbortAndCallbackCancel)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest&) {
        HttpTestResponse response;
        // Keeps the transfers open long enough to be cancelled in the middle.
        response.stall = std::chrono::seconds(5);
        return response;
    });
    SimpleHttpManager manager;
    std::vector<SimpleResultPtr> results;
    std::promise<void> started;
    std::atomic<bool> once{false};
    auto aborted = simpleRequestTo(server.url("/abort"), results);
    aborted->progressCallback = [&](SimpleHttpRequest&, auto, auto, auto, auto, bool&) {
        // Progress may be reported many times, but the promise can be set just once. This callback
        // leaves the cancel flag alone, so the transfer depends on abortAll to end early.
        if (!once.exchange(true)) {
            started.set_value();
        }
    };
    auto selfCancelled = simpleRequestTo(server.url("/self"), results);
    // Sets the flag at the first report, so this transfer asks for its own end.
    selfCancelled->progressCallback = [](SimpleHttpRequest&, auto, auto, auto, auto, bool& cancel) { cancel = true; };
    manager.post(aborted);
    manager.post(selfCancelled);
    // Waits for the first progress report, so that abortAll meets a transfer under way and not one
    // still queued.
    ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    manager.abortAll();
    // Waits for the transfers alone; the completion callbacks still need the update calls that
    // follow.
    EXPECT_TRUE(manager.waitAll());
    ASSERT_TRUE(updateUntil(
        manager, [&] { return results.size() == 2; }, std::chrono::seconds(4)));
    for (const SimpleResultPtr& result : results) {
        // The self-cancelling transfer may be stopped by its callback or by abortAll, whichever
        // comes first, and the code is the same. The URL tells the two apart in a failure message.
        EXPECT_EQ(result->resultCode, fw::net::Http::kCancelled) << result->request->url;
    }
}

} // namespace
} // namespace dravel::test::net
