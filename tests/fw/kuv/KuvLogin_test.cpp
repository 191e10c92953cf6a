// The login step machine: a new link through the dialog and the next run
// from the stored token, the forced dialog, the dialog's answers, the
// greeting check and the token refresh asked by the REST queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "CapturingSink.h"
#include "FakeSocketController.h"
#include "KuvLoginRig.h"

namespace dravel::test {
namespace {

using enum fw::kuv::KuvEventType;
using Calls = std::vector<std::string>;

// A substring search, so "/oauth/token" also finds a path with a query behind it. An empty list
// holds nothing, which lets the negative checks pass when no request was made.
bool holds(const std::vector<std::string>& lines, const std::string& needle)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(needle) != std::string::npos; });
}

constexpr std::int32_t kLoginForm = fw::menu::MenuObject::kKuvLogin;

// Two rigs run one after the other, each with a server, client and session of its own. Only the
// refresh token and the linked keys pass from the first to the second, as they would between two
// starts of the game.
TEST(KuvLogin, NewLinkThroughTheDialogThenTheStoredToken)
{
    // Opened before both rigs, so the check for secrets at the end covers the log lines of both
    // runs.
    CapturingSink sink;
    // Only a holder for the token and keys; no client is ever given this session.
    FakeAccountSession stored;
    {
        KuvLoginRig rig;
        std::optional<int> result;
        rig.client().initialize([&](int code) { result = code; });
        // One answer is enough: the rig hands the address and password to the form's callback
        // first and then decides the form with 1. Setting it after initialize is early enough,
        // because dialogs are answered only while the rig steps.
        rig.answers = {{1, "m@x", "pw"}};
        ASSERT_TRUE(rig.runToIdle());
        EXPECT_EQ(result, KUV_EVENT_SUCCESS);
        // The load succeeds with an empty token, so the form is needed. The find reports the key
        // as not linked because the set is empty, and the key is therefore linked, not registered.
        EXPECT_EQ(rig.session.calls, (Calls{"load", "find", "link", "store", "profile"}));
        // Put together from three sources: the name from the profile route, the country from the
        // region route and the kuid from the profile.
        EXPECT_EQ(rig.session.profile, "Mei/JP/1001");
        EXPECT_EQ(rig.client().accountKey(), "kv_dev_1001");
        EXPECT_EQ(rig.paths(), (Calls{"/oauth/api/authorization", "/user/me/profile?contentsId=cid", "/img/me.png",
                                      "/utility/ip/region", "/matching/prepareAuth"}));
        // The server logs the methods it is called with over the socket, so this line proves that
        // the socket came up and was used, not merely that a socket token was fetched.
        EXPECT_TRUE(holds(rig.server().log(), "method GET_ALL_ROOM_LIST"));
        EXPECT_TRUE(rig.client().roomListReceived());
        const auto user = rig.client().getUser();
        EXPECT_EQ(user->name, "Mei");
        EXPECT_EQ(std::string(user->image->data.begin(), user->image->data.end()), "PNG!");
        EXPECT_EQ(rig.client().getCountry(), "JP");
        EXPECT_FALSE(rig.client().contentsLinked()) << "accountState 1";
        EXPECT_EQ(rig.session.storedToken, LiveServiceServer::kRefreshToken);
        // Copied out here because the rig and its session end with this block.
        stored.storedToken = rig.session.storedToken;
        stored.keys = rig.session.keys;
    }
    KuvLoginRig again;
    again.session.storedToken = stored.storedToken;
    again.session.keys = stored.keys;
    std::optional<fw::kuv::KuvEventType> result;
    // Calls login without initialize, which is why the paths below have neither
    // /matching/prepareAuth nor a socket.
    again.client().login([&](fw::kuv::KuvEventType type) { result = type; });
    ASSERT_TRUE(again.runToIdle());
    EXPECT_EQ(result, KUV_EVENT_SUCCESS);
    EXPECT_TRUE(again.dialogs.empty() || again.dialogs[0].kind != kLoginForm);
    // The listed key already names the account, so nothing is searched, linked or stored again.
    EXPECT_EQ(again.session.calls, (Calls{"load", "list"}));
    EXPECT_EQ(again.paths(),
              (Calls{"/oauth/token", "/user/me/profile?contentsId=cid", "/img/me.png", "/utility/ip/region"}))
        << "not initialised: no socket";
    EXPECT_EQ(again.client().getUser()->kuid, "1001");
    // Shows that the token's log line was really captured; without it the absence of the secrets
    // below would prove little.
    EXPECT_TRUE(sink.contains("refreshtoken <"));
    for (const char* secret : {LiveServiceServer::kRefreshToken, LiveServiceServer::kAccessToken, "WS-1"}) {
        EXPECT_FALSE(sink.contains(secret)) << secret;
    }
}

