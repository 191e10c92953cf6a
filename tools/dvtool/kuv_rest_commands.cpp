// dvtool kuv rest: the REST request that one team or block-list operation of
// the live-service client sends, as the client builds it. Nothing goes over
// a network: the client's REST queue runs with a transport that prints the
// request and answers "{}".
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "KuvSocketRun.h"
#include "fw/kuv/KuvManagerImpl.h"

namespace dvtool {
namespace {

using dravel::fw::kuv::KuvManagerImpl;

// Looks the operation up in a table whose entries check their own word counts, convert the words
// and call the client. The transport that prints the request runs on the client's worker thread,
// while the main thread steps the client until the callback delivers a code. Two values link them:
// sent tells that a request reached the transport, and code that the callback ran. A code without
// a request is reported as a refusal. The transport has to be installed before the operation is
// called.
int runKuvRest(const Arguments& args);

const Command kKuvRest{
    "kuv rest", "OPERATION ARGS...",
    "prints the REST request (\"METHOD PATH\" and the body of a POST) that the live-service client's team or "
    "block-list OPERATION sends: getTeamList KIND OFFSET LIMIT [NAMELIKE], getTeamMemberList TEAM OFFSET LIMIT "
    "[NAMELIKE], getTeamInviteList TEAM OFFSET LIMIT [NAMELIKE], getBlockList OFFSET LIMIT [NAMELIKE], createTeam "
    "[name=N] [teamProfile=P] [imageBase64=B], changeTeam TEAM [name=...] ..., disbandTeam TEAM, inviteTeam, "
    "kickTeamMember and removeTeamMember TEAM ID..., joinTeams, rejectTeams and declineTeams ID..., addBlock ID, "
    "removeBlock ID; \"refused C\" when the client answers at once without a request",
    runKuvRest};
const RegisterCommand kRegisterKuvRest(kKuvRest);

class RestHost final : public dravel::fw::kuv::KuvHost {
public:
    std::string configuredServerEnv() override { return {}; }
    std::string effectiveServerEnv() override { return {}; }
    std::string applicationId() override { return "dvtool"; }
    std::int32_t languageIndex() override { return 0; }
    dravel::fw::kuv::KuvDeviceTexts deviceTexts() override { return {}; }
    // No browser in a tool.
    void openWebViewRequest(const dravel::fw::frame::WebViewRequest&, const std::string& url,
                            dravel::fw::frame::WebViewListener) override
    {
        std::fprintf(stderr, "dvtool: no browser for %s\n", url.c_str());
    }
};

// Bounds the wait for the callback, so a request that never completes ends the command with a
// failure.
constexpr auto kRestTimeLimit = std::chrono::seconds(10);

// The operation's words after its name; false for a wrong count.
using Words = std::vector<std::string>;
// Calls the operation with `done` as its callback's end.
using Call = std::function<bool(KuvManagerImpl&, const Words&, const std::function<void(int)>& done)>;

// Text that is no number gives 0, and digits followed by other characters give the leading number;
// neither is an error.
int restNumber(const std::string& text)
{
    return std::atoi(text.c_str());
}

// Reads the words from index from on as team fields. One unknown key or a word without an equals
// sign rejects the whole list, while no words at all give parameters with nothing set.
std::optional<dravel::fw::kuv::TeamParams> restTeamParams(const Words& words, std::size_t from)
{
    dravel::fw::kuv::TeamParams params;
    for (std::size_t i = from; i < words.size(); ++i) {
        // The first equals sign divides the word, so Base64 padding survives: in
        // "imageBase64=QQ==" it is at index 11 and the value is "QQ==".
        const std::size_t equals = words[i].find('=');
        const std::string key = words[i].substr(0, equals);
        // Without the test, adding 1 to npos would wrap to 0 and take the whole word as the value.
        // Such a word is rejected on the next line.
        const std::string value = equals == std::string::npos ? std::string() : words[i].substr(equals + 1);
        if (equals == std::string::npos) return std::nullopt;
        if (key == "name") {
            params.name = value;
        } else if (key == "teamProfile") {
            params.teamProfile = value;
        } else if (key == "imageBase64") {
            params.imageBase64 = value;
        } else {
            return std::nullopt;
        }
    }
    return params;
}

Words restTail(const Words& words, std::size_t from)
{
    // The start is held to the list's size, so a start past the end gives an empty list instead of
    // an invalid iterator. For the words T, a, b and from 1 the result is a, b.
    return Words(words.begin() + static_cast<std::ptrdiff_t>(std::min(from, words.size())), words.end());
}

const std::map<std::string, Call>& restCalls()
{
    using Done = std::function<void(int)>;
    // Wraps done for operations that also deliver a user list, keeping the code and dropping the
    // list. done is captured by value because the callback can run after the table entry has
    // returned.
    const auto users = [](const Done& done) {
        return [done](const std::vector<std::shared_ptr<dravel::fw::kuv::KuvUser>>&, int code) { done(code); };
    };
    // The same for operations that deliver a single team.
    const auto team = [](const Done& done) {
        return [done](const std::shared_ptr<dravel::fw::kuv::KuvTeam>&, int code) { done(code); };
    };
    // Entries return false before they touch the client, so a wrong word count never leads to a
    // request. They copy the two wrappers above, which are locals of the first call, while the
    // table stays for the whole run.
    static const std::map<std::string, Call> table = {
        {"getTeamList",
         [](KuvManagerImpl& client, const Words& w, const Done& done) {
             // Three words are required and the fourth is the optional name filter, passed as
             // empty text when it is left out.
             if (w.size() < 3 || w.size() > 4) return false;
             client.getTeamList(
                 restNumber(w[0]), restNumber(w[1]), restNumber(w[2]),
                 [done](const std::vector<std::shared_ptr<dravel::fw::kuv::KuvTeam>>&, int code) { done(code); },
                 w.size() == 4 ? w[3] : "");
             return true;
         }},
        {"getTeamMemberList",
         [users](KuvManagerImpl& client, const Words& w, const Done& done) {
             if (w.size() < 3 || w.size() > 4) return false;
             client.getTeamMemberList(w[0], restNumber(w[1]), restNumber(w[2]), users(done), w.size() == 4 ? w[3] : "");
             return true;
         }},
        {"getTeamInviteList",
         [users](KuvManagerImpl& client, const Words& w, const Done& done) {
             if (w.size() < 3 || w.size() > 4) return false;
             client.getTeamInviteList(w[0], restNumber(w[1]), restNumber(w[2]), users(done), w.size() == 4 ? w[3] : "");
             return true;
         }},
        {"getBlockList",
         [users](KuvManagerImpl& client, const Words& w, const Done& done) {
             // One word fewer than the team lists, as no kind or team comes first.
             if (w.size() < 2 || w.size() > 3) return false;
             client.getBlockList(restNumber(w[0]), restNumber(w[1]), users(done), w.size() == 3 ? w[2] : "");
             return true;
         }},
        {"createTeam",
         [team](KuvManagerImpl& client, const Words& w, const Done& done) {
             const auto params = restTeamParams(w, 0);
             // No fields at all are accepted here, so a bare createTeam still reaches the client.
             if (params) client.createTeam(*params, team(done));
             return params.has_value();
         }},
        {"changeTeam",
         [team](KuvManagerImpl& client, const Words& w, const Done& done) {
             // The first word is the team, so the fields start at index 1. The test for no words
             // comes first because w[0] is read below.
             const auto params = w.empty() ? std::nullopt : restTeamParams(w, 1);
             if (params) client.changeTeam(w[0], *params, team(done));
             return params.has_value();
         }},
        {"disbandTeam",
         [](KuvManagerImpl& client, const Words& w, const Done& done) {
             if (w.size() != 1) return false;
             client.disbandTeam(w[0], done);
             return true;
         }},
        {"inviteTeam",
         [](KuvManagerImpl& client, const Words& w, const Done& done) {
             // The team alone is enough; with no IDs after it the client receives an empty list.
             // The kick and remove entries below work the same way.
             if (w.empty()) return false;
             client.inviteTeam(w[0], restTail(w, 1), done);
             return true;
         }},
        {"kickTeamMember",
         [](KuvManagerImpl& client, const Words& w, const Done& done) {
             if (w.empty()) return false;
             client.kickTeamMember(w[0], restTail(w, 1), done);
             return true;
         }},
        {"removeTeamMember",
         [](KuvManagerImpl& client, const Words& w, const Done& done) {
             if (w.empty()) return false;
             client.removeTeamMember(w[0], restTail(w, 1), done);
             return true;
         }},
        {"joinTeams",
         [](KuvManagerImpl& client, const Words& w, const Done& done) {
             // Any number of IDs is taken, none included, which leaves the handling of an empty
             // list to the client.
             client.joinTeams(w, done);
             return true;
         }},
        {"rejectTeams",
         [](KuvManagerImpl& client, const Words& w, const Done& done) {
             client.rejectTeams(w, done);
             return true;
         }},
        {"declineTeams",
         [](KuvManagerImpl& client, const Words& w, const Done& done) {
             client.declineTeams(w, done);
             return true;
         }},
        {"addBlock",
         [](KuvManagerImpl& client, const Words& w, const Done& done) {
             if (w.size() != 1) return false;
             client.addBlock(w[0], done);
             return true;
         }},
        {"removeBlock",
         [](KuvManagerImpl& client, const Words& w, const Done& done) {
             if (w.size() != 1) return false;
             client.removeBlock(w[0], done);
             return true;
         }},
    };
    return table;
}

// The URL's path and query: what follows the host.
std::string restPath(const std::string& url)
{
    const std::size_t host = url.find("://");
    const std::size_t path = url.find('/', host == std::string::npos ? 0 : host + 3);
    return path == std::string::npos ? std::string() : url.substr(path);
}

int runKuvRest(const Arguments& args)
{
    // An unknown name stops here, so the lookup with at() further down cannot throw.
    if (args.empty() || restCalls().count(args[0]) == 0) return usageError(kKuvRest);
    RestHost host;
    KuvManagerImpl client(host);
    // Atomic because the worker thread sets it and the main thread reads it.
    std::atomic<bool> sent{false};
    client.setApiTransport([&sent](const std::string& method, const std::string& url, const std::string&,
                                   const std::string& body, std::string& answer) {
        // One worker thread; the main thread only waits for the callback.
        std::printf("%s %s%s%s\n", method.c_str(), restPath(url).c_str(), method == "POST" ? " " : "", body.c_str());
        // Pushes the line out before the answer lets the main thread carry on.
        std::fflush(stdout);
        sent = true;
        // An empty JSON object together with the return value 0 stands for a completed exchange.
        answer = "{}";
        return 0;
    });
    // Empty until the callback runs, so a result of 0 is distinct from no answer yet.
    std::optional<int> code;
    if (!restCalls().at(args[0])(client, restTail(args, 1), [&code](int result) { code = result; })) {
        return usageError(kKuvRest);
    }
    // A code that is already there although nothing was sent means the client answered by itself.
    // A negative code makes the command fail; 0 or above still exits as success.
    if (code && !sent) {
        std::printf("refused %d\n", *code);
        return *code < 0 ? kExitFailed : kExitOk;
    }
    if (!stepKuvUntil(
            client, [&code] { return code.has_value(); }, kRestTimeLimit)) {
        return failure("the request was not answered");
    }
    // The callback's code is not judged here: once a request was printed and answered, the command
    // has succeeded.
    return kExitOk;
}

} // namespace
} // namespace dvtool
