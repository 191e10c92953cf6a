// The live-service client's receive step over arbitrary socket texts: each
// line of the input is one received message, handled one per call against
// a room list, a current group and pending requests of every kind that
// keeps an answer, and one of each group and matching-id operation. Their
// ids are fresh, so a quoted "#N" in a text stands for the id of the N-th
// request sent (from 1; the first nine are "1" to "9", the current pick's
// is "#10", the group operations' "#11" to "#25" in the order below). No
// text may crash it or make a call handle more than one message.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "dravel/fw/kuv/KuvGroupRecords.h"
#include "dravel/fw/net/WebSocket.h"
#include "KuvFuzzHost.h"
#include "fw/kuv/KuvManagerImpl.h"

namespace {

using dravel::fw::kuv::KuvManagerImpl;

class QueueController final : public dravel::fw::net::WebSocket::WebSocketControllerBase {
public:
    explicit QueueController(std::vector<std::string> texts) { messages_.assign(texts.begin(), texts.end()); }
    bool isConnected() override { return true; }
    void close() override {}
    std::int32_t connect(const std::string&) override { return 0; }
    std::int32_t receiveAll(std::vector<std::string>&) override { return 0; }
    std::int32_t receive(std::string& message) override
    {
        if (messages_.empty()) return 0;
        message = withSentIds(messages_.front());
        messages_.pop_front();
        return 1;
    }
    std::int32_t send(const std::string& text) override
    {
        const nlohmann::json request = nlohmann::json::parse(text, nullptr, false);
        sentIds_.push_back(request.is_object() && request.contains("id") && request["id"].is_string()
                               ? request["id"].get<std::string>()
                               : std::string());
        return 0;
    }

private:
    // Each quoted "#N" naming a sent request becomes that request's id.
    std::string withSentIds(const std::string& text) const
    {
        std::string out;
        std::size_t from = 0;
        for (std::size_t at; (at = text.find("\"#", from)) != std::string::npos;) {
            std::size_t end = at + 2;
            std::size_t number = 0;
            while (end < text.size() && end - at < 6 && std::isdigit(static_cast<unsigned char>(text[end]))) {
                number = number * 10 + std::size_t(text[end] - '0');
                ++end;
            }
            const bool named =
                end > at + 2 && end < text.size() && text[end] == '"' && number >= 1 && number <= sentIds_.size();
            out.append(text, from, at - from);
            out += named ? "\"" + sentIds_[number - 1] + "\"" : text.substr(at, end - at);
            from = named ? end + 1 : end;
        }
        return out.append(text, from);
    }

    std::vector<std::string> sentIds_;
};

constexpr std::size_t kMaxMessages = 64;

// Ids "1" to "9" wait for the answers whose handling keeps state.
void fileRequests(KuvManagerImpl& client)
{
    const char* const methods[] = {"GET_ALL_ROOM_LIST",
                                   "GET_ENTER_ROOM",
                                   "CHECK_USER_ONLINE_STATUS",
                                   "MODIFY_USER_ONLINE_STATUS",
                                   "POST_CHAT",
                                   "PICKUP",
                                   "CREATE_ROOM",
                                   "GET_CURRENT_PICK",
                                   "ENTER_ROOM"};
    int id = 0;
    for (const char* method : methods) {
        ++id;
        const std::vector<dravel::fw::kuv::JsonRpcParam> params = {
            dravel::fw::kuv::makeTextParam("to", "Team::7", true)};
        // Every other one waits for a fresh room list before its callback.
        client.sendRequest(dravel::fw::kuv::buildRequestText(method, params, std::to_string(id)), id % 2 == 0, nullptr,
                           [](int, const std::string&) {}, {});
    }
    client.getCurrentPick([](const dravel::fw::kuv::KuvCurrentPick&, int) {});
}

// "#11" to "#25": one request of each group and matching-id operation, with
// callbacks that read what they are handed.
void fileGroupRequests(KuvManagerImpl& client)
{
    const auto readGroup = [](const std::shared_ptr<dravel::fw::kuv::KuvGroupDetail>& group, int) {
        if (!group) return;
        for (const auto& member : group->members) {
            if (member && member->user) (void)member->user->uuid.size();
        }
    };
    const auto code = [](int) {};
    const dravel::fw::json::NlohmannJsonHelper info(nlohmann::json::parse(R"({"a":1})"));
    dravel::fw::kuv::CreateGroupParams params;
    params.limit = 2;
    params.groupInfo = info;
    client.createGroup(params, readGroup);
    client.inviteGroup("2", code);
    client.bandGroup("g", info, readGroup);
    client.rebandGroup(code);
    client.disbandGroupMember("u-7", code);
    client.leaveGroup(code);
    client.disbandGroup(code);
    client.getGroupDetail(readGroup);
    client.changeLeader("u-7", code);
    client.modifyGroupInfo(info, code);
    client.modifyGroupUser(info, code);
    client.getEnterRoom([](const std::shared_ptr<dravel::fw::kuv::KuvRoom>& room, int) {
        if (room) (void)room->members.size();
    });
    client.changeMatchingId("m", code);
    client.changeMatchingIdSuffix("eu", code);
    client.resetMatchingId(code);
}

// The signed-in user and "u-7" as the current group, for the group
// notifications to find and drop.
void joinGroup(KuvManagerImpl& client)
{
    auto group = std::make_shared<dravel::fw::kuv::KuvGroupDetail>();
    for (const char* uuid : {"u-1001", "u-7"}) {
        auto member = std::make_shared<dravel::fw::kuv::KuvGroupUser>();
        member->user = std::string(uuid) == "u-1001" ? client.getUser() : std::make_shared<dravel::fw::kuv::KuvUser>();
        member->user->uuid = uuid;
        group->members.push_back(member);
    }
    client.setCurrentGroup(group);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static dravel::fuzz::KuvFuzzHost host;
    static KuvManagerImpl client(host);
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> texts;
    for (std::size_t start = 0; start <= input.size() && texts.size() < kMaxMessages;) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        texts.push_back(input.substr(start, end - start));
        start = end + 1;
    }

    client.terminate();
    client.getUser()->kuid = "1001";
    client.getUser()->uuid = "u-1001";
    client.setEventHandler([](dravel::fw::kuv::KuvEventType, std::shared_ptr<dravel::fw::kuv::KuvObject>) {});
    auto room = std::make_shared<dravel::fw::kuv::KuvRoom>();
    room->roomId = "r1";
    room->members.push_back(client.getUser());
    client.addRoom(room);
    joinGroup(client);
    client.attachSocket(std::make_unique<QueueController>(texts));
    fileRequests(client);
    fileGroupRequests(client);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (client.processSocketMessage() != 1) std::abort();
    }
    // Answers may have sent room-list requests; those stay pending.
    if (client.processSocketMessage() != 0) std::abort();
    return 0;
}