// A stored token and a linked key: the forced dialog comes first, and the
// known key moves the session to its account.
TEST(KuvLogin, ForceLoginShowsDialogFirst)
{
    // With a stored token and a linked key a plain login needs no form, as the second run of the
    // test above shows. Only the forced request makes the difference here.
    KuvLoginRig rig;
    rig.session.storedToken = LiveServiceServer::kRefreshToken;
    rig.session.keys = {"kv_dev_1001"};
    rig.session.userId = "P-2";
    rig.client().requestForceLogin();
    std::optional<fw::kuv::KuvEventType> result;
    rig.client().login([&](fw::kuv::KuvEventType type) { result = type; });
    rig.answers = {{1, "m@x", "pw"}};
    // The rig answers a dialog in the same frame in which it records it, so the form is already
    // decided when this returns. The account id then changes in the middle of the run, after login
    // began with P-2.
    ASSERT_TRUE(rig.runUntil([&] { return !rig.dialogs.empty(); }));
    rig.session.userId = "P-3";
    ASSERT_TRUE(rig.runToIdle());
    EXPECT_EQ(rig.dialogs[0].kind, kLoginForm);
    EXPECT_FALSE(holds(rig.paths(), "/oauth/token"));
    // The key is in the set, so the find reports it as linked and register takes the place of
    // link.
    EXPECT_EQ(rig.session.calls, (Calls{"load", "find", "register", "store", "profile"}));
    EXPECT_EQ(result, KUV_EVENT_CHANGE_ACCOUNT) << "the session's account id changed during the run";
    // The request is used up by one run.
    EXPECT_FALSE(rig.client().forceLogin());
}

// Empty fields give their warning and the form again; giving up shows the
// OK error with -15003 and still ends the run with success.
TEST(KuvLogin, GiveUpGivesOkErrorThenSuccess)
{
    KuvLoginRig rig;
    std::optional<fw::kuv::KuvEventType> result;
    rig.client().loginWithDialog([&](fw::kuv::KuvEventType type) { result = type; });
    // The answers pair up with the dialogs in order: form without address, first warning, form
    // without password, second warning, form given up with 4, OK error. The warnings ask too, so
    // each of them takes a {0}; leaving one out would shift every later answer.
    rig.answers = {{1, "", "pw"}, {0}, {1, "m@x", ""}, {0}, {4}, {0}};
    ASSERT_TRUE(rig.runToIdle());
    std::vector<std::string> texts;
    for (const OpenedDialog& dialog : rig.dialogs) {
        if (!dialog.text.empty()) texts.push_back(dialog.text);
    }
    EXPECT_EQ(texts, (Calls{"msg_kuv_warn0", "msg_kuv_warn1"}));
    // Fixes the indexes used below: the forms are 0, 2 and 4, the warnings 1 and 3, the error 5.
    ASSERT_EQ(rig.dialogs.size(), 6u);
    EXPECT_EQ(rig.dialogs[2].kind, kLoginForm);
    EXPECT_EQ(rig.dialogs[5].code, -15003);
    EXPECT_EQ(rig.dialogs[5].style, 3) << "an OK error, not a retry";
    EXPECT_EQ(rig.events, (std::vector<fw::kuv::KuvEventType>{KUV_EVENT_CLOSE_ERROR_DIALOG_OK}));
    EXPECT_EQ(result, KUV_EVENT_SUCCESS);
    // Neither the empty fields nor giving up sends anything to the service.
    EXPECT_TRUE(rig.paths().empty());
    EXPECT_TRUE(rig.session.storedToken.empty());
}

