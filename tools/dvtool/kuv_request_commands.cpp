// dvtool kuv request: the JSON-RPC text that one group or matching-id
// operation of the live-service client sends, as the client builds it. The
// client runs against a connection that only records, so the text is the
// one the operation hands to its socket.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Command.h"
#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "dravel/fw/kuv/KuvGroupRecords.h"
#include "dravel/fw/net/WebSocket.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvServiceJson.h"

namespace dvtool {
namespace {

using dravel::fw::json::NlohmannJsonHelper;
using dravel::fw::kuv::KuvManagerImpl;

// Finds the named operation in a table, checks the KEY=VALUE words against the keys it takes, and
// calls the matching client method with them. The client is given a connection that claims to be
// open and appends each message to a vector owned by runKuvRequest. Once the client is gone, that
// vector must hold exactly one message, which is printed as it was sent or with its id exchanged.
// Nothing is stepped or awaited, so an operation has to hand over its message before its call
// returns.
int runKuvRequest(const Arguments& args);

const Command kKuvRequest{
    "kuv request", "OPERATION [KEY=VALUE ...] [--id ID] [--app-id APP] [--uuid U]",
    "prints the JSON-RPC request that the live-service client's group or matching-id OPERATION sends "
    "(createGroup limit= isAutoDisband= canInviteAnyMember= groupInfo= groupUserInfo=, inviteGroup userId=, "
    "bandGroup groupId= groupUserInfo=, rebandGroup, disbandGroupMember userId=, leaveGroup, disbandGroup, "
    "getGroupDetail, changeLeader userId=, modifyGroupInfo groupInfo=, modifyGroupUser groupUserInfo=, "
    "getEnterRoom, changeMatchingId newMatchingId=, changeMatchingIdSuffix suffix=, resetMatchingId); "
    "ID in place of the fresh request id, APP as the application identifier, U as the signed-in user's uuid",
    runKuvRequest};
const RegisterCommand kRegisterKuvRequest(kKuvRequest);

// The server environments are empty because no server is contacted; the application identifier is
// the one answer the command line can change.
class RequestHost final : public dravel::fw::kuv::KuvHost {
public:
    explicit RequestHost(std::string appId) : appId_(std::move(appId)) {}
    std::string configuredServerEnv() override { return {}; }
    std::string effectiveServerEnv() override { return {}; }
    std::string applicationId() override { return appId_; }
    std::int32_t languageIndex() override { return 0; }
    dravel::fw::kuv::KuvDeviceTexts deviceTexts() override { return {}; }
    // No browser in a tool.
    void openWebViewRequest(const dravel::fw::frame::WebViewRequest&, const std::string& url,
                            dravel::fw::frame::WebViewListener) override
    {
        std::fprintf(stderr, "dvtool: no browser for %s\n", url.c_str());
    }

private:
    std::string appId_;
};

// Connected, and keeps what is sent; nothing ever arrives.
class RecordingController final : public dravel::fw::net::WebSocket::WebSocketControllerBase {
public:
    // Holds a reference, not a copy, so the vector must outlive the controller, which belongs to
    // the client once attached.
    explicit RecordingController(std::vector<std::string>& sent) : sent_(sent) {}
    // Reports an open connection from the start, so the client needs no connect step before it
    // sends.
    bool isConnected() override { return true; }
    void close() override {}
    std::int32_t connect(const std::string&) override { return 0; }
    std::int32_t receiveAll(std::vector<std::string>&) override { return 0; }
    std::int32_t receive(std::string&) override { return 0; }
    std::int32_t send(const std::string& message) override
    {
        sent_.push_back(message);
        return 0;
    }

private:
    std::vector<std::string>& sent_;
};

using Values = std::map<std::string, std::string>;

// The operation's keys, each read by the kind its parameter has.
struct Operation {
    // The keys are what the parser accepts for this operation, and call fetches them by the same
    // names. A key used in call but absent from this list could never be given. A listed key left
    // off the command line is no error and reads as empty.
    std::vector<std::string> keys;
    std::function<void(KuvManagerImpl&, const Values&)> call;
};

std::string requestText(const Values& values, const std::string& key)
{
    // A missing key and an empty value such as "userId=" both come out as empty text, so the
    // operations cannot tell them apart.
    const auto found = values.find(key);
    return found != values.end() ? found->second : std::string();
}

bool isJsonKey(const std::string& key)
{
    // These keys have their values checked as JSON while parsing. A new key read through
    // requestJson has to be added here too, or malformed text would reach the parse call there and
    // throw.
    return key == "groupInfo" || key == "groupUserInfo";
}

// Checked by parse: a JSON key's value is JSON.
NlohmannJsonHelper requestJson(const Values& values, const std::string& key)
{
    const auto found = values.find(key);
    // A key that was not given yields a default-made helper instead of parsing empty text, which
    // is not valid JSON.
    return found != values.end() ? NlohmannJsonHelper(nlohmann::json::parse(found->second)) : NlohmannJsonHelper();
}

const std::map<std::string, Operation>& requestOperations()
{
    // Built on the first call and kept until the program ends, so RequestRun can hold a pointer to
    // one of its entries.
    static const std::map<std::string, Operation> table = {
        {"createGroup",
         {{"limit", "isAutoDisband", "canInviteAnyMember", "groupInfo", "groupUserInfo"},
          [](KuvManagerImpl& client, const Values& values) {
              dravel::fw::kuv::CreateGroupParams params;
              // A missing or non-numeric limit becomes 0.
              params.limit = std::atoi(requestText(values, "limit").c_str());
              // Just the exact word "true" switches a flag on; "1", "TRUE" or a missing key mean
              // false.
              params.isAutoDisband = requestText(values, "isAutoDisband") == "true";
              params.canInviteAnyMember = requestText(values, "canInviteAnyMember") == "true";
              params.groupInfo = requestJson(values, "groupInfo");
              params.groupUserInfo = requestJson(values, "groupUserInfo");
              // The empty callback is enough, as the recording connection delivers no answers. The
              // other entries pass one for the same reason.
              client.createGroup(params, {});
          }}},
        {"inviteGroup",
         {{"userId"},
          [](KuvManagerImpl& client, const Values& values) { client.inviteGroup(requestText(values, "userId"), {}); }}},
        {"bandGroup",
         {{"groupId", "groupUserInfo"},
          [](KuvManagerImpl& client, const Values& values) {
              client.bandGroup(requestText(values, "groupId"), requestJson(values, "groupUserInfo"), {});
          }}},
        {"rebandGroup", {{}, [](KuvManagerImpl& client, const Values&) { client.rebandGroup({}); }}},
        {"disbandGroupMember",
         {{"userId"},
          [](KuvManagerImpl& client, const Values& values) {
              client.disbandGroupMember(requestText(values, "userId"), {});
          }}},
        {"leaveGroup", {{}, [](KuvManagerImpl& client, const Values&) { client.leaveGroup({}); }}},
        {"disbandGroup", {{}, [](KuvManagerImpl& client, const Values&) { client.disbandGroup({}); }}},
        {"getGroupDetail", {{}, [](KuvManagerImpl& client, const Values&) { client.getGroupDetail({}); }}},
        {"changeLeader",
         {{"userId"},
          [](KuvManagerImpl& client, const Values& values) {
              client.changeLeader(requestText(values, "userId"), {});
          }}},
        {"modifyGroupInfo",
         {{"groupInfo"},
          [](KuvManagerImpl& client, const Values& values) {
              client.modifyGroupInfo(requestJson(values, "groupInfo"), {});
          }}},
        {"modifyGroupUser",
         {{"groupUserInfo"},
          [](KuvManagerImpl& client, const Values& values) {
              client.modifyGroupUser(requestJson(values, "groupUserInfo"), {});
          }}},
        {"getEnterRoom", {{}, [](KuvManagerImpl& client, const Values&) { client.getEnterRoom({}); }}},
        {"changeMatchingId",
         {{"newMatchingId"},
          [](KuvManagerImpl& client, const Values& values) {
              client.changeMatchingId(requestText(values, "newMatchingId"), {});
          }}},
        {"changeMatchingIdSuffix",
         {{"suffix"},
          [](KuvManagerImpl& client, const Values& values) {
              client.changeMatchingIdSuffix(requestText(values, "suffix"), {});
          }}},
        {"resetMatchingId", {{}, [](KuvManagerImpl& client, const Values&) { client.resetMatchingId({}); }}},
    };
    return table;
}

struct RequestRun {
    // Points into the static table and is set whenever parseRequestRun returns true.
    const Operation* operation = nullptr;
    Values values;
    // Optional so that an empty ID given on purpose differs from no --id at all, which leaves the
    // client's own id in the text.
    std::optional<std::string> id;
    std::string appId = "dvtool";
    std::string uuid;
};

bool parseRequestRun(const Arguments& args, RequestRun& run)
{
    if (args.empty()) return false;
    const auto found = requestOperations().find(args[0]);
    if (found == requestOperations().end()) return false;
    run.operation = &found->second;
    // After the operation name, options and KEY=VALUE words may be mixed in any order.
    for (std::size_t next = 1; next < args.size(); ++next) {
        const std::string& arg = args[next];
        if (arg == "--id" || arg == "--app-id" || arg == "--uuid") {
            // Moves on to the option's value and rejects an option that ends the line. The
            // reference arg still names the option itself, which the comparisons below rely on.
            if (++next == args.size()) return false;
            if (arg == "--id") run.id = args[next];
            if (arg == "--app-id") run.appId = args[next];
            if (arg == "--uuid") run.uuid = args[next];
            continue;
        }
        // Splits at the first equals sign, so the value may contain more of them: "suffix=a=b"
        // gives the key suffix and the value "a=b".
        const std::size_t equals = arg.find('=');
        if (equals == std::string::npos) return false;
        const std::string key = arg.substr(0, equals);
        const std::vector<std::string>& keys = run.operation->keys;
        // The key must belong to this operation; "userId=5" is refused for leaveGroup even though
        // inviteGroup takes it.
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) return false;
        run.values[key] = arg.substr(equals + 1);
        // accept tests the text without throwing, so bad JSON ends as a usage error. A repeated
        // key has already replaced the earlier value by now.
        if (isJsonKey(key) && !nlohmann::json::accept(run.values[key])) return false;
    }
    return true;
}

// The text with its last line's id in place of the fresh one.
std::string withRequestId(const std::string& text, const std::string& id)
{
    // Searches from the end because the parameters may hold an "id" of their own. Everything from
    // the match on is replaced, so this relies on the id being the last member of the outer
    // object. A text ending in the id line and a closing brace keeps that shape, with just the id
    // changed; without a match it is returned as it is.
    const std::size_t line = text.rfind("  \"id\": ");
    if (line == std::string::npos) return text;
    return text.substr(0, line) + "  \"id\": " + dravel::fw::kuv::jsonQuoted(id) + "\n}\n";
}

int runKuvRequest(const Arguments& args)
{
    RequestRun run;
    if (!parseRequestRun(args, run)) return usageError(kKuvRequest);
    RequestHost host(run.appId);
    // Declared outside the block so that the recorded text remains after the client and its
    // controller are destroyed.
    std::vector<std::string> sent;
    {
        KuvManagerImpl client(host);
        // The uuid and the connection have to be in place before the operation is called, since
        // the message is built and sent during that call.
        client.getUser()->uuid = run.uuid;
        client.attachSocket(std::make_unique<RecordingController>(sent));
        run.operation->call(client, run.values);
    }
    // Both no message and more than one count as failure, so the text printed below is the whole
    // of what was sent.
    if (sent.size() != 1) return failure("the operation sent no request");
    std::fputs((run.id ? withRequestId(sent[0], *run.id) : sent[0]).c_str(), stdout);
    return kExitOk;
}

} // namespace
} // namespace dvtool
