// The URL loader's HTTP job against the loopback servers: the request it
// sends (query, body, header lines, one transfer or two), its events in
// order, the response fields, the failures and their transfer log.
#include "dravel/flcore/FLURLLoader_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FlLoaderHarness.h"
#include "HttpTestCertificate.h"
#include "HttpTestServer.h"
#include "dravel/flcore/FLURLRequestHeader_impl.h"
#include "dravel/flcore/FLURLVariables_impl.h"

namespace dravel::test {
namespace {

using fl::FLString;

// Loads run against a local HttpTestServer whose handler builds the response, and the tests
// compare what the server received with what the loader recorded. A loading test creates the
// server, then an FlLoaderRun, then the loaders; the run is declared after the server and so is
// torn down first, while the server can still answer. Frames stepped by runUntilRetired() carry a
// load to its end, so events, fields and received requests are read after it has returned true.
// The last two tests call static helpers of the loader and need neither server nor run.
constexpr const char* kAcceptLine =
    "text/xml, application/xml, application/xhtml+xml, text/html;q=0.9, text/plain;q=0.8, text/css, image/png, "
    "image/jpeg, image/gif;q=0.8, application/x-shockwave-flash, video/mp4;q=0.9, flv-application/octet-stream;q=0.8, "
    "video/x-flv;q=0.7, audio/mp4, application/futuresplash, */*;q=0.5, application/x-mpegURL";

// The reason knows two cases, "OK" for 200 and "Not Found" for anything else, so a test that needs
// a third status must set the reason itself.
HttpTestResponse reply(int status, std::string body, HttpTestResponse::Headers headers = {})
{
    HttpTestResponse response;
    response.status = status;
    response.reason = status == 200 ? "OK" : "Not Found";
    response.body = std::move(body);
    response.headers = std::move(headers);
    return response;
}

std::string headerValue(const FlLoader& loader, const std::string& name)
{
    if (!loader.responseHeaders) return "<none>";
    for (const auto& header : *loader.responseHeaders) {
        if (header->name.text() == name) return header->value.text();
    }
    return "<none>";
}

TEST(FlHttp, GetQueryEscapedWithAmpersand)
{
    HttpTestServer server([](const HttpTestRequest&) { return reply(200, "ok"); });
    FlLoaderRun run;
    // Plain text is escaped as a whole, so the "=" of "b=2" becomes %3D; variables are escaped
    // name by name and value by value, which leaves their own "=" and "&" in place. The query is
    // joined with "&" when the path already has a "?", and with "?" otherwise. Without data the
    // target stays as it was.
    const struct {
        const char* path;
        std::function<void(FlRequest&)> data;
        const char* target;
    } cases[] = {
        {"/q?a=1", [](FlRequest& r) { r.data.text = FLString("b=2"); }, "/q?a=1&b%3D2"},
        {"/q",
         [](FlRequest& r) {
             auto variables = flcore::fl_make_shared<fl::flash::net::FLURLVariables_impl>();
             (*variables)[fl::FLObjectKey("x")] = FLString("1 2");
             (*variables)[fl::FLObjectKey("y")] = FLString("&");
             r.data.setVariables(variables);
         },
         "/q?x=1%202&y=%26"},
        {"/q",
         [](FlRequest& r) {
             // Bytes take the same path as text: the three bytes "a b" become "a%20b", with %20
             // and not "+" for the space.
             auto bytes = flcore::fl_make_shared<fl::flash::utils::FLByteArray_impl>();
             bytes->writeRawBytes("a b", 3);
             r.data.setBytes(bytes);
         },
         "/q?a%20b"},
        {"/q", [](FlRequest&) {}, "/q"},
    };
    for (const auto& c : cases) {
        FlRecordedLoader loader;
        loader.load(server.url(c.path), "text", [&](FlRequest& r) {
            c.data(r);
            r.useCache = false;
        });
        ASSERT_TRUE(run.runUntilRetired());
        EXPECT_EQ(loader.milestones(),
                  (std::vector<std::string>{"open", "HttpResponseStatus", "HttpStatus", "complete"}));
        // The server is shared by the rows and its list keeps growing, so back() is the request of
        // the current row.
        const std::vector<HttpTestRequest> requests = server.requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().method, "GET");
        EXPECT_EQ(requests.back().target, c.target);
        EXPECT_EQ(requests.back().header("Pragma"), "no-cache");
        EXPECT_EQ(loader.loader->data.text.text(), "ok");
    }
}

TEST(FlHttp, PostSendsItsTextAndHeaderLines)
{
    HttpTestServer server([](const HttpTestRequest&) { return reply(200, "posted"); });
    FlLoaderRun run;
    FlRecordedLoader post;
    post.load(server.url("/p"), "text", [](FlRequest& r) {
        r.method = FLString("POST");
        r.data.text = FLString("a=1&b=2");
        r.userAgent = FLString("mirel-test");
        r.requestHeaders = flcore::fl_make_shared<FlLoader::HeaderList>();
        r.requestHeaders->push(
            flcore::fl_make_shared<fl::flash::net::FLURLRequestHeader_impl>(FLString("X-One"), FLString("1")));
    });
    // A POST without data goes out as a GET.
    FlRecordedLoader empty;
    empty.load(server.url("/e"), "text", [](FlRequest& r) { r.method = FLString("POST"); });
    ASSERT_TRUE(run.runUntilRetired());
    std::vector<HttpTestRequest> requests = server.requests();
    // Two loads make two requests: neither is preceded by a HEAD, unlike the default GET in
    // TwoTransfersEventOrder.
    ASSERT_EQ(requests.size(), 2u);
    // Both loads are in flight together, so their arrival order is not fixed; sorting by target
    // puts "/e" at index 0 and "/p" at index 1.
    std::sort(requests.begin(), requests.end(), [](const auto& a, const auto& b) { return a.target < b.target; });
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/e");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].target, "/p");
    // The body goes out unescaped, unlike text put into a query, hence the length of 7 below.
    EXPECT_EQ(requests[1].body, "a=1&b=2");
    EXPECT_EQ(requests[1].header("Content-Length"), "7");
    EXPECT_EQ(requests[1].header("Accept"), kAcceptLine);
    EXPECT_EQ(requests[1].header("Pragma"), "no-cache");
    EXPECT_EQ(requests[1].header("X-One"), "1");
    EXPECT_EQ(requests[1].header("User-Agent"), "mirel-test");
    EXPECT_EQ(post.loader->data.text.text(), "posted");
}

TEST(FlHttp, TwoTransfersEventOrder)
{
    const std::string body(6000, 'b');
    HttpTestServer server([&](const HttpTestRequest&) {
        // The blanks before "text/plain" must be gone when the header is read back, and "X-Empty"
        // must survive with an empty value.
        HttpTestResponse response =
            reply(200, body, {{"Content-Type", "   text/plain"}, {"Cache-Control", "No-Cache"}, {"X-Empty", ""}});
        // 6000 bytes in pieces of 2000, with 20 ms between them, leave time for frames to run
        // while the body is still arriving.
        response.trickleBytes = 2000;
        response.trickleInterval = std::chrono::milliseconds(20);
        return response;
    });
    FlLoaderRun run;
    FlRecordedLoader loader;
    loader.load(server.url("/two"), "text");
    ASSERT_TRUE(run.runUntilRetired());
    EXPECT_EQ(loader.milestones(), (std::vector<std::string>{"open", "HttpResponseStatus", "HttpStatus", "complete"}));
    // Progress only between the response status and the end.
    const std::vector<std::string>& events = loader.events();
    const auto firstProgress = std::find(events.begin(), events.end(), "progress");
    // "open" and "HttpResponseStatus" hold indexes 0 and 1, so a first "progress" must come at 2
    // or later. There may be none at all, as that depends on how frames fall against the arriving
    // data.
    if (firstProgress != events.end()) EXPECT_GT(firstProgress - events.begin(), 1);
    // Each "progress" carries a count that moved, never past the body.
    const std::vector<fl::FLNumber>& counts = loader.heard->progressLoaded;
    // With greater_equal, adjacent_find stops at the first count that is not below its successor.
    // Finding none means the counts rise strictly: 2000, 4000 passes, while 2000, 2000 fails. The
    // last count is then also the largest, so the next check needs to look at that one alone.
    EXPECT_TRUE(std::adjacent_find(counts.begin(), counts.end(), std::greater_equal<>()) == counts.end());
    if (!counts.empty()) EXPECT_LE(counts.back(), static_cast<fl::FLNumber>(body.size()));
    const std::vector<HttpTestRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "HEAD");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[0].header("Pragma"), "");
    const FlLoader& done = *loader.loader;
    EXPECT_EQ(done.data.text.text(), body);
    EXPECT_EQ(done.status, 200);
    EXPECT_EQ(done.bytesTotal, body.size());
    EXPECT_EQ(done.bytesLoaded(), body.size());
    EXPECT_EQ(done.bytesLoadedMirror(), static_cast<std::int32_t>(body.size()));
    EXPECT_TRUE(done.noCache());
    EXPECT_EQ(headerValue(done, "Content-Type"), "text/plain");
    EXPECT_EQ(headerValue(done, "X-Empty"), "");
    EXPECT_EQ(done.contentType.text(), "text/plain");
    EXPECT_EQ(done.responseURL.text(), server.url("/two"));
    // The handler sends no Last-Modified, and -1 is the value that marks its absence.
    EXPECT_EQ(done.lastModified, -1);
    // Two transfers ran, yet one "HttpResponseStatus" is heard: the HEAD and the GET count as a
    // single load to listeners.
    ASSERT_EQ(loader.heard->responseStatuses.size(), 1u);
    EXPECT_EQ(loader.heard->responseStatuses[0]->status, 200);
    EXPECT_EQ(loader.heard->responseStatuses[0]->responseHeaders, done.responseHeaders);
}

