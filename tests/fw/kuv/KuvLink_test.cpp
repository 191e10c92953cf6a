// The account link by login through the engine's dialogs against the test
// server, and the outward-user page after a token refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CapturingSink.h"
#include "KuvLoginRig.h"

namespace dravel::test {
namespace {

// Used both for the server's route and for the check of the request, so the two cannot drift
// apart.
constexpr const char* kLinkPath = "/user/link_contents_user_by_login";

// Sets up a server with one route that gives the same answer to each link request. The braces
// matter: nlohmann::json turns a list made only of pairs with a text first into an object, so the
// outer pair is needed to get an array holding one route.
LiveServiceOptions linkService(const std::string& answer, int status = 200)
{
    LiveServiceOptions options;
    options.routes =
        nlohmann::json::array({{{"method", "POST"}, {"path", kLinkPath}, {"status", status}, {"body", answer}}}).dump();
    return options;
}

// Records each callback as one text, so a list comparison checks the number of calls, their order
// and their values together. The callbacks keep the address of this object, so it must stay in
// place as long as one may be called.
struct Heard {
    std::vector<std::string> calls;
    fw::kuv::KuvLinkCallback callback(const char* name)
    {
        return [this, name](int code, bool matching) {
            // " matching" is added only when the flag is true, so an expected "first 0" also
            // demands that the flag was false.
            calls.push_back(std::string(name) + " " + std::to_string(code) + (matching ? " matching" : ""));
        };
    }
};

// A second request during a running attempt joins it: one dialog and one HTTP request serve both,
// and the callbacks run in the order they were asked for.
TEST(KuvLink, TwoRequestsOneAttempt)
{
    // The answer mixes types on purpose for the checks below: purchaseId is a number and must
    // arrive as the text "7", and onlineStatus is a word and must become 0. The server puts its
    // own host in place of {{host}}.
    KuvLoginRig rig(linkService(R"({"linkedUser":{"kuid":"2001","uuid":"u-2001","name":"Rin","purchaseId":7,
        "profileImageUrl":"https://{{host}}/img/rin.png","onlineStatus":"busy"},
        "resultOAuth":{"access_token":"AT-2","refresh_token":"RT-2"}})"));
    auto& client = rig.client();
    // Bytes of the old picture, set so that the check below can tell whether they outlive the new
    // address.
    client.getUser()->image->data = {1, 2, 3};
    Heard heard;
    client.linkAccount(heard.callback("first"));
    client.linkAccount(heard.callback("second"));
    // One scripted answer for one dialog: button 1 with the address and the password. No frame has
    // run since the two requests, so both are known before the dialog opens.
    rig.answers = {{1, "m@x", "pw"}};
    ASSERT_TRUE(rig.runUntil([&] { return heard.calls.size() == 2 && client.linkStep() == 0; }));
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"first 0", "second 0"}));
    ASSERT_EQ(rig.dialogs.size(), 1u) << "one login dialog for both";
    EXPECT_EQ(rig.dialogs[0].kind, fw::menu::MenuObject::kKuvLogin);

    const std::vector<HttpTestRequest> requests = rig.server().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, kLinkPath);
    // The comparison is with the whole body, so an extra member fails as well. The password is
    // sent in Base64, where "pw" becomes "cHc=", and the state must be the one the client holds.
    EXPECT_EQ(nlohmann::json::parse(requests[0].body), nlohmann::json({{"account", "m@x"},
                                                                       {"contentsId", "cid"},
                                                                       {"password", "cHc="},
                                                                       {"purchaseId", ""},
                                                                       {"scope", "basic"},
                                                                       {"state", client.oauthState()}}));
    EXPECT_EQ(requests[0].body.find(' '), std::string::npos) << "compact";
    const auto user = client.getUser();
    EXPECT_EQ(user->kuid, "2001");
    EXPECT_EQ(user->uuid, "u-2001");
    EXPECT_EQ(user->name, "Rin");
    EXPECT_EQ(user->purchaseId, "7");
    EXPECT_EQ(user->onlineStatus, 0) << "not a number";
    EXPECT_EQ(user->image->url, "https://" + rig.server().host() + "/img/rin.png");
    EXPECT_NE(user->image->data, (std::vector<std::uint8_t>{1, 2, 3})) << "the cached bytes are dropped";
    EXPECT_EQ(client.getAccessToken(), "AT-2");
    EXPECT_EQ(client.refreshToken(), "RT-2");
    EXPECT_TRUE(client.contentsLinked());

    // The account is linked by now, so the callback runs inside the call, before any update. The
    // five frames after it show that no new attempt was started on the side.
    client.linkAccount(heard.callback("linked"));
    EXPECT_EQ(heard.calls.back(), "linked 0") << "answered at once";
    for (int frame = 0; frame < 5; ++frame) client.update(1.0f / 60);
    EXPECT_EQ(client.linkStep(), 0);
    EXPECT_EQ(rig.dialogs.size(), 1u);
}

