/*
 * Builds a JSON array of canned routes for a group of numbered users. One profile object per user
 * feeds the lists, messages, comments and single lookups, so the answers agree with one another.
 * The per-user routes are added in the same pass that collects the shared lists, and the routes
 * serving those lists follow.
 */
#include "LiveServiceFriends.h"

namespace dravel::test {
namespace {

nlohmann::json profileOf(int index)
{
    // Index 0 becomes "2001", with the uuid "u-2001". The "{{host}}" mark stays in the text until
    // LiveServiceServer::route replaces it while serving.
    const std::string id = std::to_string(2001 + index);
    return {{"uuid", "u-" + id},      {"kuid", id},        {"purchaseId", "p-" + id},
            {"name", "Friend " + id}, {"profileText", ""}, {"profileImageUrl", "https://{{host}}/pictures/u-" + id},
            {"onlineStatus", 1}};
}

nlohmann::json answer(const char* method, const std::string& path, const nlohmann::json& body)
{
    // The body is stored as serialised text because LiveServiceServer::route reads it as a string.
    return {{"method", method}, {"path", path}, {"body", body.dump()}};
}

} // namespace

nlohmann::json friendRoutes(int count, const std::string& picturePath)
{
    nlohmann::json routes = nlohmann::json::array();
    if (count <= 0) return routes;
    nlohmann::json profiles = nlohmann::json::array();
    nlohmann::json messages = nlohmann::json::array();
    nlohmann::json comments = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        const nlohmann::json profile = profileOf(i);
        const std::string uuid = profile["uuid"];
        profiles.push_back(profile);
        nlohmann::json message = profile;
        message["message"] = "hello from " + uuid;
        messages.push_back(message);
        comments.push_back(
            {{"uuid", uuid},
             {"comments",
              {{{"id", "c-" + uuid}, {"text", "hi"}, {"uuid", uuid}, {"craetedAt", "2026-01-02T03:04:05.006Z"}}}}});
        routes.push_back(answer("GET", "/user/" + uuid + "/profile", profile));
        // Picture routes name no method and so fall under the default, GET.
        if (i == 0) {
            routes.push_back({{"path", "/pictures/" + uuid}, {"bodyFile", picturePath}});
        } else {
            routes.push_back({{"path", "/pictures/" + uuid}, {"status", 404}, {"body", "{}"}});
        }
    }
    // Copied first, so the invitation fields do not leak into the plain profiles used below.
    nlohmann::json invitations = profiles;
    for (nlohmann::json& invitation : invitations) {
        invitation["isApproved"] = false;
        invitation["isNew"] = true;
        invitation["limitDate"] = "2026-02-01T00:00:00.000Z";
    }
    // Order matters: the first matching route wins, and "/friend/me/list/" is also a prefix of
    // both invitation paths. Placed ahead of them, it would answer their requests with plain
    // profiles.
    const nlohmann::json lists[][2] = {
        {"/friend/me/list/send/invitation/", invitations},
        {"/friend/me/list/receive/invitation/", invitations},
        {"/friend/me/list/", profiles},
        {"/user/block/get/", nlohmann::json::array()},
        {"/team/member/list/", profiles},
        {"/team/me/invite/list/", invitations},
    };
    for (const auto& [prefix, body] : lists) {
        routes.push_back({{"pathPrefix", prefix}, {"body", body.dump()}});
    }
    for (const char* path :
         {"/user/bulkget/profile", "/friend/me/send/invitation", "/friend/me/approval", "/friend/me/remove"}) {
        // These answer with the whole user list, whatever the request body asks for.
        routes.push_back(answer("POST", path, profiles));
    }
    routes.push_back(answer("GET", "/friend/me/message", messages));
    routes.push_back(answer("POST", "/friend/me/send/message", nlohmann::json::object()));
    routes.push_back(
        answer("GET", "/comment/friend/me/message", {{"targetUsers", profiles}, {"userComments", comments}}));
    return routes;
}

} // namespace dravel::test
