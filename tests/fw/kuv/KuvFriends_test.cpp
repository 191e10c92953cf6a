// Profiles and friends against the test server's friend routes: the path,
// query and body of every operation, the client's friend list after list,
// approval and removal answers, and the comment history reader.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "KuvService.h"
#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "fw/kuv/KuvRequests.h"

namespace dravel::test {
namespace {

using fw::kuv::KuvManagerImpl;
using fw::kuv::KuvUser;
using fw::kuv::KuvUserListQuery;
using Users = std::vector<std::shared_ptr<KuvUser>>;

// The routes argument is the text of a JSON array that the test server takes as extra routes, so
// the default "[]" adds none and leaves its ordinary answers in place.
LiveServiceOptions twoFriends(const std::string& routes = "[]")
{
    LiveServiceOptions options;
    options.friends = 2;
    options.routes = routes;
    return options;
}

// The kind selects the route: 0 searches users, 1 lists friends, 2 sent and 3 received
// invitations, 4 team members, 5 team invitations, 6 blocked users. An empty name filter is left
// out of the request instead of being sent as an empty value.
KuvUserListQuery listQuery(int kind, int offset, int limit, std::string namelike = {}, std::string teamId = {})
{
    KuvUserListQuery query;
    query.kind = kind;
    query.offset = offset;
    query.limit = limit;
    query.namelike = std::move(namelike);
    query.teamId = std::move(teamId);
    return query;
}

// Waits for the callback of one operation and answers its code and count.
struct Outcome {
    // The start values match no expected answer: the tests expect 0 or a negative code, and a list
    // size cannot be -1. An outcome that no callback touched therefore fails the comparison.
    int code = 1;
    int count = -1;
    bool done = false;
};

// The whole table runs through one client and one server, so the checks after the loop cover the
// sum of all cases. A new case must name the same two users or those totals change.
TEST(KuvFriends, RequestsByOperation)
{
    KuvService service(twoFriends());
    KuvManagerImpl& kuv = service.client();
    // In the table only the friend list of kind 1 carries this id, as contentsId=cid. The
    // invitation, team and block lists leave it out.
    kuv.setContentsId("cid");
    using Call = std::function<void(Outcome&)>;
    // The returned lambda refers to the caller's Outcome itself, so it stays usable after this
    // helper returns, but only while that Outcome lives.
    auto users = [](Outcome& out) {
        return [&out](const Users& list, int code) { out = {code, int(list.size()), true}; };
    };
    // The values hold characters that would break a form body if sent raw. In "n&m" the ampersand
    // would start a new field, so it has to arrive as n%26m, and "p/1" as p%2F1.
    KuvUserListQuery search = listQuery(0, 3, 4, "n&m");
    search.userIds = {"a", "b c"};
    search.purchaseIds = {"p/1"};
    struct Case {
        const char* name;
        Call call;
        // The three parts are joined by single spaces, so the expected text of a request without a
        // body ends in a space.
        const char* request; // method, target and body
        int code;
        int count;
    };
    const Case cases[] = {
        {"profile",
         [&](Outcome& o) {
             // This callback hands over one user instead of a list, so the count becomes 1 for a
             // user and 0 for null.
             kuv.getProfile("u-2001", [&o](const std::shared_ptr<KuvUser>& u, int c) { o = {c, u ? 1 : 0, true}; });
         },
         "GET /user/u-2001/profile ", 0, 1},
        {"profile of an unsafe id",
         [&](Outcome& o) {
             // The id must stay one path segment. Sent raw, its slashes and question mark would
             // change the path and start a query. The server knows no such user, and its status
             // 404 reaches the caller as -20404.
             kuv.getProfile("a/../b?c", [&o](const std::shared_ptr<KuvUser>& u, int c) { o = {c, u ? 1 : 0, true}; });
         },
         "GET /user/a%2F..%2Fb%3Fc/profile ", -20404, 0},
        {"bulk",
         [&](Outcome& o) {
             // Here the ids come before the name filter, while the search below writes the filter
             // first. A space becomes %20, not a plus sign.
             kuv.bulkGetProfiles({"u-2001", "x y"}, users(o), "na&me");
         },
         "POST /user/bulkget/profile userIds[]=u-2001&userIds[]=x%20y&namelike=na%26me", 0, 2},
        {"search", [&](Outcome& o) { kuv.getUserList(search, users(o)); },
         "POST /user/bulkget/profile namelike=n%26m&userIds[]=a&userIds[]=b%20c&purchaseIds[]=p%2F1&offset=3&limit=4",
         0, 2},
        {"bare search", [&](Outcome& o) { kuv.getUserList(listQuery(0, 0, 10), users(o)); },
         "POST /user/bulkget/profile offset=0&limit=10", 0, 2},
        {"friends", [&](Outcome& o) { kuv.getUserList(listQuery(1, 0, 10), users(o)); },
         "GET /friend/me/list/0/10?contentsId=cid ", 0, 2},
        {"friends by name", [&](Outcome& o) { kuv.getUserList(listQuery(1, 2, 5, "a b"), users(o)); },
         "GET /friend/me/list/2/5?contentsId=cid&namelike=a%20b ", 0, 2},
        {"sent", [&](Outcome& o) { kuv.getUserList(listQuery(2, 1, 2, "q\xE5\x90\x8D~-._"), users(o)); },
         "GET /friend/me/list/send/invitation/1/2?namelike=q%E5%90%8D~-._ ", 0, 2},
        {"received", [&](Outcome& o) { kuv.getUserList(listQuery(3, 1, 2), users(o)); },
         "GET /friend/me/list/receive/invitation/1/2 ", 0, 2},
        {"team members", [&](Outcome& o) { kuv.getUserList(listQuery(4, 0, 5, "z", "t/1"), users(o)); },
         "GET /team/member/list/t%2F1/0/5?namelike=z ", 0, 2},
        {"team invitations", [&](Outcome& o) { kuv.getUserList(listQuery(5, 0, 5, "", "t"), users(o)); },
         "GET /team/me/invite/list/t/0/5 ", 0, 2},
        {"blocked", [&](Outcome& o) { kuv.getUserList(listQuery(6, 0, 5, "z"), users(o)); },
         "GET /user/block/get/0/5?namelike=z ", 0, 0},
        {"invite", [&](Outcome& o) { kuv.sendFriendInvitation({"u-2001"}, users(o)); },
         R"(POST /friend/me/send/invitation {"ids":["u-2001"]})", 0, 2},
        {"approve",
         [&](Outcome& o) {
             // The count of 2 in these cases comes from the users in the server's answer, not from
             // the ids sent: the invitation names one id and the removal none, yet both also count
             // 2.
             kuv.approveFriend({"u-2001", "u-2002"}, users(o));
         },
         R"(POST /friend/me/approval {"ids":["u-2001","u-2002"]})", 0, 2},
        {"remove", [&](Outcome& o) { kuv.removeFriend({}, users(o)); }, R"(POST /friend/me/remove {"ids":[]})", 0, 2},
        {"messages",
         [&](Outcome& o) { kuv.getFriendMessages([&o](const auto& list, int c) {
                               o = {c, int(list.size()), true};
                           }); },
         "GET /friend/me/message ", 0, 2},
        {"send message",
         [&](Outcome& o) { kuv.sendFriendMessage("hi \"you\" & me", {"u-2002"}, [&o](int c) {
                               // This operation reports only a code, so the lambda fills in 0 for
                               // the count, and the case expects that 0.
                               o = {c, 0, true};
                           }); },
         R"(POST /friend/me/send/message {"message":"hi \"you\" & me","userIds":["u-2002"]})", 0, 0},
        {"history",
         [&](Outcome& o) {
             // The history arrives as a map keyed by user, so the count is the number of users
             // with an entry, not the number of comments.
             kuv.getFriendMessageHistory(5, [&o](const auto& map, int c) { o = {c, int(map.size()), true}; });
         },
         "GET /comment/friend/me/message?limit=5 ", 0, 2},
    };
    // The pictures the answers name are fetched meanwhile.
    auto restRequests = [&service] {
        // Picture downloads run beside the operation under test and may arrive at any moment.
        // Counting them would make the check for exactly one new request depend on timing.
        std::vector<HttpTestRequest> requests = service.server().requests();
        std::erase_if(requests, [](const HttpTestRequest& r) { return r.target.rfind("/pictures/", 0) == 0; });
        return requests;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the call, so that the difference afterwards belongs to this case alone.
        const std::size_t before = restRequests().size();
        Outcome outcome;
        c.call(outcome);
        // The outcome is filled only while the service is pumped. Stopping here on a timeout keeps
        // the checks below from reading start values.
        ASSERT_TRUE(service.pumpUntil([&] { return outcome.done; }));
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.count, c.count);
        const std::vector<HttpTestRequest> requests = restRequests();
        // Each operation sends exactly one request. This also makes back() below the request of
        // this case and not a leftover from the one before.
        ASSERT_EQ(requests.size(), before + 1);
        const HttpTestRequest& sent = requests.back();
        EXPECT_EQ(sent.method + " " + sent.target + " " + sent.body, c.request);
        // The first character of the body tells the two formats apart: {"ids":[]} has to be sent
        // as JSON, userIds[]=a as a form.
        if (sent.method == "POST") {
            EXPECT_EQ(sent.header("Content-Type"),
                      sent.body.rfind('{', 0) == 0 ? fw::kuv::kJsonContentType : fw::kuv::kFormContentType);
        }
    }