// "Expect: 100-continue" lets a server send an interim 100 response before the final one. Such a
// response must not raise events or leave its status or headers behind, so exactly one response
// status, the 200, is expected.
TEST(FlHttp, InterimContinueIgnored)
{
    HttpTestServer server([](const HttpTestRequest&) { return reply(200, "done", {{"X-Final", "yes"}}); });
    FlLoaderRun run;
    FlRecordedLoader loader;
    loader.load(server.url("/c"), "text", [](FlRequest& r) {
        r.method = FLString("POST");
        r.data.text = FLString("payload");
        r.requestHeaders = flcore::fl_make_shared<FlLoader::HeaderList>();
        r.requestHeaders->push(flcore::fl_make_shared<fl::flash::net::FLURLRequestHeader_impl>(
            FLString("Expect"), FLString("100-continue")));
    });
    ASSERT_TRUE(run.runUntilRetired());
    EXPECT_EQ(loader.milestones(), (std::vector<std::string>{"open", "HttpResponseStatus", "HttpStatus", "complete"}));
    ASSERT_EQ(loader.heard->responseStatuses.size(), 1u);
    EXPECT_EQ(loader.heard->responseStatuses[0]->status, 200);
    EXPECT_EQ(headerValue(*loader.loader, "X-Final"), "yes");
    EXPECT_EQ(loader.loader->data.text.text(), "done");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, "payload");
}

