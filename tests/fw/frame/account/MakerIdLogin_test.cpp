// The maker-ID form login: the page readers over small pages, the cookie and
// the form body, the site's address, and whole runs against the loopback
// maker-ID site with the login dialog answered from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../../menu/RecordingMenuHost.h"
#include "CapturingSink.h"
#include "FakeAccountHost.h"
#include "HttpTestCertificate.h"
#include "HttpTestServer.h"
#include "MakerIdSite.h"
#include "TempDir.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/net/Http.h"
#include "dravel/fw/util/EnginePaths.h"
#include "fw/frame/MakerIdPage.h"
#include "fw/frame/TolvanIdLoginUtil.h"

namespace dravel::fw::frame {
namespace {

using menu::MenuApi;
using Login = ExternalAccountManager::TolvanIdLoginUtil;

// For the form token the last usable value wins: "first" gives way to "second", and the empty
// value on the final line does not erase it. Both tokens may stand on one line, each read from its
// own tag.
TEST(MakerIdLogin, LaterTokenLineWins)
{
    LoginPageTokens tokens;
    readLoginPage(
        "<meta name=\"csrf-token\" content=\"C0\">\n"
        "<input type=\"hidden\" name=\"_token\" value=\"first\">\n"
        "<input name=\"email\" value=\"e\">\n"
        "<input name=\"_token\" value=\"second\"><meta name=\"csrf-token\" content=\"C1\">\n"
        "<input name=\"_token\" value=\"\">",
        tokens);
    EXPECT_EQ(tokens.formToken, "second");
    EXPECT_EQ(tokens.csrfToken, "C1");
    // A page without either keeps what the utility held.
    readLoginPage("<p>nothing</p>", tokens);
    EXPECT_EQ(tokens.formToken, "second");
}

TEST(MakerIdLogin, NonWordTokenNotTaken)
{
    struct Case {
        const char* line;
        const char* token;
    };
    // A value is taken whole or not at all, and just when it consists of ASCII letters, digits and
    // underscores: "ab-9" gives nothing, not "ab". It ends at the next double quote, so a"b gives
    // "a". Single quotes, or text outside an input tag, do not match.
    for (const Case& c :
         {Case{"<input name=\"_token\" value=\"ab_9\">", "ab_9"}, Case{"<input name=\"_token\" value=\"ab-9\">", ""},
          Case{"<input name=\"_token\" value=\"a b\">", ""}, Case{"<input name=\"_token\" value=\"a\"b\">", "a"},
          Case{"<input name=\"_token\" value='ab'>", ""}, Case{"name=\"_token\" value=\"ab\"", ""},
          Case{"<input name=\"_token\" value=\"\xE3\x81\x82\">", ""}}) {
        LoginPageTokens tokens;
        readLoginPage(c.line, tokens);
        EXPECT_EQ(tokens.formToken, c.token) << c.line;
    }
    // The login token obeys the same rule, so the dot rejects "a.b".
    EXPECT_EQ(readLoginToken("<input name=\"token_login\" value=\"a.b\">\n"), "");
}

TEST(MakerIdLogin, LoginTokenFromFirstMatchingInput)
{
    struct Case {
        const char* body;
        const char* token;
    };
    // Unlike the form token, the first match wins here, so T1 beats T2. An empty value is no match
    // and the search moves on to the next line.
    for (const Case& c :
         {Case{"<input id=\"token_login\" name=\"token_login\" value=\"T1\">\n"
               "<input name=\"token_login\" value=\"T2\">",
               "T1"},
          Case{"<input name=\"token_login\" value=\"\">\n<input name=\"token_login\" value=\"T2\">", "T2"},
          Case{"<input name=\"token\" value=\"T1\">", ""}, Case{"token_login value=\"T1\"", ""}, Case{"", ""}}) {
        EXPECT_EQ(readLoginToken(c.body), c.token) << c.body;
    }
}

TEST(MakerIdLogin, SessionCookieKeptWholeAndMaskedInTheLog)
{
    // The threshold is lowered and the sink installed before the first call, so that the debug
    // lines about the cookie are captured and can be checked for the masked value.
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    test::CapturingSink log;
    // The cookie is found by its name at the start of the header, not by the name appearing as
    // another cookie's value. The attributes after the value are kept in the result.
    EXPECT_EQ(findSessionCookie({{"set-cookie", "a=1"},
                                 {"content-type", "text/html"},
                                 {"set-cookie", "tolvan_session=S1; path=/; HttpOnly"},
                                 {"set-cookie", "x=tolvan_session"}}),
              "tolvan_session=S1; path=/; HttpOnly");
    // Neither a matching value under another name nor a header without an equals sign yields a
    // cookie.
    EXPECT_EQ(findSessionCookie({{"set-cookie", "other=tolvan_session"}, {"set-cookie", "broken"}}), "");
    EXPECT_TRUE(log.contains("[cookie tolvan_session=***]"));
    EXPECT_TRUE(log.contains("set-cookie tolvan_session=***"));
    EXPECT_FALSE(log.contains("S1"));
}

TEST(MakerIdLogin, FormValuesArriveIntact)
{
    const std::string body = loginFormBody("a+b@c.d", "p&w=1 %", "F2");
    // An unescaped "&" would cut the password short and start a new field. A space becomes "+", so
    // a real "+" has to be sent as "%2B".
    EXPECT_EQ(body, "email=a%2Bb%40c.d&password=p%26w%3D1+%25&_token=F2");
    EXPECT_EQ(test::formDecoded("p%26w%3D1+%25"), "p&w=1 %");
}

TEST(MakerIdLogin, SiteHostIsAnHttpsHostName)
{
    EXPECT_EQ(makerIdLoginUrl("id.example:8443"), "https://id.example:8443/id/login?mode_token=1");
    // Host and optional port are all that is accepted. A scheme, path, user part, space or query
    // makes the address empty instead of being trimmed away.
    for (const char* refused : {"", "http://id.example", "id.example/x", "a@id.example", "id example", "id.ex?a"}) {
        EXPECT_EQ(makerIdLoginUrl(refused), "") << refused;
    }
}

// Runs the login against a real HTTPS server on the loopback address, so certificates, curl and
// the menus have to be up for each test. run() stands in for the frame loop and for the user
// typing into the first form.
class MakerIdRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The certificate bundle goes under the data directory before curl is initialized, so that
        // the test server's certificate can be verified.
        util::EnginePaths::setDataDirectory(dir_.path().string());
        certificate().writeCaBundle(dir_.file("data"));
        net::CurlManager::initialize();
        MenuApi::setHost(&menuHost_);
        MenuApi::initialize();
    }
    void TearDown() override
    {
        // Undone in reverse: the menus are shut down while their host is still attached, and curl
        // is terminated before the data directory is cleared.
        MenuApi::scriptAnswers({});
        while (MenuApi::terminate() == 0) {
        }
        MenuApi::setHost(nullptr);
        net::CurlManager::terminate();
        util::EnginePaths::clearDataDirectory();
    }
    static const test::HttpTestCertificate& certificate()
    {
        // Made once and shared, since the bundle written in SetUp and the servers in the tests
        // must use the same certificate. Being static, it also outlives the servers that hold its
        // address.
        static const test::HttpTestCertificate made;
        return made;
    }

