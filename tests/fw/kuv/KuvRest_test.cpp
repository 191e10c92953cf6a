// The REST job queue against the test server: answers by status and body,
// the invalid-token retry, and termination with requests still queued.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "KuvService.h"
#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "fw/kuv/KuvRequests.h"

namespace dravel::test {
namespace {

using fw::json::NlohmannJsonHelper;

// The code starts at 1, a value no test here expects, so a callback that never ran cannot pass for
// a success.
struct Answer {
    int calls = 0;
    int code = 1;
    std::string document = "none"; // compact text of the document, "none" without one
};

fw::kuv::KuvManagerImpl::ApiCallback recordInto(Answer& answer)
{
    // The callback keeps a reference, so the Answer must stay alive and in place until the call is
    // answered. The tests therefore pump until calls is above zero before the Answer leaves its
    // scope.
    return [&answer](const NlohmannJsonHelper& json, int code) {
        ++answer.calls;
        answer.code = code;
        answer.document = json.empty() ? "none" : json.get()->dump();
    };
}

// Routes may repeat a path: an entry marked once serves a single request, and the next entry for
// that path serves the repeat. The default headers argument is a null value, which is turned into
// an empty object.
nlohmann::json route(const char* path, int status, const std::string& body, nlohmann::json headers = {},
                     bool once = false, const char* method = "GET")
{
    return {{"method", method},
            {"path", path},
            {"status", status},
            {"body", body},
            {"headers", headers.is_null() ? nlohmann::json::object() : headers},
            {"once", once}};
}

TEST(KuvRest, EmptyBodyGivesMinus15020)
{
    // The deep body is well-formed JSON with 300 nested arrays, so it is refused for its nesting
    // and not for its syntax. It shares -15020 with the empty and the unparsable body.
    const nlohmann::json routes = {route("/empty", 200, ""), route("/text", 200, "not json"),
                                   route("/deep", 200, std::string(300, '[') + std::string(300, ']')),
                                   route("/array", 200, "[1,2]")};
    LiveServiceOptions options;
    options.routes = routes.dump();
    KuvService service(options);
    struct Case {
        const char* path;
        int code;
        const char* document;
    };
    for (const Case& c : {Case{"/empty", -15020, "none"}, Case{"/text", -15020, "none"}, Case{"/deep", -15020, "none"},
                          Case{"/array", 0, "[1,2]"}}) {
        SCOPED_TRACE(c.path);
        Answer answer;
        service.client().callApiGet(c.path, recordInto(answer));
        ASSERT_TRUE(service.pumpUntil([&] { return answer.calls > 0; }));
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(answer.document, c.document);
    }
}

TEST(KuvRest, RefusalsAndTransportLimits)
{
    // An HTTP refusal gives -20000 minus the status, so 404 becomes -20404. The huge body is
    // 16777217 bytes, one more than 16 MiB.
    const nlohmann::json routes = {
        route("/plain401", 401, R"({"error":"x"})"),
        route("/other401", 401, "{}", {{"www-authenticate", "Bearer error=\"insufficient_scope\""}}),
        route("/missing", 404, "{}"),
        route("/tohttp", 302, "", {{"Location", "http://127.0.0.1:1/plain"}}),
        {{"path", "/huge"}, {"bodyBytes", (16 << 20) + 1}},
    };
    LiveServiceOptions options;
    options.routes = routes.dump();
    KuvService service(options);
    struct Case {
        const char* path;
        int code;
    };
    // A redirect to plain http is refused by the transport; a body above
    // 16 MiB ends the transfer as cancelled.
    for (const Case& c : {Case{"/plain401", -20401}, Case{"/other401", -20401}, Case{"/missing", -20404},
                          Case{"/tohttp", -29999}, Case{"/huge", -20001}}) {
        SCOPED_TRACE(c.path);
        Answer answer;
        service.client().callApiGet(c.path, recordInto(answer));
        ASSERT_TRUE(service.pumpUntil([&] { return answer.calls > 0; }));
        EXPECT_EQ(answer.code, c.code);
        // Even /plain401, which has a JSON body, hands over no document: the body of a refusal is
        // not passed on.
        EXPECT_EQ(answer.document, "none");
    }
    // A 401 asks for a new token only when its header names invalid_token. One route here has no
    // such header and the other names a different error.
    EXPECT_FALSE(service.client().refreshWanted());
}

TEST(KuvRest, InvalidTokenBecomesRetryClosure)
{
    // Each path is refused once with this header and then served by its second route, so a success
    // proves that the call was sent again.
    const nlohmann::json refused = {{"WWW-Authenticate", "Bearer error=\"invalid_token\""}};
    const nlohmann::json routes = {route("/a", 401, "{}", refused, true), route("/b", 401, "{}", refused, true, "POST"),
                                   route("/a", 200, R"({"n":1})"), route("/b", 200, R"({"n":2})", {}, false, "POST")};
    LiveServiceOptions options;
    options.routes = routes.dump();
    KuvService service(options);
    ASSERT_EQ(service.signIn(), 0);
    Answer a;
    Answer b;
    service.client().callApiGet("/a", recordInto(a));
    service.client().callApiPost("/b", fw::kuv::kJsonContentType, R"({"k":"v"})", recordInto(b));
    // The login step machine refreshes the token by itself; the refused
    // calls are answered only after it, re-issued in the order refused.
    ASSERT_TRUE(service.pumpUntil([&] { return a.calls > 0 && b.calls > 0; }));
    EXPECT_FALSE(service.client().refreshWanted());
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.document, R"({"n":1})");
    EXPECT_EQ(b.document, R"({"n":2})");
    const std::vector<std::string> log = service.server().log();
    // A line that is not found gives log.size(), which would look like a very late one. The
    // comparisons below cover this together: /a has to come before /b, and /b has to lie inside
    // the log.
    const auto at = [&log](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    const auto refresh =
        std::find_if(log.begin(), log.end(),
                     [](const std::string& line) { return line.rfind("POST /oauth/token 200", 0) == 0; }) -
        log.begin();
    ASSERT_LT(refresh, static_cast<std::ptrdiff_t>(log.size()));
    EXPECT_LT(refresh, at("GET /a 200 Bearer "));
    EXPECT_LT(at("GET /a 200 Bearer "), at(R"(POST /b 200 Bearer {"k":"v"})"));
    EXPECT_LT(at(R"(POST /b 200 Bearer {"k":"v"})"), static_cast<std::ptrdiff_t>(log.size()));
}

// A refusal that comes in only after the refresh has sent the waiting calls
// again (held back here until the refreshed token is in, so it lands in any
// frame after that one, up to after the login run's end) was for the token
// that refresh replaced: the call goes again at once with the new one and is
// answered once, without a second refresh.
TEST(KuvRest, RefusalAfterTheRefreshIsSentAgainAtOnce)
{
    // These three are declared before the service so that they outlive it, because its log
    // callback refers to them.
    std::mutex mutex;
    std::condition_variable changed;
    bool refreshed = false;
    LiveServiceOptions options;
    // The flag is set under the same lock the held-back call uses to test it, so the wake-up
    // cannot be missed. Other log lines are ignored.
    options.onLog = [&](const std::string& line) {
        if (line.rfind("POST /oauth/token 200", 0) != 0) return;
        std::lock_guard lock(mutex);
        refreshed = true;
        changed.notify_all();
    };
    KuvService service(options);
    ASSERT_EQ(service.signIn(), 0);
    constexpr std::int32_t kInvalidToken = -15022;
    std::atomic<int> sentA{0};
    std::atomic<int> sentB{0};
    std::atomic<bool> heldBack{false};
    fw::kuv::KuvManagerImpl& client = service.client();
    // This replaces the transport of the API calls. The token refresh still goes to the test
    // server, whose log line is what releases the held-back /b.
    client.setApiTransport([&](const std::string&, const std::string& url, const std::string&, const std::string&,
                               std::string& answer) -> std::int32_t {
        const bool isA = url.size() >= 2 && url.compare(url.size() - 2, 2, "/a") == 0;
        if (isA) {
            // The count is raised as it is tested: the first /a is refused, which starts the
            // refresh, and later ones succeed.
            if (sentA++ == 0) return kInvalidToken;
            answer = R"({"n":1})";
            return 0;
        }
        if (sentB++ > 0) {
            answer = R"({"n":2})";
            return 0;
        }
        // The first /b was sent with the old token (/a's refusal has not
        // even reached the main thread yet); it is refused only once the
        // server has answered the refresh and the client holds its token.
        std::unique_lock lock(mutex);
        // The time limit turns a refresh that never comes into a failed test instead of a hang.
        const bool came = changed.wait_for(lock, std::chrono::seconds(10), [&] { return refreshed; });
        lock.unlock();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The server logs its answer before the client has stored the new token, and until then
        // the copy is empty. Refusing /b in that gap would test a different order of events, so
        // the call polls until the token is there.
        while (client.accessTokenCopy().empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        heldBack = came && !client.accessTokenCopy().empty();
        return kInvalidToken;
    });
    Answer a;
    Answer b;
    client.callApiGet("/a", recordInto(a));
    client.callApiPost("/b", fw::kuv::kJsonContentType, "{}", recordInto(b));
    ASSERT_TRUE(service.pumpUntil([&] { return a.calls > 0 && b.calls > 0; }));
    EXPECT_TRUE(heldBack) << "the refusal came after the refresh";
    // Ten more frames give a second answer or a second refresh the chance to show up before the
    // counts are compared.
    for (int frame = 0; frame < 10; ++frame) client.update(0.016f);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.document, R"({"n":1})");
    EXPECT_EQ(b.calls, 1) << "answered once";
    EXPECT_EQ(b.code, 0);
    EXPECT_EQ(b.document, R"({"n":2})");
    EXPECT_EQ(sentB.load(), 2);
    const std::vector<std::string> log = service.server().log();
    // The prefix leaves out the status, so a refresh that failed would be counted as well.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.rfind("POST /oauth/token", 0) == 0; }),
              1)
        << "no second refresh";
    EXPECT_FALSE(client.refreshWanted());
    EXPECT_EQ(client.outwardListenerCount(), 0u);
}

TEST(KuvRest, HeadersOrderAndTokenOnlyWhenHeld)
{
    // No routes are needed because the test looks at what the server received, not at what it
    // answered.
    KuvService service;
    Answer unsigned_;
    service.client().callApiGet("/nowhere", recordInto(unsigned_));
    ASSERT_TRUE(service.pumpUntil([&] { return unsigned_.calls > 0; }));
    ASSERT_EQ(service.signIn(), 0);
    Answer signed_;
    service.client().callApiPost("/nowhere", fw::kuv::kFormContentType, "a=1", recordInto(signed_));
    ASSERT_TRUE(service.pumpUntil([&] { return signed_.calls > 0; }));
    const std::vector<HttpTestRequest> requests = service.server().requests();
    // The three requests are the unsigned GET, the one made by signing in, and the signed POST,
    // which is why the POST has index 2.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].header("Authorization"), "");
    // The GET has no body and still carries the JSON content type.
    EXPECT_EQ(requests[0].header("Content-Type"), fw::kuv::kJsonContentType);
    const HttpTestRequest& post = requests[2];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.header("Authorization"), "Bearer AT-1001");
    EXPECT_EQ(post.header("Content-Type"), fw::kuv::kFormContentType);
    std::vector<std::string> names;
    // Names are collected in the order received, so the comparison fails on a wrong order and also
    // on a header sent twice.
    for (const auto& [name, value] : post.headers) {
        if (name == "Authorization" || name == "Content-Type") names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Authorization", "Content-Type"}));
}

TEST(KuvRest, TerminateCallsPendingWithMinus1)
{
    LiveServiceOptions options;
    // The stall keeps the first call busy while terminate runs. The explicit array call keeps the
    // single route a list with one entry.
    options.routes = nlohmann::json::array({{{"path", "/slow"}, {"body", "{}"}, {"stallMs", 300}}}).dump();
    KuvService service(options);
    // The vector has its full size from the start and is never resized, since the callbacks hold
    // references to its elements.
    std::vector<Answer> answers(3);
    for (Answer& answer : answers) service.client().callApiGet("/slow", recordInto(answer));
    EXPECT_TRUE(service.client().hasApiJobs());
    service.client().terminate();
    EXPECT_FALSE(service.client().hasApiJobs());
    for (const Answer& answer : answers) EXPECT_EQ(answer.calls, 1);
    // Only the last call's code is compared, because an earlier one may already have been under
    // way when terminate came.
    EXPECT_EQ(answers[2].code, -1) << "never ran";
    Answer later;
    service.client().callApiGet("/slow", recordInto(later));
    EXPECT_TRUE(service.client().hasApiJobs()) << "the next call makes a new queue";
    ASSERT_TRUE(service.pumpUntil([&] { return later.calls > 0; }));
    EXPECT_EQ(later.code, 0);
}

} // namespace
} // namespace dravel::test