// The typed address "m@x//d" signs in and is kept as "m@x", without the ending. With "m@x//e" the
// ending means nothing, so the whole text stays the address and the sign-in is refused.
TEST(KuvLogin, AddressEndingInSlashesAndDSignsInWithTheName)
{
    struct Case {
        const char* typed;
        bool signedIn;
    };
    for (const Case& c : {Case{"m@x//d", true}, Case{"m@x//e", false}}) {
        SCOPED_TRACE(c.typed);
        KuvLoginRig rig;
        rig.client().loginWithDialog({});
        rig.answers = {{1, c.typed, "pw"}};
        // A refused sign-in shows the retry dialog and then the form again.
        ASSERT_TRUE(rig.runToIdle(17));
        EXPECT_EQ(rig.client().isLoggedIn(), c.signedIn);
        EXPECT_EQ(rig.client().getMailAddress(), c.signedIn ? "m@x" : c.typed);
    }
}

// The comparison is with the beginning of the greeting only: text after "Success" does no harm,
// but a single space before it is enough for a refusal.
TEST(KuvLogin, GreetingMustBeginWithSuccess)
{
    struct Case {
        const char* greeting;
        bool accepted;
    };
    for (const Case& c :
         {Case{"Success", true}, Case{"Success, and more", true}, Case{" Success", false}, Case{"Failure", false}}) {
        SCOPED_TRACE(c.greeting);
        LiveServiceOptions options = KuvLoginRig::serviceOptions();
        // Set before the rig is built, because the rig passes its options to the service in its
        // constructor.
        options.greeting = {"connected", c.greeting};
        KuvLoginRig rig(options);
        // Uses initialize, since a plain login opens no socket and would never see a greeting.
        rig.client().initialize({});
        rig.answers = {{1, "m@x", "pw"}};
        // The only answer goes to the login form. After a refusal no answer is left for a further
        // form, so the run cannot come back to step 0, and 17 is accepted as a second place to
        // stop.
        ASSERT_TRUE(rig.runToIdle(17));
        EXPECT_EQ(rig.client().step() == 0, c.accepted);
        EXPECT_EQ(rig.showedError(-15005), !c.accepted);
        EXPECT_EQ(rig.client().hasSocket(), c.accepted) << "a refused greeting closes the socket";
    }
}

// From the stored token: a profile without a picture goes back to the login
// dialog; the workarounds skip the profile steps, or take a failed profile
// request as done.
TEST(KuvLogin, ProfileStepsAndTheirWorkarounds)
{
    const std::string noPicture = R"({"kuid":"1001","uuid":"u-1001","name":"Mei"})";
    struct Case {
        const char* what;
        std::string settings;
        std::string profile;
        std::int32_t profileStatus;
        bool dialog;
        std::vector<std::string> paths;
    };
    const std::string profilePath = "/user/me/profile?contentsId=cid";
    // The first two cases share the profile without a picture and differ only in the setting, so
    // the missing dialog and the missing profile request come from the workaround alone. The third
    // gets status 500 and an empty object and still ends as done.
    for (const Case& c : {
             Case{"no picture", "", noPicture, 200, true, {"/oauth/token", profilePath}},
             Case{"skipped", "workaround_kuv_problem2: true\n", noPicture, 200, false, {"/oauth/token"}},
             Case{"failure taken as done",
                  "workaround_kuv_problem: true\n",
                  "{}",
                  500,
                  false,
                  {"/oauth/token", profilePath}},
         }) {
        SCOPED_TRACE(c.what);
        LiveServiceOptions options;
        // Only the profile is routed here; the token request is answered by the test server
        // without a route.
        options.routes = nlohmann::json::array({{{"method", "GET"},
                                                 {"pathPrefix", "/user/me/profile"},
                                                 {"status", c.profileStatus},
                                                 {"body", c.profile}}})
                             .dump();
        KuvLoginRig rig(options);
        // In place before login starts and gone at the end of each pass, so no case sees the
        // setting of the one before.
        const ScopedEngineConfig settings(c.settings);
        rig.session.storedToken = LiveServiceServer::kRefreshToken;
        // The set sorts these, so they are listed as kv_dev_0999, kv_dev_1001, kv_rel_1002. The
        // first is passed over because its id begins with 0 and the last because it is of another
        // environment, which leaves 1001.
        rig.session.keys = {"kv_dev_0999", "kv_rel_1002", "kv_dev_1001"};
        std::optional<fw::kuv::KuvEventType> result;
        rig.client().login([&](fw::kuv::KuvEventType type) { result = type; });
        // Stops at whichever comes first. No answers are queued, so the case that opens the form
        // would never return to idle.
        ASSERT_TRUE(rig.runUntil([&] { return result.has_value() || !rig.dialogs.empty(); }));
        EXPECT_EQ(!rig.dialogs.empty() && rig.dialogs[0].kind == kLoginForm, c.dialog);
        EXPECT_EQ(result.has_value(), !c.dialog);
        EXPECT_EQ(rig.paths(), c.paths);
        // Holds in the skipped case too, where no profile is read: the id comes from the account
        // key.
        EXPECT_EQ(rig.client().getUser()->kuid, "1001") << "the first linked id of this environment beginning with 1";
    }
}