    // A login whose dialogs answer `answers`, the first form typed with
    // `email` and `password`; the completion's (result, token).
    std::optional<std::pair<int, std::string>> run(test::HttpTestServer& server, std::vector<std::int32_t> answers)
    {
        // The port is known once the server exists, so the site is pointed at it for each run.
        host_.site.host = "127.0.0.1:" + std::to_string(server.port());
        MenuApi::scriptAnswers(std::move(answers));
        std::optional<std::pair<int, std::string>> done;
        login_.requestLogin([&done](int result, const std::string& token) { done.emplace(result, token); });
        // The id of the last dialog dealt with, -1 before the first. It keeps a dialog that stays
        // open over many frames from being typed into or recorded twice.
        int typed = -1;
        for (int frame = 0; frame < 3000 && !done; ++frame) {
            login_.update();
            if (login_.loginDialog() >= 0 && typed < 0) {
                typed = login_.loginDialog();
                MenuApi::findMenu(typed)->loginCallback("a@b.c", "p&w=1");
            }
            // A new id means that the login asked again. Nothing is typed this time; the password
            // it was opened with is recorded, which shows whether the earlier input was carried
            // over.
            if (login_.loginDialog() >= 0 && login_.loginDialog() != typed) {
                presets_.push_back(MenuApi::findMenu(login_.loginDialog())->presetPassword);
                typed = login_.loginDialog();
            }
            for (const std::string& text : host_.newDialogs()) {
                dialogs_.push_back(text);
            }
            // The transfers are real and need real time. With one millisecond per frame, a stuck
            // login gives up after 3000 frames, or at least three seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(host_.inputLock, 0);
        return done;
    }

    test::TempDir dir_;
    test::RecordingMenuHost menuHost_;
    test::FakeAccountHost host_;
    // Declared after host_, which it is built over, so it is destroyed first.
    Login login_{host_};
    std::vector<std::string> dialogs_;
    std::vector<std::string> presets_;
};

TEST_F(MakerIdRun, PostsTheFormAndReadsTheToken)
{
    // The log and its mutex are declared before the server, so they outlive the handler that
    // writes to them, possibly from another thread.
    std::vector<std::string> serverLog;
    std::mutex logMutex;
    const test::MakerIdScript script;
    test::HttpTestServerOptions options;
    options.certificate = &certificate();
    test::HttpTestServer server(
        [&](const test::HttpTestRequest& request) {
            return test::answerMakerId(script, request, [&](const std::string& line) {
                std::lock_guard lock(logMutex);
                serverLog.push_back(line);
            });
        },
        options);
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    test::CapturingSink log;
    const auto done = run(server, {1});
    ASSERT_TRUE(done);
    EXPECT_EQ(*done, (std::pair<int, std::string>{0, "TOK123"}));
    EXPECT_EQ(serverLog, (std::vector<std::string>{"email=a@b.c", "password=p&w=1", "_token=F2",
                                                   "cookie tolvan_session=S1", "csrf C1"}));
    const std::vector<test::HttpTestRequest> requests = server.requests();
    // One request fetches the page and one posts the form. The first carries no cookie or CSRF
    // token, because both come from its reply; the server log above shows them on the second.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/id/login?mode_token=1");
    EXPECT_EQ(requests[0].header("Cookie"), "");
    EXPECT_EQ(requests[0].header("X-CSRF-TOKEN"), "");
    EXPECT_EQ(requests[1].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].header("Accept-Language"), "ja,en-US;q=0.9,en;q=0.8");
    // The password must not reach the log as typed or in its form-encoded spelling, nor may the
    // session cookie's value.
    EXPECT_FALSE(log.contains("p&w=1"));
    EXPECT_FALSE(log.contains("p%26w"));
    EXPECT_FALSE(log.contains("S1"));
}

