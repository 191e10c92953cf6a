#pragma once
// A client signed in as kuid "1001" (uuid "u-1001") that records every event
// it fires with the record's room id or user kuid, for the room, socket and
// request tests.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "KuvTestClient.h"

namespace dravel::test {

struct KuvFiredEvent {
    fw::kuv::KuvEventType type;
    // The room's id, the user's kuid or the chat text.
    std::string subject;
    bool operator==(const KuvFiredEvent&) const = default;
};

class KuvRoomClient {
public:
    KuvRoomClient() : config_(kuvHostLines("127.0.0.1:9")), client_(host_)
    {
        client_.getUser()->kuid = "1001";
        client_.getUser()->uuid = "u-1001";
        client_.setEventHandler([this](fw::kuv::KuvEventType type, std::shared_ptr<fw::kuv::KuvObject> object) {
            events.push_back({type, subjectOf(object.get())});
        });
    }

    fw::kuv::KuvManagerImpl& client() { return client_; }
    KuvTestHost& host() { return host_; }

    // A listed room of the own environment with the given members (kuids).
    std::shared_ptr<fw::kuv::KuvRoom> addRoom(const std::string& id, const std::vector<std::string>& kuids,
                                              std::int32_t state = 100)
    {
        auto room = std::make_shared<fw::kuv::KuvRoom>();
        room->roomId = id;
        room->state = state;
        for (const std::string& kuid : kuids) {
            auto user = kuid == client_.getUser()->kuid ? client_.getUser() : std::make_shared<fw::kuv::KuvUser>();
            user->kuid = kuid;
            room->members.push_back(user);
        }
        client_.addRoom(room);
        return room;
    }

    std::vector<KuvFiredEvent> events;

private:
    static std::string subjectOf(fw::kuv::KuvObject* object)
    {
        if (object == nullptr) return {};
        if (object->asRoom() != nullptr) return object->asRoom()->roomId;
        if (object->asUser() != nullptr) return object->asUser()->kuid;
        if (object->asChatLog() != nullptr) return object->asChatLog()->text;
        return {};
    }

    ScopedEngineConfig config_;
    KuvTestHost host_;
    fw::kuv::KuvManagerImpl client_;
};

} // namespace dravel::test