TEST(FlHttp, StatusesChunksAndFailures)
{
    HttpTestServer server([](const HttpTestRequest& request) {
        if (request.target == "/missing") return reply(404, "gone");
        // 3000 bytes in chunks of 1000 make three chunks for "/chunked". "/stall" holds back for
        // 1000 ms against a timeout of 200 ms, a wide margin that lets the timeout strike first.
        HttpTestResponse response = reply(200, std::string(3000, 'c'));
        if (request.target == "/stall") response.stall = std::chrono::milliseconds(1000);
        response.chunked = request.target == "/chunked";
        response.chunkSize = 1000;
        return response;
    });
    FlLoaderRun run;
    const std::vector<std::string> succeeded = {"open", "HttpResponseStatus", "HttpStatus", "complete"};
    // A 404 completes normally unless failOnError is set, and its total of 4 is the length of
    // "gone". With failOnError the status is still recorded, but the total stays 0 and
    // "HttpStatus" is not sent. The HEAD row has no body to count, so its 3000 comes from the
    // response headers. Codes 22 and 28 are curl's results for an HTTP error status and for a
    // timeout.
    const struct {
        const char* path;
        const char* method;
        bool failOnError;
        std::int64_t timeoutMs;
        std::vector<std::string> events;
        std::int32_t status;
        std::uint32_t bytesTotal;
        const char* traced;
    } cases[] = {
        {"/missing", "GET", false, 0, succeeded, 404, 4, nullptr},
        // The status and its headers arrive before curl fails the transfer.
        {"/missing", "GET", true, 0, {"open", "HttpResponseStatus", "ioError"}, 404, 0, " -> error(22): "},
        {"/chunked", "POST", false, 0, succeeded, 200, 3000, nullptr},
        {"/head", "HEAD", false, 0, succeeded, 200, 3000, nullptr},
        {"/stall", "GET", false, 200, {"ioError"}, 0, 0, " -> error(28): "},
    };
    for (const auto& c : cases) {
        FlRecordedLoader loader;
        // Both settings belong to the loader and not to the request, and are set before load()
        // starts the transfer.
        loader.loader->failOnError = c.failOnError;
        loader.loader->timeoutMs = c.timeoutMs;
        loader.load(server.url(c.path), "text", [&](FlRequest& r) {
            r.method = FLString(c.method);
            r.useCache = false;
        });
        ASSERT_TRUE(run.runUntilRetired());
        EXPECT_EQ(loader.milestones(), c.events) << c.path << " " << c.method;
        EXPECT_EQ(loader.loader->status, c.status) << c.path;
        EXPECT_EQ(loader.loader->bytesTotal, c.bytesTotal) << c.path;
        if (c.traced != nullptr) {
            // The log spans all rows of this run. The two expected prefixes differ in their code,
            // so a line left by an earlier row cannot satisfy a later one.
            const std::vector<std::string> lines = run.traced();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.rfind(c.traced, 0) == 0;
            })) << c.traced;
        }
    }
}

