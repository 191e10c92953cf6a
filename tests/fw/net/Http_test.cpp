/*
 * Runs Http requests against local plain and TLS test servers and checks what the caller sees: the
 * result code, status, headers, body and log. A request is set up through its public fields,
 * perform blocks until the transfer ends, and getResultCode then reduces the status, the transfer
 * result and the cancel state to one number. The network start-up reads the certificate bundle, so
 * a test that needs one writes or mounts it before starting its NetworkScope. Timeouts are
 * provoked by servers that stall or trickle for far longer than the client's shortened limits.
 */
#include "dravel/fw/net/Http.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <optional>
#include <thread>
#include <zlib.h>

#include "CapturingSink.h"
#include "HttpTestCertificate.h"
#include "HttpTestServer.h"
#include "NetworkScope.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/PackRegistry.h"
#include "fw/frame/WebRequests.h"
#include "fw/kuv/KuvRequests.h"
#include "../util/pack/PackTestSupport.h"

namespace dravel::test::net {
namespace {

using fw::net::Http;
using Log = Http::RequestLogType;

// Made once on first use and kept until the process ends, since the server options hold only a
// pointer to it.
const HttpTestCertificate& certificate()
{
    static const HttpTestCertificate made;
    return made;
}

HttpTestResponse answer(int status, std::string body = "", HttpTestResponse::Headers headers = {})
{
    HttpTestResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers = std::move(headers);
    return response;
}

std::string gzipped(const std::string& plain)
{
    z_stream stream{};
    // Adding 16 to the 15 window bits makes zlib write a gzip wrapper instead of its own. The
    // output is sized by deflateBound, so a single deflate call with Z_FINISH can take all the
    // input, and the string is then cut to the bytes written.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string packed(deflateBound(&stream, uLong(plain.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// Records each header block's end as the request's hooks see it.
class BlockRecorder : public Http {
public:
    // Runs once per header block, so a followed redirect leaves one entry for the redirect and one
    // for the final answer, each with the status at that moment.
    void onHeaders(const Headers& headers) override { blocks.emplace_back(status_, headers.size()); }
    std::vector<std::pair<int, std::size_t>> blocks;
};

TEST(Http, RangeHeaderForms)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest&) { return answer(200, "x"); });
    struct Case {
        std::uint64_t start;
        std::uint64_t end;
        const char* range;
    };
    // An end of 0 means an open range, so 100 and 0 give "bytes=100-". A start of 0 sends no Range
    // header at all, even with an end of 50.
    for (const Case& c : {Case{100, 0, "bytes=100-"}, Case{100, 199, "bytes=100-199"}, Case{0, 50, ""}}) {
        Http http;
        http.url_ = server.url("/r");
        http.rangeStart_ = c.start;
        http.rangeEnd_ = c.end;
        http.addHeader("X-Mark", "1");
        EXPECT_EQ(http.perform(Log::None), 0);
        const HttpTestRequest request = server.requests().back();
        EXPECT_EQ(request.header("Range"), c.range);
        EXPECT_EQ(request.header("X-Mark"), "1");
    }
}

// Status rows come before the library's result; a cancel wins over both.
TEST(Http, StatusRowsWin)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest& request) {
        if (request.target == "/moved") {
            return answer(302, "", {{"Location", "/s/200"}});
        }
        // Cutting the three characters of "/s/" leaves the status to answer with, so "/s/404"
        // answers 404.
        return answer(std::stoi(request.target.substr(3)), "body");
    });
    // A status with a row of its own maps to -20000 minus itself, as 404 and 503 do. 418 and 505
    // have none and fall to the general codes of their class, -20499 and -20599. The redirect ends
    // at "/s/200" and counts as success.
    const std::pair<const char*, int> served[] = {
        {"/s/404", -20404}, {"/s/418", -20499}, {"/s/505", -20599}, {"/s/503", -20503}, {"/moved", 0}};
    for (const auto& [path, expected] : served) {
        Http http;
        http.url_ = server.url(path);
        http.perform(Log::None);
        EXPECT_EQ(http.getResultCode(), expected) << path;
    }

    struct Row {
        int status;
        int transfer;
        bool reached;
        bool cancelled;
        int result;
    };
    // With status 401 the result is -20401, while transfer result 22 alone would give -29999.
    // Status 200 has no row, so transfer result 5 decides. A timeout, 28, gives -20008 once the
    // server was reached and -20002 before that. In the last row the cancel overrides both 404 and
    // 42.
    const Row rows[] = {
        {401, 22, true, false, -20401}, {200, 5, false, false, -20004}, {0, 6, false, false, -20003},
        {0, 7, false, false, -20005},   {0, 28, true, false, -20008},   {0, 28, false, false, -20002},
        {0, 60, true, false, -20006},   {0, 77, false, false, -20006},  {0, 91, true, false, -20007},
        {0, 22, true, false, -29999},   {0, -1, false, false, -29999},  {404, 42, true, true, -20001},
    };
    // No transfer runs here. One object serves all rows because each row sets all four fields that
    // are varied, so nothing carries over.
    Http http;
    for (const Row& row : rows) {
        http.status_ = row.status;
        http.transferResult_ = row.transfer;
        http.reachedServer_ = row.reached;
        http.cancelRequested_ = row.cancelled;
        EXPECT_EQ(http.getResultCode(), row.result) << row.status << " " << row.transfer;
    }
}

