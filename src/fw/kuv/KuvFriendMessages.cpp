// Friend messages and the friend-comment history. A message element carries
// its sender's profile beside "message"; the history names every user
// involved in "targetUsers" and groups the comments by the other user's uuid.
#include <nlohmann/json.hpp>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "dravel/fw/net/JsonUtil.h"
#include "fw/kuv/KuvManagerImpl.h"

namespace dravel::fw::kuv {
namespace {

// The channel kind of a comment between friends.
constexpr std::int32_t kFriendCommentKind = 4;

// The member when it is an array, else null.
const nlohmann::json* arrayMemberOf(const nlohmann::json& object, const char* key)
{
    // The result points into the object passed in, so it is usable only while that document lives.
    // A missing member and one of another type give the same null.
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found != object.end() && found->is_array() ? &*found : nullptr;
}

} // namespace

// Keeps the order of the answer, one message per element. An empty helper or a document that is
// not an array gives an empty list, which a caller can't tell from a real answer without messages.
std::vector<std::shared_ptr<KuvFriendMesssage>> KuvManagerImpl::readFriendMessages(const json::NlohmannJsonHelper& json)
{
    std::vector<std::shared_ptr<KuvFriendMesssage>> messages;
    if (json.empty() || !json.get()->is_array()) return messages;
    for (const nlohmann::json& element : *json.get()) {
        auto message = std::make_shared<KuvFriendMesssage>();
        const json::NlohmannJsonHelper entry(element);
        message->message = entry.getString("message", "");
        message->user = readProfile(entry);
        messages.push_back(std::move(message));
    }
    return messages;
}

// The answer is parsed only when the code is not negative; on failure the callback still runs,
// with an empty list and the code. The lambda holds a bare this, so the client must still exist
// when the answer arrives.
void KuvManagerImpl::getFriendMessages(KuvFriendMessagesCallback callback)
{
    callApiGet("/friend/me/message",
               [this, callback = std::move(callback)](const json::NlohmannJsonHelper& json, int code) {
                   std::vector<std::shared_ptr<KuvFriendMesssage>> messages;
                   if (code >= 0) messages = readFriendMessages(json);
                   if (callback) callback(messages, code);
               });
}

// Works in two passes whose order matters: the profiles in targetUsers are read first, so that the
// lookup by uuid made for each comment below can find them. Without a userComments array the
// profiles are still read and the history comes back empty.
KuvManagerImpl::KuvChatHistory KuvManagerImpl::readFriendMessageHistory(const json::NlohmannJsonHelper& json)
{
    KuvChatHistory history;
    if (json.empty()) return history;
    const nlohmann::json& document = *json.get();
    // Read for their effect: every user involved enters the users map.
    if (const nlohmann::json* targets = arrayMemberOf(document, "targetUsers")) {
        for (const nlohmann::json& target : *targets) readProfile(json::NlohmannJsonHelper(target));
    }
    const nlohmann::json* entries = arrayMemberOf(document, "userComments");
    if (entries == nullptr) return history;
    for (const nlohmann::json& entry : *entries) {
        const std::string uuid = net::JsonUtil::getString(&entry, "uuid", "");
        // An entry without a uuid has no key to file it under and is skipped. For a repeated uuid
        // the first entry wins: two entries for one user with 2 and 3 comments leave the 2.
        if (uuid.empty() || history.count(uuid) != 0) continue;
        std::vector<std::shared_ptr<KuvChatLog>> logs;
        // Without a comments array the user still gets an entry, holding an empty list.
        if (const nlohmann::json* comments = arrayMemberOf(entry, "comments")) {
            for (const nlohmann::json& comment : *comments) {
                auto log = makeChatLog();
                log->kind = kFriendCommentKind;
                log->text = net::JsonUtil::getString(&comment, "text", "");
                log->id = net::JsonUtil::getString(&comment, "id", "");
                // The service spells the member so.
                parseTime(log->date, net::JsonUtil::getString(&comment, "craetedAt", ""));
                // This uuid belongs to the single comment and selects its user; the outer uuid is
                // the key of the whole conversation.
                log->user = findUserByUuid(net::JsonUtil::getString(&comment, "uuid", ""));
                logs.push_back(std::move(log));
            }
        }
        history.emplace(uuid, std::move(logs));
    }
    return history;
}

void KuvManagerImpl::getFriendMessageHistory(int limit, KuvChatHistoryCallback callback)
{
    // The limit goes into the query as given, with no range check here.
    callApiGet("/comment/friend/me/message?limit=" + std::to_string(limit),
               [this, callback = std::move(callback)](const json::NlohmannJsonHelper& json, int code) {
                   KuvChatHistory history;
                   if (code >= 0) history = readFriendMessageHistory(json);
                   if (callback) callback(history, code);
               });
}

} // namespace dravel::fw::kuv