TEST_F(MakerIdRun, MissingTokenShowsTheErrorAndAsksAgain)
{
    struct Case {
        test::MakerIdScript script;
        int error;
        std::size_t requests;
    };
    // The number of requests tells how far the login got: without a form token nothing is posted,
    // so one request is made. A missing login token shows up after the post, as the second.
    for (const Case& c :
         {Case{{true, false}, Login::kErrorNoFormToken, 1}, Case{{false, true}, Login::kErrorNoLoginToken, 2}}) {
        // A new server per case starts with an empty request list, while login_ is reused for
        // both.
        test::HttpTestServerOptions options;
        options.certificate = &certificate();
        test::HttpTestServer server(
            [&c](const test::HttpTestRequest& request) { return test::answerMakerId(c.script, request, {}); }, options);
        dialogs_.clear();
        presets_.clear();
        // Log in, the error's OK, then the dialog again, cancelled.
        const auto done = run(server, {1, 0, 4});
        ASSERT_TRUE(done) << c.error;
        // Cancelling after an error reports that error with an empty token, not 0 as a cancel
        // without an earlier failure does.
        EXPECT_EQ(*done, (std::pair<int, std::string>{c.error, ""}));
        EXPECT_EQ(server.requests().size(), c.requests) << c.error;
        EXPECT_EQ(std::count(dialogs_.begin(), dialogs_.end(), "error " + std::to_string(c.error)), 1) << c.error;
        EXPECT_EQ(presets_, (std::vector<std::string>{"p&w=1"})) << c.error;
    }
}

TEST_F(MakerIdRun, PageAboveFourMebibytesEndsTheTransfer)
{
    test::HttpTestServerOptions options;
    options.certificate = &certificate();
    test::HttpTestServer server(
        [](const test::HttpTestRequest&) {
            test::HttpTestResponse response;
            // One byte over the limit. Chunked sending announces no total length, so the limit has
            // to be applied to the bytes as they arrive.
            response.body = std::string(kMaxPageBytes + 1, 'x');
            response.chunked = true;
            response.chunkSize = 1 << 16;
            return response;
        },
        options);
    const auto done = run(server, {1, 0, 4});
    ASSERT_TRUE(done);
    // The oversized page ends as a cancelled transfer, and the single request shows that no form
    // was posted.
    EXPECT_EQ(done->first, net::Http::kCancelled);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(MakerIdRun, LinkChoicesOpenTheirAddressesAndCancelEndsWithoutToken)
{
    test::HttpTestServer unused([](const test::HttpTestRequest&) { return test::HttpTestResponse{}; });
    // The first, second and third link, then cancel: no transfer at all.
    const auto done = run(unused, {3, 2, 5, 4});
    ASSERT_TRUE(done);
    EXPECT_EQ(*done, (std::pair<int, std::string>{0, ""}));
    EXPECT_EQ(host_.externalUrls,
              (std::vector<std::string>{host_.site.links[0], host_.site.links[1], host_.site.links[2]}));
    EXPECT_TRUE(unused.requests().empty());
}

} // namespace
} // namespace dravel::fw::frame