TEST(Http, TimeoutBeforeAndAfterHandshake)
{
    NetworkScope scope;
    certificate().writeCaBundle(scope.dataPath());
    scope.start();
    HttpTestServerOptions silent;
    silent.certificate = &certificate();
    // The server accepts the connection but holds back its handshake for much longer than the
    // client's 300 ms, so the time runs out while connecting.
    silent.stallBeforeHandshake = std::chrono::seconds(10);
    HttpTestServer beforeHandshake([](const HttpTestRequest&) { return answer(200); }, silent);
    Http early;
    early.url_ = beforeHandshake.url("/");
    early.connectTimeoutMs_ = 300;
    EXPECT_EQ(early.perform(Log::None), CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(early.getResultCode(), -20002);

    HttpTestServerOptions tls;
    tls.certificate = &certificate();
    HttpTestServer afterHandshake(
        [](const HttpTestRequest&) {
            // This time the handshake completes and only the answer is held back, so the low-speed
            // limit ends the transfer instead of the connect limit.
            HttpTestResponse response = answer(200, "late");
            response.stall = std::chrono::seconds(10);
            return response;
        },
        tls);
    Http late;
    late.url_ = afterHandshake.url("/");
    late.lowSpeedTimeMs_ = 1; // whole seconds: 1 s
    EXPECT_EQ(late.perform(Log::None), CURLE_OPERATION_TIMEDOUT);
    EXPECT_TRUE(late.reachedServer_);
    EXPECT_EQ(late.getResultCode(), -20008);
}

// A cancel from another thread ends the transfer at its next progress call.
TEST(Http, CancelFromOtherThread)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest&) {
        // 4096 bytes in pieces of 16 make 256 pieces, 20 ms apart, or about five seconds. A cancel
        // after the first piece therefore lands long before the end.
        HttpTestResponse response = answer(200, std::string(4096, 'c'));
        response.trickleBytes = 16;
        response.trickleInterval = std::chrono::milliseconds(20);
        return response;
    });
    class FirstBytes : public Http {
    public:
        void onProgress(std::int64_t, std::int64_t downloaded, std::int64_t, std::int64_t) override
        {
            // Progress is reported many times, but a promise can be fulfilled only once and throws
            // on a second try, hence the flag.
            if (downloaded > 0 && !told_) {
                told_ = true;
                arrived.set_value();
            }
        }
        std::promise<void> arrived;

    private:
        bool told_ = false;
    } http;
    http.url_ = server.url("/slow");
    // The future is taken before the thread starts, since the thread waits on it by reference.
    std::future<void> arrived = http.arrived.get_future();
    std::thread canceller([&] {
        // Waiting for the first bytes makes this a cancel in mid-transfer. The time limit lets the
        // thread finish, and the join below return, even if nothing arrives.
        if (arrived.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
            http.cancelRequested_ = true;
        }
    });
    const std::int32_t result = http.perform(Log::None);
    canceller.join();
    EXPECT_EQ(result, CURLE_ABORTED_BY_CALLBACK);
    EXPECT_EQ(http.getResultCode(), -20001);
    EXPECT_LT(http.body_.size(), 4096u);
    // The transfer has already ended when perform returns, so this wait has nothing left to wait
    // for.
    EXPECT_TRUE(http.waitUntilDone(std::chrono::milliseconds(100)));
}