TEST(FlHttp, UntrustedTlsIsSecurityError)
{
    const HttpTestCertificate certificate;
    HttpTestServerOptions tls;
    // The options keep a pointer, so the certificate is declared before the server and outlives
    // it.
    tls.certificate = &certificate;
    HttpTestServer server([](const HttpTestRequest&) { return reply(200, "secure"); }, tls);
    // No authority is passed here, so the server's certificate is not in the CA bundle and
    // verification fails.
    FlLoaderRun run;
    FlRecordedLoader loader;
    loader.load(server.url("/s"), "text", [](FlRequest& r) { r.useCache = false; });
    ASSERT_TRUE(run.runUntilRetired());
    // The full event list is compared, not the milestones, so a stray "progress" would fail too.
    // The handshake fails before any response exists, hence no "open" and no status.
    EXPECT_EQ(loader.events(), std::vector<std::string>{"securityError"});
    EXPECT_TRUE(loader.loader->data.text.isNull());
    const std::vector<std::string> lines = run.traced();
    // Result 60 is curl's failed peer verification. isTlsResult() lists it, and the load ends in
    // "securityError" where other failures give "ioError".
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind(" -> error(60): ", 0) == 0; }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("           ", 0) == 0; }));
}

// The loader trusts what the transport trusts: the data path's bundle.
TEST(FlHttp, TrustsTheDataPathAuthority)
{
    const HttpTestCertificate certificate;
    HttpTestServerOptions tls;
    tls.certificate = &certificate;
    HttpTestServer server([](const HttpTestRequest&) { return reply(200, "secure"); }, tls);
    // The certificate must be handed to the constructor, which writes the bundle before it starts
    // the network; the network looks for it at that point.
    FlLoaderRun run(&certificate);
    FlRecordedLoader loader;
    loader.load(server.url("/s"), "text", [](FlRequest& r) { r.useCache = false; });
    ASSERT_TRUE(run.runUntilRetired());
    EXPECT_EQ(loader.milestones(), (std::vector<std::string>{"open", "HttpResponseStatus", "HttpStatus", "complete"}));
    EXPECT_EQ(loader.loader->data.text.text(), "secure");
}