    // Kind 7 is the first value past the known range of 0 to 6. Nothing is pumped before the
    // check, so the callback must have run inside getUserList itself.
    Outcome unknown;
    kuv.getUserList(listQuery(7, 0, 1), [&unknown](const Users& list, int code) {
        unknown = {code, int(list.size()), true};
    });
    EXPECT_TRUE(unknown.done) << "answered at once";
    EXPECT_EQ(unknown.code, -15023);
    EXPECT_EQ(unknown.count, 0);
    // The other end of the range, with no callback to tell: the call must return without trying to
    // invoke it.
    kuv.getUserList(listQuery(-1, 0, 1), nullptr);
    EXPECT_EQ(restRequests().size(), std::size(cases)) << "nothing sent for an unknown kind";
    EXPECT_EQ(kuv.users().at("u-2001")->name, "Friend 2001");
    // Users are merged by uuid across all answers, and the failed profile request has left no
    // entry behind.
    EXPECT_EQ(kuv.users().size(), 2u) << "every answer named the same two users";
}

TEST(KuvFriends, FailedListEmptiesFriends)
{
    // The list route fails each time, but only for offset 9 and limit 9, so other pages still
    // work. The approval route fails once, after which the server's ordinary answer returns.
    const nlohmann::json failing = {
        {{"path", "/friend/me/list/9/9"}, {"status", 500}, {"body", "{}"}},
        {{"method", "POST"}, {"path", "/friend/me/approval"}, {"status", 500}, {"body", "{}"}, {"once", true}}};
    KuvService service(twoFriends(failing.dump()));
    KuvManagerImpl& kuv = service.client();
    // Wraps one operation: it hands in a callback, pumps until the answer is there and returns the
    // outcome by value. It uses EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value.
    auto run = [&](const std::function<void(fw::kuv::KuvUsersCallback)>& call) {
        Outcome outcome;
        call([&outcome](const Users& list, int code) { outcome = {code, int(list.size()), true}; });
        EXPECT_TRUE(service.pumpUntil([&] { return outcome.done; }));
        return outcome;
    };
    // A good list first, so that the failure below has friends to clear.
    EXPECT_EQ(run([&](auto cb) { kuv.getUserList(listQuery(1, 0, 10), cb); }).code, 0);
    ASSERT_EQ(kuv.getFriends().size(), 2u);
    // A copy of the list that shares its objects, kept for the comparison after the list has been
    // emptied and filled again.
    const Users friends = kuv.getFriends();
    EXPECT_EQ(friends[0], kuv.users().at("u-2001"));

    const Outcome failed = run([&](auto cb) { kuv.getUserList(listQuery(1, 9, 9), cb); });
    // HTTP failures map to -20000 minus the status, so 500 gives -20500.
    EXPECT_EQ(failed.code, -20500);
    EXPECT_EQ(failed.count, 0);
    EXPECT_TRUE(kuv.getFriends().empty()) << "a failed list leaves no friends";

    // This call uses up the route that fails once. Without it the next approval would be the one
    // to fail.
    EXPECT_EQ(run([&](auto cb) { kuv.approveFriend({"u-2001"}, cb); }).code, -20500);
    EXPECT_TRUE(kuv.getFriends().empty()) << "a failed approval adds nobody";
    // The server answers each approval with both users, although one id is asked for. Two
    // approvals must give two friends, not four.
    run([&](auto cb) { kuv.approveFriend({"u-2001"}, cb); });
    run([&](auto cb) { kuv.approveFriend({"u-2001"}, cb); });
    // Comparing shared pointers compares addresses, so equality proves the same objects in the
    // same order, not just equal contents.
    EXPECT_EQ(kuv.getFriends(), friends) << "each answered user once, the same objects";

    // Removal follows the answer as well: both answered users leave the list, though only one id
    // was sent.
    run([&](auto cb) { kuv.removeFriend({"u-2001"}, cb); });
    EXPECT_TRUE(kuv.getFriends().empty());
    // A second removal finds the list already empty and must cope with users that are no longer in
    // it.
    const Outcome again = run([&](auto cb) { kuv.removeFriend({"u-2001"}, cb); });
    EXPECT_EQ(again.count, 2) << "the answered users still reach the caller";
    EXPECT_TRUE(kuv.getFriends().empty());
}