TEST(Http, HeaderBlocksAndContentRange)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest& request) {
        if (request.target == "/first") {
            return answer(301, "", {{"Location", "/second"}});
        }
        // The headers cover the special forms: a value in mixed case, a quoted value that contains
        // a colon, and quotes inside a name.
        HttpTestResponse response = answer(206, std::string(100, 'r'),
                                           {{"Content-Range", "bytes 100-199/1000"},
                                            {"Accept-Ranges", "Bytes"},
                                            {"X-Quoted", "\"a: b\""},
                                            {"X-\"Odd\"", "v"}});
        response.reason = "Partial Content";
        return response;
    });
    BlockRecorder http;
    http.url_ = server.url("/first");
    ASSERT_EQ(http.perform(Log::None), 0);
    EXPECT_EQ(http.status_, 206);
    EXPECT_EQ(http.redirectCount_, 1);
    ASSERT_EQ(http.blocks.size(), 2u);
    EXPECT_EQ(http.blocks[0].first, 301);
    EXPECT_EQ(http.blocks[1].first, 206);
    // Headers are kept as a list of name and value pairs, so a lookup compares both.
    const auto has = [&](const std::string& name, const std::string& value) {
        return std::find(http.responseHeaders_.begin(), http.responseHeaders_.end(), std::pair(name, value)) !=
               http.responseHeaders_.end();
    };
    // A status line is stored as a name with an empty value, and the lines of both blocks stay in
    // the list. The redirect was given no reason text and is sent with "OK".
    EXPECT_TRUE(has("HTTP/1.1 301 OK", ""));
    EXPECT_TRUE(has("HTTP/1.1 206 Partial Content", ""));
    EXPECT_TRUE(has("content-length", "100"));
    EXPECT_TRUE(has("x-quoted", "\"a: b\""));
    // Ordinary names are stored in lower case. A name containing quotes is not split at the colon,
    // so the whole line is kept as the name, with its case unchanged.
    EXPECT_TRUE(has("X-\"Odd\": v", ""));
    EXPECT_EQ(http.contentLength_, 100u);
    EXPECT_EQ(http.contentRangeStart_, 100u);
    EXPECT_EQ(http.contentRangeEnd_, 199u);
    EXPECT_EQ(http.contentRangeTotal_, 1000u);
    EXPECT_EQ(http.acceptRanges_, "Bytes");
    // The header's text is kept as sent, but the flag compares case, so "Bytes" does not set it.
    EXPECT_FALSE(http.acceptRangesBytes_);
    EXPECT_EQ(http.body_.size(), 100u);

    // A server's length is believed only up to the cap; the body still grows.
    http.handle_ = fw::net::trans::TransUtil::createHandle();
    // This is 2^64 - 2, which still fits the 64-bit length field. The length is stored as
    // announced, while the memory reserved from it stays within kMaxBodyReserve.
    const std::string huge = "Content-Length: 18446744073709551614\r\n";
    http.listener_->onHeader(huge.data(), 1, huge.size());
    EXPECT_EQ(http.contentLength_, 18446744073709551614u);
    EXPECT_LE(http.body_.capacity(), Http::kMaxBodyReserve);
    http.handle_.reset();
}

