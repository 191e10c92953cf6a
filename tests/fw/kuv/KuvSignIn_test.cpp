// The mail-and-password sign-in, the form post of the token refresh and the
// service's file storage against the test server.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <regex>

#include <nlohmann/json.hpp>

#include "CapturingSink.h"
#include "KuvService.h"
#include "TempDir.h"
#include "fw/kuv/KuvRequests.h"

namespace dravel::test {
namespace {

// Drives the client through sign-in, token refresh and file transfers over a KuvService, and
// compares result codes, stored tokens, files and what the server received. Scripted routes in the
// options replace the server's own answers where a case needs a malformed one. The transfers need
// the token that signIn stores, so a save or download before it is refused with -20401. Several
// tests also capture the log, to prove that token values stay out of it.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Scripts the answer to the request doLogin sends. The caller puts it into an array and dumps that
// to text, the form the options' routes take.
nlohmann::json loginRoute(const std::string& body)
{
    return {{"method", "POST"}, {"path", "/oauth/api/authorization"}, {"body", body}};
}

// A failed sign-in must leave the kuid and the access token empty. The object without tokens gives
// -15000 like the spoiled state; once the state matches, missing members have codes of their own,
// as the next test shows.
TEST(KuvSignIn, AnswerCodes)
{
    struct Case {
        const char* what;
        bool badState;
        const char* password;
        std::string scripted; // the answer's body, or empty for the service's own
        int code;
        const char* kuid;
        const char* accessToken;
    };
    for (const Case& c : {
             Case{"signed in", false, "pw", "", 0, "1001", "AT-1001"},
             Case{"state spoiled", true, "pw", "", -15000, "", ""},
             Case{"wrong password", false, "bad", "", -20401, "", ""},
             Case{"not JSON", false, "pw", "<html>", -15019, "", ""},
             Case{"no tokens", false, "pw", "{}", -15000, "", ""},
         }) {
        SCOPED_TRACE(c.what);
        LiveServiceOptions options;
        options.badState = c.badState;
        if (!c.scripted.empty()) options.routes = nlohmann::json::array({loginRoute(c.scripted)}).dump();
        KuvService service(options);
        EXPECT_EQ(service.signIn("m@x", c.password), c.code);
        EXPECT_EQ(service.client().getUser()->kuid, c.kuid);
        EXPECT_EQ(service.client().getAccessToken(), c.accessToken);
        EXPECT_EQ(service.client().isLoggedIn(), c.code == 0);
    }
}

// The answer carries the sent state ("{{state}}"): the checks after it, with
// the tokens stored before them.
TEST(KuvSignIn, MissingMembersAfterTheTokensAreStored)
{
    // The codes follow the order of the checks: refresh token -15001, uuid -15002, kuid -15011. A
    // user_id that is text instead of an object counts as lacking its uuid. Numbers are accepted
    // and read as text, so access_token 7 is stored as "7" and the sign-in succeeds.
    struct Case {
        const char* answer;
        int code;
        // Expected even where the code is an error: without a refresh token, "A" has already been
        // stored when -15001 is returned.
        const char* accessToken;
        const char* refreshToken;
    };
    for (const Case& c : {
             Case{R"({"state":"{{state}}","access_token":"A","user_id":{"uuid":"u","kuid":"k"}})", -15001, "A", ""},
             Case{R"({"state":"{{state}}","access_token":"A","refresh_token":"R","user_id":{"kuid":"k"}})", -15002, "A",
                  "R"},
             Case{R"({"state":"{{state}}","access_token":"A","refresh_token":"R","user_id":{"uuid":"u"}})", -15011, "A",
                  "R"},
             Case{R"({"state":"{{state}}","access_token":"A","refresh_token":"R","user_id":"u"})", -15002, "A", "R"},
             Case{R"({"state":"{{state}}","access_token":7,"refresh_token":"R","user_id":{"uuid":"u","kuid":5}})", 0,
                  "7", "R"},
         }) {
        SCOPED_TRACE(c.answer);
        LiveServiceOptions options;
        options.routes = nlohmann::json::array({loginRoute(c.answer)}).dump();
        KuvService service(options);
        EXPECT_EQ(service.signIn(), c.code);
        EXPECT_EQ(service.client().getAccessToken(), c.accessToken);
        EXPECT_EQ(service.client().refreshToken(), c.refreshToken);
        EXPECT_EQ(service.client().getUser()->onlineStatus, 0);
    }
}

TEST(KuvStorage, SaveAndLoadWithTheBearerToken)
{
    KuvService service;
    TempDir dir;
    const std::string out = (dir.path() / "cloud.dat").string();
    EXPECT_EQ(service.client().saveToKuvGame("abc"), -20401) << "no token yet";
    EXPECT_FALSE(service.server().storedFile());

    // Installed before the sign-in, so the search for token values at the end of the test covers
    // that step too.
    CapturingSink log;
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    ASSERT_EQ(service.signIn(), 0);
    EXPECT_TRUE(log.contains("** REFRESH TOKEN ***"));
    ASSERT_EQ(service.client().saveToKuvGame("abc"), 0);
    EXPECT_EQ(service.server().storedFile(), "abc");
    // The server's last log line holds method, path, status, authorization scheme and body. The
    // pattern captures the body as group 1 and the digits of its time as group 2.
    const std::string upload = service.server().log().back();
    std::smatch match;
    ASSERT_TRUE(std::regex_match(
        upload, match,
        std::regex(
            R"re(POST /contents/file_manage/upload/ 200 Bearer (\{"file_contents":"abc","file_custom_date":"(\d+)"\}))re")))
        << upload;
    // The fixed text with "abc" and empty quotes for the time takes 45 characters, so ten digits
    // make 55. Counting from the captured digits keeps the check independent of the clock.
    EXPECT_EQ(match[1].length(), 45 + match[2].length()) << "55 characters for a ten-digit time";
    EXPECT_TRUE(log.contains("send time str " + match[2].str()));

    ASSERT_EQ(service.client().downloadFile(out.c_str()), 0);
    EXPECT_EQ(readText(out), "abc");
    struct stat info {};
    ASSERT_EQ(::stat(out.c_str(), &info), 0);
    // The mask removes the file type bits. What remains must be read and write for the owner and
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Text that is no Base64 still makes a valid body.
    ASSERT_EQ(service.client().saveToKuvGame("a\"b\\c"), 0);
    EXPECT_EQ(service.server().storedFile(), "a\"b\\c");
    for (const std::string& text : log.texts()) {
        EXPECT_EQ(text.find("AT-1001"), std::string::npos) << text;
        EXPECT_EQ(text.find("RT-1001"), std::string::npos) << text;
    }
}

// A leading quote takes the first and the last character away, whatever the last one is, so "abc
// without a closing quote is written as ab. A body of just two quotes is written unchanged.
TEST(KuvStorage, DownloadDropsTheQuotesOfAJsonString)
{
    struct Case {
        const char* body;
        const char* written;
    };
    for (const Case& c : {Case{"\"abc\"", "abc"}, Case{"\"\"", "\"\""}, Case{"\"abc", "ab"}, Case{"abc", "abc"}}) {
        SCOPED_TRACE(c.body);
        LiveServiceOptions options;
        options.routes =
            nlohmann::json::array({{{"path", "/contents/file_manage/download/"}, {"body", c.body}}}).dump();
        KuvService service(options);
        TempDir dir;
        const std::string out = (dir.path() / "f").string();
        ASSERT_EQ(service.client().downloadFile(out.c_str()), 0);
        EXPECT_EQ(readText(out), c.written);
    }
    // This service is never signed in, so the transfer is refused and the target path must stay
    // without a file.
    KuvService refused;
    TempDir dir;
    const std::string out = (dir.path() / "never").string();
    EXPECT_EQ(refused.client().downloadFile(out.c_str()), -20401);
    EXPECT_FALSE(std::ifstream(out).good()) << "no file on a failed transfer";
}

TEST(KuvSignIn, FormPostRefreshesTheToken)
{
    KuvService service;
    ASSERT_EQ(service.signIn(), 0);
    // Captures from here on, after the sign-in, so the lines checked below come from the refresh.
    CapturingSink log;
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    fw::kuv::KuvManagerImpl& client = service.client();
    client.resetHttpJob();
    client.httpJob().url = client.tokenUrl();
    // The parts are joined as they stand, with nothing put between them, so each but the last
    // brings its own "&".
    client.httpJob().bodyparts = {"grant_type=refresh_token&", "refresh_token=" + client.refreshToken() + "&",
                                  "client_id=&", "client_secret="};
    client.performHttp({});
    EXPECT_EQ(client.jobResult(), 0);
    EXPECT_NE(client.httpJob().responsetext.find("AT-1001"), std::string::npos);
    const HttpTestRequest request = service.server().requests().back();
    EXPECT_EQ(request.body, "grant_type=refresh_token&refresh_token=RT-1001&client_id=&client_secret=");
    EXPECT_EQ(request.header("Content-Type"), fw::kuv::kFormContentType);
    EXPECT_FALSE(log.contains("AT-1001")) << "the answer's line keeps its tokens hidden";
    EXPECT_TRUE(log.contains("access_token"));

    // The job object is shared by successive requests, so it is reset before the new url is set.
    // The unknown path must give an error code and leave no bytes.
    client.resetHttpJob();
    client.httpJob().url = "https://" + service.server().host() + "/nothing/here";
    client.downloadHttpJob({});
    EXPECT_EQ(client.jobResult(), -20404);
    EXPECT_TRUE(client.httpJob().responsebytes.empty());
}

} // namespace
} // namespace dravel::test