TEST(KuvLink, CancelReportsMinus15003)
{
    KuvLoginRig rig(linkService("{}"));
    auto& client = rig.client();
    Heard heard;
    client.linkAccount(heard.callback("asked"));
    // An empty address warns and asks again, keeping what was typed; then
    // the dialog is closed without logging in.
    rig.answers = {{1, "", "pw"}, {1}, {0, "m@x", ""}};
    // Step 6 is where the attempt rests while its error dialog is open. The three scripted answers
    // serve the login, the warning and the second login; none is left for the error, so that
    // dialog stays open.
    ASSERT_TRUE(rig.runUntil([&] { return client.linkStep() == 6; }));
    EXPECT_EQ(heard.calls, std::vector<std::string>{"asked -15003"});
    // Login, warning, login again and error, in this order; the warning is therefore at index 1.
    ASSERT_EQ(rig.dialogs.size(), 4u);
    EXPECT_EQ(rig.dialogs[1].text, "msg_kuv_warn0");
    EXPECT_TRUE(rig.showedError(-15003));
    // Neither the empty address nor the cancelled dialog got as far as the server.
    EXPECT_TRUE(rig.server().requests().empty());

    // Asked while the error shows: let go with the attempt, never called.
    client.linkAccount(heard.callback("late"));
    // Only the error dialog may be open now. It is closed by hand, which lets the attempt end and
    // the step return to 0.
    const std::vector<const fw::menu::MenuObject*> open = fw::menu::MenuApi::openMenus();
    ASSERT_EQ(open.size(), 1u);
    fw::menu::MenuApi::decide(open[0]->id, 1);
    ASSERT_TRUE(rig.runUntil([&] { return client.linkStep() == 0; }));
    // A request that was only put off would start a new attempt within these frames and move the
    // step away from 0.
    for (int frame = 0; frame < 5; ++frame) client.update(1.0f / 60);
    EXPECT_EQ(client.linkStep(), 0) << "the request went with the attempt";
    EXPECT_EQ(heard.calls, std::vector<std::string>{"asked -15003"});
    EXPECT_FALSE(client.contentsLinked());
}

TEST(KuvLink, FailedRequestShowsItsCode)
{
    // The route answers with HTTP status 500, which must come out as -20500 both in the callback
    // and in the dialog. The second scripted answer below closes that dialog, so the attempt can
    // end.
    KuvLoginRig rig(linkService("{}", 500));
    auto& client = rig.client();
    Heard heard;
    client.linkAccount(heard.callback("asked"));
    rig.answers = {{1, "m@x", "pw"}, {1}};
    ASSERT_TRUE(rig.runUntil([&] { return !heard.calls.empty() && client.linkStep() == 0; }));
    EXPECT_EQ(heard.calls, std::vector<std::string>{"asked -20500"});
    EXPECT_TRUE(rig.showedError(-20500));
    EXPECT_FALSE(client.contentsLinked());
    EXPECT_EQ(client.getUser()->kuid, "") << "nothing applied";
}