// A body is refused in the write callback once it passes its limit, counted
// as it comes out of the decoder: an endless chunked answer, a length of
// 10^18, a small gzip answer that inflates past the limit and a limit of 0
// all end with the body no larger than the limit.
TEST(Http, BodyLimitRefusedInTheWriteCallback)
{
    NetworkScope scope;
    scope.start();
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // Read from a fresh request so that the sizes below follow the default if it changes.
    const std::uint64_t defaultLimit = Http().maxBodyBytes_;
    ASSERT_GT(defaultLimit, 0u);
    // Counted in MiB: a default of n MiB gives n + 16, so a body of that many blocks is sure to
    // pass the limit.
    const std::size_t beyondDefault = static_cast<std::size_t>(defaultLimit / kMiB) + 16;
    // A long run of zeros compresses to very little, so few bytes travel and only the decoded size
    // can trigger the refusal.
    const std::string bomb = gzipped(std::string(beyondDefault * kMiB, '\0'));
    HttpTestServer server([&](const HttpTestRequest& request) {
        HttpTestResponse response = answer(200, std::string(kMiB, 'b'));
        if (request.target == "/endless") {
            // The 1 MiB body is repeated in 64 KiB chunks with no total announced, so only
            // counting what arrives can stop it.
            response.chunked = true;
            response.chunkSize = 64 * 1024;
            response.repeat = beyondDefault;
        } else if (request.target == "/huge") {
            // The announced length alone is far beyond the limit, so the body is refused at its
            // first byte, although the server would close after less than 1 MiB.
            response.announcedLength = "1000000000000000000";
            response.closeAfterBodyBytes = kMiB - 1;
        } else if (request.target == "/bomb") {
            response.body = bomb;
            response.headers.emplace_back("Content-Encoding", "gzip");
        }
        return response;
    });
    struct Case {
        const char* path;
        std::optional<std::uint64_t> limit; // none: the default
        bool refused;
    };
    // The last two rows mark the boundary. A body of exactly 1 MiB passes a limit of 1 MiB, and a
    // limit one byte lower refuses it.
    const Case cases[] = {
        {"/endless", std::nullopt, true}, {"/huge", std::nullopt, true}, {"/bomb", std::nullopt, true},
        {"/announced-0", 0, true},        {"/at-limit", kMiB, false},    {"/below-limit", kMiB - 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Http http;
        http.url_ = server.url(c.path);
        http.maxBodyBytes_ = c.limit.value_or(defaultLimit);
        http.perform(Log::None);
        EXPECT_EQ(http.bodyRefused_, c.refused);
        // A refused body ends the transfer from within a callback and is reported under the same
        // code as a cancel.
        EXPECT_EQ(http.getResultCode(), c.refused ? Http::kCancelled : 0);
        EXPECT_LE(http.body_.size(), http.maxBodyBytes_);
        if (std::string(c.path) == "/huge" || http.maxBodyBytes_ == 0) {
            EXPECT_TRUE(http.body_.empty()) << "refused at the first byte";
        }
        if (!c.refused) {
            EXPECT_EQ(http.body_.size(), kMiB);
        }
    }
}

// A request that starts as https never follows a redirect to plain http,
// whatever kind it is; redirects within https, and within plain http, are
// still followed.
TEST(Http, HttpsNeverRedirectsToHttp)
{
    NetworkScope scope;
    certificate().writeCaBundle(scope.dataPath());
    scope.start();
    HttpTestServer plain([](const HttpTestRequest& request) {
        if (request.target == "/hop") {
            return answer(302, "", {{"Location", "/open"}});
        }
        return answer(200, "plain");
    });
    HttpTestServerOptions tls;
    tls.certificate = &certificate();
    // Declared before the secure server because its handler refers to this string for as long as
    // it answers.
    const std::string downgrade = plain.url("/open");
    HttpTestServer secure(
        [&downgrade](const HttpTestRequest& request) {
            if (request.target == "/to-http") {
                return answer(307, "", {{"Location", downgrade}});
            }
            if (request.target == "/to-https") {
                return answer(301, "", {{"Location", "/safe"}});
            }
            return answer(200, "secure");
        },
        tls);
    struct Case {
        std::string url;
        std::int32_t result;
        const char* body;
    };
    for (const Case& c : {Case{secure.url("/to-http"), Http::kTransferFailed, ""},
                          Case{secure.url("/to-https"), 0, "secure"}, Case{plain.url("/hop"), 0, "plain"}}) {
        SCOPED_TRACE(c.url);
        // The result alone would not show whether the plain server had been contacted, so its
        // connections are counted before and after.
        const int plainBefore = plain.connections();
        Http http;
        http.url_ = c.url;
        http.perform(Log::None);
        EXPECT_EQ(http.getResultCode(), c.result);
        EXPECT_EQ(std::string(http.body_.begin(), http.body_.end()), c.body);
        if (c.result != 0) {
            EXPECT_EQ(plain.connections(), plainBefore) << "the plain listener was never asked";
        }
    }
}

// Every kind of request has a deadline for the whole exchange, and the
// transfer keeps it: a server that trickles its answer cannot hold one. The
// kinds' own deadlines are checked present, then shortened for the test.
TEST(Http, DeadlinePerRequestKind)
{
    NetworkScope scope;
    certificate().writeCaBundle(scope.dataPath());
    scope.start();
    // At one byte every 25 ms the full answer would take 100 seconds. A deadline of 300 ms lets
    // through about a dozen bytes, and as data keeps arriving, a limit on silence would not end
    // the transfer.
    constexpr std::size_t kTrickled = 4000;
    HttpTestServerOptions tls;
    tls.certificate = &certificate();
    HttpTestServer server(
        [](const HttpTestRequest&) {
            HttpTestResponse response = answer(200, std::string(kTrickled, 't'));
            response.trickleBytes = 1;
            response.trickleInterval = std::chrono::milliseconds(25);
            return response;
        },
        tls);
    // Each request is held as an Http, but the subclasses are run through methods of their own.
    // The function stored beside it casts back to the matching type, so the two must be added as a
    // pair.
    struct Kind {
        const char* name;
        std::unique_ptr<Http> request;
        std::function<void(Http&)> perform;
    };
    std::vector<Kind> kinds;
    kinds.push_back({"plain", std::make_unique<Http>(), [](Http& http) { http.perform(Log::None); }});
    kinds.push_back({"live service", std::make_unique<fw::kuv::get_api>(server.url("/api"), true, "token"),
                     [](Http& http) { static_cast<fw::kuv::KuvRequest&>(http).run(); }});
    kinds.push_back({"maker-id page", std::make_unique<fw::frame::WebGet>(),
                     [](Http& http) { static_cast<fw::frame::WebGet&>(http).perform(); }});
    for (Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Http& http = *kind.request;
        // The kind's own deadline must be checked before the next line replaces it.
        EXPECT_GT(http.deadlineMs_, 0);
        http.deadlineMs_ = 300;
        http.url_ = server.url("/slow");
        kind.perform(http);
        EXPECT_EQ(http.transferResult_, CURLE_OPERATION_TIMEDOUT);
        EXPECT_EQ(http.getResultCode(), Http::kTimedOutAtServer);
        EXPECT_LT(http.body_.size(), kTrickled);
    }
}

TEST(Http, RedirectLoopEnds)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest&) { return answer(302, "", {{"Location", "/loop"}}); });
    Http http;
    http.url_ = server.url("/loop");
    EXPECT_EQ(http.perform(Log::None), CURLE_TOO_MANY_REDIRECTS);
    // Thirty redirects are followed and the next one is refused. With the first request that makes
    // 31 requests at the server.
    EXPECT_EQ(http.redirectCount_, 30);
    EXPECT_EQ(server.requests().size(), 31u);
}

