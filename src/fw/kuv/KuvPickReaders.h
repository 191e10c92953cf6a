#pragma once
// The pick records read from the service's JSON, and the pickable set's
// JSON form. Values of a kind the service never sends are skipped.
#include <nlohmann/json_fwd.hpp>

#include "dravel/fw/kuv/KuvRecords.h"

namespace dravel::fw::kuv {

class IKuvManager;

// Members in key order: an array gives one text per integer or string
// element, an integer or string one text; objects and other kinds are
// skipped; a key already held keeps its first texts.
void readPropertyMap(const nlohmann::json& object, KuvPropertyMap& map);
// Users are looked up by "kuid" among the client's room members.
void readPickEntry(const nlohmann::json& object, KuvPickEntry& entry, IKuvManager& client);
void readPickState(const nlohmann::json& object, KuvPickState& state, IKuvManager& client);
void readCurrentPick(const nlohmann::json& object, KuvCurrentPick& pick, IKuvManager& client);

nlohmann::json pickableSetJson(const KuvPickableSet& set);

} // namespace dravel::fw::kuv