// A body past the loader's bound fails the write and ends the load with
// "ioError", with no more than the bound kept; one at the bound completes.
TEST(FlHttp, BodyPastTheBoundIsIoError)
{
    constexpr std::size_t kBound = 256 * 1024;
    HttpTestServer server([](const HttpTestRequest& request) {
        HttpTestResponse response = reply(200, std::string(64 * 1024, 'b'));
        response.chunked = true;
        // Repeating the 64 KiB body 16 times gives 1 MiB, four times the bound, and 4 times gives
        // 256 KiB, exactly the bound. The second case would catch a comparison that is off by one.
        response.repeat = request.target == "/long" ? 16 : 4;
        return response;
    });
    // The default bound is larger than kBound, so the assignment in the loop really lowers it.
    EXPECT_GT(flcore::fl_make_shared<FlLoader>()->maxBodyBytes, kBound) << "a load has a bound of its own";
    FlLoaderRun run;
    for (const auto& [path, last] : {std::pair{"/long", "ioError"}, std::pair{"/fits", "complete"}}) {
        SCOPED_TRACE(path);
        FlRecordedLoader loader;
        loader.loader->maxBodyBytes = kBound;
        loader.load(server.url(path), "binary", [](FlRequest& r) { r.useCache = false; });
        ASSERT_TRUE(run.runUntilRetired());
        EXPECT_EQ(loader.milestones().back(), last);
        EXPECT_LE(loader.loader->bytesLoaded(), kBound);
    }
}

TEST(FlHttp, TlsResultCodes)
{
    // These are curl result numbers. The loop checks codes 0 to 99 in both directions, so 60 must
    // be accepted and 28 refused, and a code added to isTlsResult() within that range has to be
    // added here as well.
    const std::vector<std::int32_t> tls = {35, 53, 54, 58, 59, 60, 64, 66, 77, 80, 82, 83, 90, 91};
    for (std::int32_t code = 0; code < 100; ++code) {
        const bool listed = std::find(tls.begin(), tls.end(), code) != tls.end();
        EXPECT_EQ(FlLoader::isTlsResult(code), listed) << code;
    }
}

TEST(FlHttp, HeaderLinesRead)
{
    using Kind = FlLoader::HeaderLine::Kind;
    // A line splits at its first colon, so "A:b:c " gives the name "A" and the value "b:c ", with
    // the trailing blank kept. Blanks and tabs before the value are dropped. A status line has no
    // colon and ": value" has no name, so both are ignored, while "Name:" is a header with an
    // empty value. The second row passes its length of 3 because the string would otherwise end
    // before the NUL.
    const struct {
        std::string raw;
        Kind kind;
        const char* name;
        const char* value;
    } cases[] = {
        {"\r\n", Kind::End, "", ""},
        {std::string("\r\n\0", 3), Kind::End, "", ""},
        {"HTTP/1.1 200 OK\r\n", Kind::Ignored, "", ""},
        {": value\r\n", Kind::Ignored, "", ""},
        {"Name:\r\n", Kind::Header, "Name", ""},
        {"Content-Type: \t  text/html\r\n", Kind::Header, "Content-Type", "text/html"},
        {"A:b:c \r\n", Kind::Header, "A", "b:c "},
    };
    for (const auto& c : cases) {
        const FlLoader::HeaderLine line = FlLoader::readHeaderLine(c.raw);
        EXPECT_EQ(line.kind, c.kind) << c.raw;
        EXPECT_EQ(line.name, c.name) << c.raw;
        EXPECT_EQ(line.value, c.value) << c.raw;
    }
}

} // namespace
} // namespace dravel::test