// Web logins post passwords: the log shows the request, never the secrets.
TEST(Http, FullLogRedactsPassword)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest&) { return answer(403); });
    Http http;
    http.url_ = server.url("/login");
    // The body is 25 bytes long: 8 for "user=mia", 1 for "&", 9 for "password=" and 7 for the
    // value. The log keeps this full count even though it masks the value.
    http.appendPostData("user=mia&password=hunter2");
    http.authType_ = 1;
    http.userName_ = "mia";
    http.password_ = "opensesame";
    CapturingSink log;
    http.perform(Log::Full);
    EXPECT_EQ(http.getResultCode(), -20403);
    // Masking applies to the log only: the server still receives the whole body and an
    // Authorization header.
    EXPECT_EQ(server.requests().at(0).body, "user=mia&password=hunter2");
    EXPECT_FALSE(server.requests().at(0).header("Authorization").empty());
    EXPECT_TRUE(log.contains("  - post data: (25 bytes)user=mia&password=***"));
    // The log names curl's error 22, which it gives for an HTTP error status, while the result
    // code above comes from the status 403.
    EXPECT_TRUE(log.contains("[ERROR] Curl error(22)"));
    EXPECT_FALSE(log.contains("hunter2"));
    EXPECT_FALSE(log.contains("opensesame"));

    // With nothing to mask, the two forms differ only in the body: Full prints it after the size
    // and Summary stops at the size.
    http.postData_.assign({'a', 'b', 'c'});
    EXPECT_EQ(http.logRequest(Log::Full),
              "[Http request]\n  - url: \"" + http.url_ + "\"\n  - post data: (3 bytes)abc\n");
    EXPECT_EQ(http.logRequest(Log::Summary),
              "[Http request]\n  - url: \"" + http.url_ + "\"\n  - post data: (3 bytes)\n");
    // Earlier texts are dropped first, so an empty log shows that None writes nothing.
    log.clear();
    http.onRequestLog(Log::None);
    EXPECT_TRUE(log.texts().empty());
}

