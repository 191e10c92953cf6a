// The client's construction: endpoints by environment, URLs, the ids it
// starts with, its reset and the slots that answer at once.
#include <gtest/gtest.h>

#include "KuvTestClient.h"
#include "dravel/fw/util/MD5.h"

namespace dravel::test {
namespace {

using fw::kuv::KuvManagerImpl;

TEST(KuvClient, EnvironmentChoiceTable)
{
    // A key ending in the environment's name wins over the plain key. For "rel" the web host has
    // its own entry, and the API host falls back to the plain one. The socket host has neither, so
    // it becomes the web host with port 14500.
    const ScopedEngineConfig config(
        "kuv_web_host: web.example\nkuv_web_host_rel: web.rel.example\n"
        "kuv_api_host_stg: api.stg.example\nkuv_api_host: api.example\n"
        "kuv_ws_host_dev: ws.dev.example:9\nkuv_mq_host: mq.example\n");
    struct Case {
        const char* configured;
        const char* env;
        const char* web;
        const char* api;
        const char* ws;
    };
    // Only an exact match selects an environment: "REL", "rel2" and the empty name all end up as
    // dev, which has its own socket host with port 9.
    for (const Case& c : {
             Case{"rel", "rel", "web.rel.example", "api.example", "web.rel.example:14500"},
             Case{"stg", "stg", "web.example", "api.stg.example", "web.example:14500"},
             Case{"REL", "dev", "web.example", "api.example", "ws.dev.example:9"},
             Case{"rel2", "dev", "web.example", "api.example", "ws.dev.example:9"},
             Case{"", "dev", "web.example", "api.example", "ws.dev.example:9"},
         }) {
        SCOPED_TRACE(c.configured);
        KuvTestHost host;
        host.serverEnv = c.configured;
        KuvManagerImpl client(host);
        EXPECT_EQ(client.envName(), c.env);
        EXPECT_EQ(client.webHost(), c.web);
        EXPECT_EQ(client.apiHost(), c.api);
        EXPECT_EQ(client.wsHost(), c.ws);
        EXPECT_EQ(client.mqHost(), "mq.example");
        EXPECT_EQ(client.serverEnvEx(), "devqa") << "the effective environment, not the configured one";
        EXPECT_EQ(client.authorizationUrl(), "https://" + std::string(c.web) + "/oauth/api/authorization");
        EXPECT_EQ(client.tokenUrl(), "https://" + std::string(c.web) + "/oauth/token");
    }
}

TEST(KuvClient, PageUrlsKeepTheirLanguageButHomeFollowsIt)
{
    const ScopedEngineConfig config("kuv_web_host: w\n");
    // Language 0 has no path prefix, while 1 and 5 both lead to "/en", so the number itself does
    // not appear in the URL.
    for (const int language : {0, 1, 5}) {
        KuvTestHost host;
        host.language = language;
        KuvManagerImpl client(host);
        const std::string prefix = language == 0 ? "" : "/en";
        EXPECT_EQ(client.forgetPasswordUrl(), "https://w" + prefix + "/auth/forget_password");
        EXPECT_EQ(client.mailRegistUrl(), "https://w" + prefix + "/auth/mail_regist");
        EXPECT_EQ(client.getHomeUrl(), "https://w" + prefix + "/home/");
        // The language changes after the client was built, from 0 to 2 or from nonzero to 0. The
        // home URL is worked out at each call and switches its prefix; the password page keeps the
        // one it had.
        host.language = language == 0 ? 2 : 0;
        EXPECT_EQ(client.getHomeUrl(), language == 0 ? "https://w/en/home/" : "https://w/home/");
        EXPECT_EQ(client.forgetPasswordUrl(), "https://w" + prefix + "/auth/forget_password");
    }
}

TEST(KuvClient, StartsWithItsIdsAndSettings)
{
    struct Case {
        const char* lines;
        const char* prefix;
        bool forceLogin;
    };
    // A key that is present with an empty value gives the same default prefix as a missing key.
    for (const Case& c :
         {Case{"", "to_game_server_matching", false},
          Case{"kuv_matching_queue_prefix:\nkuv_force_disp_login: yes\n", "to_game_server_matching", true},
          Case{"kuv_matching_queue_prefix: q_pre\n", "q_pre", false}}) {
        SCOPED_TRACE(c.lines);
        // Declared before the client, the settings are in place when its constructor runs and
        // outlast it within each pass of the loop.
        const ScopedEngineConfig config(c.lines);
        KuvTestHost host;
        KuvManagerImpl client(host);
        EXPECT_EQ(client.queuePrefix(), c.prefix);
        EXPECT_EQ(client.forceLogin(), c.forceLogin);
        // The default matching id is the MD5 of the five bytes "mirel" written as hex, so it is
        // the same for every new client.
        const fw::MD5::Digest digest = fw::MD5::digest("mirel", 5);
        EXPECT_EQ(client.getMatchingId(), KuvManagerImpl::toHex(digest.data()));
        EXPECT_TRUE(client.isDefaultMatchingId());
        EXPECT_EQ(client.oauthState().size(), 32u);
        EXPECT_EQ(client.requestCounter(), 1u) << "the state is the first request id";
        // The user object exists before any login, so a non-null pointer does not mean that
        // someone is signed in; isLoggedIn() tells that.
        EXPECT_NE(client.getUser(), nullptr);
        EXPECT_FALSE(client.isLoggedIn());
        EXPECT_EQ(client.getUser()->status, 100);
        EXPECT_EQ(client.getUser()->onlineStatus, -1);
        EXPECT_EQ(client.getUser()->roomTeamId, -1);
        EXPECT_FALSE(client.getUser()->friendData->sendFriendRequestLimitDate.isValid());
    }
}

TEST(KuvClient, SmallSlotsAndTerminate)
{
    const ScopedEngineConfig config("");
    KuvTestHost host;
    KuvManagerImpl client(host);
    fw::kuv::IKuvManager& kuv = client;
    EXPECT_EQ(kuv.getImpl(), &client);
    EXPECT_EQ(kuv.reservedQuery(), nullptr);
    // Taking the flag also clears it, so one notification is seen by a single take.
    EXPECT_FALSE(kuv.takeLoginChanged());
    kuv.notifyLoginChanged();
    EXPECT_TRUE(kuv.takeLoginChanged());
    EXPECT_FALSE(kuv.takeLoginChanged()) << "once per change";

    int events = 0;
    // The handler holds a reference to a local that is destroyed before the client, so it must not
    // be called once the test ends. terminate() drops it earlier.
    kuv.initialize([](int) {}, [&events](fw::kuv::KuvEventType, std::shared_ptr<fw::kuv::KuvObject>) { ++events; });
    EXPECT_TRUE(kuv.isInitialized());
    client.fireEvent(fw::kuv::KUV_EVENT_SUCCESS, nullptr);
    EXPECT_EQ(events, 1);
    // Setting the id is enough to make the client count as logged in, which the check after
    // terminate() relies on.
    client.getUser()->kuid = "9";
    kuv.terminate();
    EXPECT_FALSE(kuv.isInitialized());
    client.fireEvent(fw::kuv::KUV_EVENT_SUCCESS, nullptr);
    EXPECT_EQ(events, 1) << "the handler is dropped";
    EXPECT_TRUE(kuv.isLoggedIn()) << "the signed-in user stays";
    EXPECT_TRUE(kuv.isDefaultMatchingId());
    // A second terminate() in a row is allowed, and initialize() accepts a null callback with no
    // event handler.
    kuv.terminate();
    kuv.initialize(nullptr);
    EXPECT_TRUE(kuv.isInitialized()) << "usable again";
}

} // namespace
} // namespace dravel::test