TEST(KuvFriends, HistoryFirstEntryPerUuid)
{
    const ScopedEngineConfig config("");
    KuvTestHost host;
    KuvManagerImpl kuv(host);
    // The reader compares comment authors with this uuid, so comments by "me" resolve to the
    // client's own user object.
    kuv.getUser()->uuid = "me";
    // The reader is called directly, without a server. The input mixes good entries with a
    // repeated uuid, an empty one, a missing one, comments that are no array and an element that
    // is no object.
    const auto history = kuv.readFriendMessageHistory(fw::json::NlohmannJsonHelper(nlohmann::json::parse(R"({
        "targetUsers": [{"uuid": "f1", "name": "One"}, {"uuid": "f2"}],
        "userComments": [
            {"uuid": "f1", "comments": [
                {"id": "c1", "text": "hi", "uuid": "f1", "craetedAt": "2026-01-02T03:04:05.006Z"},
                {"id": "c2", "text": "yo", "uuid": "me", "createdAt": "2026-01-02T03:04:05.006Z"},
                {"id": "c3", "uuid": "stranger"}]},
            {"uuid": "f1", "comments": [{"id": "later"}]},
            {"uuid": "", "comments": [{"id": "skipped"}]},
            {"comments": [{"id": "skipped too"}]},
            {"uuid": "f2", "comments": "none"},
            7]})")));
    // Only f1 and f2 remain. An entry without a usable uuid is dropped, while f2 keeps its key
    // although its comments cannot be read.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(kuv.users().at("f1")->name, "One") << "target users enter the users map";
    const auto& logs = history.at("f1");
    ASSERT_EQ(logs.size(), 3u) << "the first entry for a uuid wins";
    EXPECT_EQ(logs[0]->kind, 4);
    EXPECT_EQ(logs[0]->id, "c1");
    EXPECT_EQ(logs[0]->text, "hi");
    EXPECT_EQ(logs[0]->user, kuv.users().at("f1"));
    // The epoch counts milliseconds: 03:04:05 on that day is 1767323045 seconds, and the fraction
    // .006 adds 6.
    EXPECT_EQ(logs[0]->date.epoch, 1767323045006);
    EXPECT_EQ(logs[1]->user, kuv.getUser());
    EXPECT_FALSE(logs[1]->date.isValid()) << "\"createdAt\" is not read";
    // The comment itself is kept when its author is neither a known user nor the own one, so
    // readers of the log must expect a null user.
    EXPECT_EQ(logs[2]->user, nullptr) << "an unknown author";
    EXPECT_EQ(logs[2]->text, "");
    EXPECT_TRUE(history.at("f2").empty());
    // An answer that is an array instead of an object gives an empty map, not an error.
    EXPECT_TRUE(kuv.readFriendMessageHistory(fw::json::NlohmannJsonHelper(nlohmann::json::array())).empty());
}

} // namespace
} // namespace dravel::test
