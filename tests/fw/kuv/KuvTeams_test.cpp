// The team and block-list requests against the test server: what each sends
// (method, path with its encoded parts, body, content type), how the team
// answers are read, and a refused token answered only after the refresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "KuvService.h"
#include "fw/kuv/KuvRequests.h"

namespace dravel::test {
namespace {

using fw::kuv::KuvTeam;

// Sends the team and block-list calls to a server with scripted routes and checks both directions:
// the exact request that leaves and the values the callbacks get. Answers arrive while pumpUntil
// steps the client, so tests issue a call, pump until its callback has run and then look at the
// results. Routes match by exact path or, through this helper, by prefix. A path that no route
// covers is answered with -20404, which the failure cases rely on.
nlohmann::json answering(const char* method, const char* prefix, const std::string& body)
{
    return {{"method", method}, {"pathPrefix", prefix}, {"body", body}};
}

TEST(KuvTeams, RequestsCarryTheirPathsAndBodies)
{
    LiveServiceOptions options;
    // The prefix "/" catches whatever path is asked for, so requests succeed here and the test can
    // look at what was sent alone.
    options.routes = nlohmann::json::array({answering("GET", "/", "[]"), answering("POST", "/", "{}")}).dump();
    KuvService service(options);
    auto& client = service.client();
    // The callbacks ignore their arguments and just count, which lets one condition in the loop
    // below wait for four different callback types.
    int calls = 0;
    const auto code = [&calls](int) { ++calls; };
    const auto teams = [&calls](const std::vector<std::shared_ptr<KuvTeam>>&, int) { ++calls; };
    const auto team = [&calls](const std::shared_ptr<KuvTeam>&, int) { ++calls; };
    const auto users = [&calls](const std::vector<std::shared_ptr<fw::kuv::KuvUser>>&, int) { ++calls; };
    // Sets the whole query from its parameters, apart from the fixed offset 0 and limit 5, which
    // end the list paths as /0/5.
    const auto userList = [&](int kind, const char* teamId, const char* namelike) {
        fw::kuv::KuvUserListQuery query;
        query.kind = kind;
        query.offset = 0;
        query.limit = 5;
        query.teamId = teamId;
        query.namelike = namelike;
        client.getUserList(query, users);
    };
    struct Case {
        const char* name;
        std::function<void()> call;
        // Requests without a body end in the space that separates the target from it. Ids and
        // filters are percent-encoded: "a b&c" must leave as a%20b%26c, or the "&" would start
        // another query parameter.
        std::string request; // method, target and body
    };
    const std::vector<Case> cases = {
        {"join list", [&] { client.getTeamList(1, 0, 20, teams, ""); }, "GET /team/me/join/list/0/20 "},
        {"own teams", [&] { client.getTeamList(2, 0, 20, teams, ""); }, "GET /team/me/list/0/20 "},
        {"received, filtered", [&] { client.getTeamList(3, -1, 7, teams, "a b&c"); },
         "GET /team/me/receive/list/-1/7?namelike=a%20b%26c "},
        {"members", [&] { userList(4, "t/1", ""); }, "GET /team/member/list/t%2F1/0/5 "},
        // A dot segment would be resolved away before the request leaves.
        {"invited", [&] { userList(5, "..", "x?"); }, "GET /team/me/invite/list/%2E%2E/0/5?namelike=x%3F "},
        {"blocked", [&] { userList(6, "", "a b"); }, "GET /user/block/get/0/5?namelike=a%20b "},
        {"create, name only",
         [&] {
             // An empty profile or image is left out of the body altogether rather than sent as
             // empty text.
             client.createTeam({"A", "", ""}, team);
         },
         R"(POST /team/me/new {"name":"A"})"},
        {"create, JSON profile",
         [&] {
             // The profile travels as text even when it is itself JSON, so its quotes are escaped
             // instead of the object being nested. Members appear sorted by name.
             client.createTeam({"A", R"({"x":1})", "aW1n"}, team);
         },
         R"(POST /team/me/new {"imageBase64":"aW1n","name":"A","teamProfile":"{\"x\":1}"})"},
        {"change",
         [&] {
             // Unencoded, the "#" would begin a fragment, and the rest of the id would not reach
             // the server.
             client.changeTeam("t#1", {"B", "p", ""}, team);
         },
         R"(POST /team/me/change/t%231 {"name":"B","teamProfile":"p"})"},
        {"disband", [&] { client.disbandTeam("t1", code); }, "POST /team/me/disband/t1 {}"},
        {"invite",
         [&] {
             // The ids keep the caller's order, u-2 before u-1.
             client.inviteTeam("t1", {"u-2", "u-1"}, code);
         },
         R"(POST /team/me/invite/t1 {"ids":["u-2","u-1"]})"},
        {"kick", [&] { client.kickTeamMember("t1", {"u-2"}, code); }, R"(POST /team/me/remove/t1 {"ids":["u-2"]})"},
        {"remove", [&] { client.removeTeamMember("t1", {"u-2"}, code); }, R"(POST /team/me/remove/t1 {"ids":["u-2"]})"},
        {"join",
         [&] {
             client.joinTeams({"t1", "t2"}, code);
         },
         R"(POST /team/me/join {"teamIds":["t1","t2"]})"},
        {"reject", [&] { client.rejectTeams({}, code); }, R"(POST /team/me/reject {"teamIds":[]})"},
        {"decline", [&] { client.declineTeams({"t3"}, code); }, R"(POST /team/me/reject {"teamIds":["t3"]})"},
        {"block", [&] { client.addBlock("a\"b", code); }, R"(POST /user/block/add {"targetUserId":"a\"b"})"},
        {"unblock", [&] { client.removeBlock("u-9", code); }, R"(POST /user/block/remove {"targetUserId":"u-9"})"},
    };
    // One call at a time: waiting for the count i + 1 before the next one keeps the last request
    // matched to its case. The request count must agree as well, so a call that sent something
    // extra would fail here.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        c.call();
        ASSERT_TRUE(service.pumpUntil([&] { return calls == int(i) + 1; }));
        const std::vector<HttpTestRequest> requests = service.server().requests();
        ASSERT_EQ(requests.size(), i + 1);
        const HttpTestRequest& sent = requests.back();
        EXPECT_EQ(sent.method + " " + sent.target + " " + sent.body, c.request);
        EXPECT_EQ(sent.header("Content-Type"), fw::kuv::kJsonContentType);
    }
    EXPECT_EQ(std::string(fw::kuv::kJsonContentType), "application/json; charset=UTF-8");