TEST(Http, VerifiesPeerAgainstTheBundle)
{
    HttpTestServerOptions tls;
    tls.certificate = &certificate();
    HttpTestServer server([](const HttpTestRequest&) { return answer(200, "secure"); }, tls);
    for (const bool withBundle : {true, false}) {
        // A new scope for each pass starts the manager again with its own data folder, so the
        // second pass does not see the bundle of the first.
        NetworkScope scope;
        if (withBundle) {
            certificate().writeCaBundle(scope.dataPath());
        }
        scope.start();
        Http http;
        // Dropping the five letters of "https" leaves "://" and the rest, so the scheme goes out
        // in capitals and must still be taken as TLS.
        http.url_ = "HTTPS" + server.url("/").substr(5);
        http.perform(Log::None);
        EXPECT_EQ(http.getResultCode(), withBundle ? 0 : -20006);
        EXPECT_EQ(std::string(http.body_.begin(), http.body_.end()), withBundle ? "secure" : "");
    }
}

// A bundle that lives only in a mounted pack reaches the TLS library as its
// bytes.
TEST(Http, VerifiesAgainstAPackedBundle)
{
    HttpTestServerOptions tls;
    tls.certificate = &certificate();
    HttpTestServer server([](const HttpTestRequest&) { return answer(200, "packed"); }, tls);
    NetworkScope scope;
    ensurePackTableMixed();
    TempDir folder;
    // The entry's path inside the pack matches the place below the data folder where a loose
    // bundle would lie. The data folder is registered as a shared path so that the lookup can
    // reach the pack.
    const std::string pack = makePack(folder, "src", {{"root/ssl/cacert.pem", certificate().caPem()}}, "ssl.pack");
    fw::util::addFileUtilPackSharedPath(scope.dataPath());
    fw::util::FileUtil::addPackFile(pack, nullptr, false);
    // The pack has to be mounted by now, because the bundle is looked for at start-up.
    scope.start();
    // There is no file on disk to name, so the path stays empty and the certificate text itself is
    // held instead.
    EXPECT_EQ(fw::net::CurlManager::getCaFile(), "");
    EXPECT_EQ(fw::net::CurlManager::getCaBlob(), certificate().caPem());
    Http http;
    http.url_ = server.url("/");
    http.perform(Log::None);
    EXPECT_EQ(http.getResultCode(), 0);
    EXPECT_EQ(std::string(http.body_.begin(), http.body_.end()), "packed");
    // Pack entries are registered statically, so this one is removed before its temporary folder
    // goes away.
    fw::util::FileUtil::removePackFileEntry(pack);
}

TEST(Http, UploadsPostDataThenFile)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest&) { return answer(201, "stored"); });
    TempDir folder;
    Http http;
    http.url_ = server.url("/up");
    http.uploadFromFile_ = 1;
    http.uploadFilePath_ = folder.file("missing.bin");
    // A file that cannot be opened fails the request before anything is sent, which is why the
    // later upload is the server's first request. The status stays unset, so the result is the
    // general failure code.
    EXPECT_EQ(http.perform(Log::None), -1);
    EXPECT_EQ(http.errorText_, "Can not open upload-file: \"" + http.uploadFilePath_ + "\"");
    EXPECT_EQ(http.getResultCode(), -29999);
    // A request that failed this early still counts as done, so a zero wait succeeds.
    EXPECT_TRUE(http.waitUntilDone(std::chrono::milliseconds(0)));

    // The same request is used again after its failure, this time with a file that exists.
    http.uploadFilePath_ = folder.write("part.bin", "-tail");
    http.appendPostData("head");
    EXPECT_EQ(http.perform(Log::None), 0);
    EXPECT_EQ(http.status_, 201);
    // The post data goes out first and the file's bytes follow directly, with nothing between
    // them.
    EXPECT_EQ(server.requests().at(0).body, "head-tail");
}

} // namespace
} // namespace dravel::test::net