// The password must not show in the debug log, neither as typed nor encoded, while the line about
// the body still has to be there.
TEST(KuvLink, PasswordNotLogged)
{
    KuvLoginRig rig(linkService("{}"));
    CapturingSink log;
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    Heard heard;
    rig.client().linkAccount(heard.callback("asked"));
    rig.answers = {{1, "m@x", "s3cret!"}};
    ASSERT_TRUE(rig.runUntil([&] { return !heard.calls.empty(); }));
    EXPECT_TRUE(log.contains("body: ")) << "the body's line is there";
    EXPECT_FALSE(log.contains("s3cret!"));
    // In Base64 "s3cret!" is czNjcmV0IQ==. The search leaves out the padding, so a copy without
    // the equal signs would be found too.
    EXPECT_FALSE(log.contains("czNjcmV0IQ")) << "Base64 hides nothing";
    ASSERT_EQ(rig.server().requests().size(), 1u);
    // The server did receive the encoded password, so its absence from the log is not due to a
    // request that never carried it.
    EXPECT_NE(rig.server().requests()[0].body.find("\"password\":\"czNjcmV0IQ==\""), std::string::npos);
    // An answer without "linkedUser" or "resultOAuth" links and keeps the rest.
    EXPECT_EQ(heard.calls, std::vector<std::string>{"asked 0"});
    EXPECT_TRUE(rig.client().contentsLinked());
    EXPECT_EQ(rig.client().getUser()->kuid, "");
}

TEST(KuvOutward, OpensAfterRefreshOnly)
{
    KuvLoginRig rig;
    auto& client = rig.client();
    // The getter returns a reference, and assigning through it sets the address for doLogin; the
    // next line does the same for the password.
    client.getMailAddress() = "m@x";
    client.getPassword() = "pw";
    client.doLogin({});
    ASSERT_EQ(client.jobResult(), 0);
    Heard heard;
    client.getOutwardUser(heard.callback("outward"));
    // The call only notes that a refresh is wanted and leaves the page for later, so the page does
    // not go out with the token from before.
    EXPECT_TRUE(client.refreshWanted());
    EXPECT_TRUE(rig.host().pages.empty()) << "nothing before the refresh";
    // The signed-in client's step machine refreshes the token, then runs
    // the waiting task.
    std::size_t refreshes = 0;
    // The condition runs again on each round, and the check inside it tests the order as it
    // happens: a page seen while the server has logged no refresh fails at once. Looking only at
    // the end could not show which came first.
    ASSERT_TRUE(rig.runUntil([&] {
        const auto log = rig.server().log();
        refreshes = std::count_if(log.begin(), log.end(),
                                  [](const std::string& line) { return line.rfind("POST /oauth/token 200", 0) == 0; });
        EXPECT_TRUE(refreshes > 0 || rig.host().pages.empty());
        return !rig.host().pages.empty();
    }));
    EXPECT_EQ(refreshes, 1u);
    ASSERT_EQ(rig.host().pages.size(), 1u);
    const KuvTestHost::Page& page = rig.host().pages[0];
    EXPECT_EQ(page.url, "https://" + rig.server().host() + "/outward/user");
    EXPECT_FALSE(page.request.flag1 || page.request.flag2 || page.request.flag3);
    EXPECT_TRUE(page.request.flag4);
    // The token is read from the client after the refresh, so the page must carry the renewed one.
    // Comparing the whole map also rules out further entries.
    EXPECT_EQ(page.request.strings,
              (std::map<std::string, std::string>{{"Authorization", "Bearer " + client.getAccessToken()}}));
    EXPECT_FALSE(client.getAccessToken().empty());
    // The page reports 1 first and this is not passed on. Only 4 reaches the callback, where it
    // arrives as code 0 and not as 4.
    page.listener(1, "");
    EXPECT_TRUE(heard.calls.empty()) << "only the closing is told";
    page.listener(4, "");
    EXPECT_EQ(heard.calls, std::vector<std::string>{"outward 0"});
}

} // namespace
} // namespace dravel::test