    // Kinds without a list answer during the call and send nothing.
    for (const int kind : {0, 4, -1}) {
        // Local to the loop and checked without pumping, so the callback must have run before
        // getTeamList returns. It gets an empty list and -15023.
        std::vector<std::string> heard;
        client.getTeamList(
            kind, 0, 20,
            [&heard](const auto& list, int result) {
                heard.push_back(std::to_string(list.size()) + " " + std::to_string(result));
            },
            "");
        EXPECT_EQ(heard, std::vector<std::string>{"0 -15023"}) << kind;
    }
    // Still one request per case, so the three unknown kinds reached no server.
    EXPECT_EQ(service.server().requests().size(), cases.size());
}

TEST(KuvTeams, ObjectAnswerEmptyListSuccess)
{
    // Three elements: a complete team, one whose members have unexpected types, and one that is no
    // object at all. The same array is also the answer to the create request further down.
    const std::string list = R"([{"id":"t1","name":"A","teamProfile":"p","imageUrlPath":"/i.png","kuid":7,
        "uuid":"u-7","purchaseId":true,"createdAt":"2024-03-05T10:20:30.000Z","updatedAt":null},
        {"id":["x"],"name":{"n":1},"teamProfile":1.5},"not an object"])";
    LiveServiceOptions options;
    options.routes =
        nlohmann::json::array(
            {
                {{"path", "/team/me/list/0/9"}, {"body", list}},
                {{"path", "/team/me/join/list/0/9"}, {"body", R"({"teams":[]})"}},
                {{"path", "/team/me/new"}, {"method", "POST"}, {"body", list}},
                {{"path", "/team/me/change/t1"}, {"method", "POST"}, {"body", R"({"id":"t1","name":"B"})"}},
            })
            .dump();
    KuvService service(options);
    auto& client = service.client();
    std::vector<std::shared_ptr<KuvTeam>> teams;
    // Starts at 1, a value none of the answers here gives, so the 0 below must have come from the
    // callback.
    int code = 1;
    int calls = 0;
    const auto keepList = [&](const std::vector<std::shared_ptr<KuvTeam>>& got, int result) {
        teams = got;
        code = result;
        ++calls;
    };
    client.getTeamList(1, 0, 9, keepList, "");
    ASSERT_TRUE(service.pumpUntil([&] { return calls == 1; }));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(teams.empty()) << "an object is no list";

    client.getTeamList(2, 0, 9, keepList, "");
    ASSERT_TRUE(service.pumpUntil([&] { return calls == 2; }));
    ASSERT_EQ(teams.size(), 3u) << "every element, in order";
    // Points into the current list. The next answer assigns a new list to teams, so this reference
    // must not be used after that.
    const KuvTeam& first = *teams[0];
    EXPECT_EQ(first.id, "t1");
    EXPECT_EQ(first.name, "A");
    EXPECT_EQ(first.teamProfile, "p");
    EXPECT_EQ(first.imageUrlPath, "/i.png");
    EXPECT_EQ(first.kuid, "7");
    EXPECT_EQ(first.uuid, "u-7");
    // Values that are not text are converted: true becomes "1", as the number 7 became "7" for the
    // kuid.
    EXPECT_EQ(first.purchaseId, "1");
    // Milliseconds since 1970 in UTC: the day starts at 1709596800 seconds, and 10:20:30 adds
    // 37230.
    EXPECT_EQ(first.createdAt.epoch, 1709634030000);
    EXPECT_FALSE(first.updatedAt.isValid()) << "no date: unset";
    // An array or object where text is expected reads as empty, while the number 1.5 becomes text
    // with six decimals.
    EXPECT_TRUE(teams[1]->id.empty() && teams[1]->name.empty());
    EXPECT_EQ(teams[1]->teamProfile, "1.500000");
    EXPECT_FALSE(teams[1]->createdAt.isValid());

    // Kind 3 has no route here. The failure must hand over an empty list, replacing the three
    // teams still held from the answer before.
    client.getTeamList(3, 0, 9, keepList, "");
    ASSERT_TRUE(service.pumpUntil([&] { return calls == 3; }));
    EXPECT_EQ(code, -20404);
    EXPECT_TRUE(teams.empty());

    std::vector<std::string> made;
    const auto keepTeam = [&made](const std::shared_ptr<KuvTeam>& team, int result) {
        // A failed request hands over a null team, so the pointer is tested before its members are
        // read.
        made.push_back(std::to_string(result) + " " + (team ? team->id + "/" + team->name : "none"));
    };
    // Three requests are issued before any pumping, and their answers must come back in the order
    // of the calls. The create call is answered with an array, which gives success and a team with
    // empty members; t2 has no route, which gives no team.
    client.changeTeam("t1", {"B", "", ""}, keepTeam);
    client.createTeam({"A", "", ""}, keepTeam);
    client.changeTeam("t2", {"C", "", ""}, keepTeam);
    ASSERT_TRUE(service.pumpUntil([&] { return made.size() == 3; }));
    EXPECT_EQ(made, (std::vector<std::string>{"0 t1/B", "0 /", "-20404 none"}))
        << "an array answer to a single team reads no members";
}

