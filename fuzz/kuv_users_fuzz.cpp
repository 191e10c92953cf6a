// The live-service client's user readers over arbitrary text: the profile
// reader, the user-list answer of every kind, the group reader with the
// member lookup, the friend messages and the comment history. None may throw
// or crash, and however often a uuid repeats it names one user record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "KuvFuzzHost.h"
#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvServiceJson.h"

namespace {

using dravel::fw::json::NlohmannJsonHelper;
using dravel::fw::kuv::KuvManagerImpl;
using dravel::fw::kuv::KuvUser;

// The record a reader handed out is the one the client holds for its uuid.
void expectHeld(KuvManagerImpl& client, const std::shared_ptr<KuvUser>& user)
{
    if (!user || client.findUserByUuid(user->uuid) != user) std::abort();
}

void readAll(KuvManagerImpl& client, const NlohmannJsonHelper& document)
{
    expectHeld(client, client.readProfile(document));
    for (int kind = 0; kind <= 6; ++kind) {
        for (const std::shared_ptr<KuvUser>& user : client.readUserList(document, 0, kind)) expectHeld(client, user);
    }
    const std::shared_ptr<dravel::fw::kuv::KuvGroupDetail> group = client.readGroupDetail(document);
    for (const auto& member : group->members) expectHeld(client, member->user);
    client.setCurrentGroup(group);
    (void)client.findGroupMember(document);
    for (const auto& message : client.readFriendMessages(document)) expectHeld(client, message->user);
    for (const auto& [uuid, logs] : client.readFriendMessageHistory(document)) {
        if (uuid.empty()) std::abort();
        for (const auto& log : logs) {
            if (log->kind != 4) std::abort();
        }
    }
    for (const auto& [uuid, user] : client.users()) {
        if (!user || user->uuid != uuid) std::abort();
    }
    if (client.imageHolders().size() > KuvManagerImpl::maximageholders_) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static dravel::fuzz::KuvFuzzHost host;
    static KuvManagerImpl client(host);
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json document;
    if (dravel::fw::kuv::parseServiceJson(text, document)) readAll(client, NlohmannJsonHelper(document));
    // Each input starts from an empty client.
    client.setCurrentGroup(nullptr);
    client.terminate();
    return 0;
}