// A lobby error shows the OK error and waits until the host terminates.
TEST(KuvLogin, LobbyErrorWaitsForTerminate)
{
    KuvLoginRig rig;
    // No login runs in this test, so the id that the disconnect message names is set by hand.
    rig.client().getUser()->kuid = "1001";
    auto controller = std::make_unique<FakeSocketController>();
    // Queued before the controller is attached, so the message is waiting when the client is first
    // stepped.
    controller->push(
        R"({"method":"ON_DISCONNECT","params":{"userId":{"kuid":"1001"},"reason":"ESTABLISH_NEW_CONNECTION"}})");
    rig.client().attachSocket(std::move(controller));
    rig.answers = {{0}};
    ASSERT_TRUE(rig.runUntil([&] { return rig.client().step() == 56; }));
    EXPECT_TRUE(rig.showedError(-15017));
    EXPECT_EQ(rig.events, (std::vector<fw::kuv::KuvEventType>{KUV_EVENT_LOBBY_ERROR, KUV_EVENT_CLOSE_ERROR_DIALOG_OK}));
    // A further frame after the dialog was closed shows that the step holds and is not just being
    // passed through.
    rig.client().update(1.0f / 60);
    EXPECT_EQ(rig.client().step(), 56);
    rig.client().terminate();
    rig.client().update(1.0f / 60);
    EXPECT_EQ(rig.client().step(), 0);
}

// A token answer that is not JSON asks whether to go on without the
// service; OK ends the run with success, and every later login only shows
// the restart note.
TEST(KuvLogin, ContinueWithoutTheServiceNeedsARestart)
{
    LiveServiceOptions options;
    // The request itself succeeds and only its body cannot be read as JSON; this leads to the
    // question and not to a sign-in form.
    options.routes = nlohmann::json::array({{{"method", "POST"}, {"path", "/oauth/token"}, {"body", "<html>"}}}).dump();
    KuvLoginRig rig(options);
    rig.session.storedToken = LiveServiceServer::kRefreshToken;
    // A list and not a single value, so a callback that ran twice or not at all would show.
    std::vector<fw::kuv::KuvEventType> results;
    rig.client().login([&](fw::kuv::KuvEventType type) { results.push_back(type); });
    rig.answers = {{0}};
    ASSERT_TRUE(rig.runToIdle());
    EXPECT_TRUE(rig.client().rebootNeeded());
    rig.client().login([&](fw::kuv::KuvEventType type) { results.push_back(type); });
    rig.answers = {{0}};
    ASSERT_TRUE(rig.runToIdle());
    EXPECT_EQ(results, (std::vector<fw::kuv::KuvEventType>{KUV_EVENT_SUCCESS, KUV_EVENT_SUCCESS}));
    ASSERT_EQ(rig.dialogs.size(), 2u);
    EXPECT_EQ(rig.dialogs[0].key, "msg_cont_kuv");
    EXPECT_EQ(rig.dialogs[1].key, "msg_reboot_kuv");
    // One request for two logins: the second one stops at the restart note before it reaches the
    // service.
    EXPECT_EQ(rig.paths(), (Calls{"/oauth/token"}));
    EXPECT_TRUE(rig.client().rebootNeeded());
}