// A request refused for its token reaches its caller once, after the
// refresh, with the answer to the request sent again.
TEST(KuvCallbacks, RetryAfterTokenRejected)
{
    const nlohmann::json refused = {{"WWW-Authenticate", "Bearer error=\"invalid_token\""}};
    LiveServiceOptions options;
    // The first route answers once with 401 and the invalid_token header, which starts the
    // refresh. The second one then takes the repeated request.
    options.routes = nlohmann::json::array({{{"method", "POST"},
                                             {"path", "/user/block/add"},
                                             {"status", 401},
                                             {"body", "{}"},
                                             {"headers", refused},
                                             {"once", true}},
                                            {{"method", "POST"}, {"path", "/user/block/add"}, {"body", "{}"}}})
                         .dump();
    KuvService service(options);
    // The refresh needs the refresh token stored by this sign-in.
    ASSERT_EQ(service.signIn(), 0);
    std::vector<int> codes;
    service.client().addBlock("u-5", [&codes](int code) { codes.push_back(code); });
    ASSERT_TRUE(service.pumpUntil([&] { return !codes.empty(); }));
    EXPECT_EQ(codes, std::vector<int>{0});
    std::vector<std::string> exchanges;
    for (const std::string& line : service.server().log()) {
        // Method, path and status of the block and token requests.
        const std::size_t status = line.find(' ', line.find(' ') + 1);
        // Cuts the line before its third space, so "POST /user/block/add 401 ..." keeps method,
        // path and status. A line that ends after the status stays whole.
        const std::string head = line.substr(0, line.find(' ', status + 1));
        if (head.find("/user/block/add") != std::string::npos || head.find("/oauth/token") != std::string::npos) {
            exchanges.push_back(head);
        }
    }
    // The order is the point: the refusal, then the refresh, then the same request again.
    EXPECT_EQ(exchanges, (std::vector<std::string>{"POST /user/block/add 401", "POST /oauth/token 200",
                                                   "POST /user/block/add 200"}));
    // Ten more steps give a second delivery the chance to show up before the count is checked
    // again.
    for (int frame = 0; frame < 10; ++frame) service.client().update(0.016f);
    EXPECT_EQ(codes.size(), 1u) << "delivered once";
}

} // namespace
} // namespace dravel::test
