/*
 * Applies one notification to the client's room or group state and passes the outcome on as an
 * event. The functions share one signature, so a dispatch list can hold them side by side; they
 * keep no state of their own and work on the client they are given. Parameters are read leniently,
 * with missing members taken as empty or null. Forward declarations are enough here, as both
 * arguments are references.
 */
#pragma once
// The pick, group and chat notifications of the JSON-RPC connection, each
// called with the notification's "params" by the client's dispatch list.
#include <nlohmann/json_fwd.hpp>

namespace dravel::fw::kuv {

class KuvManagerImpl;

namespace party_notices {

void startPick(KuvManagerImpl& client, const nlohmann::json& params);
void finishPick(KuvManagerImpl& client, const nlohmann::json& params);
void pickup(KuvManagerImpl& client, const nlohmann::json& params);
void selectBan(KuvManagerImpl& client, const nlohmann::json& params);
void ready(KuvManagerImpl& client, const nlohmann::json& params);
void undoReady(KuvManagerImpl& client, const nlohmann::json& params);
void nextPhase(KuvManagerImpl& client, const nlohmann::json& params);
void inviteGroup(KuvManagerImpl& client, const nlohmann::json& params);
void bandGroup(KuvManagerImpl& client, const nlohmann::json& params);
void rebandGroup(KuvManagerImpl& client, const nlohmann::json& params);
void disbandGroupMember(KuvManagerImpl& client, const nlohmann::json& params);
void disbandGroup(KuvManagerImpl& client, const nlohmann::json& params);
void changeLeader(KuvManagerImpl& client, const nlohmann::json& params);
void modifyGroupInfo(KuvManagerImpl& client, const nlohmann::json& params);
void modifyGroupUser(KuvManagerImpl& client, const nlohmann::json& params);
void postChat(KuvManagerImpl& client, const nlohmann::json& params);

} // namespace party_notices
} // namespace dravel::fw::kuv