// A REST call refused for its token waits for the refresh, which runs
// without a dialog and ends the run at once.
TEST(KuvLogin, RestRefreshRunsSteps3And4Then54)
{
    LiveServiceOptions options;
    // Served a single time because of "once", after which the same path falls to the route below
    // it. The order in the array matters: the lasting answer in front would hide the refusal.
    const nlohmann::json refused = {
        {"method", "GET"}, {"path", "/user/u-9/profile"},
        {"status", 401},   {"headers", {{"WWW-Authenticate", "Bearer error=\"invalid_token\""}}},
        {"body", "{}"},    {"once", true}};
    const nlohmann::json answered = {
        {"method", "GET"}, {"path", "/user/u-9/profile"}, {"body", R"({"uuid":"u-9","kuid":"9","name":"Nine"})"}};
    options.routes = nlohmann::json::array({refused, answered}).dump();
    KuvLoginRig rig(options);
    // Both getters return references, so the credentials are written straight into the client and
    // the refresh can sign in with no form.
    rig.client().getMailAddress() = "m@x";
    rig.client().getPassword() = "pw";
    rig.client().doLogin({});
    ASSERT_EQ(rig.client().jobResult(), 0);
    std::optional<int> code;
    std::string name;
    rig.client().getProfile("u-9", [&](const std::shared_ptr<fw::kuv::KuvUser>& user, int result) {
        code = result;
        // The user may be null when a call fails, so the name is read only behind this check.
        if (user) name = user->name;
    });
    ASSERT_TRUE(rig.runUntil([&] { return code.has_value(); }));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(name, "Nine");
    // The rig notes the step after every frame, so the idle frames put 0 into the set. What is
    // left tells which steps ran, not in which order.
    rig.steps.erase(0);
    EXPECT_EQ(rig.steps, (std::set<std::int32_t>{3, 4, 54}));
    EXPECT_TRUE(rig.dialogs.empty());
    // The refresh neither loads nor stores through the account session.
    EXPECT_TRUE(rig.session.calls.empty());
    EXPECT_EQ(rig.client().outwardListenerCount(), 0u);
    EXPECT_TRUE(holds(rig.paths(), "/oauth/token"));
}

// A REST call refused for its token whose refresh fails, the login then
// given up, is answered once, as refused: the end of the run drops no call.
TEST(KuvLogin, RefusedCallIsAnsweredWhenTheLoginIsGivenUp)
{
    // The refusal has no "once" here, so repeating the call would not help, and the token route
    // refuses the refresh as well.
    LiveServiceOptions options;
    options.routes =
        nlohmann::json::array(
            {{{"method", "GET"},
              {"path", "/user/u-9/profile"},
              {"status", 401},
              {"headers", {{"WWW-Authenticate", "Bearer error=\"invalid_token\""}}},
              {"body", "{}"}},
             {{"method", "POST"}, {"path", "/oauth/token"}, {"status", 400}, {"body", R"({"error":"invalid_grant"})"}}})
            .dump();
    KuvLoginRig rig(options);
    rig.client().getMailAddress() = "m@x";
    rig.client().getPassword() = "pw";
    rig.client().doLogin({});
    ASSERT_EQ(rig.client().jobResult(), 0);
    // Collects every answer, so that a second one would be seen.
    std::vector<int> codes;
    rig.client().getProfile("u-9",
                            [&](const std::shared_ptr<fw::kuv::KuvUser>&, int result) { codes.push_back(result); });
    // The login form after the failed refresh: given up, then its OK error.
    rig.answers = {{4}, {0}};
    ASSERT_TRUE(rig.runUntil([&] { return !codes.empty(); }));
    // The call may be answered before the run has ended, so the end is waited for separately.
    ASSERT_TRUE(rig.runUntil([&] { return rig.client().step() == 0; }));
    // Ten more frames give a late second answer the chance to arrive before the count is checked.
    for (int frame = 0; frame < 10; ++frame) rig.client().update(1.0f / 60);
    EXPECT_EQ(codes, std::vector<int>{-15022}) << "answered once, as refused";
    // Checked one by one, because the login form adds steps of its own to the set.
    EXPECT_TRUE(rig.steps.count(3) && rig.steps.count(4) && rig.steps.count(54));
    EXPECT_FALSE(rig.client().refreshWanted());
    EXPECT_EQ(rig.client().outwardListenerCount(), 0u);
}

} // namespace
} // namespace dravel::test
